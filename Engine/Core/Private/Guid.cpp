/*
 * Creates, prints, parses, indexes and hashes 128-bit identifiers held as four 32-bit words, A to
 * D. Parsing starts from the text length, which picks a layout for ParseExact; that checks length
 * and brackets, then hands the digits to helpers that build a local FGuid and assign it only on
 * full success. Text that fails to parse therefore leaves the caller's value untouched.
 */
#include "Misc/Guid.h"
#include "Templates/TypeHash.h"

#include <openssl/rand.h>

#include <cstring>
#include <random>

namespace
{
	void FillRandom(uint8* Bytes, int32 Count)
	{
		// RAND_bytes returns 1 only on success; other results may leave the buffer unfilled.
		if (RAND_bytes(Bytes, Count) == 1) return;
		// The generator could not be seeded: fall back to the system's entropy source.
		std::random_device Device;
		// Each byte takes a fresh draw and keeps its low 8 bits.
		for (int32 I = 0; I < Count; ++I) Bytes[I] = static_cast<uint8>(Device());
	}

	int32 HexValue(TCHAR C)
	{
		if (C >= u'0' && C <= u'9') return C - u'0';
		if (C >= u'a' && C <= u'f') return C - u'a' + 10;
		if (C >= u'A' && C <= u'F') return C - u'A' + 10;
		return -1;
	}

	// Reads exactly Count hexadecimal digits at Text[Pos].
	bool ReadHex(const FString& Text, int32 Pos, int32 Count, uint32& Out)
	{
		// The caller must ensure that Pos + Count lies inside Text and that Count is at most 8,
		// since more digits would shift the first ones out of 32 bits. For "1F" the value goes
		// from 1 to (1 << 4) | 15 = 31.
		uint32 Value = 0;
		for (int32 I = 0; I < Count; ++I)
		{
			const int32 Digit = HexValue(Text[Pos + I]);
			if (Digit < 0) return false;
			Value = (Value << 4) | static_cast<uint32>(Digit);
		}
		Out = Value;
		return true;
	}

	bool ParseDigits(const FString& Text, FGuid& Out)
	{
		if (Text.Len() != 32) return false;
		FGuid G;
		if (!ReadHex(Text, 0, 8, G.A) || !ReadHex(Text, 8, 8, G.B) || !ReadHex(Text, 16, 8, G.C) || !ReadHex(Text, 24, 8, G.D)) return false;
		Out = G;
		return true;
	}

	// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" starting at Offset, exactly 36 characters.
	bool ParseHyphenated(const FString& Text, int32 Offset, FGuid& Out)
	{
		// Only a minimum length is checked, because bracketed text has one more character after
		// the 36; ParseExact checks the exact length.
		if (Text.Len() < Offset + 36) return false;
		if (Text[Offset + 8] != u'-' || Text[Offset + 13] != u'-' || Text[Offset + 18] != u'-' || Text[Offset + 23] != u'-') return false;
		uint32 B1, B2, C1, C2;
		FGuid G;
		if (!ReadHex(Text, Offset, 8, G.A) || !ReadHex(Text, Offset + 9, 4, B1) || !ReadHex(Text, Offset + 14, 4, B2) ||
			!ReadHex(Text, Offset + 19, 4, C1) || !ReadHex(Text, Offset + 24, 4, C2) || !ReadHex(Text, Offset + 28, 8, G.D))
		{
			return false;
		}
		// The middle groups hold 4 digits each, so two make one word: "1234-5678" gives
		// 0x12345678.
		G.B = (B1 << 16) | B2;
		G.C = (C1 << 16) | C2;
		Out = G;
		return true;
	}
}

FGuid::FGuid(const FString& InGuidString)
{
	Parse(InGuidString, *this);
}

FGuid FGuid::NewGuid()
{
	FGuid Result;
	// Draws again in the rare case that the random bytes form a value IsValid rejects.
	do
	{
		uint8 Bytes[16];
		FillRandom(Bytes, 16);
		std::memcpy(&Result, Bytes, sizeof(Bytes));
	} while (!Result.IsValid());
	return Result;
}

FString FGuid::ToString(EGuidFormats Format) const
{
	switch (Format)
	{
	case EGuidFormats::DigitsLower:
		return FString::Printf(TEXT("%08x%08x%08x%08x"), A, B, C, D);
	case EGuidFormats::DigitsWithHyphens:
		// B and C are split into high and low halves to place the hyphens, while D supplies the
		// last 8 of the final 12 digits.
		return FString::Printf(TEXT("%08X-%04X-%04X-%04X-%04X%08X"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
	case EGuidFormats::DigitsWithHyphensLower:
		return FString::Printf(TEXT("%08x-%04x-%04x-%04x-%04x%08x"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
	case EGuidFormats::DigitsWithHyphensInBraces:
		return FString::Printf(TEXT("{%08X-%04X-%04X-%04X-%04X%08X}"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
	case EGuidFormats::DigitsWithHyphensInParentheses:
		return FString::Printf(TEXT("(%08X-%04X-%04X-%04X-%04X%08X)"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
	case EGuidFormats::Digits:
	default:
		return FString::Printf(TEXT("%08X%08X%08X%08X"), A, B, C, D);
	}
}

bool FGuid::Parse(const FString& GuidString, FGuid& OutGuid)
{
	switch (GuidString.Len())
	{
	case 32: return ParseExact(GuidString, EGuidFormats::Digits, OutGuid);
	case 36: return ParseExact(GuidString, EGuidFormats::DigitsWithHyphens, OutGuid);
	case 38:
		// Only the opening brace is tested here; ParseExact still verifies both brackets of the
		// chosen form.
		return GuidString[0] == u'{' ? ParseExact(GuidString, EGuidFormats::DigitsWithHyphensInBraces, OutGuid)
		                             : ParseExact(GuidString, EGuidFormats::DigitsWithHyphensInParentheses, OutGuid);
	default: return false;
	}
}

bool FGuid::ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid)
{
	switch (Format)
	{
	// Upper and lower case formats share a branch because HexValue accepts either case, even
	// mixed.
	case EGuidFormats::Digits:
	case EGuidFormats::DigitsLower:
		return ParseDigits(GuidString, OutGuid);
	case EGuidFormats::DigitsWithHyphens:
	case EGuidFormats::DigitsWithHyphensLower:
		return GuidString.Len() == 36 && ParseHyphenated(GuidString, 0, OutGuid);
	case EGuidFormats::DigitsWithHyphensInBraces:
		return GuidString.Len() == 38 && GuidString[0] == u'{' && GuidString[37] == u'}' && ParseHyphenated(GuidString, 1, OutGuid);
	case EGuidFormats::DigitsWithHyphensInParentheses:
		return GuidString.Len() == 38 && GuidString[0] == u'(' && GuidString[37] == u')' && ParseHyphenated(GuidString, 1, OutGuid);
	default:
		return false;
	}
}

uint32& FGuid::operator[](int32 Index)
{
	check(Index >= 0 && Index < 4);
	// The last branch catches whatever is not 0 to 2, so the check above is what limits it to 3.
	return Index == 0 ? A : Index == 1 ? B : Index == 2 ? C : D;
}

const uint32& FGuid::operator[](int32 Index) const
{
	check(Index >= 0 && Index < 4);
	return Index == 0 ? A : Index == 1 ? B : Index == 2 ? C : D;
}

uint32 GetTypeHash(const FGuid& Guid)
{
	return HashCombine(HashCombine(Guid.A, Guid.B), HashCombine(Guid.C, Guid.D));
}
