#pragma once

#include "CoreMinimal.h"
#include "UObject/NameTypes.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"
#include "UObject/PinValue.h"

#include <memory>

// The reflection records: what the registry knows of the reflected classes, structures,
// enumerations, functions and delegate signatures. The header tool's generated code builds
// them; they live for the whole program and are not engine objects themselves.

struct FBlueprintCallResult;

// One property of a class or structure, or one parameter of a function.
class COREUOBJECT_API FProperty
{
public:
	FProperty(const FString& InName, EPropertyFlags InFlags, const QWReflection::FTypeOps* InOps, const FString& InCppType,
		void* (*InAccess)(void*));

	const FString& GetName() const { return Name; }
	FName GetFName() const { return FName(Name); }
	EPropertyFlags GetPropertyFlags() const { return Flags; }
	bool HasAnyPropertyFlags(EPropertyFlags Mask) const { return (Flags & Mask) != 0; }
	bool HasAllPropertyFlags(EPropertyFlags Mask) const { return (Flags & Mask) == Mask; }
	EPropertyKind GetKind() const { return Ops->Kind; }
	// The type as declared, without const and reference ("TArray<FString>", "UQuarrowWrapper*").
	const FString& GetCPPType() const { return CppType; }
	// The reflected type name ("TArray<FString>", "EQWAuthType", "FQW_ReturnData", "UObject*").
	FString GetTypeName() const { return Ops->TypeName(); }

	UEnum* GetEnum() const { return Ops->GetEnum ? Ops->GetEnum() : nullptr; }
	UScriptStruct* GetStruct() const { return Ops->GetStruct ? Ops->GetStruct() : nullptr; }
	UClass* GetPropertyClass() const { return Ops->GetClass ? Ops->GetClass() : nullptr; }
	UFunction* GetSignatureFunction() const { return Ops->GetSignature ? Ops->GetSignature() : nullptr; }
	EPropertyKind GetInnerKind() const { return Ops->Inner ? Ops->Inner->Kind : EPropertyKind::Opaque; }
	const QWReflection::FTypeOps& GetOps() const { return *Ops; }

	// The property's value inside an object or structure of the owning type (not for parameters).
	void* ContainerPtrToValuePtr(void* Container) const { return Access ? Access(Container) : nullptr; }
	const void* ContainerPtrToValuePtr(const void* Container) const { return Access ? Access(const_cast<void*>(Container)) : nullptr; }
	template <typename T>
	T* ContainerPtrToValuePtr(void* Container) const { return static_cast<T*>(ContainerPtrToValuePtr(Container)); }

	// The value as a pin, and a pin's value written into the property. False when the pin
	// cannot stand for the property's type.
	FPinValue GetValueAsPin(const void* Container) const;
	bool SetValueFromPin(void* Container, const FPinValue& Value, FString* OutError = nullptr) const;

	bool CanBeSaved() const { return Ops->Save != nullptr && !HasAnyPropertyFlags(CPF_Transient); }

	FString GetMetaData(const FString& Key) const;
	bool HasMetaData(const FString& Key) const { return MetaData.Contains(Key); }
	void SetMetaData(const FString& Key, const FString& Value) { MetaData.Add(Key, Value); }

private:
	FString Name;
	EPropertyFlags Flags;
	const QWReflection::FTypeOps* Ops;
	FString CppType;
	void* (*Access)(void*);
	TMap<FString, FString> MetaData;
};

// Shared by every reflected type: a name and the package it is registered in.
class COREUOBJECT_API UField
{
public:
	virtual ~UField() = default;

	// The registered name: classes and structures without their prefix ("QuarrowWrapper",
	// "AuthenticationIds"), enumerations with it ("EQWAuthType").
	const FString& GetName() const { return Name; }
	FName GetFName() const { return FName(Name); }
	// "/Script/QWClientPlugin"
	const FString& GetPackageName() const { return Package; }
	// "/Script/QWClientPlugin.QuarrowWrapper"
	FString GetPathName() const { return Package + TEXT(".") + Name; }

	FString GetMetaData(const FString& Key) const;
	bool HasMetaData(const FString& Key) const { return MetaData.Contains(Key); }
	const TMap<FString, FString>& GetMetaDataMap() const { return MetaData; }

protected:
	FString Name;
	FString Package;
	TMap<FString, FString> MetaData;

	friend struct FReflectionBuilder;
};

namespace EIncludeSuperFlag
{
	enum Type { ExcludeSuper, IncludeSuper };
}

// A type with properties: the base of classes, structures and functions.
class COREUOBJECT_API UStruct : public UField
{
public:
	UStruct* GetSuperStruct() const { return SuperStruct; }
	bool IsChildOf(const UStruct* SomeBase) const;
	// The C++ name ("UQuarrowWrapper", "FAuthenticationIds") and its prefix letter.
	const FString& GetCppName() const { return CppName; }
	FString GetPrefixCPP() const { return CppName.Left(1); }

	// Own properties, in declaration order (for functions: the parameters, the result last).
	const TArray<FProperty*>& GetProperties() const { return PropertyPtrs; }
	// Properties of this type and its bases, bases first.
	TArray<FProperty*> GetAllProperties() const;
	FProperty* FindPropertyByName(FName InName, EIncludeSuperFlag::Type IncludeSuper = EIncludeSuperFlag::IncludeSuper) const;

protected:
	FString CppName;
	UStruct* SuperStruct = nullptr;
	TArray<std::unique_ptr<FProperty>> OwnedProperties;
	TArray<FProperty*> PropertyPtrs;

	friend struct FReflectionBuilder;
};

// A reflected structure (USTRUCT).
class COREUOBJECT_API UScriptStruct : public UStruct
{
public:
	UScriptStruct* GetSuperStructAsScript() const { return static_cast<UScriptStruct*>(SuperStruct); }
	int32 GetStructureSize() const { return Size; }
	const QWReflection::FTypeOps& GetOps() const { return *Ops; }

private:
	int32 Size = 0;
	const QWReflection::FTypeOps* Ops = nullptr;

	friend struct FReflectionBuilder;
};

using FNativeFuncPtr = void (*)(UObject* Context, FFrame& Stack, void* const Result);

// A reflected function (UFUNCTION) or a dynamic delegate's signature.
class COREUOBJECT_API UFunction : public UStruct
{
public:
	EFunctionFlags FunctionFlags = FUNC_None;

	EFunctionFlags GetFunctionFlags() const { return FunctionFlags; }
	bool HasAnyFunctionFlags(EFunctionFlags Mask) const { return (FunctionFlags & Mask) != 0; }
	bool HasAllFunctionFlags(EFunctionFlags Mask) const { return (FunctionFlags & Mask) == Mask; }
	// The class that declares the function; null for a delegate signature of the package.
	UClass* GetOwnerClass() const { return OwnerClass; }
	FNativeFuncPtr GetNativeFunc() const { return NativeFunc; }
	// The parameters that are pins of a call (every parameter but the result).
	int32 GetNumParms() const { return PropertyPtrs.Num(); }
	int32 GetNumInputPins() const { return ReturnProperty ? PropertyPtrs.Num() - 1 : PropertyPtrs.Num(); }
	FProperty* GetReturnProperty() const { return ReturnProperty; }

	// Calls the function through its native thunk, the way a Blueprint graph does: one pin
	// per parameter in declaration order (the result is not a pin). Target is the object for
	// a member function and is ignored for a static one. Each pin must hold the parameter's
	// type (objects of the parameter's class, integers for byte enumerations); a constant
	// reference parameter refers to the caller's pin, a by-value one gets a copy, and
	// non-constant reference parameters write back into their pins.
	FBlueprintCallResult Invoke(UObject* Target, TArray<FPinValue>& Pins) const;

private:
	UClass* OwnerClass = nullptr;
	FNativeFuncPtr NativeFunc = nullptr;
	FProperty* ReturnProperty = nullptr;

	friend struct FReflectionBuilder;
};

// A reflected class (UCLASS), the class of every object.
class COREUOBJECT_API UClass : public UStruct
{
public:
	using FClassConstructor = UObject* (*)(const FObjectInitializer&);

	EClassFlags ClassFlags = CLASS_None;

	EClassFlags GetClassFlags() const { return ClassFlags; }
	bool HasAnyClassFlags(EClassFlags Mask) const { return (ClassFlags & Mask) != 0; }
	bool HasAllClassFlags(EClassFlags Mask) const { return (ClassFlags & Mask) == Mask; }
	UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }
	bool IsChildOf(const UClass* SomeBase) const { return UStruct::IsChildOf(SomeBase); }
	template <typename T>
	bool IsChildOf() const { return IsChildOf(QWReflection::StaticClassOf<T>()); }
	// The class objects of this class may live in (always UObject here).
	UClass* GetClassWithin() const;
	// The configuration file the class reads; "Engine" unless the class names another.
	const FString& GetConfigName() const { return ConfigName; }

	// Own reflected functions, in name order.
	const TArray<UFunction*>& GetFunctions() const { return FunctionPtrs; }
	UFunction* FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper = EIncludeSuperFlag::IncludeSuper) const;

	// Reflected interfaces the class implements (own ones, not those of its bases).
	const TArray<UClass*>& GetInterfaces() const { return Interfaces; }
	bool ImplementsInterface(const UClass* SomeInterface) const;

	FClassConstructor GetClassConstructor() const { return ClassConstructor; }
	// The class default object, made (rooted) on first request; null for abstract classes
	// unless asked to make one anyway.
	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template <typename T>
	T* GetDefaultObject() const { return QWReflection::DowncastObject<T>(GetDefaultObject()); }

	// The name a new object of the class gets: "<Name>_<N>", N counting per class from 0.
	FName MakeUniqueObjectName() const;

private:
	FClassConstructor ClassConstructor = nullptr;
	TArray<std::unique_ptr<UFunction>> OwnedFunctions;
	TArray<UFunction*> FunctionPtrs;
	TArray<UClass*> Interfaces;
	FString ConfigName;
	mutable UObject* DefaultObject = nullptr;
	mutable int32 UniqueNameIndex = 0;

	friend struct FReflectionBuilder;
};

// A reflected enumeration (UENUM). Entries carry the qualified names "EType::Value" (for
// enum classes and namespaced enums) and end with the hidden "EType::EType_MAX" whose value
// is one more than the largest value.
class COREUOBJECT_API UEnum : public UField
{
public:
	enum class ECppForm : uint8 { Regular, Namespaced, EnumClass };

	ECppForm GetCppForm() const { return CppForm; }
	bool IsBitflags() const { return bFlags; }
	const FString& GetCppType() const { return CppType; }

	// Entries including the _MAX entry.
	int32 NumEnums() const { return Entries.Num(); }
	// The registered name ("EQWAuthType::Anonymous") and its short form ("Anonymous").
	FName GetNameByIndex(int32 Index) const;
	FString GetNameStringByIndex(int32 Index) const;
	int64 GetValueByIndex(int32 Index) const;
	int32 GetIndexByValue(int64 Value) const;
	// Accepts the registered or the short name.
	int32 GetIndexByName(FName InName) const;
	int32 GetIndexByNameString(const FString& InName) const { return GetIndexByName(FName(InName)); }

	FName GetNameByValue(int64 Value) const;
	FString GetNameStringByValue(int64 Value) const;
	int64 GetValueByName(FName InName) const;
	int64 GetValueByNameString(const FString& InName) const { return GetValueByName(FName(InName)); }
	bool IsValidEnumValue(int64 Value) const { return GetIndexByValue(Value) != INDEX_NONE; }
	bool IsValidEnumName(FName InName) const { return GetIndexByName(InName) != INDEX_NONE; }
	int64 GetMaxEnumValue() const;

	// The display name: the UMETA(DisplayName) text, or else the registered name; empty for a
	// value with no entry.
	FString GetDisplayNameStringByIndex(int32 Index) const;
	FString GetDisplayNameStringByValue(int64 Value) const;
	FString GetMetaData(const TCHAR* Key, int32 Index) const;
	bool HasMetaData(const TCHAR* Key, int32 Index) const;

	template <typename TEnum>
	static FString GetValueAsString(const TEnum Value) { return StaticEnum<TEnum>()->GetNameByValue(static_cast<int64>(Value)).ToString(); }
	template <typename TEnum>
	static FName GetValueAsName(const TEnum Value) { return StaticEnum<TEnum>()->GetNameByValue(static_cast<int64>(Value)); }
	template <typename TEnum>
	static FString GetDisplayValueAsString(const TEnum Value) { return StaticEnum<TEnum>()->GetDisplayNameStringByValue(static_cast<int64>(Value)); }

private:
	struct FEntry
	{
		FString Name;
		int64 Value = 0;
		FString DisplayName;
		bool bHidden = false;
	};
	ECppForm CppForm = ECppForm::EnumClass;
	bool bFlags = false;
	FString CppType;
	TArray<FEntry> Entries;

	friend struct FReflectionBuilder;
};

// The reflected types of one script package ("/Script/QWClientPlugin"), each list in name order.
class COREUOBJECT_API FScriptPackage
{
public:
	const FString& GetName() const { return Name; }
	TArray<UClass*> GetClasses() const;
	TArray<UScriptStruct*> GetStructs() const;
	TArray<UEnum*> GetEnums() const;
	TArray<UFunction*> GetDelegateSignatures() const;

	// By registered name; classes and structures also by their C++ name.
	UClass* FindClass(const FString& InName) const;
	UScriptStruct* FindStruct(const FString& InName) const;
	UEnum* FindEnum(const FString& InName) const;
	UFunction* FindDelegateSignature(const FString& InName) const;

private:
	FString Name;
	TArray<UClass*> Classes;
	TArray<UScriptStruct*> Structs;
	TArray<UEnum*> Enums;
	TArray<UFunction*> Delegates;

	friend struct FReflectionBuilder;
};

// The registry of compiled-in reflected types. Each source file the header tool generated
// registers its types at static initialisation; the records are built on first use.
class COREUOBJECT_API FReflectionRegistry
{
public:
	static const FScriptPackage* FindPackage(const FString& PackageName);
	static TArray<FString> GetPackageNames();
	// "/Script/Package.Name", the registered name, or the C++ name.
	static UClass* FindClass(const FString& PathOrName);
	static UScriptStruct* FindStruct(const FString& PathOrName);
	static UEnum* FindEnum(const FString& PathOrName);
	// Builds every registered type that has not been built yet.
	static void ProcessCompiledInRegistrations();
};

template <typename T>
UScriptStruct* StaticStruct()
{
	return QWReflection::StructGetterOf<T>()();
}

// The class default object of T (made on first use).
template <typename T>
const T* GetDefault()
{
	return QWReflection::StaticClassOf<T>()->template GetDefaultObject<T>();
}

template <typename T>
T* GetMutableDefault()
{
	return QWReflection::StaticClassOf<T>()->template GetDefaultObject<T>();
}
