#pragma once

#include "CoreMinimal.h"

#include <string>

// Small scans over JSON text as the traffic logs see it: the text need not be whole JSON, so each
// stops at the text's end instead of failing.
namespace QWJsonTextScan
{
	inline TCHAR LowerAscii(TCHAR c) { return (c >= TEXT('A') && c <= TEXT('Z')) ? static_cast<TCHAR>(c + 32) : c; }

	// Whether text holds needle (lower-case ASCII), without regard to ASCII case.
	inline bool ContainsNoCase(const TCHAR* text, int32 length, const char* needle)
	{
		const int32 needleLength = static_cast<int32>(std::char_traits<char>::length(needle));
		for (int32 start = 0; start + needleLength <= length; ++start)
		{
			int32 k = 0;
			while (k < needleLength && LowerAscii(text[start + k]) == static_cast<TCHAR>(needle[k]))
			{
				++k;
			}
			if (k == needleLength)
			{
				return true;
			}
		}
		return false;
	}

	// Index just past the JSON string token that starts with the quote at start (or the end of
	// the text when the string is not closed).
	inline int32 EndOfStringToken(const TCHAR* text, int32 length, int32 start)
	{
		int32 i = start + 1;
		while (i < length)
		{
			if (text[i] == TEXT('\\'))
			{
				i += 2;
				continue;
			}
			if (text[i] == TEXT('"'))
			{
				return i + 1;
			}
			++i;
		}
		return length;
	}
}
