#pragma once

#include "CoreMinimal.h"

class FJsonObject;

// Conversions between engine strings and bytes, gzip compression of request bodies and
// condensing of JSON text. Stateless; safe on any thread.
class QWCLIENTPLUGIN_API ConvertUtilities
{
public:
	// Decodes every byte of the array as UTF-8 (invalid sequences become U+FFFD).
	static FString QWBytesToString(const TArray<uint8>& InArray);

	// Copies the low 8 bits of each UTF-16 code unit into OutBytes (this is not UTF-8), stopping
	// before the first zero unit or after MaxBufferSize bytes. Writes no terminator. Returns the
	// number of bytes written; OutBytes must hold at least MaxBufferSize bytes.
	static int32 QWStringToBytes(const FString& InString, uint8* OutBytes, int32 MaxBufferSize);

	// The UTF-8 encoding of the string up to, not including, its first zero byte.
	static TArray<uint8> QWStringToBytesArray(const FString& InString);

	// One gzip stream of the input, or an empty array for an empty input or a failure.
	// bLogSuccess writes "Compress using GZIP successful" to LogTemp.
	static TArray<uint8> CompressBytes(const TArray<uint8>& UncompressedData, bool bLogSuccess);

	// The condensed form of a JSON object text; any other text comes back unchanged.
	static FString MinifyJson(const FString& InJson);

	// The text that MinifyJson makes of the object's pretty text, written straight from the
	// object: byte for byte the same, without writing, reading and writing it again.
	static FString CondenseJson(const TSharedRef<FJsonObject>& Object);

	// The UTF-8 bytes of CondenseJson(Object) (what QWStringToBytesArray makes of it), written
	// straight to bytes: the body of a request as it is signed and sent.
	static TArray<uint8> CondenseJsonToUtf8(const TSharedRef<FJsonObject>& Object);

	// Whether condensed text whose objects and arrays nest this deep (the root being 1), written
	// straight from a tree, is what CondenseJson gives for that tree; deeper text takes the long way.
	static bool IsCondensedStraight(int32 DeepestNesting);
};
