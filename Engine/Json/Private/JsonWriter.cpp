#include "Serialization/JsonWriter.h"

#include "Containers/StringConv.h"
#include "JsonScan.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace QWJsonPrivate
{
namespace
{
	// The escape of a code unit that NeedsEscape: \" \\ \b \f \n \r \t or \u00xx.
	template <typename CharT>
	CharT* WriteEscape(CharT* Out, TCHAR C)
	{
		static constexpr char Hex[] = "0123456789abcdef";
		*Out++ = CharT('\\');
		switch (C)
		{
		case u'"': *Out++ = CharT('"'); return Out;
		case u'\\': *Out++ = CharT('\\'); return Out;
		case u'\b': *Out++ = CharT('b'); return Out;
		case u'\f': *Out++ = CharT('f'); return Out;
		case u'\n': *Out++ = CharT('n'); return Out;
		case u'\r': *Out++ = CharT('r'); return Out;
		case u'\t': *Out++ = CharT('t'); return Out;
		default:
			*Out++ = CharT('u');
			*Out++ = CharT('0');
			*Out++ = CharT('0');
			*Out++ = CharT(Hex[(C >> 4) & 0xF]);
			*Out++ = CharT(Hex[C & 0xF]);
			return Out;
		}
	}

	// The ASCII characters that a JSON string holds as they are.
	constexpr struct FPlainAscii
	{
		bool Plain[128];
		constexpr FPlainAscii() : Plain()
		{
			for (int32 C = 0; C < 128; ++C) Plain[C] = C >= 0x20 && C != '"' && C != '\\';
		}
		constexpr bool operator[](TCHAR C) const { return Plain[C]; }
	} PlainAscii;

	constexpr char DigitPairs[] =
		"00010203040506070809101112131415161718192021222324252627282930313233343536373839"
		"40414243444546474849505152535455565758596061626364656667686970717273747576777879"
		"8081828384858687888990919293949596979899";

	// The number of decimal digits of Value (1 to 20).
	inline int32 CountDigits(uint64 Value)
	{
		int32 Digits = 1;
		for (;;)
		{
			if (Value < 10) return Digits;
			if (Value < 100) return Digits + 1;
			if (Value < 1000) return Digits + 2;
			if (Value < 10000) return Digits + 3;
			Value /= 10000;
			Digits += 4;
		}
	}

	// The decimal digits of Value, two at a time from the last; at most 20 characters.
	template <typename CharT>
	CharT* WriteUnsigned(CharT* Out, uint64 Value)
	{
		CharT* const End = Out + CountDigits(Value);
		CharT* P = End;
		while (Value >= 100)
		{
			const size_t Pair = static_cast<size_t>(Value % 100) * 2;
			Value /= 100;
			P -= 2;
			P[0] = CharT(DigitPairs[Pair]);
			P[1] = CharT(DigitPairs[Pair + 1]);
		}
		if (Value >= 10)
		{
			const size_t Pair = static_cast<size_t>(Value) * 2;
			P[-2] = CharT(DigitPairs[Pair]);
			P[-1] = CharT(DigitPairs[Pair + 1]);
		}
		else
		{
			P[-1] = CharT('0' + Value);
		}
		return End;
	}

	template <typename CharT>
	CharT* WriteInteger(CharT* Out, int64 Value)
	{
		if (Value < 0)
		{
			*Out++ = CharT('-');
			return WriteUnsigned(Out, uint64(0) - static_cast<uint64>(Value));
		}
		return WriteUnsigned(Out, static_cast<uint64>(Value));
	}

	// The longest text WriteNumber writes ("-2.2250738585072014e-308" and the like).
	constexpr size_t MaxNumberLength = 32;

	template <typename CharT>
	CharT* WriteAscii(CharT* Out, const char* Text, size_t Length)
	{
		for (size_t I = 0; I < Length; ++I) *Out++ = CharT(Text[I]);
		return Out;
	}

	template <typename CharT>
	CharT* WriteNumber(CharT* Out, double Value)
	{
		if (!std::isfinite(Value)) return WriteAscii(Out, "null", 4);
		// Integral values below 1e17 are written as plain integers.
		if (std::fabs(Value) < 1e17)
		{
			const int64 Integer = static_cast<int64>(Value);
			if (static_cast<double>(Integer) == Value)
			{
				if (Integer == 0 && std::signbit(Value)) return WriteAscii(Out, "-0", 2);
				return WriteInteger(Out, Integer);
			}
		}

		char Buffer[48];
		// A value that is not integral lies below 2^53. From 1e-4 on, the shortest digits
		// that read back as it have a decimal exponent of -4 or more, and the laid out
		// text is the shortest plain text of it.
		if (std::fabs(Value) >= 1e-4 && std::fabs(Value) < 1e17)
		{
			const std::to_chars_result Plain = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value, std::chars_format::fixed);
			return WriteAscii(Out, Buffer, static_cast<size_t>(Plain.ptr - Buffer));
		}

		// Below, and from 1e17 on, the shortest round-trip digits in exponent form:
		// [-]d[.ddd]e(+|-)XX.
		const std::to_chars_result Scientific = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value, std::chars_format::scientific);
		return WriteAscii(Out, Buffer, static_cast<size_t>(Scientific.ptr - Buffer));
	}

	// Formats with Write into a small buffer of engine text and appends it.
	template <typename FWrite>
	void AppendFormatted(std::u16string& Out, FWrite&& Write)
	{
		TCHAR Buffer[MaxNumberLength];
		const TCHAR* const End = Write(Buffer);
		Out.append(Buffer, static_cast<size_t>(End - Buffer));
	}

	// Formats with Write straight into the byte output.
	template <typename FWrite>
	void AppendFormatted(FUtf8Output& Out, FWrite&& Write)
	{
		uint8* const Begin = Out.Reserve(MaxNumberLength);
		Out.Commit(Write(Begin));
	}
}

	// ---------------------------------------------------------------------------------------------
	// Engine text

	void AppendQuotedString(std::u16string& Out, const TCHAR* S, size_t Len)
	{
		const TCHAR* Cur = S;
		const TCHAR* const End = S + Len;
		Out.push_back(u'"');
		while (Cur < End)
		{
			const TCHAR* Special = FindSpecial(Cur, End);
			Out.append(Cur, static_cast<size_t>(Special - Cur));
			if (Special == End) break;
			TCHAR Escape[6];
			Out.append(Escape, static_cast<size_t>(WriteEscape(Escape, *Special) - Escape));
			Cur = Special + 1;
		}
		Out.push_back(u'"');
	}

	void AppendUnsigned(std::u16string& Out, uint64 Value)
	{
		AppendFormatted(Out, [Value](TCHAR* P) { return WriteUnsigned(P, Value); });
	}

	void AppendInteger(std::u16string& Out, int64 Value)
	{
		AppendFormatted(Out, [Value](TCHAR* P) { return WriteInteger(P, Value); });
	}

	void AppendNumber(std::u16string& Out, double Value)
	{
		AppendFormatted(Out, [Value](TCHAR* P) { return WriteNumber(P, Value); });
	}

	FString FormatNumber(double Value)
	{
		std::u16string Text;
		AppendNumber(Text, Value);
		return FString(std::move(Text));
	}

	// ---------------------------------------------------------------------------------------------
	// UTF-8 bytes

	FUtf8Output::FUtf8Output(std::vector<uint8>* InBytes)
		: Bytes(InBytes)
	{
		if (Bytes)
		{
			Cur = Bytes->data() + Bytes->size();
			Limit = Cur;
		}
	}

	void FUtf8Output::Grow(size_t Count)
	{
		// The room doubles, so that the zeroing of room costs no more than the bytes written.
		const size_t Used = static_cast<size_t>(Cur - Bytes->data());
		const size_t Size = std::max({ Used + Count, 2 * Bytes->size(), size_t(256) });
		Bytes->resize(Size);
		Cur = Bytes->data() + Used;
		Limit = Bytes->data() + Size;
	}

	void FUtf8Output::Trim()
	{
		// Nothing written since the last trim (or no room ever taken): the vector is as it should
		// be, and may even have been moved away by now.
		if (!Bytes || Cur == Limit) return;
		Bytes->resize(static_cast<size_t>(Cur - Bytes->data()));
		Cur = Bytes->data() + Bytes->size();
		Limit = Cur;
	}

	void FUtf8Output::append(size_t Count, UTF8CHAR C)
	{
		uint8* const Dest = Reserve(Count);
		std::memset(Dest, C, Count);
		Commit(Dest + Count);
	}

	void AppendQuotedString(FUtf8Output& Out, const TCHAR* S, size_t Len)
	{
		// A unit takes at most six bytes (an escape); a pair of surrogates takes four.
		uint8* Dest = Out.Reserve(6 * Len + 2);
		*Dest++ = '"';
		size_t I = 0;
		while (I < Len)
		{
#if defined(__SSE2__)
			// Eight units at a time while they are plain ASCII: narrowed and stored whole,
			// then kept up to the first unit that is not.
			bool bBlockWasPlain = false;
			while (Len - I >= 8)
			{
				const __m128i Units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S + I));
				const int Lanes = SpecialOrNonAsciiLanes(Units);
				_mm_storel_epi64(reinterpret_cast<__m128i*>(Dest), _mm_packus_epi16(Units, Units));
				if (Lanes == 0)
				{
					Dest += 8;
					I += 8;
					bBlockWasPlain = true;
					continue;
				}
				const size_t Run = static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(Lanes))) >> 1;
				Dest += Run;
				I += Run;
				bBlockWasPlain = false;
				break;
			}
			if (I == Len) break;
			if (bBlockWasPlain && Len - I < 8)
			{
				// The rest is shorter than a block, right after a plain one: the last eight
				// units, which overlap units already written as one byte each, go as a block
				// when the new ones are plain too.
				const size_t Back = 8 - (Len - I);
				const __m128i Units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S + Len - 8));
				if ((SpecialOrNonAsciiLanes(Units) >> (2 * Back)) == 0)
				{
					_mm_storel_epi64(reinterpret_cast<__m128i*>(Dest - Back), _mm_packus_epi16(Units, Units));
					Dest += Len - I;
					break;
				}
			}
#endif
			// Plain ASCII one unit at a time (a short string, or the rest of one), then the unit
			// that stopped it.
			while (I < Len && S[I] < 0x80 && PlainAscii[S[I]]) *Dest++ = static_cast<uint8>(S[I++]);
			if (I == Len) break;
			const TCHAR C = S[I];
			if (C >= 0x80)
			{
				Dest += QWStringConv::EncodeUtf8(S, Len, I, Dest);
			}
			else
			{
				Dest = WriteEscape(Dest, C);
				++I;
			}
		}
		*Dest++ = '"';
		Out.Commit(Dest);
	}

	void AppendUnsigned(FUtf8Output& Out, uint64 Value)
	{
		AppendFormatted(Out, [Value](uint8* P) { return WriteUnsigned(P, Value); });
	}

	void AppendInteger(FUtf8Output& Out, int64 Value)
	{
		AppendFormatted(Out, [Value](uint8* P) { return WriteInteger(P, Value); });
	}

	void AppendNumber(FUtf8Output& Out, double Value)
	{
		AppendFormatted(Out, [Value](uint8* P) { return WriteNumber(P, Value); });
	}
}
