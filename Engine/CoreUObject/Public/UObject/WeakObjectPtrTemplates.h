#pragma once

#include "UObject/Object.h"

#include <cstddef>
#include <type_traits>

// A weak reference to an object: it does not keep the object alive and turns invalid as soon
// as the object's destruction begins (and stays invalid after it is freed; the slot's serial
// number tells a new object in the same slot apart).
struct COREUOBJECT_API FWeakObjectPtr
{
	FWeakObjectPtr() = default;
	FWeakObjectPtr(const UObject* Object) { *this = Object; }
	FWeakObjectPtr& operator=(const UObject* Object);

	// The object, or null once its destruction began. With bEvenIfPendingKill the object is
	// returned until it is freed.
	UObject* Get(bool bEvenIfPendingKill = false) const;
	bool IsValid() const { return Get() != nullptr; }
	// Pointed at an object once, and that object is gone or going.
	bool IsStale() const { return ObjectIndex >= 0 && !IsValid(); }
	void Reset() { ObjectIndex = -1; ObjectSerialNumber = 0; }

	bool operator==(const FWeakObjectPtr& Other) const
	{
		return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber;
	}
	bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FWeakObjectPtr& P) { return HashCombine(static_cast<uint32>(P.ObjectIndex), static_cast<uint32>(P.ObjectSerialNumber)); }

	int32 ObjectIndex = -1;
	int32 ObjectSerialNumber = 0;
};

template <typename T>
class TWeakObjectPtr
{
	template <typename U> friend class TWeakObjectPtr;
	using TNonConst = std::remove_cv_t<T>;

public:
	constexpr TWeakObjectPtr() = default;
	constexpr TWeakObjectPtr(std::nullptr_t) {}
	template <typename U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TWeakObjectPtr(U* Object) : Weak(Object ? QWReflection::UpcastObject<std::remove_cv_t<U>>(const_cast<std::remove_cv_t<U>*>(Object)) : nullptr) {}
	template <typename U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : Weak(Other.Weak) {}

	template <typename U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TWeakObjectPtr& operator=(U* Object) { *this = TWeakObjectPtr(Object); return *this; }
	TWeakObjectPtr& operator=(std::nullptr_t) { Reset(); return *this; }

	T* Get(bool bEvenIfPendingKill = false) const
	{
		UObject* Object = Weak.Get(bEvenIfPendingKill);
		return Object ? QWReflection::DowncastObject<TNonConst>(Object) : nullptr;
	}
	bool IsValid() const { return Weak.IsValid(); }
	bool IsStale() const { return Weak.IsStale(); }
	void Reset() { Weak.Reset(); }

	T* operator->() const { T* P = Get(); check(P); return P; }
	T& operator*() const { T* P = Get(); check(P); return *P; }
	explicit operator bool() const { return IsValid(); }

	// Equal when both name the same object (or are both empty).
	template <typename U>
	bool operator==(const TWeakObjectPtr<U>& Other) const { return Weak == Other.Weak; }
	template <typename U>
	bool operator!=(const TWeakObjectPtr<U>& Other) const { return !(Weak == Other.Weak); }
	// Compared with null: true exactly when the pointer is not valid.
	bool operator==(std::nullptr_t) const { return !IsValid(); }
	bool operator!=(std::nullptr_t) const { return IsValid(); }
	friend bool operator==(std::nullptr_t, const TWeakObjectPtr& P) { return !P.IsValid(); }
	friend bool operator!=(std::nullptr_t, const TWeakObjectPtr& P) { return P.IsValid(); }
	template <typename U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	bool operator==(U* Other) const { return Get() == Other; }
	template <typename U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	bool operator!=(U* Other) const { return Get() != Other; }

	friend uint32 GetTypeHash(const TWeakObjectPtr& P) { return GetTypeHash(P.Weak); }

	const FWeakObjectPtr& GetWeakObjectPtr() const { return Weak; }

private:
	FWeakObjectPtr Weak;
};

// Used by the native delegates' BindUObject, AddUObject and BindWeakLambda.
template <typename T>
TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
	return TWeakObjectPtr<T>(Object);
}
