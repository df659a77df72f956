#pragma once

#include "CoreTypes.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace QWJsonPrivate
{
	// True for the code units a JSON string cannot hold unescaped.
	inline bool NeedsEscape(TCHAR C) { return C < 0x20 || C == u'"' || C == u'\\'; }

#if defined(__SSE2__)
	// The lanes of 8 code units that hold a quotation mark, a backslash or a control
	// character (two mask bits per unit, as _mm_movemask_epi8 gives them).
	inline int SpecialLanes(__m128i Units)
	{
		// A unit is a control character when saturating Units - 0x1F is zero.
		const __m128i Special = _mm_or_si128(
			_mm_or_si128(_mm_cmpeq_epi16(Units, _mm_set1_epi16(u'"')), _mm_cmpeq_epi16(Units, _mm_set1_epi16(u'\\'))),
			_mm_cmpeq_epi16(_mm_subs_epu16(Units, _mm_set1_epi16(0x1F)), _mm_setzero_si128()));
		return _mm_movemask_epi8(Special);
	}

	// The lanes of 8 code units that are special (above) or not ASCII.
	inline int SpecialOrNonAsciiLanes(__m128i Units)
	{
		const __m128i NonAscii = _mm_cmpeq_epi16(_mm_and_si128(Units, _mm_set1_epi16(static_cast<short>(0xFF80))), _mm_setzero_si128());
		return SpecialLanes(Units) | (~_mm_movemask_epi8(NonAscii) & 0xFFFF);
	}
#endif

	// The first position in [Cur, End) holding a quotation mark, a backslash or
	// a control character; End when there is none.
	inline const TCHAR* FindSpecial(const TCHAR* Cur, const TCHAR* End)
	{
#if defined(__SSE2__)
		while (End - Cur >= 8)
		{
			const int Mask = SpecialLanes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Cur)));
			if (Mask != 0) return Cur + (__builtin_ctz(static_cast<unsigned>(Mask)) >> 1);
			Cur += 8;
		}
#endif
		while (Cur < End && !NeedsEscape(*Cur)) ++Cur;
		return Cur;
	}

	// The first position in [Cur, End) of UTF-8 text holding a quotation mark, a
	// backslash, a control character or a byte that is not ASCII; End when there is none.
	inline const UTF8CHAR* FindSpecial(const UTF8CHAR* Cur, const UTF8CHAR* End)
	{
#if defined(__SSE2__)
		while (End - Cur >= 16)
		{
			const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Cur));
			const __m128i Special = _mm_or_si128(
				_mm_or_si128(_mm_cmpeq_epi8(Bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(Bytes, _mm_set1_epi8('\\'))),
				_mm_cmpeq_epi8(_mm_subs_epu8(Bytes, _mm_set1_epi8(0x1F)), _mm_setzero_si128()));
			// The sign bits are the bytes above ASCII.
			const int Mask = _mm_movemask_epi8(Special) | _mm_movemask_epi8(Bytes);
			if (Mask != 0) return Cur + __builtin_ctz(static_cast<unsigned>(Mask));
			Cur += 16;
		}
#endif
		while (Cur < End && *Cur >= 0x20 && *Cur < 0x80 && *Cur != '"' && *Cur != '\\') ++Cur;
		return Cur;
	}
}
