/*
 * Holds a class pointer that is checked against T on each read rather than when stored, so
 * assigning an unrelated class succeeds but reads as null.
 */
#pragma once

#include "UObject/Class.h"

#include <cstddef>

// A class that is T or derived from T. A class outside T's tree reads as null.
template <typename T>
class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* From) : Class(From) {}
	template <typename U>
	TSubclassOf(const TSubclassOf<U>& Other) : Class(Other.Get()) {}

	UClass* Get() const
	{
		return Class && Class->IsChildOf(QWReflection::StaticClassOf<T>()) ? Class : nullptr;
	}
	operator UClass*() const { return Get(); }
	UClass* operator*() const { return Get(); }
	UClass* operator->() const { return Get(); }
	explicit operator bool() const { return Get() != nullptr; }
	T* GetDefaultObject() const
	{
		UClass* C = Get();
		return C ? QWReflection::DowncastObject<T>(C->GetDefaultObject()) : nullptr;
	}
	// Compares the checked values: two different classes that both lie outside T's tree are equal,
	// and both equal an empty TSubclassOf.
	bool operator==(const TSubclassOf& Other) const { return Get() == Other.Get(); }
	bool operator!=(const TSubclassOf& Other) const { return Get() != Other.Get(); }

private:
	UClass* Class = nullptr;
};
