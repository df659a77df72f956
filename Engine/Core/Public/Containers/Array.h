/*
 * Wraps one std::vector behind int32 indices, with INDEX_NONE standing for a miss. Adding reports
 * the position of the new element, while lookups by value, key or predicate scan from the front
 * and turn the index they find into a pointer or a yes/no answer. Elements are contiguous, so
 * pointers, references and iterators into the array become invalid when it reallocates, and those
 * behind an insertion or removal point no longer name the same element.
 */
#pragma once

#include "CoreTypes.h"

#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

// A dynamic array with the engine's interface, over std::vector. Indices and
// counts are int32.
template <typename T>
class TArray
{
public:
	using ElementType = T;
	using SizeType = int32;

	TArray() = default;
	TArray(std::initializer_list<T> Init) : Data(Init) {}
	// A negative Count is treated as zero, so the end pointer never lies before Ptr.
	TArray(const T* Ptr, int32 Count) : Data(Ptr, Ptr + (Count > 0 ? Count : 0)) {}
	// Integers are excluded so that a pair of numbers is not taken for an iterator range.
	template <typename It, typename = std::enable_if_t<!std::is_integral_v<It>>>
	TArray(It First, It Last) : Data(First, Last) {}

	int32 Num() const { return static_cast<int32>(Data.size()); }
	bool IsEmpty() const { return Data.empty(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	int32 Max() const { return static_cast<int32>(Data.capacity()); }
	SIZE_T GetAllocatedSize() const { return Data.capacity() * sizeof(T); }
	static constexpr SIZE_T GetTypeSize() { return sizeof(T); }

	T* GetData() { return Data.data(); }
	const T* GetData() const { return Data.data(); }

	T& operator[](int32 Index) { check(IsValidIndex(Index)); return Data[static_cast<size_t>(Index)]; }
	const T& operator[](int32 Index) const { check(IsValidIndex(Index)); return Data[static_cast<size_t>(Index)]; }

	// Counts back from the end: with five elements, Last(1) is index 3. On an empty array the
	// index becomes -1 and fails the check in operator[].
	T& Last(int32 IndexFromEnd = 0) { return (*this)[Num() - 1 - IndexFromEnd]; }
	const T& Last(int32 IndexFromEnd = 0) const { return (*this)[Num() - 1 - IndexFromEnd]; }
	T& Top() { return Last(); }
	const T& Top() const { return Last(); }

	int32 Add(const T& Item) { Data.push_back(Item); return Num() - 1; }
	int32 Add(T&& Item) { Data.push_back(std::move(Item)); return Num() - 1; }
	template <typename... ArgsType>
	int32 Emplace(ArgsType&&... Args) { Data.emplace_back(std::forward<ArgsType>(Args)...); return Num() - 1; }
	// The reference stays good only until the next change that reallocates or shifts elements;
	// keep the index from Emplace when it must last longer.
	template <typename... ArgsType>
	T& Emplace_GetRef(ArgsType&&... Args) { return Data.emplace_back(std::forward<ArgsType>(Args)...); }
	T& Add_GetRef(const T& Item) { Data.push_back(Item); return Data.back(); }
	void Push(const T& Item) { Add(Item); }
	void Push(T&& Item) { Add(std::move(Item)); }
	// Scans the whole array before adding, so filling an array this way costs quadratic time; TSet
	// suits large collections better.
	int32 AddUnique(const T& Item)
	{
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(Item);
	}
	// Returns the index of the first new element, which is the old size. Count must not be
	// negative, since it is converted to size_t without a clamp.
	int32 AddDefaulted(int32 Count = 1) { const int32 Old = Num(); Data.resize(Data.size() + static_cast<size_t>(Count)); return Old; }
	int32 AddZeroed(int32 Count = 1) { const int32 Old = Num(); Data.resize(Data.size() + static_cast<size_t>(Count), T()); return Old; }
	// The new elements are still value-initialised, because a vector cannot hold raw storage as
	// elements; numbers start at zero.
	int32 AddUninitialized(int32 Count = 1) { return AddDefaulted(Count); }

	void Append(const TArray& Other) { Data.insert(Data.end(), Other.Data.begin(), Other.Data.end()); }
	void Append(TArray&& Other)
	{
		// An empty target takes over the whole buffer, so no element is moved one by one.
		if (Data.empty()) { Data = std::move(Other.Data); }
		else { Data.insert(Data.end(), std::make_move_iterator(Other.Data.begin()), std::make_move_iterator(Other.Data.end())); }
		// Moving elements out leaves their shells in Other; clearing makes it empty on both paths.
		Other.Data.clear();
	}
	void Append(const T* Ptr, int32 Count) { if (Count > 0) Data.insert(Data.end(), Ptr, Ptr + Count); }
	void Append(std::initializer_list<T> Init) { Data.insert(Data.end(), Init); }
	TArray& operator+=(const TArray& Other) { Append(Other); return *this; }

	// Index may equal Num(), which appends. Later elements shift up by one.
	int32 Insert(const T& Item, int32 Index) { check(Index >= 0 && Index <= Num()); Data.insert(Data.begin() + Index, Item); return Index; }
	int32 Insert(T&& Item, int32 Index) { check(Index >= 0 && Index <= Num()); Data.insert(Data.begin() + Index, std::move(Item)); return Index; }
	int32 Insert(const TArray& Items, int32 Index) { check(Index >= 0 && Index <= Num()); Data.insert(Data.begin() + Index, Items.Data.begin(), Items.Data.end()); return Index; }

	// Closes the gap by shifting the tail down: RemoveAt(1, 2) on A, B, C, D leaves A, D. A Count
	// of zero removes nothing.
	void RemoveAt(int32 Index, int32 Count = 1)
	{
		check(Index >= 0 && Count >= 0 && Index + Count <= Num());
		Data.erase(Data.begin() + Index, Data.begin() + Index + Count);
	}
	// Goes through RemoveAt, so the remaining elements keep their order and the cost is that of
	// shifting the tail.
	void RemoveAtSwap(int32 Index, int32 Count = 1) { RemoveAt(Index, Count); }
	// Removes every match in one pass and returns how many went. Item must not refer to an element
	// of this array, because elements are overwritten while the comparison is still running.
	int32 Remove(const T& Item)
	{
		const auto OldSize = Data.size();
		Data.erase(std::remove(Data.begin(), Data.end(), Item), Data.end());
		return static_cast<int32>(OldSize - Data.size());
	}
	int32 RemoveSingle(const T& Item)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE) return 0;
		RemoveAt(Index);
		return 1;
	}
	template <typename Predicate>
	int32 RemoveAll(Predicate Pred)
	{
		const auto OldSize = Data.size();
		Data.erase(std::remove_if(Data.begin(), Data.end(), Pred), Data.end());
		return static_cast<int32>(OldSize - Data.size());
	}
	// The value is moved out before pop_back destroys the element, so the result does not depend
	// on the array's storage.
	T Pop() { check(Num() > 0); T Result = std::move(Data.back()); Data.pop_back(); return Result; }

	// With no slack the memory is given back; with slack the existing capacity is kept and grown
	// if it is smaller. Reset is the variant that keeps the allocation by default, which suits
	// arrays refilled repeatedly.
	void Empty(int32 Slack = 0) { Data.clear(); if (Slack == 0) Data.shrink_to_fit(); else Data.reserve(static_cast<size_t>(Slack)); }
	void Reset(int32 NewSize = 0) { Data.clear(); if (NewSize > 0) Data.reserve(static_cast<size_t>(NewSize)); }
	void Reserve(int32 Count) { if (Count > 0) Data.reserve(static_cast<size_t>(Count)); }
	// Shrinking destroys elements at the end, growing appends value-initialised ones, and a
	// negative size empties the array.
	void SetNum(int32 NewNum) { Data.resize(static_cast<size_t>(NewNum > 0 ? NewNum : 0)); }
	void SetNumZeroed(int32 NewNum) { Data.resize(static_cast<size_t>(NewNum > 0 ? NewNum : 0), T()); }
	void SetNumUninitialized(int32 NewNum) { SetNum(NewNum); }
	void Shrink() { Data.shrink_to_fit(); }

	// Uses the element's own ==, so an array of FString finds text without regard to ASCII case.
	int32 Find(const T& Item) const
	{
		for (size_t Index = 0; Index < Data.size(); ++Index)
		{
			if (Data[Index] == Item) return static_cast<int32>(Index);
		}
		return INDEX_NONE;
	}
	bool Find(const T& Item, int32& OutIndex) const { OutIndex = Find(Item); return OutIndex != INDEX_NONE; }
	int32 FindLast(const T& Item) const
	{
		// The index is signed so the loop can end at -1; an empty array starts there and is never
		// read.
		for (int32 Index = Num() - 1; Index >= 0; --Index)
		{
			if (Data[static_cast<size_t>(Index)] == Item) return Index;
		}
		return INDEX_NONE;
	}
	// Compares each element with a key of another type, so a caller can search without building a
	// whole T.
	template <typename KeyType>
	int32 IndexOfByKey(const KeyType& Key) const
	{
		for (size_t Index = 0; Index < Data.size(); ++Index)
		{
			if (Data[Index] == Key) return static_cast<int32>(Index);
		}
		return INDEX_NONE;
	}
	template <typename Predicate>
	int32 IndexOfByPredicate(Predicate Pred) const
	{
		for (size_t Index = 0; Index < Data.size(); ++Index)
		{
			if (Pred(Data[Index])) return static_cast<int32>(Index);
		}
		return INDEX_NONE;
	}
	// Returns a pointer into the array's storage, or null when nothing matches.
	template <typename Predicate>
	T* FindByPredicate(Predicate Pred)
	{
		const int32 Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : &Data[static_cast<size_t>(Index)];
	}
	template <typename Predicate>
	const T* FindByPredicate(Predicate Pred) const
	{
		const int32 Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : &Data[static_cast<size_t>(Index)];
	}
	template <typename KeyType>
	T* FindByKey(const KeyType& Key)
	{
		const int32 Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : &Data[static_cast<size_t>(Index)];
	}
	template <typename Predicate>
	TArray FilterByPredicate(Predicate Pred) const
	{
		TArray Result;
		for (const T& Item : Data) { if (Pred(Item)) Result.Add(Item); }
		return Result;
	}
	bool Contains(const T& Item) const { return Find(Item) != INDEX_NONE; }
	template <typename Predicate>
	bool ContainsByPredicate(Predicate Pred) const { return IndexOfByPredicate(Pred) != INDEX_NONE; }

	// Sorting is stable in every variant: elements that compare equal keep their relative order,
	// which is why StableSort can simply forward here.
	void Sort() { std::stable_sort(Data.begin(), Data.end()); }
	template <typename Predicate>
	void Sort(Predicate Pred) { std::stable_sort(Data.begin(), Data.end(), Pred); }
	void StableSort() { Sort(); }
	template <typename Predicate>
	void StableSort(Predicate Pred) { Sort(Pred); }
	// Indexes the vector directly without check, so both positions must already be valid.
	void Swap(int32 A, int32 B) { std::swap(Data[static_cast<size_t>(A)], Data[static_cast<size_t>(B)]); }

	bool operator==(const TArray& Other) const { return Data == Other.Data; }
	bool operator!=(const TArray& Other) const { return !(*this == Other); }

	auto begin() { return Data.begin(); }
	auto end() { return Data.end(); }
	auto begin() const { return Data.begin(); }
	auto end() const { return Data.end(); }

	// Exposes the storage itself, so changes made through it are changes to this array.
	std::vector<T>& GetStdVector() { return Data; }
	const std::vector<T>& GetStdVector() const { return Data; }

private:
	std::vector<T> Data;
};
