/*
 * Creates, tracks, finds and frees engine objects. StaticConstructObject_Internal puts an
 * FObjectInitializer on a per-thread stack and calls the class constructor; the UObject base
 * constructor takes class, outer, name and flags from it and registers the object in the global
 * FUObjectArray. Weak pointers store the array's index and serial number, and lookup, counting and
 * collection walk the same array. Destruction has two stages: ConditionalBeginDestroy marks an
 * object, then CollectGarbage finishes and deletes marked ones that nothing holds back. References
 * are not traced, so an unmarked object stays however unreachable it is.
 */
#include "UObject/Object.h"

#include "ObjectArray.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

DEFINE_LOG_CATEGORY(LogObj);

namespace
{
	// The initializers of the objects under construction on this thread, innermost first.
	thread_local FObjectInitializer* GCurrentInitializer = nullptr;
	bool GIncrementalReachabilityPending = false;
}

// ---------------------------------------------------------------------------------------
// The object array

FUObjectArray& FUObjectArray::Get()
{
	// Never destroyed: objects may outlive static destruction.
	static FUObjectArray* Instance = new FUObjectArray();
	return *Instance;
}

void FUObjectArray::Register(UObject* Object)
{
	int32 Index;
	// Freed slots are reused last in, first out, so the array grows only when no hole is left.
	if (!FreeIndices.empty())
	{
		Index = FreeIndices.back();
		FreeIndices.pop_back();
	}
	else
	{
		Index = static_cast<int32>(Items.size());
		Items.emplace_back();
	}
	FItem& Item = Items[static_cast<size_t>(Index)];
	Item.Object = Object;
	// Counting starts at 1, which leaves 0 to mean "no object". If slot 5 held serial 12 and is
	// reused with serial 40, a weak pointer (5, 12) no longer matches.
	Item.SerialNumber = ++SerialCounter;
	Object->InternalIndex = Index;
}

void FUObjectArray::Unregister(UObject* Object)
{
	const int32 Index = Object->InternalIndex;
	// The slot must still point back at this object. An object that was never registered, or was
	// already removed, is ignored, so an index cannot enter FreeIndices twice.
	if (Index < 0 || Index >= static_cast<int32>(Items.size()) || Items[static_cast<size_t>(Index)].Object != Object)
	{
		return;
	}
	FItem& Item = Items[static_cast<size_t>(Index)];
	Item.Object = nullptr;
	Item.SerialNumber = 0;
	FreeIndices.push_back(Index);
	Object->InternalIndex = -1;
}

UObject* FUObjectArray::IndexToObject(int32 Index, int32 SerialNumber) const
{
	if (Index < 0 || Index >= static_cast<int32>(Items.size()))
	{
		return nullptr;
	}
	const FItem& Item = Items[static_cast<size_t>(Index)];
	return Item.SerialNumber == SerialNumber ? Item.Object : nullptr;
}

int32 FUObjectArray::SerialNumberOf(const UObject* Object) const
{
	const int32 Index = Object->InternalIndex;
	if (Index < 0 || Index >= static_cast<int32>(Items.size()) || Items[static_cast<size_t>(Index)].Object != Object)
	{
		return 0;
	}
	return Items[static_cast<size_t>(Index)].SerialNumber;
}

// ---------------------------------------------------------------------------------------
// Construction

FObjectInitializer::FObjectInitializer(const FStaticConstructObjectParameters& InParams)
	: Params(InParams)
	, Previous(GCurrentInitializer)
{
	// Previous keeps the outer initializer, so a constructor may itself create objects. The
	// destructor restores it, which requires initializers to be destroyed in reverse order of
	// creation.
	GCurrentInitializer = this;
}

FObjectInitializer::~FObjectInitializer()
{
	GCurrentInitializer = Previous;
}

FObjectInitializer& FObjectInitializer::Get()
{
	if (!GCurrentInitializer)
	{
		QWCheckFailed("FObjectInitializer::Get() outside NewObject", __FILE__, __LINE__);
	}
	return *GCurrentInitializer;
}

UObject::UObject()
{
	FObjectInitializer* Initializer = GCurrentInitializer;
	// A filled Obj means this initializer has already been claimed. That catches a second UObject
	// built directly, such as a by-value member or a local, while another object's constructor
	// runs.
	if (!Initializer || Initializer->Obj)
	{
		QWCheckFailed("an engine object must be made with NewObject", __FILE__, __LINE__);
	}
	InitFromInitializer(*Initializer);
}

UObject::UObject(const FObjectInitializer& ObjectInitializer)
{
	FObjectInitializer* Initializer = GCurrentInitializer;
	// The initializer passed up by the derived class must be the innermost one, not one kept from
	// an enclosing construction.
	if (Initializer != &ObjectInitializer || Initializer->Obj)
	{
		QWCheckFailed("an engine object must be made with NewObject", __FILE__, __LINE__);
	}
	InitFromInitializer(*Initializer);
}

void UObject::InitFromInitializer(FObjectInitializer& Initializer)
{
	Initializer.Obj = this;
	const FStaticConstructObjectParameters& P = Initializer.Params;
	ClassPrivate = const_cast<UClass*>(P.Class);
	OuterPrivate = P.Outer;
	NamePrivate = P.Name;
	ObjectFlags = P.SetFlags;
	InternalFlags = P.InternalSetFlags;
	// Registration comes after the fields are set because lookups read name, outer and flags. It
	// happens in the base constructor, so the object can already be found while its derived
	// constructors run.
	FUObjectArray::Get().Register(this);
}

UObject::~UObject()
{
	FUObjectArray::Get().Unregister(this);
}

UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& InParams)
{
	FStaticConstructObjectParameters Params = InParams;
	const UClass* Class = Params.Class;
	check(Class);
	// A class default object is allowed even for an abstract class.
	const bool bDefaultObject = (Params.SetFlags & RF_ClassDefaultObject) != 0;
	if (Class->HasAnyClassFlags(CLASS_Abstract) && !bDefaultObject)
	{
		UE_LOG(LogObj, Fatal, TEXT("Cannot make an object of the abstract class %s"), *Class->GetName());
		QWCheckFailed("NewObject of an abstract class", __FILE__, __LINE__);
	}
	// Packages keep a null outer. Giving them the transient package would call back into the code
	// that is creating that package.
	if (!Params.Outer && !Class->IsChildOf(UPackage::StaticClass()))
	{
		Params.Outer = GetTransientPackage();
	}
	if (Params.Name.IsNone())
	{
		Params.Name = Class->MakeUniqueObjectName();
	}
	else if (Params.Outer && StaticFindObject(nullptr, Params.Outer, Params.Name.ToString()))
	{
		UE_LOG(LogObj, Fatal, TEXT("An object named %s already exists in %s"), *Params.Name.ToString(), *Params.Outer->GetPathName());
		QWCheckFailed("NewObject with the name of an existing object", __FILE__, __LINE__);
	}
	UObject* Object = nullptr;
	{
		// The inner scope takes the initializer off the stack before PostInitProperties runs, so
		// FObjectInitializer::Get() no longer returns it there.
		FObjectInitializer Initializer(Params);
		Object = Class->GetClassConstructor()(Initializer);
		check(Object && Initializer.GetObj() == Object);
	}
	Object->PostInitProperties();
	return Object;
}

// ---------------------------------------------------------------------------------------
// UObject

void UObject::BeginDestroy()
{
}

void UObject::FinishDestroy()
{
}

UWorld* UObject::GetWorld() const
{
	return OuterPrivate ? OuterPrivate->GetWorld() : nullptr;
}

UPackage* UObject::GetPackage() const
{
	// Climbs to the outermost object. The result is null when that object is not a package.
	const UObject* Top = this;
	while (Top->OuterPrivate)
	{
		Top = Top->OuterPrivate;
	}
	return Top->IsA(UPackage::StaticClass()) ? static_cast<UPackage*>(const_cast<UObject*>(Top)) : nullptr;
}

FString UObject::GetPathName() const
{
	if (!OuterPrivate)
	{
		return GetName();
	}
	// A dot follows the package and a colon follows any deeper outer: B inside A inside
	// /Engine/Transient gives "/Engine/Transient.A:B".
	return OuterPrivate->GetPathName() + (OuterPrivate->OuterPrivate ? TEXT(":") : TEXT(".")) + GetName();
}

FString UObject::GetFullName() const
{
	return (ClassPrivate ? ClassPrivate->GetName() : FString(TEXT("None"))) + TEXT(" ") + GetPathName();
}

bool UObject::IsA(const UClass* SomeBase) const
{
	return SomeBase && ClassPrivate && ClassPrivate->IsChildOf(SomeBase);
}

bool UObject::ImplementsInterfaceClass(const UClass* InterfaceClass) const
{
	return ClassPrivate && ClassPrivate->ImplementsInterface(InterfaceClass);
}

UFunction* UObject::FindFunction(FName InName) const
{
	return ClassPrivate ? ClassPrivate->FindFunctionByName(InName) : nullptr;
}

UFunction* UObject::FindFunctionChecked(FName InName) const
{
	UFunction* Function = FindFunction(InName);
	if (!Function)
	{
		UE_LOG(LogObj, Fatal, TEXT("Failed to find function %s in %s"), *InName.ToString(), *GetFullName());
		QWCheckFailed("FindFunctionChecked", __FILE__, __LINE__);
	}
	return Function;
}

void UObject::AddToRoot()
{
	// This is a flag, not a count: one RemoveFromRoot undoes any number of AddToRoot calls.
	InternalFlags = InternalFlags | EInternalObjectFlags::RootSet;
}

void UObject::RemoveFromRoot()
{
	InternalFlags = InternalFlags & ~EInternalObjectFlags::RootSet;
}

void UObject::MarkAsReachable() const
{
	InternalFlags = InternalFlags | EInternalObjectFlags::ReachabilityFlag;
}

bool UObject::ConditionalBeginDestroy()
{
	if (HasAnyFlags(RF_BeginDestroyed))
	{
		return false;
	}
	// The flag is set before the virtual work, so a nested call from BeginDestroy returns false
	// instead of running it again.
	SetFlags(RF_BeginDestroyed);
	BeginDestroy();
	return true;
}

bool UObject::ConditionalFinishDestroy()
{
	if (HasAnyFlags(RF_FinishDestroyed))
	{
		return false;
	}
	// Guarantees that BeginDestroy has run before FinishDestroy, even if the caller skipped the
	// first stage.
	ConditionalBeginDestroy();
	SetFlags(RF_FinishDestroyed);
	FinishDestroy();
	return true;
}

bool UObject::IsValidLowLevel() const
{
	return ClassPrivate != nullptr && FUObjectArray::Get().SerialNumberOf(this) != 0;
}

bool IsValid(const UObject* Test)
{
	return Test != nullptr && !Test->HasAnyFlags(RF_BeginDestroyed);
}

// ---------------------------------------------------------------------------------------
// Weak pointers

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	if (Object && Object->GetUniqueID() != static_cast<uint32>(-1))
	{
		ObjectIndex = static_cast<int32>(Object->GetUniqueID());
		ObjectSerialNumber = FUObjectArray::Get().SerialNumberOf(Object);
		// Serial 0 means the array does not hold this object at that index, so the pointer is
		// cleared rather than left half set.
		if (ObjectSerialNumber == 0)
		{
			Reset();
		}
	}
	else
	{
		Reset();
	}
	return *this;
}

UObject* FWeakObjectPtr::Get(bool bEvenIfPendingKill) const
{
	if (ObjectIndex < 0)
	{
		return nullptr;
	}
	UObject* Object = FUObjectArray::Get().IndexToObject(ObjectIndex, ObjectSerialNumber);
	// An object marked for destruction stays in the array until it is collected;
	// bEvenIfPendingKill lets a caller still reach it in that interval.
	if (!Object || (!bEvenIfPendingKill && Object->HasAnyFlags(RF_BeginDestroyed)))
	{
		return nullptr;
	}
	return Object;
}

// ---------------------------------------------------------------------------------------
// Packages, lookup, collection, counts

UPackage* CreatePackage(const TCHAR* PackageName)
{
	const FString Name(PackageName);
	// Asking for an existing package returns it, so repeated calls with one name share one object.
	// The class filter makes the downcast valid.
	if (UObject* Existing = StaticFindObject(UPackage::StaticClass(), nullptr, Name))
	{
		return static_cast<UPackage*>(Existing);
	}
	FStaticConstructObjectParameters Params;
	Params.Class = UPackage::StaticClass();
	Params.Name = FName(Name);
	Params.SetFlags = RF_Public | RF_Transient;
	// The root flag keeps a package out of collection, and the native flag keeps it out of both
	// object counts.
	Params.InternalSetFlags = EInternalObjectFlags::RootSet | EInternalObjectFlags::Native;
	return static_cast<UPackage*>(StaticConstructObject_Internal(Params));
}

UPackage* GetTransientPackage()
{
	static UPackage* Transient = CreatePackage(TEXT("/Engine/Transient"));
	return Transient;
}

UObject* StaticFindObject(const UClass* Class, UObject* Outer, const FString& Name)
{
	UObject* Found = nullptr;
	const FName WantedName(Name);
	// A package search wants a null outer. It must not call GetTransientPackage, because creating
	// the transient package runs this search while that function's static is still being
	// initialised.
	const bool bPackage = Class && Class->IsChildOf(UPackage::StaticClass()) && !Outer;
	FUObjectArray::Get().ForEachObject([&](UObject* Object) {
		// The walk cannot stop early, so once Found is set the remaining objects are passed over.
		// The match with the lowest index wins.
		if (Found || Object->HasAnyFlags(RF_BeginDestroyed) || !(Object->GetFName() == WantedName))
		{
			return;
		}
		// For anything but a package search, a null Outer means the transient package, not "any
		// outer".
		if (bPackage ? Object->GetOuter() != nullptr : Object->GetOuter() != (Outer ? Outer : GetTransientPackage()))
		{
			return;
		}
		if (Class && !Object->IsA(Class))
		{
			return;
		}
		Found = Object;
	});
	return Found;
}

void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	(void)bPerformFullPurge;
	FUObjectArray::Get().CollectGarbage(KeepFlags);
}

void FUObjectArray::CollectGarbage(EObjectFlags KeepFlags)
{
	std::unordered_set<UObject*> Doomed;
	ForEachObject([&](UObject* Object) {
		// Only objects whose destruction has begun are candidates; a root flag or any of KeepFlags
		// spares them.
		if (Object->HasAnyFlags(RF_BeginDestroyed) && !Object->IsRooted() && !Object->HasAnyFlags(KeepFlags))
		{
			Doomed.insert(Object);
		}
	});
	// An object that is still the outer of an object that stays is kept, with its own outers.
	ForEachObject([&](UObject* Object) {
		if (!Doomed.count(Object))
		{
			// The climb ends at the first outer that is not doomed, since that outer gets its own
			// walk or was already rescued. If A stays and sits in doomed B in doomed C, both B and
			// C are erased from the set.
			for (UObject* Outer = Object->GetOuter(); Outer && Doomed.erase(Outer); Outer = Outer->GetOuter())
			{
			}
		}
	});
	// Free in index order, so that the order does not depend on hashing.
	std::vector<UObject*> Ordered;
	ForEachObject([&](UObject* Object) {
		if (Doomed.count(Object))
		{
			Ordered.push_back(Object);
		}
	});
	// All FinishDestroy calls run before any delete, so an object finishing here can still reach
	// others in the same batch.
	for (UObject* Object : Ordered)
	{
		Object->ConditionalFinishDestroy();
	}
	for (UObject* Object : Ordered)
	{
		// The destructor unregisters the object, which frees its slot and makes weak pointers to
		// it return null.
		delete Object;
	}
	ForEachObject([](UObject* Object) {
		Object->InternalFlags = Object->InternalFlags & ~EInternalObjectFlags::ReachabilityFlag;
	});
}

int32 GetLiveObjectCount()
{
	int32 Count = 0;
	FUObjectArray::Get().ForEachObject([&](UObject* Object) {
		// Objects marked for destruction but not yet collected still count as live.
		if (!Object->HasAnyInternalFlags(EInternalObjectFlags::Native) && !Object->HasAnyFlags(RF_ClassDefaultObject))
		{
			++Count;
		}
	});
	return Count;
}

int32 GetRootedObjectCount()
{
	int32 Count = 0;
	FUObjectArray::Get().ForEachObject([&](UObject* Object) {
		if (Object->IsRooted() && !Object->HasAnyInternalFlags(EInternalObjectFlags::Native) && !Object->HasAnyFlags(RF_ClassDefaultObject))
		{
			++Count;
		}
	});
	return Count;
}

bool IsIncrementalReachabilityAnalysisPending()
{
	return GIncrementalReachabilityPending;
}

void SetIncrementalReachabilityAnalysisPendingForTest(bool bPending)
{
	// This is the only place that changes the flag; CollectGarbage neither reads nor sets it.
	GIncrementalReachabilityPending = bPending;
}
