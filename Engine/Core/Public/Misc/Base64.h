#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

enum class EBase64Mode : uint8
{
	// RFC 4648 section 4: '+' and '/', padded with '='.
	Standard,
	// RFC 4648 section 5: '-' and '_', padded with '='.
	UrlSafe,
};

// Base64 (RFC 4648). Encoding always pads. Decoding accepts the padded form and
// the form without padding, and fails on any other character (white space
// included), on padding in the wrong place and on a length that no encoding has.
// Unused bits of the last character are ignored, as most decoders do.
struct FBase64
{
	static FString Encode(const uint8* Source, uint32 Length, EBase64Mode Mode = EBase64Mode::Standard);
	static FString Encode(const TArray<uint8>& Source, EBase64Mode Mode = EBase64Mode::Standard);
	// Encodes the UTF-8 bytes of the text.
	static FString Encode(const FString& Source, EBase64Mode Mode = EBase64Mode::Standard);

	static bool Decode(const FString& Source, TArray<uint8>& OutDest, EBase64Mode Mode = EBase64Mode::Standard);
	// Decodes to bytes and reads them as UTF-8 (invalid sequences become U+FFFD).
	static bool Decode(const FString& Source, FString& OutDest, EBase64Mode Mode = EBase64Mode::Standard);

	// The encoded length of Length bytes, and the largest decoded length of an
	// encoded text of Length characters.
	static uint64 GetEncodedDataSize(uint64 Length) { return ((Length + 2) / 3) * 4; }
	static uint64 GetDecodedDataSize(uint64 Length) { return (Length / 4) * 3 + ((Length % 4) * 3) / 4; }
};
