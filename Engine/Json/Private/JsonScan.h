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

	// The first position in [Cur, End) holding a quotation mark, a backslash or
	// a control character; End when there is none.
	inline const TCHAR* FindSpecial(const TCHAR* Cur, const TCHAR* End)
	{
#if defined(__SSE2__)
		const __m128i Quote = _mm_set1_epi16(u'"');
		const __m128i Backslash = _mm_set1_epi16(u'\\');
		const __m128i ControlMax = _mm_set1_epi16(0x1F);
		const __m128i Zero = _mm_setzero_si128();
		while (End - Cur >= 8)
		{
			const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Cur));
			// A unit is a control character when saturating V - 0x1F is zero.
			const __m128i Special = _mm_or_si128(
				_mm_or_si128(_mm_cmpeq_epi16(V, Quote), _mm_cmpeq_epi16(V, Backslash)),
				_mm_cmpeq_epi16(_mm_subs_epu16(V, ControlMax), Zero));
			const int Mask = _mm_movemask_epi8(Special);
			if (Mask != 0) return Cur + (__builtin_ctz(static_cast<unsigned>(Mask)) >> 1);
			Cur += 8;
		}
#endif
		while (Cur < End && !NeedsEscape(*Cur)) ++Cur;
		return Cur;
	}
}
