#include "Serialization/JsonWriter.h"

#include "JsonScan.h"

#include <charconv>
#include <cmath>

namespace QWJsonPrivate
{
	void AppendQuotedString(std::u16string& Out, const TCHAR* S, size_t Len)
	{
		static constexpr char16_t Hex[] = u"0123456789abcdef";
		const TCHAR* Cur = S;
		const TCHAR* const End = S + Len;
		Out.push_back(u'"');
		while (Cur < End)
		{
			const TCHAR* Special = FindSpecial(Cur, End);
			Out.append(Cur, static_cast<size_t>(Special - Cur));
			if (Special == End) break;
			const TCHAR C = *Special;
			TCHAR Escape[6] = {u'\\', 0, 0, 0, 0, 0};
			size_t EscapeLen = 2;
			switch (C)
			{
			case u'"': Escape[1] = u'"'; break;
			case u'\\': Escape[1] = u'\\'; break;
			case u'\b': Escape[1] = u'b'; break;
			case u'\f': Escape[1] = u'f'; break;
			case u'\n': Escape[1] = u'n'; break;
			case u'\r': Escape[1] = u'r'; break;
			case u'\t': Escape[1] = u't'; break;
			default:
				Escape[1] = u'u';
				Escape[2] = u'0';
				Escape[3] = u'0';
				Escape[4] = Hex[(C >> 4) & 0xF];
				Escape[5] = Hex[C & 0xF];
				EscapeLen = 6;
				break;
			}
			Out.append(Escape, EscapeLen);
			Cur = Special + 1;
		}
		Out.push_back(u'"');
	}

	void AppendUnsigned(std::u16string& Out, uint64 Value)
	{
		TCHAR Buffer[20];
		TCHAR* const End = Buffer + 20;
		TCHAR* P = End;
		do
		{
			*--P = static_cast<TCHAR>(u'0' + Value % 10);
			Value /= 10;
		} while (Value != 0);
		Out.append(P, static_cast<size_t>(End - P));
	}

	void AppendInteger(std::u16string& Out, int64 Value)
	{
		if (Value < 0)
		{
			Out.push_back(u'-');
			AppendUnsigned(Out, uint64(0) - static_cast<uint64>(Value));
		}
		else
		{
			AppendUnsigned(Out, static_cast<uint64>(Value));
		}
	}

	void AppendNumber(std::u16string& Out, double Value)
	{
		if (!std::isfinite(Value))
		{
			Out.append(u"null", 4);
			return;
		}
		// Integral values below 1e17 are written as plain integers.
		if (std::fabs(Value) < 1e17)
		{
			const int64 Integer = static_cast<int64>(Value);
			if (static_cast<double>(Integer) == Value)
			{
				if (Integer == 0 && std::signbit(Value)) Out.append(u"-0", 2);
				else AppendInteger(Out, Integer);
				return;
			}
		}

		// Shortest round-trip digits, in the form [-]d[.ddd]e(+|-)XX.
		char Buffer[48];
		const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value, std::chars_format::scientific);
		const char* const End = Result.ptr;
		const char* P = Buffer;
		const bool bNegative = *P == '-';
		if (bNegative) ++P;
		char Digits[24];
		int32 NumDigits = 0;
		while (P < End && *P != 'e')
		{
			if (*P != '.' && NumDigits < static_cast<int32>(sizeof(Digits))) Digits[NumDigits++] = *P;
			++P;
		}
		int32 Exponent = 0;
		if (P < End)
		{
			++P; // 'e'
			const bool bNegativeExponent = *P == '-';
			++P; // sign
			for (; P < End; ++P) Exponent = Exponent * 10 + (*P - '0');
			if (bNegativeExponent) Exponent = -Exponent;
		}

		if (Exponent < -4 || Exponent >= 17)
		{
			for (const char* C = Buffer; C < End; ++C) Out.push_back(static_cast<TCHAR>(*C));
			return;
		}
		if (bNegative) Out.push_back(u'-');
		if (Exponent < 0)
		{
			Out.append(u"0.", 2);
			Out.append(static_cast<size_t>(-Exponent - 1), u'0');
			for (int32 I = 0; I < NumDigits; ++I) Out.push_back(static_cast<TCHAR>(Digits[I]));
			return;
		}
		const int32 IntegerDigits = Exponent + 1;
		for (int32 I = 0; I < IntegerDigits; ++I) Out.push_back(I < NumDigits ? static_cast<TCHAR>(Digits[I]) : u'0');
		if (NumDigits > IntegerDigits)
		{
			Out.push_back(u'.');
			for (int32 I = IntegerDigits; I < NumDigits; ++I) Out.push_back(static_cast<TCHAR>(Digits[I]));
		}
	}

	FString FormatNumber(double Value)
	{
		std::u16string Text;
		AppendNumber(Text, Value);
		return FString(std::move(Text));
	}
}
