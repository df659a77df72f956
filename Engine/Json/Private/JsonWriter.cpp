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

	// Formats with Write straight into the output.
	template <typename OutputType, typename FWrite>
	void AppendFormatted(OutputType& Out, FWrite&& Write)
	{
		auto* const Begin = Out.Reserve(MaxNumberLength);
		Out.Commit(Write(Begin));
	}
}

	// ---------------------------------------------------------------------------------------------
	// The output

	template <typename StorageType>
	TWriterOutput<StorageType>::TWriterOutput(StorageType* InStorage)
		: Storage(InStorage)
	{
		if (Storage)
		{
			Cur = Storage->data() + Storage->size();
			Limit = Cur;
		}
	}

	template <typename StorageType>
	void TWriterOutput<StorageType>::Grow(size_t Count)
	{
		// The room doubles, so that the zeroing of room costs no more than the units written.
		const size_t Used = static_cast<size_t>(Cur - Storage->data());
		const size_t Size = std::max({ Used + Count, 2 * Storage->size(), size_t(256) });
		Storage->resize(Size);
		Cur = Storage->data() + Used;
		Limit = Storage->data() + Size;
	}

	template <typename StorageType>
	void TWriterOutput<StorageType>::Trim()
	{
		// Nothing written since the last trim (or no room ever taken): the buffer is as it should
		// be, and may even have been moved away by now.
		if (!Storage || Cur == Limit) return;
		Storage->resize(static_cast<size_t>(Cur - Storage->data()));
		Cur = Storage->data() + Storage->size();
		Limit = Cur;
	}

	template class TWriterOutput<std::vector<uint8>>;
	template class TWriterOutput<std::u16string>;

	// ---------------------------------------------------------------------------------------------
	// Engine text

	void AppendQuotedString(FTextOutput& Out, const TCHAR* S, size_t Len)
	{
		const TCHAR* Cur = S;
		const TCHAR* const End = S + Len;
		// Room for the string as it is, both quotation marks and one block of units stored whole
		// past the end; each escape takes more below.
		constexpr size_t BlockRoom = 8;
		TCHAR* Dest = Out.Reserve(Len + 2 + BlockRoom);
		*Dest++ = u'"';
		for (;;)
		{
#if defined(__SSE2__)
			// Eight units at a time: stored whole, then kept up to the first that needs an escape.
			while (End - Cur >= 8)
			{
				const __m128i Units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Cur));
				_mm_storeu_si128(reinterpret_cast<__m128i*>(Dest), Units);
				const int Lanes = SpecialLanes(Units);
				if (Lanes != 0)
				{
					const size_t Run = static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(Lanes))) >> 1;
					Dest += Run;
					Cur += Run;
					break;
				}
				Dest += 8;
				Cur += 8;
			}
#endif
			while (Cur < End && !NeedsEscape(*Cur)) *Dest++ = *Cur++;
			if (Cur == End) break;
			// The escape (six units at most), the rest, the closing mark and a block's room.
			Out.Commit(Dest);
			Dest = Out.Reserve(static_cast<size_t>(End - Cur) + 6 + BlockRoom);
			Dest = WriteEscape(Dest, *Cur);
			++Cur;
		}
		*Dest++ = u'"';
		Out.Commit(Dest);
	}

	FString FormatNumber(double Value)
	{
		TCHAR Buffer[MaxNumberLength];
		const TCHAR* const End = WriteNumber(Buffer, Value);
		return FString(Buffer, static_cast<int32>(End - Buffer));
	}

	// ---------------------------------------------------------------------------------------------
	// UTF-8 bytes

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

	// ---------------------------------------------------------------------------------------------
	// Numbers, into either output

	template <typename OutputType>
	void AppendUnsigned(OutputType& Out, uint64 Value)
	{
		AppendFormatted(Out, [Value](auto* P) { return WriteUnsigned(P, Value); });
	}

	template <typename OutputType>
	void AppendInteger(OutputType& Out, int64 Value)
	{
		AppendFormatted(Out, [Value](auto* P) { return WriteInteger(P, Value); });
	}

	template <typename OutputType>
	void AppendNumber(OutputType& Out, double Value)
	{
		AppendFormatted(Out, [Value](auto* P) { return WriteNumber(P, Value); });
	}

	template void AppendUnsigned(FTextOutput&, uint64);
	template void AppendUnsigned(FUtf8Output&, uint64);
	template void AppendInteger(FTextOutput&, int64);
	template void AppendInteger(FUtf8Output&, int64);
	template void AppendNumber(FTextOutput&, double);
	template void AppendNumber(FUtf8Output&, double);
}
