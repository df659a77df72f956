#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

#include <string>

namespace QWStringConv
{
	// UTF-16 to UTF-8. Unpaired surrogates become U+FFFD.
	void Utf16ToUtf8(const TCHAR* Src, size_t Len, std::string& Out);
	// UTF-8 to UTF-16. Invalid or truncated sequences, overlong forms and encoded
	// surrogates each decode to U+FFFD; decoding never fails.
	void Utf8ToUtf16(const char* Src, size_t Len, std::u16string& Out);

	// The two conversions one character at a time, for code that converts while it
	// does something else (the JSON reader and writer) and must give exactly what
	// the whole-text conversions give.

	// Encodes the character that starts at Src[I] (any code unit, I < Len) as
	// Utf16ToUtf8 does: a surrogate pair takes both units, any other surrogate
	// becomes U+FFFD. Writes 1 to 4 bytes at Out, moves I past the units read and
	// returns the number of bytes written.
	inline size_t EncodeUtf8(const TCHAR* Src, size_t Len, size_t& I, unsigned char* Out)
	{
		uint32 C = Src[I++];
		if (C < 0x80)
		{
			Out[0] = static_cast<unsigned char>(C);
			return 1;
		}
		if (C < 0x800)
		{
			Out[0] = static_cast<unsigned char>(0xC0 | (C >> 6));
			Out[1] = static_cast<unsigned char>(0x80 | (C & 0x3F));
			return 2;
		}
		if (C >= 0xD800 && C <= 0xDFFF)
		{
			if (C <= 0xDBFF && I < Len && Src[I] >= 0xDC00 && Src[I] <= 0xDFFF)
			{
				C = 0x10000 + ((C - 0xD800) << 10) + (static_cast<uint32>(Src[I++]) - 0xDC00);
				Out[0] = static_cast<unsigned char>(0xF0 | (C >> 18));
				Out[1] = static_cast<unsigned char>(0x80 | ((C >> 12) & 0x3F));
				Out[2] = static_cast<unsigned char>(0x80 | ((C >> 6) & 0x3F));
				Out[3] = static_cast<unsigned char>(0x80 | (C & 0x3F));
				return 4;
			}
			C = 0xFFFD;
		}
		Out[0] = static_cast<unsigned char>(0xE0 | (C >> 12));
		Out[1] = static_cast<unsigned char>(0x80 | ((C >> 6) & 0x3F));
		Out[2] = static_cast<unsigned char>(0x80 | (C & 0x3F));
		return 3;
	}

	// Decodes the sequence that starts at Src[I] (I < Len) as Utf8ToUtf16 does:
	// an invalid lead byte, a sequence cut short by a byte that does not continue
	// it (or by the end), an overlong form, a surrogate or a value above U+10FFFF
	// gives U+FFFD, and a broken sequence resumes at the first byte that did not
	// continue it. Writes one or two units at Out, moves I past the bytes read and
	// returns the number of units written.
	inline size_t DecodeUtf8(const unsigned char* Src, size_t Len, size_t& I, char16_t* Out)
	{
		const unsigned char B0 = Src[I];
		uint32 C;
		uint32 Min;
		size_t Extra;
		if (B0 < 0x80) { Out[0] = B0; ++I; return 1; }
		if (B0 >= 0xC2 && B0 <= 0xDF) { Extra = 1; C = B0 & 0x1Fu; Min = 0x80; }
		else if (B0 >= 0xE0 && B0 <= 0xEF) { Extra = 2; C = B0 & 0x0Fu; Min = 0x800; }
		else if (B0 >= 0xF0 && B0 <= 0xF4) { Extra = 3; C = B0 & 0x07u; Min = 0x10000; }
		else
		{
			Out[0] = 0xFFFD;
			++I;
			return 1;
		}
		size_t J = 1;
		for (; J <= Extra; ++J)
		{
			if (I + J >= Len || (Src[I + J] & 0xC0) != 0x80)
			{
				Out[0] = 0xFFFD;
				I += J;
				return 1;
			}
			C = (C << 6) | (Src[I + J] & 0x3Fu);
		}
		I += J;
		if (C < Min || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF))
		{
			Out[0] = 0xFFFD;
			return 1;
		}
		if (C >= 0x10000)
		{
			C -= 0x10000;
			Out[0] = static_cast<char16_t>(0xD800 + (C >> 10));
			Out[1] = static_cast<char16_t>(0xDC00 + (C & 0x3FF));
			return 2;
		}
		Out[0] = static_cast<char16_t>(C);
		return 1;
	}
}

// Converts engine text to UTF-8 for the lifetime of the converter.
class FTCHARToUTF8
{
public:
	explicit FTCHARToUTF8(const TCHAR* Src) { if (Src) QWStringConv::Utf16ToUtf8(Src, std::char_traits<TCHAR>::length(Src), Buffer); }
	FTCHARToUTF8(const TCHAR* Src, int32 Len) { if (Src && Len > 0) QWStringConv::Utf16ToUtf8(Src, static_cast<size_t>(Len), Buffer); }
	explicit FTCHARToUTF8(const FString& Src) { QWStringConv::Utf16ToUtf8(*Src, static_cast<size_t>(Src.Len()), Buffer); }
	const ANSICHAR* Get() const { return Buffer.c_str(); }
	int32 Length() const { return static_cast<int32>(Buffer.size()); }
	const std::string& String() const { return Buffer; }

private:
	std::string Buffer;
};

// Converts UTF-8 bytes to engine text for the lifetime of the converter.
class FUTF8ToTCHAR
{
public:
	explicit FUTF8ToTCHAR(const ANSICHAR* Src) { if (Src) QWStringConv::Utf8ToUtf16(Src, std::char_traits<char>::length(Src), Buffer); }
	FUTF8ToTCHAR(const ANSICHAR* Src, int32 Len) { if (Src && Len > 0) QWStringConv::Utf8ToUtf16(Src, static_cast<size_t>(Len), Buffer); }
	const TCHAR* Get() const { return Buffer.c_str(); }
	int32 Length() const { return static_cast<int32>(Buffer.size()); }

private:
	std::u16string Buffer;
};

#define TCHAR_TO_UTF8(Str) (FTCHARToUTF8(Str).Get())
#define UTF8_TO_TCHAR(Str) (FUTF8ToTCHAR(Str).Get())
#define TCHAR_TO_ANSI(Str) TCHAR_TO_UTF8(Str)
#define ANSI_TO_TCHAR(Str) UTF8_TO_TCHAR(Str)
#define StringCast FTCHARToUTF8
