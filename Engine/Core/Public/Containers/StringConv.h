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
