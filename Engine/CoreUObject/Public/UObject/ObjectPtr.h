#pragma once

#include "UObject/Object.h"

#include <cstddef>
#include <type_traits>

// An object pointer member. Here it is a plain pointer with the engine's name; it neither
// keeps the object alive nor tracks it.
template <typename T>
class TObjectPtr
{
public:
	constexpr TObjectPtr() = default;
	constexpr TObjectPtr(std::nullptr_t) {}
	template <typename U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TObjectPtr(U* InPtr) : Ptr(InPtr) {}
	template <typename U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TObjectPtr(const TObjectPtr<U>& Other) : Ptr(Other.Get()) {}

	T* Get() const { return Ptr; }
	operator T*() const { return Ptr; }
	T* operator->() const { return Ptr; }
	T& operator*() const { return *Ptr; }
	explicit operator bool() const { return Ptr != nullptr; }

	template <typename U>
	bool operator==(const TObjectPtr<U>& Other) const { return Ptr == Other.Get(); }
	bool operator==(std::nullptr_t) const { return Ptr == nullptr; }
	bool operator!=(std::nullptr_t) const { return Ptr != nullptr; }
	friend uint32 GetTypeHash(const TObjectPtr& P) { return GetTypeHash(P.Ptr); }

private:
	T* Ptr = nullptr;
};
