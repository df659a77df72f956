/*
 * Builds the run-time records of classes, structs, enums and delegate signatures from static
 * descriptors, and answers queries about them. Registrars only queue getter functions in one
 * shared registry during static initialisation. The first query drains that queue: the getters
 * call FReflectionBuilder, which fills a record and files it under its package. Lookups then go
 * from a path or a plain name to a package and on to the record. A mutex guards the package lists
 * and the queue, and records are not freed here, so the pointers handed out stay usable.
 */
#include "UObject/Class.h"

#include "UObject/GeneratedCppIncludes.h"
#include "UObject/Interface.h"
#include "UObject/Package.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
	// Holds getters that have not been called yet. Queueing them lets registration happen during
	// static initialisation without building any type at that point.
	struct FPendingRegistration
	{
		FString Package;
		FString Header;
		std::vector<QWReflection::FClassGetter> Classes;
		std::vector<QWReflection::FStructGetter> Structs;
		std::vector<QWReflection::FEnumGetter> Enums;
		std::vector<QWReflection::FDelegateGetter> Delegates;
	};

	struct FRegistryState
	{
		std::recursive_mutex Lock;
		// Held by pointer so that a record keeps its address when the vector grows; references
		// from PackageRecord and FindPackage outlive the lock.
		std::vector<std::unique_ptr<FScriptPackage>> Packages;
		std::vector<FPendingRegistration> Pending;
	};

	// The registry is created on the first call, so whichever registrar is initialised first finds
	// it ready.
	FRegistryState& Registry()
	{
		// Never destroyed: registrations run during static initialisation of other files and
		// the records are used until the very end.
		static FRegistryState* State = new FRegistryState();
		return *State;
	}

	// Orders without regard to case first and lets case decide only a tie, so "abc" and "ABC" sit
	// next to each other but still have a fixed order.
	bool NameLess(const FString& A, const FString& B)
	{
		const int32 Blind = A.Compare(B, ESearchCase::IgnoreCase);
		return Blind != 0 ? Blind < 0 : A.Compare(B, ESearchCase::CaseSensitive) < 0;
	}

	// Sorts a copy, so the package's own list stays in the order of construction. The caller must
	// hold the registry lock while the list is copied.
	template <typename T>
	TArray<T*> SortedByName(const TArray<T*>& In)
	{
		TArray<T*> Out = In;
		Out.Sort([](const T* A, const T* B) { return NameLess(A->GetName(), B->GetName()); });
		return Out;
	}

	// Cuts after the last "::". In "EColor::Red" it is found at 6, so the result starts at 8 and
	// is "Red". A name without a qualifier comes back whole.
	FString ShortEnumName(const FString& Full)
	{
		int32 Pos = Full.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		return Pos == INDEX_NONE ? Full : Full.Mid(Pos + 2);
	}

	// Splits "/Script/CoreUObject.Object" at the last dot into "/Script/CoreUObject" and "Object".
	// Text without a leading slash or without a dot goes to OutName whole, and the empty package
	// then tells FindInPackages to search everywhere.
	void SplitPath(const FString& PathOrName, FString& OutPackage, FString& OutName)
	{
		int32 Dot = INDEX_NONE;
		if (PathOrName.StartsWith(TEXT("/")) && PathOrName.FindLastChar(TEXT('.'), Dot))
		{
			OutPackage = PathOrName.Left(Dot);
			OutName = PathOrName.Mid(Dot + 1);
		}
		else
		{
			OutPackage.Empty();
			OutName = PathOrName;
		}
	}
}

// The Build functions share one order: allocate the record, fill it from the descriptor, and add
// it to its package last, under the lock. Keep that order, since a reader of the package lists
// must not meet a half-filled record.
struct FReflectionBuilder
{
	// Finds a package by its exact name or creates it, which makes the order of registrations
	// irrelevant.
	static FScriptPackage& PackageRecord(const FString& Name)
	{
		FRegistryState& R = Registry();
		std::lock_guard<std::recursive_mutex> Guard(R.Lock);
		for (const std::unique_ptr<FScriptPackage>& P : R.Packages)
		{
			if (P->Name.Equals(Name, ESearchCase::CaseSensitive))
			{
				return *P;
			}
		}
		R.Packages.push_back(std::make_unique<FScriptPackage>());
		R.Packages.back()->Name = Name;
		return *R.Packages.back();
	}

	// With Num at zero Meta is not read and may be null. If a key occurs twice, the later value
	// replaces the earlier one.
	static void AddMeta(TMap<FString, FString>& Out, const QWReflection::FMetaDataPair* Meta, int32 Num)
	{
		for (int32 I = 0; I < Num; ++I)
		{
			Out.Add(FString(Meta[I].Key), FString(Meta[I].Value));
		}
	}

	static FProperty* AddProperty(UStruct& Owner, const FString& Name, EPropertyFlags Flags, const QWReflection::FTypeOps* Ops,
		const FString& CppType, void* (*Access)(void*))
	{
		Owner.OwnedProperties.Add(std::make_unique<FProperty>(Name, Flags, Ops, CppType, Access));
		// Taken from the array after the move into it. The property itself lives on the heap, so
		// the pointer survives later growth of OwnedProperties.
		FProperty* P = Owner.OwnedProperties.Last().get();
		Owner.PropertyPtrs.Add(P);
		return P;
	}

	static void AddParams(UFunction& Function, const QWReflection::FParamDesc* Params, int32 Num)
	{
		for (int32 I = 0; I < Num; ++I)
		{
			const QWReflection::FParamDesc& D = Params[I];
			// The accessor is null because a parameter has no place in a container object; it only
			// describes name, type and flags.
			FProperty* P = AddProperty(Function, FString(D.Name), D.Flags, D.Ops, FString(D.CppType), nullptr);
			if (D.Flags & CPF_ReturnParm)
			{
				// The return value also stays in the property list, so code that walks the
				// parameters must check for CPF_ReturnParm.
				Function.ReturnProperty = P;
			}
		}
	}

	static UClass* BuildClass(const QWReflection::FClassDesc& Desc)
	{
		UClass* Class = new UClass();
		Class->Name = Desc.Name;
		Class->CppName = Desc.CppName;
		Class->Package = Desc.Package;
		// The descriptor holds a getter and not a pointer, because the parent may not exist yet.
		// Calling it builds the parent first, so its flags and config name are final when they are
		// read below.
		UClass* Super = Desc.Super ? Desc.Super() : nullptr;
		Class->SuperStruct = Super;
		EClassFlags Flags = static_cast<EClassFlags>(Desc.Flags);
		if (Super)
		{
			// One step up is enough: the parent's flags already include what it inherited. Flags
			// outside the CLASS_Inherit mask stay with the parent.
			Flags = Flags | (Super->ClassFlags & CLASS_Inherit);
		}
		// A non-empty name in the descriptor wins, then the parent's, then "Engine". UPackage
		// gives none and so takes "Engine" from UObject.
		Class->ConfigName = (Desc.ConfigName && *Desc.ConfigName) ? FString(Desc.ConfigName) : (Super ? Super->ConfigName : FString(TEXT("Engine")));
		Class->ClassConstructor = Desc.Constructor;
		AddMeta(Class->MetaData, Desc.Meta, Desc.NumMeta);
		for (int32 I = 0; I < Desc.NumProperties; ++I)
		{
			const QWReflection::FPropertyDesc& D = Desc.Properties[I];
			FProperty* P = AddProperty(*Class, FString(D.Name), D.Flags, D.Ops, FString(D.CppType), D.Access);
			for (int32 M = 0; M < D.NumMeta; ++M)
			{
				P->SetMetaData(FString(D.Meta[M].Key), FString(D.Meta[M].Value));
			}
			if (D.Ops->Kind == EPropertyKind::MulticastDelegate)
			{
				Flags = Flags | CLASS_HasInstancedReference;
			}
		}
		// Stored only after the property loop, because a multicast delegate among the properties
		// adds a flag.
		Class->ClassFlags = Flags;
		for (int32 I = 0; I < Desc.NumFunctions; ++I)
		{
			const QWReflection::FFunctionDesc& D = Desc.Functions[I];
			auto Function = std::make_unique<UFunction>();
			Function->Name = D.Name;
			Function->CppName = D.Name;
			Function->Package = Desc.Package;
			Function->FunctionFlags = static_cast<EFunctionFlags>(D.Flags);
			Function->NativeFunc = D.Func;
			Function->OwnerClass = Class;
			AddParams(*Function, D.Params, D.NumParams);
			AddMeta(Function->MetaData, D.Meta, D.NumMeta);
			// The plain pointer has to be taken before the next line, where the move leaves
			// Function empty.
			Class->FunctionPtrs.Add(Function.get());
			Class->OwnedFunctions.Add(std::move(Function));
		}
		// Only this list is sorted by name; OwnedFunctions and the properties keep the order of
		// the descriptor.
		Class->FunctionPtrs.Sort([](const UFunction* A, const UFunction* B) { return NameLess(A->GetName(), B->GetName()); });
		for (int32 I = 0; I < Desc.NumInterfaces; ++I)
		{
			if (UClass* Interface = Desc.Interfaces[I]())
			{
				Class->Interfaces.Add(Interface);
			}
		}
		FScriptPackage& Package = PackageRecord(Class->Package);
		// PackageRecord has already released the lock it took, so the Add needs its own.
		std::lock_guard<std::recursive_mutex> Guard(Registry().Lock);
		Package.Classes.Add(Class);
		return Class;
	}

	static UScriptStruct* BuildStruct(const QWReflection::FStructDesc& Desc)
	{
		UScriptStruct* Struct = new UScriptStruct();
		Struct->Name = Desc.Name;
		Struct->CppName = Desc.CppName;
		Struct->Package = Desc.Package;
		// As with classes, the getter builds the parent struct first if it does not exist yet.
		Struct->SuperStruct = Desc.Super ? Desc.Super() : nullptr;
		Struct->Ops = Desc.Ops;
		Struct->Size = Desc.Size;
		AddMeta(Struct->MetaData, Desc.Meta, Desc.NumMeta);
		for (int32 I = 0; I < Desc.NumProperties; ++I)
		{
			const QWReflection::FPropertyDesc& D = Desc.Properties[I];
			FProperty* P = AddProperty(*Struct, FString(D.Name), D.Flags, D.Ops, FString(D.CppType), D.Access);
			for (int32 M = 0; M < D.NumMeta; ++M)
			{
				P->SetMetaData(FString(D.Meta[M].Key), FString(D.Meta[M].Value));
			}
		}
		FScriptPackage& Package = PackageRecord(Struct->Package);
		std::lock_guard<std::recursive_mutex> Guard(Registry().Lock);
		Package.Structs.Add(Struct);
		return Struct;
	}

	static UEnum* BuildEnum(const QWReflection::FEnumDesc& Desc)
	{
		UEnum* Enum = new UEnum();
		Enum->Name = Desc.Name;
		Enum->Package = Desc.Package;
		Enum->CppForm = Desc.CppForm;
		Enum->bFlags = Desc.bFlags;
		Enum->CppType = Desc.CppType;
		AddMeta(Enum->MetaData, Desc.Meta, Desc.NumMeta);
		int64 MaxValue = -1;
		bool bAny = false;
		for (int32 I = 0; I < Desc.NumEntries; ++I)
		{
			UEnum::FEntry E;
			E.Name = Desc.Entries[I].Name;
			E.Value = Desc.Entries[I].Value;
			E.DisplayName = Desc.Entries[I].DisplayName ? FString(Desc.Entries[I].DisplayName) : FString();
			E.bHidden = Desc.Entries[I].bHidden;
			// The first entry sets the maximum whatever its sign. For values -5 and -3 the result
			// is -3; comparing with the initial -1 would give a value that no entry has.
			MaxValue = bAny ? std::max(MaxValue, E.Value) : E.Value;
			bAny = true;
			Enum->Entries.Add(E);
		}
		// A regular enum gets "EColor_MAX", the other forms "EColor::EColor_MAX".
		const FString Prefix = Enum->CppForm == UEnum::ECppForm::Regular ? FString() : Enum->Name + TEXT("::");
		const FString MaxName = Prefix + Enum->Name + TEXT("_MAX");
		// GetIndexByName also tries names without their qualifier, so an entry that already ends
		// the enum this way prevents a second one.
		if (Enum->GetIndexByName(FName(MaxName)) == INDEX_NONE)
		{
			UEnum::FEntry E;
			E.Name = MaxName;
			// One above the largest value: 0, 1, 2 give 3, and an enum without entries gives 0.
			// The entry is hidden but counts in Entries, so index loops and GetMaxEnumValue see
			// it.
			E.Value = bAny ? MaxValue + 1 : 0;
			E.bHidden = true;
			Enum->Entries.Add(E);
		}
		FScriptPackage& Package = PackageRecord(Enum->Package);
		std::lock_guard<std::recursive_mutex> Guard(Registry().Lock);
		Package.Enums.Add(Enum);
		return Enum;
	}

	static UFunction* BuildSignature(const QWReflection::FDelegateDesc& Desc)
	{
		UFunction* Function = new UFunction();
		Function->Name = Desc.Name;
		// The C++ name is the plain name with an F in front, and FindDelegateSignature accepts
		// both.
		Function->CppName = FString(TEXT("F")) + Desc.Name;
		Function->Package = Desc.Package;
		Function->FunctionFlags = static_cast<EFunctionFlags>(Desc.Flags);
		// A delegate without an owner getter has a null OwnerClass.
		Function->OwnerClass = Desc.Owner ? Desc.Owner() : nullptr;
		AddParams(*Function, Desc.Params, Desc.NumParams);
		FScriptPackage& Package = PackageRecord(Function->Package);
		std::lock_guard<std::recursive_mutex> Guard(Registry().Lock);
		Package.Delegates.Add(Function);
		return Function;
	}
};

// ---------------------------------------------------------------------------------------
// Construction entry points of the generated code

namespace QWReflection
{
	// Each of these calls makes and files a new record, with no check for an earlier one. Callers
	// therefore keep the result in a function-local static, as the StaticClass functions below do.
	UClass* ConstructClass(const FClassDesc& Desc) { return FReflectionBuilder::BuildClass(Desc); }
	UScriptStruct* ConstructStruct(const FStructDesc& Desc) { return FReflectionBuilder::BuildStruct(Desc); }
	UEnum* ConstructEnum(const FEnumDesc& Desc) { return FReflectionBuilder::BuildEnum(Desc); }
	UFunction* ConstructDelegateSignature(const FDelegateDesc& Desc) { return FReflectionBuilder::BuildSignature(Desc); }

	FCompiledInRegistrar::FCompiledInRegistrar(const TCHAR* Package, const TCHAR* Header, const FClassGetter* Classes, int32 NumClasses,
		const FStructGetter* Structs, int32 NumStructs, const FEnumGetter* Enums, int32 NumEnums,
		const FDelegateGetter* Delegates, int32 NumDelegates)
	{
		FPendingRegistration P;
		P.Package = Package;
		P.Header = Header;
		// The getters are copied but not called here. A null array is fine as long as its count is
		// zero, since the range is then empty.
		P.Classes.assign(Classes, Classes + NumClasses);
		P.Structs.assign(Structs, Structs + NumStructs);
		P.Enums.assign(Enums, Enums + NumEnums);
		P.Delegates.assign(Delegates, Delegates + NumDelegates);
		FRegistryState& R = Registry();
		std::lock_guard<std::recursive_mutex> Guard(R.Lock);
		R.Pending.push_back(std::move(P));
	}
}

// ---------------------------------------------------------------------------------------
// The engine's own classes

UClass* UObject::StaticClass()
{
	// The static is initialised once, on the first call, even with several threads. With no parent
	// getter this class ends every walk up from the core classes, and its "Engine" is the config
	// name they inherit.
	static UClass* Class = QWReflection::ConstructClass(QWReflection::FClassDesc{TEXT("Object"), TEXT("UObject"), TEXT("/Script/CoreUObject"),
		CLASS_Native | CLASS_MatchedSerializers | CLASS_RequiredAPI, nullptr, &QWReflection::InternalConstructor<UObject>, nullptr, 0, nullptr, 0,
		nullptr, 0, nullptr, 0, TEXT("Engine")});
	return Class;
}

UClass* UPackage::StaticClass()
{
	// Passing the address of UObject::StaticClass lets the builder create the parent on demand, so
	// it does not matter which of the two is asked for first.
	static UClass* Class = QWReflection::ConstructClass(QWReflection::FClassDesc{TEXT("Package"), TEXT("UPackage"), TEXT("/Script/CoreUObject"),
		CLASS_Native | CLASS_MatchedSerializers | CLASS_RequiredAPI | CLASS_Transient, &UObject::StaticClass,
		&QWReflection::InternalConstructor<UPackage>, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr});
	return Class;
}

UClass* UInterface::StaticClass()
{
	static UClass* Class = QWReflection::ConstructClass(QWReflection::FClassDesc{TEXT("Interface"), TEXT("UInterface"), TEXT("/Script/CoreUObject"),
		CLASS_Native | CLASS_MatchedSerializers | CLASS_RequiredAPI | CLASS_Interface | CLASS_Abstract, &UObject::StaticClass,
		&QWReflection::InternalConstructor<UInterface>, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr});
	return Class;
}

// The colour, with its channels in memory order, each editable and visible to Blueprint graphs.
UScriptStruct* TBaseStructure<FColor>::Get()
{
	constexpr EPropertyFlags ChannelFlags = CPF_Edit | CPF_BlueprintVisible | CPF_SaveGame | CPF_NativeAccessSpecifierPublic;
	// The unary plus turns each captureless lambda into a plain function pointer, which is the
	// form a property's accessor takes. It maps the address of an FColor to that of one channel.
	static const QWReflection::FPropertyDesc Properties[] = {
		QWReflection::MakeProperty<uint8>(TEXT("B"), ChannelFlags, +[](void* Container) -> void* { return &static_cast<FColor*>(Container)->B; }, TEXT("uint8"), nullptr, 0),
		QWReflection::MakeProperty<uint8>(TEXT("G"), ChannelFlags, +[](void* Container) -> void* { return &static_cast<FColor*>(Container)->G; }, TEXT("uint8"), nullptr, 0),
		QWReflection::MakeProperty<uint8>(TEXT("R"), ChannelFlags, +[](void* Container) -> void* { return &static_cast<FColor*>(Container)->R; }, TEXT("uint8"), nullptr, 0),
		QWReflection::MakeProperty<uint8>(TEXT("A"), ChannelFlags, +[](void* Container) -> void* { return &static_cast<FColor*>(Container)->A; }, TEXT("uint8"), nullptr, 0),
	};
	// The count 4 is written by hand and must follow the array above.
	static UScriptStruct* Struct = QWReflection::ConstructStruct(QWReflection::MakeStructDesc<FColor>(TEXT("Color"), TEXT("FColor"),
		TEXT("/Script/CoreUObject"), nullptr, Properties, 4, nullptr, 0));
	return Struct;
}

namespace
{
	const QWReflection::FClassGetter GCoreClasses[] = {&UObject::StaticClass, &UPackage::StaticClass, &UInterface::StaticClass};
	const QWReflection::FStructGetter GCoreStructs[] = {&TBaseStructure<FColor>::Get};
	// This constructor queues the core types at start-up. The counts 3 and 1 must match the two
	// arrays; a smaller number would leave a type out until something else calls its getter.
	const QWReflection::FCompiledInRegistrar GCoreRegistrar(TEXT("/Script/CoreUObject"), TEXT("Object.h"), GCoreClasses, 3,
		GCoreStructs, 1, nullptr, 0, nullptr, 0);
}

// ---------------------------------------------------------------------------------------
// Records

FProperty::FProperty(const FString& InName, EPropertyFlags InFlags, const QWReflection::FTypeOps* InOps, const FString& InCppType,
	void* (*InAccess)(void*))
	: Name(InName)
	, Flags(InFlags)
	, Ops(InOps)
	, CppType(InCppType)
	, Access(InAccess)
{
}

FPinValue FProperty::GetValueAsPin(const void* Container) const
{
	FPinValue Pin;
	const void* Value = ContainerPtrToValuePtr(Container);
	// Without a value address the pin is returned as it was constructed. Otherwise the native
	// value is converted to storage form and handed over with the ops that describe it.
	if (Value)
	{
		const QWReflection::FTypeOps* StorageOps = Ops;
		Pin.Adopt(StorageOps, Ops->NativeToStorage(Value));
	}
	return Pin;
}

bool FProperty::SetValueFromPin(void* Container, const FPinValue& Value, FString* OutError) const
{
	void* Native = ContainerPtrToValuePtr(Container);
	if (!Native)
	{
		if (OutError) *OutError = TEXT("not a property of a container");
		return false;
	}
	// Value is const, so the coercion works on a copy. The container is written only after it
	// succeeds, which leaves the old value in place on failure.
	FPinValue Copy(Value);
	FString Error;
	if (!Ops->Coerce(Copy, Error))
	{
		if (OutError) *OutError = Error;
		return false;
	}
	Ops->StorageToNative(Native, Copy.GetData());
	return true;
}

FString FProperty::GetMetaData(const FString& Key) const
{
	// A missing key and a key with an empty value both come back as an empty string.
	const FString* V = MetaData.Find(Key);
	return V ? *V : FString();
}

FString UField::GetMetaData(const FString& Key) const
{
	const FString* V = MetaData.Find(Key);
	return V ? *V : FString();
}

// A type counts as a child of itself. A null base gives false, because the loop ends before S can
// equal it. Interfaces are not looked at; ImplementsInterface does that.
bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	for (const UStruct* S = this; S; S = S->SuperStruct)
	{
		if (S == SomeBase)
		{
			return true;
		}
	}
	return false;
}

// The recursion puts the properties of the topmost parent first and this type's own last, each
// group in declaration order.
TArray<FProperty*> UStruct::GetAllProperties() const
{
	TArray<FProperty*> Result = SuperStruct ? SuperStruct->GetAllProperties() : TArray<FProperty*>();
	Result.Append(PropertyPtrs);
	return Result;
}

FProperty* UStruct::FindPropertyByName(FName InName, EIncludeSuperFlag::Type IncludeSuper) const
{
	// The type itself is searched before its parents, so the nearest property of a name wins.
	// Without IncludeSuper the step sets S to null and the loop ends after one pass.
	for (const UStruct* S = this; S; S = IncludeSuper == EIncludeSuperFlag::IncludeSuper ? S->SuperStruct : nullptr)
	{
		for (FProperty* P : S->PropertyPtrs)
		{
			if (P->GetFName() == InName)
			{
				return P;
			}
		}
	}
	return nullptr;
}

UClass* UClass::GetClassWithin() const
{
	return UObject::StaticClass();
}

UFunction* UClass::FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper) const
{
	for (const UClass* C = this; C; C = IncludeSuper == EIncludeSuperFlag::IncludeSuper ? C->GetSuperClass() : nullptr)
	{
		for (UFunction* F : C->FunctionPtrs)
		{
			if (F->GetFName() == InName)
			{
				return F;
			}
		}
		// Interfaces are searched before moving to the parent, so a function from this class's
		// interface is found ahead of a parent's function of the same name. They are searched even
		// when parents are excluded.
		for (UClass* Interface : C->Interfaces)
		{
			if (UFunction* F = Interface->FindFunctionByName(InName))
			{
				return F;
			}
		}
	}
	return nullptr;
}

// An interface counts when a class in the parent chain lists it or lists one derived from it. The
// class itself is not compared with SomeInterface, only its interface lists are.
bool UClass::ImplementsInterface(const UClass* SomeInterface) const
{
	if (!SomeInterface)
	{
		return false;
	}
	for (const UClass* C = this; C; C = C->GetSuperClass())
	{
		for (const UClass* Interface : C->Interfaces)
		{
			if (Interface->IsChildOf(SomeInterface))
			{
				return true;
			}
		}
	}
	return false;
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	// Created on first demand and then cached. A class without a constructor, or a caller that
	// passes false before creation, gets null.
	if (!DefaultObject && bCreateIfNeeded && ClassConstructor)
	{
		FStaticConstructObjectParameters Params;
		Params.Class = this;
		// For the class named "Object" this gives "Default__Object".
		Params.Name = FName(FString(TEXT("Default__")) + Name);
		Params.SetFlags = RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject;
		Params.InternalSetFlags = EInternalObjectFlags::Native;
		DefaultObject = StaticConstructObject_Internal(Params);
	}
	return DefaultObject;
}

FName UClass::MakeUniqueObjectName() const
{
	// The counter belongs to this class and moves on after use: at 7 the name is "Object_7" and
	// the next one "Object_8".
	return FName(Name + TEXT("_") + FString::FromInt(UniqueNameIndex++));
}

FName UEnum::GetNameByIndex(int32 Index) const
{
	// An invalid index gives an empty name, so GetNameByValue can pass a failed search straight
	// through.
	return Entries.IsValidIndex(Index) ? FName(Entries[Index].Name) : FName();
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
	return Entries.IsValidIndex(Index) ? ShortEnumName(Entries[Index].Name) : FString();
}

int64 UEnum::GetValueByIndex(int32 Index) const
{
	// INDEX_NONE is -1, so a caller cannot tell a bad index from an entry whose value is -1.
	return Entries.IsValidIndex(Index) ? Entries[Index].Value : INDEX_NONE;
}

// When several entries share a value, the one declared first is returned, and the lookups by value
// inherit that choice.
int32 UEnum::GetIndexByValue(int64 Value) const
{
	for (int32 I = 0; I < Entries.Num(); ++I)
	{
		if (Entries[I].Value == Value)
		{
			return I;
		}
	}
	return INDEX_NONE;
}

// Full names are tried over all entries before any short name, so an exact match wins even if an
// earlier entry has the same short name. "Red" finds "EColor::Red" in the second pass.
int32 UEnum::GetIndexByName(FName InName) const
{
	for (int32 I = 0; I < Entries.Num(); ++I)
	{
		if (FName(Entries[I].Name) == InName)
		{
			return I;
		}
	}
	for (int32 I = 0; I < Entries.Num(); ++I)
	{
		if (FName(ShortEnumName(Entries[I].Name)) == InName)
		{
			return I;
		}
	}
	return INDEX_NONE;
}

FName UEnum::GetNameByValue(int64 Value) const
{
	return GetNameByIndex(GetIndexByValue(Value));
}

FString UEnum::GetNameStringByValue(int64 Value) const
{
	return GetNameStringByIndex(GetIndexByValue(Value));
}

int64 UEnum::GetValueByName(FName InName) const
{
	const int32 Index = GetIndexByName(InName);
	return Index == INDEX_NONE ? INDEX_NONE : Entries[Index].Value;
}

int64 UEnum::GetMaxEnumValue() const
{
	int64 Max = 0;
	for (int32 I = 0; I < Entries.Num(); ++I)
	{
		// Starting from the first entry keeps the result right for all-negative enums; an empty
		// one gives 0. An added _MAX entry is included, so values 0, 1, 2 report 3.
		Max = I == 0 ? Entries[I].Value : std::max(Max, Entries[I].Value);
	}
	return Max;
}

FString UEnum::GetDisplayNameStringByIndex(int32 Index) const
{
	if (!Entries.IsValidIndex(Index))
	{
		return FString();
	}
	// The fallback is the full stored name with its qualifier, not the short form.
	return Entries[Index].DisplayName.IsEmpty() ? Entries[Index].Name : Entries[Index].DisplayName;
}

FString UEnum::GetDisplayNameStringByValue(int64 Value) const
{
	return GetDisplayNameStringByIndex(GetIndexByValue(Value));
}

// Answers only these two keys, from the fields of the entry; the metadata of the enum as a whole
// is not consulted. An entry that is not hidden gives an empty string, not "false".
FString UEnum::GetMetaData(const TCHAR* Key, int32 Index) const
{
	if (!Entries.IsValidIndex(Index))
	{
		return FString();
	}
	const FString K(Key);
	if (K == TEXT("DisplayName"))
	{
		return Entries[Index].DisplayName;
	}
	if (K == TEXT("Hidden"))
	{
		return Entries[Index].bHidden ? FString(TEXT("true")) : FString();
	}
	return FString();
}

bool UEnum::HasMetaData(const TCHAR* Key, int32 Index) const
{
	if (!Entries.IsValidIndex(Index))
	{
		return false;
	}
	const FString K(Key);
	// True exactly when GetMetaData would return a non-empty string for the same key and index, so
	// the two must be changed together.
	return (K == TEXT("DisplayName") && !Entries[Index].DisplayName.IsEmpty()) || (K == TEXT("Hidden") && Entries[Index].bHidden);
}

// ---------------------------------------------------------------------------------------
// Packages and the registry

TArray<UClass*> FScriptPackage::GetClasses() const
{
	// Pending types are built before the lock is taken, so getters do not run under this guard.
	// The caller gets its own sorted array, which later registrations do not alter.
	FReflectionRegistry::ProcessCompiledInRegistrations();
	std::lock_guard<std::recursive_mutex> Guard(Registry().Lock);
	return SortedByName(Classes);
}

TArray<UScriptStruct*> FScriptPackage::GetStructs() const
{
	FReflectionRegistry::ProcessCompiledInRegistrations();
	std::lock_guard<std::recursive_mutex> Guard(Registry().Lock);
	return SortedByName(Structs);
}

TArray<UEnum*> FScriptPackage::GetEnums() const
{
	FReflectionRegistry::ProcessCompiledInRegistrations();
	std::lock_guard<std::recursive_mutex> Guard(Registry().Lock);
	return SortedByName(Enums);
}

TArray<UFunction*> FScriptPackage::GetDelegateSignatures() const
{
	FReflectionRegistry::ProcessCompiledInRegistrations();
	std::lock_guard<std::recursive_mutex> Guard(Registry().Lock);
	return SortedByName(Delegates);
}

UClass* FScriptPackage::FindClass(const FString& InName) const
{
	for (UClass* C : GetClasses())
	{
		// Both spellings match, such as "Object" and "UObject". Since the list is sorted, the
		// first hit does not depend on the order of registration.
		if (C->GetName().Equals(InName, ESearchCase::IgnoreCase) || C->GetCppName().Equals(InName, ESearchCase::IgnoreCase))
		{
			return C;
		}
	}
	return nullptr;
}

UScriptStruct* FScriptPackage::FindStruct(const FString& InName) const
{
	for (UScriptStruct* S : GetStructs())
	{
		if (S->GetName().Equals(InName, ESearchCase::IgnoreCase) || S->GetCppName().Equals(InName, ESearchCase::IgnoreCase))
		{
			return S;
		}
	}
	return nullptr;
}

UEnum* FScriptPackage::FindEnum(const FString& InName) const
{
	for (UEnum* E : GetEnums())
	{
		// Enums are compared by one name only, as their records are given no separate C++ name.
		if (E->GetName().Equals(InName, ESearchCase::IgnoreCase))
		{
			return E;
		}
	}
	return nullptr;
}

UFunction* FScriptPackage::FindDelegateSignature(const FString& InName) const
{
	for (UFunction* F : GetDelegateSignatures())
	{
		if (F->GetName().Equals(InName, ESearchCase::IgnoreCase) || F->GetCppName().Equals(InName, ESearchCase::IgnoreCase))
		{
			return F;
		}
	}
	return nullptr;
}

void FReflectionRegistry::ProcessCompiledInRegistrations()
{
	FRegistryState& R = Registry();
	// Repeats until the queue is found empty, so a registration that arrives while a batch is
	// being built is handled in the next round.
	for (;;)
	{
		std::vector<FPendingRegistration> Work;
		{
			std::lock_guard<std::recursive_mutex> Guard(R.Lock);
			// The swap empties the queue in one step, and the lock is released before any getter
			// runs.
			Work.swap(R.Pending);
		}
		if (Work.empty())
		{
			return;
		}
		// Building calls the StaticClass functions, which build each type once.
		for (const FPendingRegistration& P : Work)
		{
			// The package is created first, so it can be found even if its registration lists no
			// types.
			FReflectionBuilder::PackageRecord(P.Package);
			for (auto Get : P.Enums) Get();
			for (auto Get : P.Structs) Get();
			for (auto Get : P.Delegates) Get();
			// Parents need no ordering within these lists, because a builder calls the parent's
			// getter itself.
			for (auto Get : P.Classes) Get();
		}
	}
}

const FScriptPackage* FReflectionRegistry::FindPackage(const FString& PackageName)
{
	ProcessCompiledInRegistrations();
	FRegistryState& R = Registry();
	std::lock_guard<std::recursive_mutex> Guard(R.Lock);
	for (const std::unique_ptr<FScriptPackage>& P : R.Packages)
	{
		if (P->GetName().Equals(PackageName, ESearchCase::IgnoreCase))
		{
			// The pointer may be used after the lock is gone, since packages are not removed from
			// the registry.
			return P.get();
		}
	}
	return nullptr;
}

TArray<FString> FReflectionRegistry::GetPackageNames()
{
	ProcessCompiledInRegistrations();
	FRegistryState& R = Registry();
	std::lock_guard<std::recursive_mutex> Guard(R.Lock);
	TArray<FString> Names;
	for (const std::unique_ptr<FScriptPackage>& P : R.Packages)
	{
		Names.Add(P->GetName());
	}
	// Sorting makes the order independent of static initialisation, and with it the result of a
	// search through all packages.
	Names.Sort(NameLess);
	return Names;
}

namespace
{
	// A full path looks in its own package only and gives null if that is unknown. A plain name
	// goes through the packages in name order and returns the first match, so use a path when two
	// packages share a type name.
	template <typename T, typename FindFn>
	T* FindInPackages(const FString& PathOrName, FindFn Find)
	{
		FString PackageName, Name;
		SplitPath(PathOrName, PackageName, Name);
		if (!PackageName.IsEmpty())
		{
			const FScriptPackage* P = FReflectionRegistry::FindPackage(PackageName);
			return P ? Find(*P, Name) : nullptr;
		}
		for (const FString& Package : FReflectionRegistry::GetPackageNames())
		{
			// The dereference relies on the name having just come from the registry, where
			// packages stay once added.
			if (T* Found = Find(*FReflectionRegistry::FindPackage(Package), Name))
			{
				return Found;
			}
		}
		return nullptr;
	}
}

UClass* FReflectionRegistry::FindClass(const FString& PathOrName)
{
	// Accepts "/Script/CoreUObject.Object", "Object" or "UObject", in any case.
	return FindInPackages<UClass>(PathOrName, [](const FScriptPackage& P, const FString& N) { return P.FindClass(N); });
}

UScriptStruct* FReflectionRegistry::FindStruct(const FString& PathOrName)
{
	return FindInPackages<UScriptStruct>(PathOrName, [](const FScriptPackage& P, const FString& N) { return P.FindStruct(N); });
}

UEnum* FReflectionRegistry::FindEnum(const FString& PathOrName)
{
	return FindInPackages<UEnum>(PathOrName, [](const FScriptPackage& P, const FString& N) { return P.FindEnum(N); });
}
