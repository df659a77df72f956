#pragma once

#include "CoreMinimal.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UObjectGlobals.h"

class UWorld;
class UPackage;

// The base of every engine object. Objects are made with NewObject, belong to the object
// system and are freed by CollectGarbage once their destruction has begun and they are not
// in the root set. Game thread only.
class COREUOBJECT_API UObject
{
public:
	using ThisClass = UObject;

	// Both constructors claim the FObjectInitializer of the NewObject call that makes the
	// object; an object cannot be made any other way.
	UObject();
	explicit UObject(const FObjectInitializer& ObjectInitializer);
	virtual ~UObject();
	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;

	static UClass* StaticClass();

	// Runs after the constructor, inside NewObject.
	virtual void PostInitProperties() {}
	// The first step of destruction, run once by ConditionalBeginDestroy. Overrides must
	// call the base class's BeginDestroy.
	virtual void BeginDestroy();
	// The last step, run by CollectGarbage right before the object is deleted.
	virtual void FinishDestroy();
	// The world the object belongs to: its outer's world, null at the top.
	virtual UWorld* GetWorld() const;

	FString GetName() const { return NamePrivate.ToString(); }
	FName GetFName() const { return NamePrivate; }
	UClass* GetClass() const { return ClassPrivate; }
	UObject* GetOuter() const { return OuterPrivate; }
	// The outermost object, the package.
	UPackage* GetPackage() const;
	UPackage* GetOutermost() const { return GetPackage(); }
	// "/Engine/Transient.QuarrowSave_0"
	FString GetPathName() const;
	// "QuarrowSave /Engine/Transient.QuarrowSave_0"
	FString GetFullName() const;
	uint32 GetUniqueID() const { return static_cast<uint32>(InternalIndex); }

	bool IsA(const UClass* SomeBase) const;
	template <typename T>
	bool IsA() const { return IsA(QWReflection::StaticClassOf<T>()); }
	// Whether the object's class implements the reflected interface whose U-class is T.
	bool ImplementsInterfaceClass(const UClass* InterfaceClass) const;
	template <typename T>
	bool Implements() const { return ImplementsInterfaceClass(QWReflection::StaticClassOf<T>()); }

	// The reflected function of the object's class (or a base class) with that name, or null.
	UFunction* FindFunction(FName InName) const;
	UFunction* FindFunctionChecked(FName InName) const;

	EObjectFlags GetFlags() const { return ObjectFlags; }
	void SetFlags(EObjectFlags NewFlags) { ObjectFlags |= NewFlags; }
	void ClearFlags(EObjectFlags FlagsToClear) { ObjectFlags &= ~FlagsToClear; }
	bool HasAnyFlags(EObjectFlags FlagsToCheck) const { return (ObjectFlags & FlagsToCheck) != 0; }
	bool HasAllFlags(EObjectFlags FlagsToCheck) const { return (ObjectFlags & FlagsToCheck) == FlagsToCheck; }
	bool HasAnyInternalFlags(EInternalObjectFlags FlagsToCheck) const { return (InternalFlags & FlagsToCheck) != EInternalObjectFlags::None; }
	bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }

	// The root set: a rooted object is never freed. One flag, not a count: rooting twice and
	// unrooting once leaves the object unrooted.
	void AddToRoot();
	void RemoveFromRoot();
	bool IsRooted() const { return HasAnyInternalFlags(EInternalObjectFlags::RootSet); }

	// Marks the object reachable for a reachability pass that is under way; the mark is
	// cleared by the next CollectGarbage.
	void MarkAsReachable() const;
	bool IsMarkedAsReachable() const { return HasAnyInternalFlags(EInternalObjectFlags::ReachabilityFlag); }

	// Begins destruction: runs BeginDestroy the first time and returns true; false when it
	// had begun already. From then on IsValid is false and weak pointers to it are invalid.
	bool ConditionalBeginDestroy();
	bool HasBegunDestroy() const { return HasAnyFlags(RF_BeginDestroyed); }
	// Runs FinishDestroy once (beginning destruction first if needed).
	bool ConditionalFinishDestroy();

	// The object is registered with the object system and has a class.
	bool IsValidLowLevel() const;

private:
	friend class FUObjectArray;
	void InitFromInitializer(FObjectInitializer& Initializer);

	EObjectFlags ObjectFlags = RF_NoFlags;
	mutable EInternalObjectFlags InternalFlags = EInternalObjectFlags::None;
	int32 InternalIndex = -1;
	UClass* ClassPrivate = nullptr;
	FName NamePrivate;
	UObject* OuterPrivate = nullptr;
};

// Not null and its destruction has not begun.
COREUOBJECT_API bool IsValid(const UObject* Test);
