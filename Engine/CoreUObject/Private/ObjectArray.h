#pragma once

#include "UObject/Object.h"

#include <vector>

// Every live object, by index. A slot's serial number changes with each object that uses it,
// so a weak pointer (index, serial) never mistakes a new object for a freed one.
class FUObjectArray
{
public:
	static FUObjectArray& Get();

	void Register(UObject* Object);
	void Unregister(UObject* Object);
	UObject* IndexToObject(int32 Index, int32 SerialNumber) const;
	int32 SerialNumberOf(const UObject* Object) const;

	template <typename Func>
	void ForEachObject(Func&& F) const
	{
		for (size_t I = 0; I < Items.size(); ++I)
		{
			if (UObject* Object = Items[I].Object)
			{
				F(Object);
			}
		}
	}

	void CollectGarbage(EObjectFlags KeepFlags);

private:
	struct FItem
	{
		UObject* Object = nullptr;
		int32 SerialNumber = 0;
	};
	std::vector<FItem> Items;
	std::vector<int32> FreeIndices;
	int32 SerialCounter = 0;
};
