/*
 * Stores each element as a key of a map whose bool value carries no information, so uniqueness,
 * order and lookup speed come from that map.
 */
#pragma once

#include "Containers/Map.h"

// A set in insertion order, over TMap.
template <typename ElementType>
class TSet
{
public:
	TSet() = default;
	TSet(std::initializer_list<ElementType> Init) { for (const ElementType& E : Init) Add(E); }

	int32 Num() const { return Items.Num(); }
	bool IsEmpty() const { return Items.IsEmpty(); }
	// Checking first leaves the stored element as it is and avoids copying a duplicate.
	void Add(const ElementType& E) { if (!Items.Contains(E)) Items.Add(E, true); }
	bool Contains(const ElementType& E) const { return Items.Contains(E); }
	int32 Remove(const ElementType& E) { return Items.Remove(E); }
	void Empty() { Items.Empty(); }
	TArray<ElementType> Array() const { TArray<ElementType> Keys; Items.GetKeys(Keys); return Keys; }

	class TConstIterator
	{
	public:
		using Inner = decltype(std::declval<const TMap<ElementType, bool>&>().begin());
		explicit TConstIterator(Inner In) : It(In) {}
		// Elements are handed out as const because the map's index depends on their hashes.
		const ElementType& operator*() const { return It->Key; }
		TConstIterator& operator++() { ++It; return *this; }
		bool operator!=(const TConstIterator& Other) const { return It != Other.It; }

	private:
		Inner It;
	};
	TConstIterator begin() const { return TConstIterator(Items.begin()); }
	TConstIterator end() const { return TConstIterator(Items.end()); }

private:
	TMap<ElementType, bool> Items;
};
