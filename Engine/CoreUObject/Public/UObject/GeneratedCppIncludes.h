/*
 * Defines the plain tables in which generated code describes classes, structures, enumerations and
 * delegates, and the templates that fill them from C++ types. The Make functions turn a type into
 * function pointers and FTypeOps, so the Construct functions can work on descriptions without
 * knowing the type. A registrar hands over getters rather than finished records, which lets
 * records be built later, on first use.
 */
#pragma once

// Included by every .gen.cpp that the header tool writes: the descriptions the generated code
// fills in and the functions that turn them into reflection records.

#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include "UObject/Class.h"
#include "UObject/Interface.h"
#include "UObject/Object.h"
#include "UObject/PinValue.h"
#include "UObject/Script.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/UObjectGlobals.h"
#include "Templates/SubclassOf.h"

#include <type_traits>

namespace QWReflection
{
	// The descriptions hold raw pointers and own nothing, so the strings and arrays must outlive
	// every use of them.
	struct FMetaDataPair
	{
		const TCHAR* Key;
		const TCHAR* Value;
	};

	struct FParamDesc
	{
		const TCHAR* Name;
		EPropertyFlags Flags;
		const FTypeOps* Ops;
		const TCHAR* CppType;
	};

	struct FPropertyDesc
	{
		const TCHAR* Name;
		EPropertyFlags Flags;
		const FTypeOps* Ops;
		// Takes the address of the containing object and returns the address of the member in it,
		// so no offset is stored. Parameters have no such function because they have no container.
		void* (*Access)(void* Container);
		const TCHAR* CppType;
		const FMetaDataPair* Meta;
		int32 NumMeta;
	};

	struct FFunctionDesc
	{
		const TCHAR* Name;
		uint32 Flags;
		FNativeFuncPtr Func;
		const FParamDesc* Params;
		int32 NumParams;
		const FMetaDataPair* Meta;
		int32 NumMeta;
	};

	using FClassGetter = UClass* (*)();
	using FStructGetter = UScriptStruct* (*)();
	using FEnumGetter = UEnum* (*)();
	using FDelegateGetter = UFunction* (*)();
	using FInterfaceGetter = UClass* (*)();

	struct FClassDesc
	{
		const TCHAR* Name;
		const TCHAR* CppName;
		const TCHAR* Package;
		uint32 Flags;
		// A getter instead of a pointer, so the description can be filled in before the base class
		// has a record.
		FClassGetter Super;
		UClass::FClassConstructor Constructor;
		const FFunctionDesc* Functions;
		int32 NumFunctions;
		const FPropertyDesc* Properties;
		int32 NumProperties;
		const FMetaDataPair* Meta;
		int32 NumMeta;
		// Each getter may return null, as InterfaceClassOf does for a plain C++ base, so a null
		// result has to be expected.
		const FInterfaceGetter* Interfaces;
		int32 NumInterfaces;
		const TCHAR* ConfigName;
	};

	struct FStructDesc
	{
		const TCHAR* Name;
		const TCHAR* CppName;
		const TCHAR* Package;
		FStructGetter Super;
		const FPropertyDesc* Properties;
		int32 NumProperties;
		const FMetaDataPair* Meta;
		int32 NumMeta;
		const FTypeOps* Ops;
		int32 Size;
	};

	struct FEnumEntryDesc
	{
		const TCHAR* Name;
		int64 Value;
		const TCHAR* DisplayName;
		bool bHidden;
	};

	struct FEnumDesc
	{
		const TCHAR* Name;
		const TCHAR* Package;
		UEnum::ECppForm CppForm;
		bool bFlags;
		const FEnumEntryDesc* Entries;
		int32 NumEntries;
		const FMetaDataPair* Meta;
		int32 NumMeta;
		const TCHAR* CppType;
	};

	struct FDelegateDesc
	{
		const TCHAR* Name;
		const TCHAR* Package;
		uint32 Flags;
		const FParamDesc* Params;
		int32 NumParams;
		FClassGetter Owner;
	};

	COREUOBJECT_API UClass* ConstructClass(const FClassDesc& Desc);
	COREUOBJECT_API UScriptStruct* ConstructStruct(const FStructDesc& Desc);
	COREUOBJECT_API UEnum* ConstructEnum(const FEnumDesc& Desc);
	COREUOBJECT_API UFunction* ConstructDelegateSignature(const FDelegateDesc& Desc);

	// Hands one generated file's types to the registry at static initialisation.
	struct COREUOBJECT_API FCompiledInRegistrar
	{
		// Each array is passed with its own count and contains getters, so registering does not
		// need any of the types to be built already.
		FCompiledInRegistrar(const TCHAR* Package, const TCHAR* Header, const FClassGetter* Classes, int32 NumClasses,
			const FStructGetter* Structs, int32 NumStructs, const FEnumGetter* Enums, int32 NumEnums,
			const FDelegateGetter* Delegates, int32 NumDelegates);
	};

	// Makes the object with the constructor that takes the initializer; the header tool gives
	// every reflected class one.
	template <typename T>
	UObject* InternalConstructor(const FObjectInitializer& Initializer)
	{
		// The test must be made at compile time, because "new T" does not compile for an abstract
		// class. Such a class still gets a constructor pointer, but calling it yields null.
		if constexpr (std::is_abstract_v<T>)
		{
			(void)Initializer;
			return nullptr;
		}
		else
		{
			static_assert(std::is_constructible_v<T, const FObjectInitializer&>, "an engine class needs a constructor taking the FObjectInitializer");
			return new T(Initializer);
		}
	}

	template <typename T>
	FParamDesc MakeParam(const TCHAR* Name, EPropertyFlags Flags, const TCHAR* CppType)
	{
		// Only the address of the type operations is kept, and T is used exactly as given, without
		// the const removal that MakeProperty does.
		return FParamDesc{Name, Flags, &TypeOpsOf<T>(), CppType};
	}

	template <typename T>
	FPropertyDesc MakeProperty(const TCHAR* Name, EPropertyFlags Flags, void* (*Access)(void*), const TCHAR* CppType,
		const FMetaDataPair* Meta, int32 NumMeta)
	{
		// Const is stripped so that a "const int32" member shares the operations of "int32"; the
		// declared spelling travels separately in CppType.
		return FPropertyDesc{Name, Flags, &TypeOpsOf<std::remove_cv_t<T>>(), Access, CppType, Meta, NumMeta};
	}

	template <typename T>
	FClassDesc MakeClassDesc(const TCHAR* Name, const TCHAR* CppName, const TCHAR* Package, uint32 Flags, FClassGetter Super,
		const FFunctionDesc* Functions, int32 NumFunctions, const FPropertyDesc* Properties, int32 NumProperties,
		const FMetaDataPair* Meta, int32 NumMeta, const FInterfaceGetter* Interfaces, int32 NumInterfaces, const TCHAR* ConfigName)
	{
		// Taking the address of InternalConstructor<T> is what preserves the C++ type: later code
		// can create the object through this pointer without naming T.
		return FClassDesc{Name, CppName, Package, Flags, Super, &InternalConstructor<T>, Functions, NumFunctions, Properties,
			NumProperties, Meta, NumMeta, Interfaces, NumInterfaces, ConfigName};
	}

	template <typename T>
	FStructDesc MakeStructDesc(const TCHAR* Name, const TCHAR* CppName, const TCHAR* Package, FStructGetter Super,
		const FPropertyDesc* Properties, int32 NumProperties, const FMetaDataPair* Meta, int32 NumMeta)
	{
		// The size comes from the compiler, so it includes padding and any base structure.
		return FStructDesc{Name, CppName, Package, Super, Properties, NumProperties, Meta, NumMeta, &TypeOpsOf<T>(), static_cast<int32>(sizeof(T))};
	}

	// Writes a thunk's result into the return pin.
	template <typename T>
	void StoreResult(void* Result, T Value)
	{
		using S = typename TStorageOf<T>::Type;
		*static_cast<S*>(Result) = ToStorage<T>(Value);
	}

	// The fallback, chosen when T has no nested UClassType; the specialization below wins when
	// that name exists.
	template <typename T, typename = void>
	struct THasUClassType : std::false_type {};
	template <typename T>
	struct THasUClassType<T, std::void_t<typename T::UClassType>> : std::true_type {};

	// The U side of a reflected interface base, or null for a plain C++ base.
	template <typename T>
	UClass* InterfaceClassOf()
	{
		// Needs "if constexpr", since T::UClassType would not compile for a plain C++ base.
		if constexpr (THasUClassType<T>::value)
		{
			return T::UClassType::StaticClass();
		}
		else
		{
			return nullptr;
		}
	}

	template <typename T>
	T* InterfaceThis(UObject* Object)
	{
		// An interface need not derive from UObject, so this is a cross-cast that only
		// dynamic_cast can do, and it may change the address. A null object or one that does not
		// implement T gives null and fails the check.
		T* Result = dynamic_cast<T*>(Object);
		check(Result);
		return Result;
	}
}
