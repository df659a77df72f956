#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

enum class EGuidFormats
{
	// 32 upper-case hexadecimal digits: 00000000000000000000000000000000
	Digits,
	// 32 lower-case hexadecimal digits.
	DigitsLower,
	// Groups of 8, 4, 4, 4 and 12 upper-case digits: 00000000-0000-0000-0000-000000000000
	DigitsWithHyphens,
	// The same in lower case.
	DigitsWithHyphensLower,
	// {00000000-0000-0000-0000-000000000000}
	DigitsWithHyphensInBraces,
	// (00000000-0000-0000-0000-000000000000)
	DigitsWithHyphensInParentheses,
};

// A 128-bit identifier made of four 32-bit parts, laid out in memory as A, B,
// C, D (16 bytes, each part in the machine's byte order). The hyphenated form
// groups the digits of A, the high and low halves of B, the high and low halves
// of C, and D.
struct FGuid
{
	uint32 A = 0;
	uint32 B = 0;
	uint32 C = 0;
	uint32 D = 0;

	constexpr FGuid() = default;
	constexpr FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}
	// Parses any of the formats below; an invalid text gives the zero GUID.
	explicit FGuid(const FString& InGuidString);

	// 128 bits from the system's cryptographic random generator; never zero.
	static FGuid NewGuid();

	bool IsValid() const { return (A | B | C | D) != 0; }
	void Invalidate() { A = B = C = D = 0; }

	FString ToString(EGuidFormats Format = EGuidFormats::Digits) const;

	// Accepts the Digits, DigitsWithHyphens, braces and parentheses forms, in
	// either letter case. On failure OutGuid is left unchanged.
	static bool Parse(const FString& GuidString, FGuid& OutGuid);
	static bool ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid);

	uint32& operator[](int32 Index);
	const uint32& operator[](int32 Index) const;

	friend bool operator==(const FGuid& X, const FGuid& Y) { return ((X.A ^ Y.A) | (X.B ^ Y.B) | (X.C ^ Y.C) | (X.D ^ Y.D)) == 0; }
	friend bool operator!=(const FGuid& X, const FGuid& Y) { return !(X == Y); }
	friend bool operator<(const FGuid& X, const FGuid& Y)
	{
		return X.A != Y.A ? X.A < Y.A : X.B != Y.B ? X.B < Y.B : X.C != Y.C ? X.C < Y.C : X.D < Y.D;
	}
};

static_assert(sizeof(FGuid) == 16, "FGuid is four 32-bit parts");

uint32 GetTypeHash(const FGuid& Guid);
inline FString LexToString(const FGuid& Guid) { return Guid.ToString(); }
