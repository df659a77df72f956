#pragma once

#include "CoreMinimal.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"

class UPackage;

// What NewObject is asked to make.
struct FStaticConstructObjectParameters
{
	const UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags SetFlags = RF_NoFlags;
	EInternalObjectFlags InternalSetFlags = EInternalObjectFlags::None;
};

// The construction record of the object being made. NewObject creates it and the UObject
// constructor claims it, so a constructor can already use GetName, GetOuter, AddToRoot...
// Constructors that take it (UFoo(const FObjectInitializer& ObjectInitializer)) pass it on
// to their base class.
class COREUOBJECT_API FObjectInitializer
{
public:
	explicit FObjectInitializer(const FStaticConstructObjectParameters& InParams);
	~FObjectInitializer();
	FObjectInitializer(const FObjectInitializer&) = delete;
	FObjectInitializer& operator=(const FObjectInitializer&) = delete;

	// The initializer of the object under construction on this thread.
	static FObjectInitializer& Get();

	UObject* GetObj() const { return Obj; }
	const UClass* GetClass() const { return Params.Class; }
	const FStaticConstructObjectParameters& GetParams() const { return Params; }

private:
	friend class UObject;
	FStaticConstructObjectParameters Params;
	UObject* Obj = nullptr;
	FObjectInitializer* Previous = nullptr;
};

// Makes an object of the class. The class must not be abstract; Outer defaults to the
// transient package; an empty name becomes "<ClassName>_<N>" with a counter per class.
// Naming an object that already exists under the same outer is a fatal error.
COREUOBJECT_API UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);

namespace QWReflection
{
	// The class of T, and conversions between UObject* and T*. The header tool declares
	// explicit specializations for every reflected class in its .generated.h and defines them
	// in its .gen.cpp, so that code which sees only a forward declaration of T can use them.
	// DowncastObject does not check the class; callers do.
	template <typename T> UClass* StaticClassOf() { return T::StaticClass(); }
	template <typename T> T* DowncastObject(UObject* Object) { return static_cast<T*>(Object); }
	template <typename T> UObject* UpcastObject(T* Object) { return Object; }
}

template <typename T>
T* NewObject(UObject* Outer = nullptr)
{
	FStaticConstructObjectParameters Params;
	Params.Class = QWReflection::StaticClassOf<T>();
	Params.Outer = Outer;
	return QWReflection::DowncastObject<T>(StaticConstructObject_Internal(Params));
}

template <typename T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags)
{
	FStaticConstructObjectParameters Params;
	Params.Class = Class ? Class : QWReflection::StaticClassOf<T>();
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = Flags;
	return QWReflection::DowncastObject<T>(StaticConstructObject_Internal(Params));
}

template <typename T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags)
{
	return NewObject<T>(Outer, QWReflection::StaticClassOf<T>(), Name, Flags);
}

// The package that objects without an outer of their own belong to ("/Engine/Transient").
COREUOBJECT_API UPackage* GetTransientPackage();

// Frees every object whose destruction has begun (ConditionalBeginDestroy) and that is not
// in the root set: it runs FinishDestroy and then deletes the object. There is no reachability
// tracing: an object nobody destroys stays alive, and a rooted object is never freed, even
// after its destruction began. An object that is still the outer of a surviving object is kept
// until that object goes. Game thread only.
COREUOBJECT_API void CollectGarbage(EObjectFlags KeepFlags = RF_NoFlags, bool bPerformFullPurge = true);

// Objects alive now (made and not yet freed, destruction begun or not), and those of them in
// the root set. Packages, class default objects and the engine object are not counted.
COREUOBJECT_API int32 GetLiveObjectCount();
COREUOBJECT_API int32 GetRootedObjectCount();

// Whether the collector is between the steps of an incremental reachability pass. This
// collector runs each pass at once, so it is false unless a test sets it.
COREUOBJECT_API bool IsIncrementalReachabilityAnalysisPending();
COREUOBJECT_API void SetIncrementalReachabilityAnalysisPendingForTest(bool bPending);

// The object named Name directly inside Outer (the transient package when Outer is null),
// or null. Objects whose destruction began are not found.
COREUOBJECT_API UObject* StaticFindObject(const UClass* Class, UObject* Outer, const FString& Name);

template <typename T>
T* FindObject(UObject* Outer, const TCHAR* Name)
{
	return QWReflection::DowncastObject<T>(StaticFindObject(QWReflection::StaticClassOf<T>(), Outer, FString(Name)));
}

DECLARE_LOG_CATEGORY_EXTERN(LogObj, Log, All);
