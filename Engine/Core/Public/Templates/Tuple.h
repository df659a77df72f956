/*
 * Provides a key and value pair with public fields, and engine names for std::tuple. The pair's
 * two-argument constructor forwards each argument, so rvalues are moved in.
 */
#pragma once

#include "CoreTypes.h"

#include <tuple>
#include <utility>

template <typename KeyType, typename ValueType>
struct TPair
{
	KeyType Key;
	ValueType Value;

	TPair() = default;
	template <typename K, typename V>
	TPair(K&& InKey, V&& InValue) : Key(std::forward<K>(InKey)), Value(std::forward<V>(InValue)) {}

	bool operator==(const TPair& Other) const { return Key == Other.Key && Value == Other.Value; }
	bool operator!=(const TPair& Other) const { return !(*this == Other); }
};

template <typename... Types>
using TTuple = std::tuple<Types...>;

/* Stores decayed copies, so references passed in do not stay references. */
template <typename... Types>
auto MakeTuple(Types&&... Args) { return std::make_tuple(std::forward<Types>(Args)...); }
