#pragma once

#include "CoreTypes.h"

// C-string helpers over engine text.
struct FCString
{
	// Reads an optional sign and decimal digits after leading blanks, stopping at the
	// first other character; 0 when there are none. Out-of-range values saturate.
	static int32 Atoi(const TCHAR* Str);
	static int64 Atoi64(const TCHAR* Str);
	static double Atod(const TCHAR* Str);
	static float Atof(const TCHAR* Str) { return static_cast<float>(Atod(Str)); }
	static uint64 Strtoui64(const TCHAR* Str, TCHAR** End, int32 Base);
	static int32 Strlen(const TCHAR* Str);
	static int32 Strcmp(const TCHAR* A, const TCHAR* B);
	static int32 Stricmp(const TCHAR* A, const TCHAR* B);
	static bool IsNumeric(const TCHAR* Str);
};

struct FChar
{
	static bool IsWhitespace(TCHAR C) { return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n' || C == u'\v' || C == u'\f'; }
	static bool IsDigit(TCHAR C) { return C >= u'0' && C <= u'9'; }
	static bool IsAlpha(TCHAR C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'); }
	static bool IsHexDigit(TCHAR C) { return IsDigit(C) || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F'); }
	static TCHAR ToUpper(TCHAR C) { return (C >= u'a' && C <= u'z') ? static_cast<TCHAR>(C - 32) : C; }
	static TCHAR ToLower(TCHAR C) { return (C >= u'A' && C <= u'Z') ? static_cast<TCHAR>(C + 32) : C; }
};
using TChar = FChar;
