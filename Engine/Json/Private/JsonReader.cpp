#include "Serialization/JsonReader.h"

#include "Dom/JsonObject.h"
#include "JsonScan.h"

#include <charconv>
#include <memory>
#include <string>

namespace QWJsonPrivate
{
namespace
{
	constexpr double ExactPowersOfTen[] = {
		1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
		1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
	constexpr uint64 MaxExactMantissa = uint64(1) << 53;
	constexpr int32 MaxMantissaDigits = 19;
	// Exponents are only tracked this far; anything beyond over- or underflows anyway.
	constexpr int32 ExponentLimit = 100000;
	constexpr int32 InitialMemberCapacity = 8;

	enum class ENumberResult : uint8 { Ok, Invalid, OutOfRange };

	inline bool IsDigit(TCHAR C) { return C >= u'0' && C <= u'9'; }

	// Reads the number at Cur (JSON grammar) and advances Cur past it. A magnitude
	// too large for a double is out of range; one too small rounds to zero.
	ENumberResult ScanNumber(const TCHAR*& Cur, const TCHAR* End, double& OutValue)
	{
		const TCHAR* const Start = Cur;
		bool bNegative = false;
		if (Cur < End && *Cur == u'-')
		{
			bNegative = true;
			++Cur;
		}
		uint64 Mantissa = 0;
		int32 MantissaDigits = 0;  // significant digits held in Mantissa
		int32 DroppedIntegerDigits = 0;
		int32 FractionDigits = 0;  // fraction digits held in Mantissa (leading zeros included)
		bool bTruncated = false;

		if (Cur >= End) return ENumberResult::Invalid;
		if (*Cur == u'0')
		{
			++Cur;
			if (Cur < End && IsDigit(*Cur)) return ENumberResult::Invalid; // leading zero
		}
		else if (IsDigit(*Cur))
		{
			for (; Cur < End && IsDigit(*Cur); ++Cur)
			{
				if (MantissaDigits < MaxMantissaDigits)
				{
					Mantissa = Mantissa * 10 + static_cast<uint64>(*Cur - u'0');
					++MantissaDigits;
				}
				else
				{
					bTruncated = true;
					if (DroppedIntegerDigits < ExponentLimit) ++DroppedIntegerDigits;
				}
			}
		}
		else
		{
			return ENumberResult::Invalid;
		}

		if (Cur < End && *Cur == u'.')
		{
			++Cur;
			if (Cur >= End || !IsDigit(*Cur)) return ENumberResult::Invalid;
			for (; Cur < End && IsDigit(*Cur); ++Cur)
			{
				const uint64 Digit = static_cast<uint64>(*Cur - u'0');
				if (MantissaDigits == 0 && Digit == 0)
				{
					if (FractionDigits < ExponentLimit) ++FractionDigits; // leading zeros only shift the exponent
				}
				else if (MantissaDigits < MaxMantissaDigits)
				{
					Mantissa = Mantissa * 10 + Digit;
					++MantissaDigits;
					++FractionDigits;
				}
				else
				{
					bTruncated = true;
				}
			}
		}

		int32 Exponent = 0;
		if (Cur < End && (*Cur == u'e' || *Cur == u'E'))
		{
			++Cur;
			bool bNegativeExponent = false;
			if (Cur < End && (*Cur == u'+' || *Cur == u'-'))
			{
				bNegativeExponent = *Cur == u'-';
				++Cur;
			}
			if (Cur >= End || !IsDigit(*Cur)) return ENumberResult::Invalid;
			for (; Cur < End && IsDigit(*Cur); ++Cur)
			{
				if (Exponent < ExponentLimit) Exponent = Exponent * 10 + (*Cur - u'0');
			}
			if (bNegativeExponent) Exponent = -Exponent;
		}

		if (Mantissa == 0)
		{
			OutValue = bNegative ? -0.0 : 0.0;
			return ENumberResult::Ok;
		}
		const int32 Exponent10 = Exponent + DroppedIntegerDigits - FractionDigits;

		// Exact fast path: both operands are exact doubles, so one IEEE operation rounds correctly.
		if (!bTruncated && Mantissa <= MaxExactMantissa && Exponent10 >= -22 && Exponent10 <= 22)
		{
			double Value = static_cast<double>(Mantissa);
			Value = Exponent10 < 0 ? Value / ExactPowersOfTen[-Exponent10] : Value * ExactPowersOfTen[Exponent10];
			OutValue = bNegative ? -Value : Value;
			return ENumberResult::Ok;
		}

		// General case: the text is ASCII by now.
		const size_t Length = static_cast<size_t>(Cur - Start);
		char Small[64];
		std::string Large;
		char* Text = Small;
		if (Length > sizeof(Small))
		{
			Large.resize(Length);
			Text = Large.data();
		}
		for (size_t I = 0; I < Length; ++I) Text[I] = static_cast<char>(Start[I]);
		double Value = 0.0;
		const std::from_chars_result Result = std::from_chars(Text, Text + Length, Value, std::chars_format::general);
		if (Result.ec == std::errc())
		{
			OutValue = Value;
			return ENumberResult::Ok;
		}
		if (Result.ec == std::errc::result_out_of_range)
		{
			// Decimal magnitude of the first significant digit decides overflow or underflow.
			if (Exponent10 + MantissaDigits > 0) return ENumberResult::OutOfRange;
			OutValue = bNegative ? -0.0 : 0.0;
			return ENumberResult::Ok;
		}
		return ENumberResult::Invalid;
	}

	inline int32 HexValue(TCHAR C)
	{
		if (C >= u'0' && C <= u'9') return C - u'0';
		if (C >= u'a' && C <= u'f') return C - u'a' + 10;
		if (C >= u'A' && C <= u'F') return C - u'A' + 10;
		return -1;
	}

	class FParser
	{
	public:
		FParser(const TCHAR* InBegin, const TCHAR* InEnd) : Begin(InBegin), Cur(InBegin), End(InEnd) {}

		TSharedPtr<FJsonValue> ParseDocument(FString& OutError)
		{
			TSharedPtr<FJsonValue> Root;
			SkipWhitespace();
			if (Cur >= End)
			{
				Fail("The text holds no JSON value");
			}
			else if (ParseValue(Root))
			{
				SkipWhitespace();
				if (Cur < End) Fail("Unexpected text after the JSON value");
			}
			if (Error)
			{
				OutError = DescribeError();
				return nullptr;
			}
			return Root;
		}

	private:
		bool Fail(const char* Message)
		{
			if (!Error)
			{
				Error = Message;
				ErrorAt = Cur;
			}
			return false;
		}

		FString DescribeError() const
		{
			int32 Line = 1;
			int32 Column = 1;
			for (const TCHAR* P = Begin; P < ErrorAt && P < End; ++P)
			{
				if (*P == u'\n')
				{
					++Line;
					Column = 1;
				}
				else
				{
					++Column;
				}
			}
			return FString::Printf(TEXT("Invalid JSON at line %d, column %d: %s"), Line, Column, Error);
		}

		void SkipWhitespace()
		{
			while (Cur < End && (*Cur == u' ' || *Cur == u'\n' || *Cur == u'\r' || *Cur == u'\t')) ++Cur;
		}

		bool Expect(const TCHAR* Literal, size_t Length)
		{
			if (static_cast<size_t>(End - Cur) < Length || std::char_traits<TCHAR>::compare(Cur, Literal, Length) != 0)
			{
				return Fail("Invalid literal");
			}
			Cur += Length;
			return true;
		}

		bool ParseValue(TSharedPtr<FJsonValue>& Out)
		{
			switch (*Cur)
			{
			case u'{':
				return ParseObject(Out);
			case u'[':
				return ParseArray(Out);
			case u'"':
			{
				FString Text;
				if (!ParseString(Text)) return false;
				Out = TSharedPtr<FJsonValue>(std::make_shared<FJsonValueString>(std::move(Text)));
				return true;
			}
			case u't':
				if (!Expect(u"true", 4)) return false;
				Out = TSharedPtr<FJsonValue>(std::make_shared<FJsonValueBoolean>(true));
				return true;
			case u'f':
				if (!Expect(u"false", 5)) return false;
				Out = TSharedPtr<FJsonValue>(std::make_shared<FJsonValueBoolean>(false));
				return true;
			case u'n':
				if (!Expect(u"null", 4)) return false;
				Out = TSharedPtr<FJsonValue>(std::make_shared<FJsonValueNull>());
				return true;
			default:
				if (*Cur == u'-' || IsDigit(*Cur))
				{
					double Number = 0.0;
					const TCHAR* const Start = Cur;
					const ENumberResult Result = ScanNumber(Cur, End, Number);
					if (Result != ENumberResult::Ok)
					{
						Cur = Start;
						return Fail(Result == ENumberResult::OutOfRange ? "Number out of range" : "Invalid number");
					}
					Out = TSharedPtr<FJsonValue>(std::make_shared<FJsonValueNumber>(Number));
					return true;
				}
				return Fail("Expected a JSON value");
			}
		}

		bool Enter()
		{
			if (++Depth > TJsonReader<>::MaxNestingDepth) return Fail("Nesting too deep");
			return true;
		}

		// Members and elements are collected on scratch stacks shared by all
		// levels, so that each container is built once at its final size.
		bool ParseObject(TSharedPtr<FJsonValue>& Out)
		{
			if (!Enter()) return false;
			++Cur; // '{'
			std::shared_ptr<FJsonObject> Object = std::make_shared<FJsonObject>();
			SkipWhitespace();
			if (Cur < End && *Cur == u'}')
			{
				++Cur;
			}
			else
			{
				// Most objects are small: one allocation instead of growing step by step.
				Object->Values.Reserve(InitialMemberCapacity);
				for (;;)
				{
					if (Cur >= End || *Cur != u'"') return Fail("Expected a member name");
					FString Key;
					if (!ParseString(Key)) return false;
					SkipWhitespace();
					if (Cur >= End || *Cur != u':') return Fail("Expected ':' after a member name");
					++Cur;
					SkipWhitespace();
					if (Cur >= End) return Fail("Expected a JSON value");
					TSharedPtr<FJsonValue> Value;
					if (!ParseValue(Value)) return false;
					Object->Values.Emplace(std::move(Key), std::move(Value));
					SkipWhitespace();
					if (Cur < End && *Cur == u',')
					{
						++Cur;
						SkipWhitespace();
						continue;
					}
					if (Cur < End && *Cur == u'}')
					{
						++Cur;
						break;
					}
					return Fail("Expected ',' or '}' in an object");
				}
			}
			--Depth;
			Out = TSharedPtr<FJsonValue>(std::make_shared<FJsonValueObject>(TSharedPtr<FJsonObject>(std::move(Object))));
			return true;
		}

		bool ParseArray(TSharedPtr<FJsonValue>& Out)
		{
			if (!Enter()) return false;
			++Cur; // '['
			TArray<TSharedPtr<FJsonValue>> Elements;
			SkipWhitespace();
			if (Cur < End && *Cur == u']')
			{
				++Cur;
			}
			else
			{
				for (;;)
				{
					if (Cur >= End) return Fail("Expected a JSON value");
					if (!ParseValue(Elements.Emplace_GetRef())) return false;
					SkipWhitespace();
					if (Cur < End && *Cur == u',')
					{
						++Cur;
						SkipWhitespace();
						continue;
					}
					if (Cur < End && *Cur == u']')
					{
						++Cur;
						break;
					}
					return Fail("Expected ',' or ']' in an array");
				}
			}
			--Depth;
			Out = TSharedPtr<FJsonValue>(std::make_shared<FJsonValueArray>(std::move(Elements)));
			return true;
		}

		// Cur is at the opening quotation mark.
		bool ParseString(FString& Out)
		{
			++Cur;
			const TCHAR* const Start = Cur;
			Cur = FindSpecial(Cur, End);
			if (Cur < End && *Cur == u'"')
			{
				Out.GetStdU16().assign(Start, static_cast<size_t>(Cur - Start));
				++Cur;
				return true;
			}
			// Escapes (or an error): build the text piece by piece.
			std::u16string& Text = Out.GetStdU16();
			Text.assign(Start, static_cast<size_t>(Cur - Start));
			for (;;)
			{
				if (Cur >= End) return Fail("Unterminated string");
				const TCHAR C = *Cur;
				if (C == u'"')
				{
					++Cur;
					return true;
				}
				if (C < 0x20) return Fail("Control character in a string");
				// C is a backslash.
				if (End - Cur < 2) return Fail("Unterminated string");
				const TCHAR Escape = Cur[1];
				if (Escape == u'u')
				{
					if (!ReadUnicodeEscape(Text)) return false;
				}
				else
				{
					TCHAR Decoded = 0;
					switch (Escape)
					{
					case u'"': Decoded = u'"'; break;
					case u'\\': Decoded = u'\\'; break;
					case u'/': Decoded = u'/'; break;
					case u'b': Decoded = u'\b'; break;
					case u'f': Decoded = u'\f'; break;
					case u'n': Decoded = u'\n'; break;
					case u'r': Decoded = u'\r'; break;
					case u't': Decoded = u'\t'; break;
					default:
						++Cur;
						return Fail("Invalid escape in a string");
					}
					Text.push_back(Decoded);
					Cur += 2;
				}
				const TCHAR* const RunStart = Cur;
				Cur = FindSpecial(Cur, End);
				Text.append(RunStart, static_cast<size_t>(Cur - RunStart));
			}
		}

		// Cur is at a backslash followed by 'u'. A surrogate pair written as two
		// escapes decodes to its pair; a lone surrogate decodes to U+FFFD.
		bool ReadUnicodeEscape(std::u16string& Text)
		{
			int32 Unit = 0;
			if (!ReadHex4(Cur + 2, Unit)) return Fail("Invalid \\u escape");
			Cur += 6;
			if (Unit >= 0xD800 && Unit <= 0xDBFF)
			{
				int32 Low = 0;
				if (End - Cur >= 6 && Cur[0] == u'\\' && Cur[1] == u'u' && ReadHex4(Cur + 2, Low) && Low >= 0xDC00 && Low <= 0xDFFF)
				{
					Text.push_back(static_cast<TCHAR>(Unit));
					Text.push_back(static_cast<TCHAR>(Low));
					Cur += 6;
				}
				else
				{
					Text.push_back(u'\uFFFD');
				}
			}
			else if (Unit >= 0xDC00 && Unit <= 0xDFFF)
			{
				Text.push_back(u'\uFFFD');
			}
			else
			{
				Text.push_back(static_cast<TCHAR>(Unit));
			}
			return true;
		}

		bool ReadHex4(const TCHAR* P, int32& OutUnit) const
		{
			if (End - P < 4) return false;
			int32 Unit = 0;
			for (int32 I = 0; I < 4; ++I)
			{
				const int32 Digit = HexValue(P[I]);
				if (Digit < 0) return false;
				Unit = (Unit << 4) | Digit;
			}
			OutUnit = Unit;
			return true;
		}

		const TCHAR* const Begin;
		const TCHAR* Cur;
		const TCHAR* const End;
		int32 Depth = 0;
		const char* Error = nullptr;
		const TCHAR* ErrorAt = nullptr;
	};
}

	TSharedPtr<FJsonValue> ParseDocument(const TCHAR* Begin, const TCHAR* End, FString& OutError)
	{
		FParser Parser(Begin, End);
		return Parser.ParseDocument(OutError);
	}

	bool ParseNumberText(const TCHAR* Begin, const TCHAR* End, double& OutValue)
	{
		const TCHAR* Cur = Begin;
		double Value = 0.0;
		if (Begin == End || ScanNumber(Cur, End, Value) != ENumberResult::Ok || Cur != End) return false;
		OutValue = Value;
		return true;
	}
}
