/*
 * Wraps std::optional under the engine's method names. Checked access funnels through GetValue,
 * which both operator* and operator-> call, so reading an unset value trips check; Get and
 * GetPtrOrNull are the ways in that accept an unset value.
 */
#pragma once

#include "CoreTypes.h"

#include <optional>
#include <utility>

template <typename T>
class TOptional
{
public:
	TOptional() = default;
	TOptional(const T& V) : Value(V) {}
	TOptional(T&& V) : Value(std::move(V)) {}

	bool IsSet() const { return Value.has_value(); }
	explicit operator bool() const { return IsSet(); }
	const T& GetValue() const { check(IsSet()); return *Value; }
	T& GetValue() { check(IsSet()); return *Value; }
	/* Returns a copy, so the result never refers to Default, even when that is a temporary. */
	T Get(const T& Default) const { return Value ? *Value : Default; }
	const T* GetPtrOrNull() const { return Value ? &*Value : nullptr; }
	T* GetPtrOrNull() { return Value ? &*Value : nullptr; }
	template <typename... ArgTypes>
	T& Emplace(ArgTypes&&... Args) { return Value.emplace(std::forward<ArgTypes>(Args)...); }
	void Reset() { Value.reset(); }
	const T& operator*() const { return GetValue(); }
	T& operator*() { return GetValue(); }
	const T* operator->() const { return &GetValue(); }
	T* operator->() { return &GetValue(); }
	bool operator==(const TOptional& Other) const { return Value == Other.Value; }

private:
	std::optional<T> Value;
};
