/*
 * Keeps key/value pairs in one vector and finds them by scan or through a hash index. Pairs holds
 * the data, Hashes runs parallel to it while the index exists, and Slots is a probe table of
 * positions in Pairs. Lookups by key choose their route by whether Slots is filled, new entries go
 * through Emplace, and removals end in ReindexAfterRemoval. Pointers and references handed out
 * point into Pairs, so adding or removing entries can invalidate them.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Templates/Tuple.h"
#include "Templates/TypeHash.h"

#include <utility>
#include <vector>

namespace QWMapPrivate
{
	// Relies on a GetTypeHash overload that gives equal hashes for keys that compare equal;
	// otherwise a key found by the scan could be missed once the index is in use.
	template <typename K>
	struct FHash
	{
		size_t operator()(const K& Key) const { return GetTypeHash(Key); }
	};
	template <typename K>
	struct FEqual
	{
		bool operator()(const K& A, const K& B) const { return A == B; }
	};
}

// A map that iterates in insertion order; replacing the value of an existing
// key keeps its place. Keys compare with ==, so FString keys ignore ASCII case.
// Small maps search linearly; a hash index is built once a map grows.
template <typename KeyType, typename ValueType>
class TMap
{
public:
	using ElementType = TPair<KeyType, ValueType>;

	TMap() = default;
	// When a key occurs twice in the list, the last value wins but stays at the first one's place.
	TMap(std::initializer_list<ElementType> Init) { for (const ElementType& P : Init) Add(P.Key, P.Value); }
	// The index can be copied as it is, because it stores positions and not addresses.
	TMap(const TMap& Other) : Pairs(Other.Pairs), Hashes(Other.Hashes), Slots(Other.Slots) {}
	// The source's index is cleared along with its pairs, as leftover slots would refer to
	// positions that no longer exist.
	TMap(TMap&& Other) noexcept : Pairs(std::move(Other.Pairs)), Hashes(std::move(Other.Hashes)), Slots(std::move(Other.Slots)) { Other.ClearIndex(); }
	TMap& operator=(const TMap& Other) { if (this != &Other) { Pairs = Other.Pairs; Hashes = Other.Hashes; Slots = Other.Slots; } return *this; }
	TMap& operator=(TMap&& Other) noexcept
	{
		if (this != &Other)
		{
			Pairs = std::move(Other.Pairs);
			Hashes = std::move(Other.Hashes);
			Slots = std::move(Other.Slots);
			Other.Pairs.clear();
			Other.ClearIndex();
		}
		return *this;
	}

	int32 Num() const { return static_cast<int32>(Pairs.size()); }
	bool IsEmpty() const { return Pairs.empty(); }

	ValueType& Add(const KeyType& Key, const ValueType& Value) { return Emplace(KeyType(Key), ValueType(Value)); }
	ValueType& Add(const KeyType& Key, ValueType&& Value) { return Emplace(KeyType(Key), std::move(Value)); }
	ValueType& Add(KeyType&& Key, ValueType&& Value) { return Emplace(std::move(Key), std::move(Value)); }
	ValueType& Add(KeyType&& Key, const ValueType& Value) { return Emplace(std::move(Key), ValueType(Value)); }
	ValueType& Add(const KeyType& Key) { return Emplace(KeyType(Key), ValueType()); }
	// Inserts a pair or replaces the value of an existing one. On replacement the stored key is
	// kept, so adding "abc" over the FString key "ABC" leaves the spelling "ABC".
	ValueType& Emplace(KeyType&& Key, ValueType&& Value)
	{
		// The hash is taken before Key is moved into the pair. Without an index it is not needed,
		// and zero is just a filler.
		const uint32 Hash = IsIndexed() ? HashOf(Key) : 0u;
		const int32 Found = IsIndexed() ? IndexedFind(Key, Hash) : LinearFind(Key);
		if (Found != INDEX_NONE)
		{
			Pairs[static_cast<size_t>(Found)].Value = std::move(Value);
			return Pairs[static_cast<size_t>(Found)].Value;
		}
		Pairs.emplace_back(std::move(Key), std::move(Value));
		// Slots has not changed yet, so this still tells whether the map was indexed before the
		// new pair went in.
		if (IsIndexed())
		{
			Hashes.push_back(Hash);
			// Keeps the table at most half full. With 64 slots, the 33rd pair gives 66 > 64 and
			// triggers a rebuild; up to 32 pairs only one slot is filled per insertion.
			if (Pairs.size() * 2 > Slots.size()) BuildIndex();
			else InsertSlot(Hash, Num() - 1);
		}
		else if (Pairs.size() > LinearLimit)
		{
			// The ninth pair takes the map over the limit, and the hashes of all nine are computed
			// at this point.
			BuildIndex();
		}
		return Pairs.back().Value;
	}
	template <typename K, typename V>
	ValueType& Emplace(K&& Key, V&& Value) { return Emplace(KeyType(std::forward<K>(Key)), ValueType(std::forward<V>(Value))); }

	ValueType* Find(const KeyType& Key)
	{
		const int32 Found = IndexOf(Key);
		return Found == INDEX_NONE ? nullptr : &Pairs[static_cast<size_t>(Found)].Value;
	}
	const ValueType* Find(const KeyType& Key) const
	{
		const int32 Found = IndexOf(Key);
		return Found == INDEX_NONE ? nullptr : &Pairs[static_cast<size_t>(Found)].Value;
	}
	// Returns a copy, or a default-constructed value for a missing key, and never adds an entry.
	ValueType FindRef(const KeyType& Key) const
	{
		const ValueType* Value = Find(Key);
		return Value ? *Value : ValueType();
	}
	ValueType& FindChecked(const KeyType& Key) { ValueType* V = Find(Key); check(V); return *V; }
	const ValueType& FindChecked(const KeyType& Key) const { const ValueType* V = Find(Key); check(V); return *V; }
	// The new value is built only on a miss; on a hit the entry is left untouched.
	ValueType& FindOrAdd(const KeyType& Key)
	{
		if (ValueType* V = Find(Key)) return *V;
		return Emplace(KeyType(Key), ValueType());
	}
	// Searches by value, so it always scans the pairs and returns the first match in insertion
	// order.
	const KeyType* FindKey(const ValueType& Value) const
	{
		for (const ElementType& P : Pairs) { if (P.Value == Value) return &P.Key; }
		return nullptr;
	}
	bool Contains(const KeyType& Key) const { return IndexOf(Key) != INDEX_NONE; }
	ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
	const ValueType& operator[](const KeyType& Key) const { return FindChecked(Key); }

	// Erasing shifts later pairs down to preserve order, so each removal costs time proportional
	// to the map's size.
	int32 Remove(const KeyType& Key)
	{
		const int32 Found = IndexOf(Key);
		if (Found == INDEX_NONE) return 0;
		Pairs.erase(Pairs.begin() + Found);
		ReindexAfterRemoval();
		return 1;
	}
	bool RemoveAndCopyValue(const KeyType& Key, ValueType& OutValue)
	{
		ValueType* V = Find(Key);
		if (!V) return false;
		// The value is moved out first, because Remove destroys the pair that V points to.
		OutValue = std::move(*V);
		Remove(Key);
		return true;
	}
	ValueType FindAndRemoveChecked(const KeyType& Key)
	{
		ValueType Result{};
		const bool bFound = RemoveAndCopyValue(Key, Result);
		check(bFound);
		return Result;
	}
	// Drops the index too, so the map starts again with linear search. The pair vector is only
	// cleared, not shrunk.
	void Empty(int32 Slack = 0) { Pairs.clear(); ClearIndex(); if (Slack > 0) Pairs.reserve(static_cast<size_t>(Slack)); }
	void Reset() { Empty(); }
	void Reserve(int32 Count) { if (Count > 0) Pairs.reserve(static_cast<size_t>(Count)); }

	int32 GetKeys(TArray<KeyType>& OutKeys) const
	{
		OutKeys.Reset();
		for (const ElementType& P : Pairs) OutKeys.Add(P.Key);
		return OutKeys.Num();
	}
	void GenerateKeyArray(TArray<KeyType>& OutKeys) const { GetKeys(OutKeys); }
	void GenerateValueArray(TArray<ValueType>& OutValues) const
	{
		OutValues.Reset();
		for (const ElementType& P : Pairs) OutValues.Add(P.Value);
	}
	template <typename Predicate>
	TMap FilterByPredicate(Predicate Pred) const
	{
		TMap Result;
		for (const ElementType& P : Pairs) { if (Pred(P)) Result.Add(P.Key, P.Value); }
		return Result;
	}
	void Append(const TMap& Other) { for (const ElementType& P : Other.Pairs) Add(P.Key, P.Value); }

	bool operator==(const TMap& Other) const
	{
		// Keys are unique, so equal counts plus a match in Other for each pair prove equality.
		// Order plays no part.
		if (Num() != Other.Num()) return false;
		for (const ElementType& P : Pairs)
		{
			const ValueType* V = Other.Find(P.Key);
			if (!V || !(*V == P.Value)) return false;
		}
		return true;
	}

	// Iteration in insertion order. The iterators of CreateIterator may remove
	// the current element.
	class TIterator
	{
	public:
		TIterator(TMap& InMap, int32 InPos) : Map(&InMap), Pos(InPos) {}
		explicit operator bool() const { return Pos < Map->Num(); }
		TIterator& operator++() { ++Pos; return *this; }
		// A key must not be changed to one with a different hash or equal to another key, since
		// the index is not updated through this reference.
		KeyType& Key() const { return Map->Pairs[static_cast<size_t>(Pos)].Key; }
		ValueType& Value() const { return Map->Pairs[static_cast<size_t>(Pos)].Value; }
		ElementType& operator*() const { return Map->Pairs[static_cast<size_t>(Pos)]; }
		ElementType* operator->() const { return &Map->Pairs[static_cast<size_t>(Pos)]; }
		void RemoveCurrent()
		{
			Map->Pairs.erase(Map->Pairs.begin() + Pos);
			Map->ReindexAfterRemoval();
			// Steps back so that the loop's ++ lands on the pair that moved into the gap. After
			// removing the first pair Pos is -1, so the iterator must be advanced before it is
			// read again.
			--Pos;
		}
		bool operator!=(const TIterator& Other) const { return Pos != Other.Pos; }

	private:
		TMap* Map;
		int32 Pos;
	};
	class TConstIterator
	{
	public:
		TConstIterator(const TMap& InMap, int32 InPos) : Map(&InMap), Pos(InPos) {}
		explicit operator bool() const { return Pos < Map->Num(); }
		TConstIterator& operator++() { ++Pos; return *this; }
		const KeyType& Key() const { return Map->Pairs[static_cast<size_t>(Pos)].Key; }
		const ValueType& Value() const { return Map->Pairs[static_cast<size_t>(Pos)].Value; }
		const ElementType& operator*() const { return Map->Pairs[static_cast<size_t>(Pos)]; }
		const ElementType* operator->() const { return &Map->Pairs[static_cast<size_t>(Pos)]; }

	private:
		const TMap* Map;
		int32 Pos;
	};
	TIterator CreateIterator() { return TIterator(*this, 0); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this, 0); }

	auto begin() { return Pairs.begin(); }
	auto end() { return Pairs.end(); }
	auto begin() const { return Pairs.begin(); }
	auto end() const { return Pairs.end(); }

private:
	// Up to this many entries a lookup compares keys one by one; beyond it an
	// open-addressing index of positions (with the keys' hashes kept beside the
	// pairs) finds them, without copying any key.
	static constexpr size_t LinearLimit = 8;

	static uint32 HashOf(const KeyType& Key) { return static_cast<uint32>(QWMapPrivate::FHash<KeyType>()(Key)); }
	bool IsIndexed() const { return !Slots.empty(); }
	void ClearIndex() { Hashes.clear(); Slots.clear(); }

	int32 LinearFind(const KeyType& Key) const
	{
		for (size_t I = 0; I < Pairs.size(); ++I)
		{
			if (Pairs[I].Key == Key) return static_cast<int32>(I);
		}
		return INDEX_NONE;
	}
	int32 IndexedFind(const KeyType& Key, uint32 Hash) const
	{
		// The slot count is a power of two, so masking the hash replaces a modulo.
		const size_t Mask = Slots.size() - 1;
		// Probes neighbouring slots with wrap-around. The loop ends because at least half of the
		// slots are empty, and an empty slot proves the key absent.
		for (size_t Slot = Hash & Mask;; Slot = (Slot + 1) & Mask)
		{
			const int32 Pos = Slots[Slot];
			if (Pos == INDEX_NONE) return INDEX_NONE;
			// Comparing stored hashes first avoids most key comparisons; equal hashes alone do not
			// prove equal keys.
			if (Hashes[static_cast<size_t>(Pos)] == Hash && Pairs[static_cast<size_t>(Pos)].Key == Key) return Pos;
		}
	}
	int32 IndexOf(const KeyType& Key) const
	{
		return IsIndexed() ? IndexedFind(Key, HashOf(Key)) : LinearFind(Key);
	}
	// Does not look for duplicates: the caller has already established that the key is new, and
	// that a free slot exists.
	void InsertSlot(uint32 Hash, int32 Pos)
	{
		const size_t Mask = Slots.size() - 1;
		size_t Slot = Hash & Mask;
		while (Slots[Slot] != INDEX_NONE) Slot = (Slot + 1) & Mask;
		Slots[Slot] = Pos;
	}
	void BuildIndex()
	{
		// Doubles until there are at least four slots per pair: 9 pairs need 36 and get 64, while
		// 33 need 132 and get 256.
		size_t Size = 16;
		while (Size < Pairs.size() * 4) Size *= 2;
		Slots.assign(Size, INDEX_NONE);
		// Sizes match when the table merely grows, so the stored hashes are reused. They differ
		// when the index is first built or was cleared.
		if (Hashes.size() != Pairs.size())
		{
			Hashes.resize(Pairs.size());
			for (size_t I = 0; I < Pairs.size(); ++I) Hashes[I] = HashOf(Pairs[I].Key);
		}
		for (size_t I = 0; I < Pairs.size(); ++I) InsertSlot(Hashes[I], static_cast<int32>(I));
	}
	void ReindexAfterRemoval()
	{
		// Positions after the removed pair moved down by one: rebuild from the pairs.
		ClearIndex();
		// A map that has shrunk to eight pairs or fewer stays without an index and goes back to
		// scanning.
		if (Pairs.size() > LinearLimit) BuildIndex();
	}

	std::vector<ElementType> Pairs;
	std::vector<uint32> Hashes;
	std::vector<int32> Slots;
};
