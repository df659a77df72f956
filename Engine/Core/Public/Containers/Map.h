#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Templates/Tuple.h"
#include "Templates/TypeHash.h"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QWMapPrivate
{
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
	TMap(std::initializer_list<ElementType> Init) { for (const ElementType& P : Init) Add(P.Key, P.Value); }
	TMap(const TMap& Other) : Pairs(Other.Pairs) {}
	TMap(TMap&& Other) noexcept : Pairs(std::move(Other.Pairs)), Index(std::move(Other.Index)) { Other.Index.reset(); }
	TMap& operator=(const TMap& Other) { if (this != &Other) { Pairs = Other.Pairs; Index.reset(); } return *this; }
	TMap& operator=(TMap&& Other) noexcept { Pairs = std::move(Other.Pairs); Index = std::move(Other.Index); Other.Index.reset(); return *this; }

	int32 Num() const { return static_cast<int32>(Pairs.size()); }
	bool IsEmpty() const { return Pairs.empty(); }

	ValueType& Add(const KeyType& Key, const ValueType& Value) { return Emplace(KeyType(Key), ValueType(Value)); }
	ValueType& Add(const KeyType& Key, ValueType&& Value) { return Emplace(KeyType(Key), std::move(Value)); }
	ValueType& Add(KeyType&& Key, ValueType&& Value) { return Emplace(std::move(Key), std::move(Value)); }
	ValueType& Add(KeyType&& Key, const ValueType& Value) { return Emplace(std::move(Key), ValueType(Value)); }
	ValueType& Add(const KeyType& Key) { return Emplace(KeyType(Key), ValueType()); }
	ValueType& Emplace(KeyType&& Key, ValueType&& Value)
	{
		const int32 Found = IndexOf(Key);
		if (Found != INDEX_NONE)
		{
			Pairs[static_cast<size_t>(Found)].Value = std::move(Value);
			return Pairs[static_cast<size_t>(Found)].Value;
		}
		Pairs.emplace_back(std::move(Key), std::move(Value));
		if (Index) Index->emplace(Pairs.back().Key, Num() - 1);
		else if (Pairs.size() > LinearLimit) BuildIndex();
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
	ValueType FindRef(const KeyType& Key) const
	{
		const ValueType* Value = Find(Key);
		return Value ? *Value : ValueType();
	}
	ValueType& FindChecked(const KeyType& Key) { ValueType* V = Find(Key); check(V); return *V; }
	const ValueType& FindChecked(const KeyType& Key) const { const ValueType* V = Find(Key); check(V); return *V; }
	ValueType& FindOrAdd(const KeyType& Key)
	{
		if (ValueType* V = Find(Key)) return *V;
		return Emplace(KeyType(Key), ValueType());
	}
	const KeyType* FindKey(const ValueType& Value) const
	{
		for (const ElementType& P : Pairs) { if (P.Value == Value) return &P.Key; }
		return nullptr;
	}
	bool Contains(const KeyType& Key) const { return IndexOf(Key) != INDEX_NONE; }
	ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
	const ValueType& operator[](const KeyType& Key) const { return FindChecked(Key); }

	int32 Remove(const KeyType& Key)
	{
		const int32 Found = IndexOf(Key);
		if (Found == INDEX_NONE) return 0;
		Pairs.erase(Pairs.begin() + Found);
		Index.reset();
		if (Pairs.size() > LinearLimit) BuildIndex();
		return 1;
	}
	bool RemoveAndCopyValue(const KeyType& Key, ValueType& OutValue)
	{
		ValueType* V = Find(Key);
		if (!V) return false;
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
	void Empty(int32 Slack = 0) { Pairs.clear(); Index.reset(); if (Slack > 0) Pairs.reserve(static_cast<size_t>(Slack)); }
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
		KeyType& Key() const { return Map->Pairs[static_cast<size_t>(Pos)].Key; }
		ValueType& Value() const { return Map->Pairs[static_cast<size_t>(Pos)].Value; }
		ElementType& operator*() const { return Map->Pairs[static_cast<size_t>(Pos)]; }
		ElementType* operator->() const { return &Map->Pairs[static_cast<size_t>(Pos)]; }
		void RemoveCurrent()
		{
			Map->Pairs.erase(Map->Pairs.begin() + Pos);
			Map->Index.reset();
			if (Map->Pairs.size() > LinearLimit) Map->BuildIndex();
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
	static constexpr size_t LinearLimit = 12;

	int32 IndexOf(const KeyType& Key) const
	{
		if (Index)
		{
			const auto It = Index->find(Key);
			return It == Index->end() ? INDEX_NONE : It->second;
		}
		for (size_t I = 0; I < Pairs.size(); ++I)
		{
			if (Pairs[I].Key == Key) return static_cast<int32>(I);
		}
		return INDEX_NONE;
	}
	void BuildIndex()
	{
		Index.emplace();
		Index->reserve(Pairs.size() * 2);
		for (size_t I = 0; I < Pairs.size(); ++I) Index->emplace(Pairs[I].Key, static_cast<int32>(I));
	}

	std::vector<ElementType> Pairs;
	std::optional<std::unordered_map<KeyType, int32, QWMapPrivate::FHash<KeyType>, QWMapPrivate::FEqual<KeyType>>> Index;
};
