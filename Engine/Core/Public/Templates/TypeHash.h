/*
 * Supplies 32-bit hashes for integers, enums, pointers and floating-point values, plus HashCombine
 * to merge two of them; its result depends on the argument order.
 */
#pragma once

#include "CoreTypes.h"

#include <functional>
#include <type_traits>

inline uint32 HashCombine(uint32 A, uint32 C)
{
	uint32 B = 0x9e3779b9u;
	A += B;
	A -= B; A -= C; A ^= (C >> 13);
	B -= C; B -= A; B ^= (A << 8);
	C -= A; C -= B; C ^= (B >> 13);
	A -= B; A -= C; A ^= (C >> 12);
	B -= C; B -= A; B ^= (A << 16);
	C -= A; C -= B; C ^= (B >> 5);
	A -= B; A -= C; A ^= (C >> 3);
	B -= C; B -= A; B ^= (A << 10);
	C -= A; C -= B; C ^= (B >> 15);
	return C;
}

template <typename T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
inline uint32 GetTypeHash(T Value)
{
	const uint64 V = static_cast<uint64>(Value);
	/* Folds the upper half in so that 64-bit values differing only there hash apart; an int32 -1,
	   sign-extended, folds to 0. */
	return static_cast<uint32>(V ^ (V >> 32)) * 2654435761u;
}

template <typename T>
inline uint32 GetTypeHash(T* Ptr)
{
	const UPTRINT V = reinterpret_cast<UPTRINT>(Ptr);
	/* Drops the low four bits, which are zero in 16-byte aligned addresses. */
	return static_cast<uint32>((V >> 4) ^ (V >> 36)) * 2654435761u;
}

inline uint32 GetTypeHash(double Value) { return static_cast<uint32>(std::hash<double>()(Value)); }
inline uint32 GetTypeHash(float Value) { return static_cast<uint32>(std::hash<float>()(Value)); }
