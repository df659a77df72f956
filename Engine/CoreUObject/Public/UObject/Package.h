#pragma once

#include "UObject/Object.h"

// The outermost object of a tree of objects. Only the transient package exists at run time;
// script packages of reflected types are records of the registry, not objects.
class COREUOBJECT_API UPackage : public UObject
{
public:
	using ThisClass = UPackage;
	using Super = UObject;
	explicit UPackage(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get()) : Super(ObjectInitializer) {}
	static UClass* StaticClass();
};

// The package with this name, made on first use (rooted, never freed).
COREUOBJECT_API UPackage* CreatePackage(const TCHAR* PackageName);
