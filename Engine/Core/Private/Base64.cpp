/*
 * Turns bytes into Base64 text and back on top of OpenSSL's block functions. The array and string
 * overloads of Encode funnel into the pointer one, and decoding to a string goes through decoding
 * to bytes. OpenSSL sees the standard alphabet in both directions: the URL-safe characters are
 * swapped in after encoding and swapped out before decoding.
 */
#include "Misc/Base64.h"
#include "Containers/StringConv.h"

#include <openssl/evp.h>

#include <algorithm>
#include <string>

namespace
{
	// Encodes in blocks whose size is a multiple of 3, so that only the last
	// block is padded; keeps each call well inside OpenSSL's int lengths.
	constexpr size_t EncodeChunk = 3 * 1024 * 1024;

	int32 StandardValue(TCHAR C)
	{
		if (C >= u'A' && C <= u'Z') return C - u'A';
		if (C >= u'a' && C <= u'z') return C - u'a' + 26;
		if (C >= u'0' && C <= u'9') return C - u'0' + 52;
		if (C == u'+') return 62;
		if (C == u'/') return 63;
		return -1;
	}
}

FString FBase64::Encode(const uint8* Source, uint32 Length, EBase64Mode Mode)
{
	if (!Source || Length == 0) return FString();
	std::string Encoded;
	// EVP_EncodeBlock puts a terminating zero behind its output. The next block overwrites it, but
	// the last one needs the extra byte, which the resize below cuts off again.
	Encoded.resize(GetEncodedDataSize(Length) + 1);
	size_t Written = 0;
	for (size_t Offset = 0; Offset < Length; Offset += EncodeChunk)
	{
		const size_t Count = std::min<size_t>(EncodeChunk, Length - Offset);
		Written += static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&Encoded[Written]), Source + Offset, static_cast<int>(Count)));
	}
	Encoded.resize(Written);
	std::u16string Out(Encoded.begin(), Encoded.end());
	if (Mode == EBase64Mode::UrlSafe)
	{
		for (char16_t& C : Out)
		{
			if (C == u'+') C = u'-';
			else if (C == u'/') C = u'_';
		}
	}
	return FString(std::move(Out));
}

FString FBase64::Encode(const TArray<uint8>& Source, EBase64Mode Mode)
{
	return Encode(Source.GetData(), static_cast<uint32>(Source.Num()), Mode);
}

FString FBase64::Encode(const FString& Source, EBase64Mode Mode)
{
	const FTCHARToUTF8 Utf8(Source);
	return Encode(reinterpret_cast<const uint8*>(Utf8.Get()), static_cast<uint32>(Utf8.Length()), Mode);
}

bool FBase64::Decode(const FString& Source, TArray<uint8>& OutDest, EBase64Mode Mode)
{
	// Check the text first, and bring it to the padded standard alphabet that
	// OpenSSL's block decoder reads.
	const int32 Len = Source.Len();
	int32 DataLen = Len;
	// Padding is optional but must be complete: "QQ==" and "QQ" both leave DataLen 2, while "QQ="
	// keeps its '=' and fails the alphabet check.
	if (Len % 4 == 0 && Len > 0)
	{
		if (Source[Len - 1] == u'=')
		{
			--DataLen;
			if (Source[Len - 2] == u'=') --DataLen;
		}
	}
	// A single leftover character holds 6 bits, too few for a byte.
	if (DataLen % 4 == 1) return false;
	std::string Padded;
	Padded.reserve(static_cast<size_t>(DataLen) + 3);
	for (int32 I = 0; I < DataLen; ++I)
	{
		TCHAR C = Source[I];
		if (Mode == EBase64Mode::UrlSafe)
		{
			if (C == u'-') C = u'+';
			else if (C == u'_') C = u'/';
			else if (C == u'+' || C == u'/') return false;
		}
		// EVP_DecodeBlock itself skips blanks at the ends, so this check is what refuses them. It
		// also makes the cast to char lossless.
		if (StandardValue(C) < 0) return false;
		Padded.push_back(static_cast<char>(C));
	}
	// For 6 characters this adds 2 '=', OpenSSL reports 6 bytes, and taking off PadCount leaves
	// the 4 real ones.
	const int32 PadCount = (4 - DataLen % 4) % 4;
	Padded.append(static_cast<size_t>(PadCount), '=');

	TArray<uint8> Decoded;
	Decoded.SetNumUninitialized(static_cast<int32>(Padded.size() / 4 * 3));
	size_t Produced = 0;
	// A multiple of 4, so no group is split and padding can occur in the last chunk alone.
	constexpr size_t DecodeChunk = 4 * 1024 * 1024;
	for (size_t Offset = 0; Offset < Padded.size(); Offset += DecodeChunk)
	{
		const size_t Count = std::min(DecodeChunk, Padded.size() - Offset);
		const int Result = EVP_DecodeBlock(Decoded.GetData() + Produced, reinterpret_cast<const unsigned char*>(Padded.data() + Offset), static_cast<int>(Count));
		if (Result < 0) return false;
		Produced += static_cast<size_t>(Result);
	}
	// EVP_DecodeBlock counts the bytes that padding stands for as output.
	Produced -= static_cast<size_t>(PadCount);
	Decoded.SetNum(static_cast<int32>(Produced));
	OutDest = std::move(Decoded);
	return true;
}

bool FBase64::Decode(const FString& Source, FString& OutDest, EBase64Mode Mode)
{
	TArray<uint8> Bytes;
	if (!Decode(Source, Bytes, Mode)) return false;
	OutDest = FromUtf8(reinterpret_cast<const char*>(Bytes.GetData()), static_cast<size_t>(Bytes.Num()));
	return true;
}
