#pragma once

#include "UObject/Object.h"

// The base of the U side of a reflected interface: UINTERFACE() class UFoo : public UInterface.
// The native side, class IFoo, is what objects implement; Cast<IFoo>(Object) finds it.
class COREUOBJECT_API UInterface : public UObject
{
public:
	using ThisClass = UInterface;
	using Super = UObject;
	explicit UInterface(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get()) : Super(ObjectInitializer) {}
	static UClass* StaticClass();
};
