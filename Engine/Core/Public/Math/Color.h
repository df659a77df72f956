#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// An 8-bit-per-channel colour. The channels lie in memory as B, G, R, A (the engine's order);
// the constructor takes them as R, G, B, A. A default colour is transparent black.
struct FColor
{
	uint8 B = 0;
	uint8 G = 0;
	uint8 R = 0;
	uint8 A = 0;

	constexpr FColor() = default;
	constexpr explicit FColor(EForceInit) {}
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}

	constexpr bool operator==(const FColor& Other) const { return R == Other.R && G == Other.G && B == Other.B && A == Other.A; }
	constexpr bool operator!=(const FColor& Other) const { return !(*this == Other); }

	// The colour of hex text: "RGB" (each digit doubled, opaque), "RRGGBB" (opaque) or
	// "RRGGBBAA", each optionally after one '#', digits in either case. A character that is
	// not a hex digit counts as 0; text of any other length gives FColor(0, 0, 0, 0).
	// Never fails.
	static FColor FromHex(const FString& HexString);
};
