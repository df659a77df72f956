/*
 * Carries values of C++ types between native code, reflected calls and saved bytes without the
 * holder knowing the type at compile time. ClassifyKind sorts a type into a kind, TStorageOf picks
 * the form in which a pin keeps it, and MakeTypeOps turns both into a table of plain functions
 * that TypeOpsOf builds on first use. FPinValue pairs a pointer to such a table with a heap value
 * that the table can clone, convert and delete. A caller with a target type runs that type's
 * Coerce first and StorageToNative afterwards. SaveValue and LoadValue must mirror one another,
 * because the encoded values carry no type marks of their own.
 */
#pragma once

#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include "UObject/NameTypes.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <utility>

class UStruct;
class UScriptStruct;
class UEnum;
class UFunction;
// The two delegate classes may stay incomplete here because ClassifyKind uses them as the base in
// is_base_of. The class being classified is the derived side and must be complete at that point.
class FScriptDelegate;
class FMulticastScriptDelegate;
class FPinValue;
template <typename T> class TSubclassOf;

// The reflected structure of an engine type that is declared without the header tool: a
// specialisation gives its Get() (FColor is "/Script/CoreUObject.Color"). Empty for every
// other type.
template <typename T>
struct TBaseStructure
{
};

template <>
struct TBaseStructure<FColor>
{
	// StructGetterOf takes the address of this function, so a specialisation must offer a static
	// Get without parameters that returns UScriptStruct*.
	COREUOBJECT_API static UScriptStruct* Get();
};

// What kind of value a property or parameter holds.
enum class EPropertyKind : uint8
{
	Bool,
	Int8,
	// A plain uint8. An enumeration is classed as Enum whatever its underlying type, even when
	// that type is uint8.
	Byte,
	Int16,
	UInt16,
	Int,
	UInt32,
	Int64,
	UInt64,
	Float,
	Double,
	Str,
	Name,
	Enum,
	Object,
	WeakObject,
	// Covers UClass*, const UClass* and TSubclassOf. Just the last of these has a base class to
	// check against.
	Class,
	// FDateTime is classed here too but has no structure record: its GetStruct stays null and it
	// is saved as a tick count, so test GetStruct before calling it.
	Struct,
	Array,
	Set,
	Map,
	Delegate,
	MulticastDelegate,
	// A C++ type the reflection carries but does not look into.
	Opaque,
};

COREUOBJECT_API const TCHAR* GetPropertyKindName(EPropertyKind Kind);

namespace QWReflection
{
	class FValueWriter;
	class FValueReader;

	// What the object system knows of one C++ type: how a pin holds it, how it is copied in
	// and out of a pin, how it is saved, and the reflected types it refers to. A pin holds a
	// value in the type's storage type, which is the type itself except for object references
	// (held as UObject*) and class references (held as UClass*).
	struct FTypeOps
	{
		EPropertyKind Kind;
		// Compared by value through type_info's operator==, not by address. Several native types
		// can share one storage type: E*, TObjectPtr<E> and TWeakObjectPtr<E> all store UObject*.
		const std::type_info* StorageType;
		FString (*TypeName)();

		// The new value is value-initialised, so numbers start at zero and references at null. The
		// caller owns the result and must release it with DeleteStorage of a record with the same
		// storage type.
		void* (*NewStorage)();
		void* (*CloneStorage)(const void* Storage);
		void (*DeleteStorage)(void* Storage);
		// A new storage value holding a copy of a native value, and the way back.
		void* (*NativeToStorage)(const void* Native);
		// Assigns over Native, which must therefore be a constructed object and not raw memory.
		// Storage is cast without a check, so run Coerce on the pin beforehand.
		void (*StorageToNative)(void* Native, const void* Storage);
		// Makes a pin hold exactly this type's storage, converting what may be converted (a
		// byte to a byte enum, an object to a more derived class it is). False, with a reason,
		// when the pin cannot stand for a value of this type.
		bool (*Coerce)(FPinValue& Pin, FString& OutError);

		// The save encoding; null for types that cannot be saved (references, delegates, opaque
		// types). The tag names the type in the file so that a changed type is skipped.
		void (*Save)(FValueWriter& Writer, const void* Native);
		// A false return can leave the native value partly replaced: a container is emptied once
		// its count has been read and then keeps the elements loaded before the damage.
		bool (*Load)(FValueReader& Reader, void* Native);
		FString (*SaveTag)();

		// These getters are null where they do not apply: GetEnum is set for enumerations,
		// GetStruct for structures other than FDateTime, GetClass for object, weak object and
		// TSubclassOf types, and GetSignature for delegates. They are functions so that the record
		// is looked up when asked for, not while this table is being built.
		UEnum* (*GetEnum)();
		UScriptStruct* (*GetStruct)();
		UClass* (*GetClass)();
		UFunction* (*GetSignature)();
		// The element type of an array or set, or the key type of a map, whose value type is in
		// ValueInner. Both are null for other kinds and point at the static records of TypeOpsOf.
		const FTypeOps* Inner;
		const FTypeOps* ValueInner;
	};

	// Declared ahead of its body because the FPinValue constructor and the Coerce functions need
	// the record of a type.
	template <typename T> const FTypeOps& TypeOpsOf();

	// Writes the little-endian save encoding.
	class COREUOBJECT_API FValueWriter
	{
	public:
		// Keeps a reference to the caller's array, which must outlive the writer.
		explicit FValueWriter(TArray<uint8>& InBytes) : Bytes(InBytes) {}
		void WriteBytes(const void* Data, int64 Count);
		void WriteU8(uint8 V) { WriteBytes(&V, 1); }
		void WriteU16(uint16 V);
		void WriteU32(uint32 V);
		void WriteU64(uint64 V);
		void WriteString(const FString& S);
		TArray<uint8>& GetBytes() { return Bytes; }

	private:
		TArray<uint8>& Bytes;
	};

	// Reads the save encoding from a bounded buffer; any read past the end, or past the
	// nesting limit, sets the error and yields zeros.
	class COREUOBJECT_API FValueReader
	{
	public:
		// Structures, arrays, sets and maps each use one level while they load, so damaged or
		// hostile nesting cannot exhaust the stack. The 32nd level is accepted and the 33rd sets
		// the error.
		static constexpr int32 MaxDepth = 32;

		// Borrows the buffer without copying it, so the bytes must stay alive and unchanged while
		// the reader is used.
		FValueReader(const uint8* InData, int64 InSize) : Data(InData), Size(InSize) {}
		bool ReadBytes(void* Out, int64 Count);
		uint8 ReadU8();
		uint16 ReadU16();
		uint32 ReadU32();
		uint64 ReadU64();
		bool ReadString(FString& Out);
		// Reads a count and checks that that many elements of at least one byte each can follow.
		bool ReadCount(int32& OutCount);
		bool Skip(int64 Count);
		int64 Remaining() const { return Size - Pos; }
		int64 Tell() const { return Pos; }
		const uint8* Current() const { return Data + Pos; }
		bool HasError() const { return bError; }
		// For bytes that were read correctly but make no valid value, such as 2 for a bool.
		// LoadValue's loops test the error and stop early.
		void SetError() { bError = true; }
		// Also returns false when an earlier read has already failed. Depth stays raised after a
		// false return, and LoadValue then leaves at once without calling LeaveNested, so pair
		// LeaveNested with a true return.
		bool EnterNested() { if (++Depth > MaxDepth) { bError = true; } return !bError; }
		void LeaveNested() { --Depth; }
		int32 GetDepth() const { return Depth; }
		// A new reader starts at depth 0. Code that reads a nested block through a second reader
		// has to carry the depth over, or the limit would start afresh.
		void SetDepth(int32 InDepth) { Depth = InDepth; }

	private:
		const uint8* Data;
		int64 Size;
		int64 Pos = 0;
		int32 Depth = 0;
		bool bError = false;
	};

	// The property block of a structure or an object: the count, then for each saved
	// property its name, its type tag, the size of its value and the value. Properties that
	// are transient or of a type that cannot be saved are left out. Reading matches by name
	// and type tag and skips the rest; it fails on damaged data.
	COREUOBJECT_API void SavePropertyBlock(FValueWriter& Writer, const UStruct* Type, const void* Container);
	COREUOBJECT_API bool LoadPropertyBlock(FValueReader& Reader, const UStruct* Type, void* Container);
}

// One value handed to or returned from a reflected function: a pin of a Blueprint node.
// It owns a copy of the value, typed; object references are held as UObject*.
class COREUOBJECT_API FPinValue
{
public:
	// An unset pin has neither a type nor a value: IsSet is false and Holds is false for whatever
	// type is asked. This differs from a pin that holds a null object reference, which is set.
	FPinValue() = default;
	FPinValue(const FPinValue& Other);
	FPinValue(FPinValue&& Other) noexcept;
	FPinValue& operator=(const FPinValue& Other);
	FPinValue& operator=(FPinValue&& Other) noexcept;
	~FPinValue();

	// String literals arrive here because the template below refuses arrays.
	FPinValue(const TCHAR* Text);
	// A null object reference.
	FPinValue(std::nullptr_t);
	// Without the first condition, copying a non-const FPinValue would pick this template over the
	// copy constructor, since T&& binds to it more closely than const FPinValue&.
	template <typename T, std::enable_if_t<!std::is_same_v<std::decay_t<T>, FPinValue> && !std::is_array_v<std::remove_reference_t<T>>, int> = 0>
	FPinValue(T&& Value);

	// Lets the caller fix the type by naming it: Make<uint8>(5) gives a uint8 pin, while
	// FPinValue(5) gives an int32 pin.
	template <typename T>
	static FPinValue Make(const T& Value) { return FPinValue(Value); }

	bool IsSet() const { return Ops != nullptr; }
	EPropertyKind GetKind() const;
	FString GetTypeName() const;

	// Whether the pin can be read as a T: the same storage type, and for objects an object of
	// T's class (or null).
	template <typename T>
	bool Holds() const;
	// The value as a T. Reading a pin that does not hold a T is a fatal error.
	template <typename T>
	T Get() const;
	// The stored value itself (not for object and class references).
	template <typename T>
	T* GetPtr();
	template <typename T>
	const T* GetPtr() const { return const_cast<FPinValue*>(this)->GetPtr<T>(); }

	// Points at the storage form, so for an object pin it is the address of a UObject*.
	// StorageToNative takes it as it is, whereas Save expects a native value.
	void* GetData() const { return Data; }
	const QWReflection::FTypeOps* GetOps() const { return Ops; }
	// Replaces the value; the pin takes over Storage, which must come from InOps.
	void Adopt(const QWReflection::FTypeOps* InOps, void* Storage);
	void Reset();

private:
	// Ops and Data belong together: Data was allocated as the storage type that Ops describes and
	// has to be cloned and deleted through a matching record.
	const QWReflection::FTypeOps* Ops = nullptr;
	void* Data = nullptr;
};

namespace QWReflection
{
	// These traits match the bare template types, so a const or reference type gives false.
	// Callers pass decayed types, as the FPinValue constructor does.
	template <typename T> struct TIsTArray : std::false_type {};
	template <typename E> struct TIsTArray<TArray<E>> : std::true_type { using Element = E; };
	template <typename T> struct TIsTSet : std::false_type {};
	template <typename E> struct TIsTSet<TSet<E>> : std::true_type { using Element = E; };
	template <typename T> struct TIsTMap : std::false_type {};
	template <typename K, typename V> struct TIsTMap<TMap<K, V>> : std::true_type { using Key = K; using Value = V; };
	template <typename T> struct TIsSubclassOf : std::false_type {};
	template <typename E> struct TIsSubclassOf<TSubclassOf<E>> : std::true_type { using Element = E; };
	template <typename T> struct TIsObjectPtr : std::false_type {};
	template <typename E> struct TIsObjectPtr<TObjectPtr<E>> : std::true_type { using Element = E; };
	template <typename T> struct TIsWeakObjectPtr : std::false_type {};
	template <typename E> struct TIsWeakObjectPtr<TWeakObjectPtr<E>> : std::true_type { using Element = E; };

	// True when the call T::StaticStruct() compiles. An inherited static function satisfies this
	// as well, so a derived structure that declares none of its own is treated under its base's
	// record.
	template <typename T, typename = void> struct THasStaticStruct : std::false_type {};
	template <typename T> struct THasStaticStruct<T, std::void_t<decltype(T::StaticStruct())>> : std::true_type {};
	// The primary TBaseStructure is empty, so this becomes true just for types whose
	// specialisation supplies Get.
	template <typename T, typename = void> struct THasBaseStructure : std::false_type {};
	template <typename T> struct THasBaseStructure<T, std::void_t<decltype(TBaseStructure<T>::Get())>> : std::true_type {};

	// The function that gives a reflected structure's record: the header tool's StaticStruct,
	// or the base structure of an engine type.
	template <typename T>
	constexpr auto StructGetterOf()
	{
		// StaticStruct takes precedence when a type has both. The result is a function pointer,
		// which keeps the record from being requested before the getter is called.
		if constexpr (THasStaticStruct<T>::value) return &T::StaticStruct;
		else return &TBaseStructure<T>::Get;
	}

	// Object pointers: pointers to class types other than UClass. Works for incomplete types.
	template <typename T>
	constexpr bool IsObjectPointer()
	{
		if constexpr (std::is_pointer_v<T>)
		{
			using E = std::remove_cv_t<std::remove_pointer_t<T>>;
			// Nothing here proves that E derives from UObject: a pointer to some other class type
			// also counts as an object pointer. Pointers to non-class types, such as int32*, do
			// not.
			return std::is_class_v<E> && !std::is_same_v<E, UClass>;
		}
		return false;
	}

	template <typename T>
	constexpr EPropertyKind ClassifyKind()
	{
		// The first match wins and the plain types are compared exactly, so const int32 would fall
		// through to Opaque. Enumerations are caught before the class tests, and FDateTime is
		// named before the structure test because it needs no record of its own.
		if constexpr (std::is_same_v<T, bool>) return EPropertyKind::Bool;
		else if constexpr (std::is_same_v<T, int8>) return EPropertyKind::Int8;
		else if constexpr (std::is_same_v<T, uint8>) return EPropertyKind::Byte;
		else if constexpr (std::is_same_v<T, int16>) return EPropertyKind::Int16;
		else if constexpr (std::is_same_v<T, uint16>) return EPropertyKind::UInt16;
		else if constexpr (std::is_same_v<T, int32>) return EPropertyKind::Int;
		else if constexpr (std::is_same_v<T, uint32>) return EPropertyKind::UInt32;
		else if constexpr (std::is_same_v<T, int64>) return EPropertyKind::Int64;
		else if constexpr (std::is_same_v<T, uint64>) return EPropertyKind::UInt64;
		else if constexpr (std::is_same_v<T, float>) return EPropertyKind::Float;
		else if constexpr (std::is_same_v<T, double>) return EPropertyKind::Double;
		else if constexpr (std::is_same_v<T, FString>) return EPropertyKind::Str;
		else if constexpr (std::is_same_v<T, FName>) return EPropertyKind::Name;
		else if constexpr (std::is_enum_v<T>) return EPropertyKind::Enum;
		else if constexpr (std::is_same_v<T, UClass*> || std::is_same_v<T, const UClass*>) return EPropertyKind::Class;
		else if constexpr (IsObjectPointer<T>()) return EPropertyKind::Object;
		else if constexpr (TIsObjectPtr<T>::value) return EPropertyKind::Object;
		else if constexpr (TIsWeakObjectPtr<T>::value) return EPropertyKind::WeakObject;
		else if constexpr (TIsSubclassOf<T>::value) return EPropertyKind::Class;
		else if constexpr (TIsTArray<T>::value) return EPropertyKind::Array;
		else if constexpr (TIsTSet<T>::value) return EPropertyKind::Set;
		else if constexpr (TIsTMap<T>::value) return EPropertyKind::Map;
		else if constexpr (std::is_same_v<T, FDateTime>) return EPropertyKind::Struct;
		else if constexpr (THasStaticStruct<T>::value || THasBaseStructure<T>::value) return EPropertyKind::Struct;
		else if constexpr (std::is_base_of_v<FMulticastScriptDelegate, T>) return EPropertyKind::MulticastDelegate;
		else if constexpr (std::is_base_of_v<FScriptDelegate, T>) return EPropertyKind::Delegate;
		else return EPropertyKind::Opaque;
	}

	template <typename T>
	struct TStorageOf
	{
		// Reference types collapse to UObject* or UClass*, which lets a pin made from E* be read
		// as TObjectPtr<E>. The declared class is lost in the process and is checked again at run
		// time by Coerce. Other kinds, opaque ones included, are stored as themselves.
		static constexpr EPropertyKind Kind = ClassifyKind<T>();
		using Type = std::conditional_t<Kind == EPropertyKind::Object || Kind == EPropertyKind::WeakObject, UObject*,
			std::conditional_t<Kind == EPropertyKind::Class, UClass*, T>>;
	};

	// Native value to storage value and back, for the reference kinds.
	template <typename T>
	typename TStorageOf<T>::Type ToStorage(const T& Native)
	{
		if constexpr (IsObjectPointer<T>())
		{
			using E = std::remove_cv_t<std::remove_pointer_t<T>>;
			// Storage is not const, so a const E* loses its qualifier here. Null is handled before
			// the upcast.
			return Native ? UpcastObject<E>(const_cast<E*>(Native)) : nullptr;
		}
		else if constexpr (TIsObjectPtr<T>::value)
		{
			using E = std::remove_cv_t<typename TIsObjectPtr<T>::Element>;
			return Native.Get() ? UpcastObject<E>(const_cast<E*>(Native.Get())) : nullptr;
		}
		else if constexpr (TIsWeakObjectPtr<T>::value)
		{
			using E = std::remove_cv_t<typename TIsWeakObjectPtr<T>::Element>;
			// Resolved once into a local, so the test and the upcast see the same pointer. A stale
			// weak pointer becomes null, and a live one is held as a plain pointer that no longer
			// notices the object's destruction.
			E* P = const_cast<E*>(Native.Get());
			return P ? UpcastObject<E>(P) : nullptr;
		}
		else if constexpr (TIsSubclassOf<T>::value)
		{
			return Native.Get();
		}
		else if constexpr (std::is_same_v<T, const UClass*>)
		{
			return const_cast<UClass*>(Native);
		}
		else
		{
			return Native;
		}
	}

	template <typename T>
	T FromStorage(const typename TStorageOf<T>::Type& Storage)
	{
		if constexpr (IsObjectPointer<T>())
		{
			using E = std::remove_cv_t<std::remove_pointer_t<T>>;
			// The class is not compared with E at this point. FPinValue::Get tests it through
			// Holds first, and StorageToNative depends on an earlier Coerce.
			return Storage ? DowncastObject<E>(Storage) : nullptr;
		}
		else if constexpr (TIsObjectPtr<T>::value || TIsWeakObjectPtr<T>::value)
		{
			using E = std::remove_cv_t<typename std::conditional_t<TIsObjectPtr<T>::value, TIsObjectPtr<T>, TIsWeakObjectPtr<T>>::Element>;
			return T(Storage ? DowncastObject<E>(Storage) : nullptr);
		}
		else if constexpr (TIsSubclassOf<T>::value)
		{
			return T(Storage);
		}
		else
		{
			return Storage;
		}
	}

	// Names the class that an object pin must match. Removing const makes const E* and E* use the
	// same StaticClassOf.
	template <typename T> struct TObjectElementOf { using Type = UObject; };
	template <typename E> struct TObjectElementOf<E*> { using Type = std::remove_cv_t<E>; };
	template <typename E> struct TObjectElementOf<TObjectPtr<E>> { using Type = std::remove_cv_t<E>; };
	template <typename E> struct TObjectElementOf<TWeakObjectPtr<E>> { using Type = std::remove_cv_t<E>; };

	COREUOBJECT_API bool CoerceObjectPin(FPinValue& Pin, UClass* (*GetClass)(), FString& OutError);
	// GetBaseClass is null for a plain UClass*, which has no base class to be held to.
	COREUOBJECT_API bool CoerceClassPin(FPinValue& Pin, UClass* (*GetBaseClass)(), FString& OutError);
	COREUOBJECT_API bool CoerceExactPin(FPinValue& Pin, const std::type_info& Type, FString (*TypeName)(), FString& OutError);
	// The value of a pin that holds an integer of any width, or an enumeration.
	COREUOBJECT_API bool ReadIntegerPin(const FPinValue& Pin, int64& OutValue);
	COREUOBJECT_API FString PinMismatchError(const FPinValue& Pin, const FString& Expected);
	// UScriptStruct is just a forward declaration here, so this header cannot convert it to its
	// base itself.
	COREUOBJECT_API const UStruct* ScriptStructAsStruct(const UScriptStruct* Struct);
	COREUOBJECT_API FString EnumTypeName(UEnum* (*GetEnum)());
	COREUOBJECT_API FString StructTypeName(UScriptStruct* (*GetStruct)());
	COREUOBJECT_API FString ClassTypeName(UClass* (*GetClass)(), const TCHAR* Suffix);
	COREUOBJECT_API FString SignatureTypeName(UFunction* (*GetSignature)());

	template <typename T>
	FString TypeNameOf()
	{
		// Container names are built by recursion: a map from FName to TArray<int32> gives
		// "TMap<FName, TArray<int32>>". Opaque types fall back to typeid's name, which varies
		// between compilers; it does not reach a save tag because those types are not saveable.
		constexpr EPropertyKind Kind = ClassifyKind<T>();
		if constexpr (Kind == EPropertyKind::Bool) return TEXT("bool");
		else if constexpr (Kind == EPropertyKind::Int8) return TEXT("int8");
		else if constexpr (Kind == EPropertyKind::Byte) return TEXT("uint8");
		else if constexpr (Kind == EPropertyKind::Int16) return TEXT("int16");
		else if constexpr (Kind == EPropertyKind::UInt16) return TEXT("uint16");
		else if constexpr (Kind == EPropertyKind::Int) return TEXT("int32");
		else if constexpr (Kind == EPropertyKind::UInt32) return TEXT("uint32");
		else if constexpr (Kind == EPropertyKind::Int64) return TEXT("int64");
		else if constexpr (Kind == EPropertyKind::UInt64) return TEXT("uint64");
		else if constexpr (Kind == EPropertyKind::Float) return TEXT("float");
		else if constexpr (Kind == EPropertyKind::Double) return TEXT("double");
		else if constexpr (Kind == EPropertyKind::Str) return TEXT("FString");
		else if constexpr (Kind == EPropertyKind::Name) return TEXT("FName");
		else if constexpr (Kind == EPropertyKind::Enum) return EnumTypeName(&StaticEnum<T>);
		else if constexpr (Kind == EPropertyKind::Object)
		{
			if constexpr (IsObjectPointer<T>()) return ClassTypeName(&StaticClassOf<std::remove_cv_t<std::remove_pointer_t<T>>>, TEXT("*"));
			else return FString(TEXT("TObjectPtr<")) + ClassTypeName(&StaticClassOf<std::remove_cv_t<typename TIsObjectPtr<T>::Element>>, TEXT(">"));
		}
		else if constexpr (Kind == EPropertyKind::WeakObject)
			return FString(TEXT("TWeakObjectPtr<")) + ClassTypeName(&StaticClassOf<std::remove_cv_t<typename TIsWeakObjectPtr<T>::Element>>, TEXT(">"));
		else if constexpr (Kind == EPropertyKind::Class)
		{
			if constexpr (TIsSubclassOf<T>::value) return FString(TEXT("TSubclassOf<")) + ClassTypeName(&StaticClassOf<typename TIsSubclassOf<T>::Element>, TEXT(">"));
			else return TEXT("UClass*");
		}
		else if constexpr (Kind == EPropertyKind::Array) return FString(TEXT("TArray<")) + TypeNameOf<typename TIsTArray<T>::Element>() + TEXT(">");
		else if constexpr (Kind == EPropertyKind::Set) return FString(TEXT("TSet<")) + TypeNameOf<typename TIsTSet<T>::Element>() + TEXT(">");
		else if constexpr (Kind == EPropertyKind::Map)
			return FString(TEXT("TMap<")) + TypeNameOf<typename TIsTMap<T>::Key>() + TEXT(", ") + TypeNameOf<typename TIsTMap<T>::Value>() + TEXT(">");
		else if constexpr (std::is_same_v<T, FDateTime>) return TEXT("FDateTime");
		else if constexpr (Kind == EPropertyKind::Struct) return StructTypeName(StructGetterOf<T>());
		else if constexpr (Kind == EPropertyKind::Delegate || Kind == EPropertyKind::MulticastDelegate) return SignatureTypeName(&T::GetSignature);
		else return FString(typeid(T).name());
	}

	template <typename T>
	constexpr bool IsSaveable()
	{
		// A container is saveable when its elements are, so TMap<FName, UObject*> is not. A
		// structure counts as saveable whatever its members are, because SavePropertyBlock leaves
		// out the properties that cannot be saved.
		constexpr EPropertyKind Kind = ClassifyKind<T>();
		if constexpr (Kind == EPropertyKind::Array) return IsSaveable<typename TIsTArray<T>::Element>();
		else if constexpr (Kind == EPropertyKind::Set) return IsSaveable<typename TIsTSet<T>::Element>();
		else if constexpr (Kind == EPropertyKind::Map) return IsSaveable<typename TIsTMap<T>::Key>() && IsSaveable<typename TIsTMap<T>::Value>();
		else return Kind != EPropertyKind::Object && Kind != EPropertyKind::WeakObject && Kind != EPropertyKind::Class
			&& Kind != EPropertyKind::Delegate && Kind != EPropertyKind::MulticastDelegate && Kind != EPropertyKind::Opaque;
	}

	template <typename T>
	FString SaveTagOf()
	{
		// These spellings are part of the file format: the tag is compared on loading and a value
		// with a different tag is skipped. They differ slightly from TypeNameOf, for example
		// "TMap<FName,int32>" without a space and "enum " before an enumeration's name, so do not
		// merge the two functions.
		constexpr EPropertyKind Kind = ClassifyKind<T>();
		if constexpr (Kind == EPropertyKind::Enum) return FString(TEXT("enum ")) + TypeNameOf<T>();
		else if constexpr (Kind == EPropertyKind::Array) return FString(TEXT("TArray<")) + SaveTagOf<typename TIsTArray<T>::Element>() + TEXT(">");
		else if constexpr (Kind == EPropertyKind::Set) return FString(TEXT("TSet<")) + SaveTagOf<typename TIsTSet<T>::Element>() + TEXT(">");
		else if constexpr (Kind == EPropertyKind::Map)
			return FString(TEXT("TMap<")) + SaveTagOf<typename TIsTMap<T>::Key>() + TEXT(",") + SaveTagOf<typename TIsTMap<T>::Value>() + TEXT(">");
		else if constexpr (Kind == EPropertyKind::Struct && !std::is_same_v<T, FDateTime>) return FString(TEXT("struct ")) + TypeNameOf<T>();
		else return TypeNameOf<T>();
	}

	template <typename T>
	void SaveValue(FValueWriter& W, const T& V)
	{
		// Changing the width or order of a branch requires the same change in LoadValue.
		// Enumerations are widened through int64 to eight bytes, so -1 in an int8 enumeration is
		// written as eight 0xFF bytes and can still be read if the underlying type changes size.
		constexpr EPropertyKind Kind = ClassifyKind<T>();
		if constexpr (Kind == EPropertyKind::Bool) W.WriteU8(V ? 1 : 0);
		else if constexpr (Kind == EPropertyKind::Int8 || Kind == EPropertyKind::Byte) W.WriteU8(static_cast<uint8>(V));
		else if constexpr (Kind == EPropertyKind::Int16 || Kind == EPropertyKind::UInt16) W.WriteU16(static_cast<uint16>(V));
		else if constexpr (Kind == EPropertyKind::Int || Kind == EPropertyKind::UInt32) W.WriteU32(static_cast<uint32>(V));
		else if constexpr (Kind == EPropertyKind::Int64 || Kind == EPropertyKind::UInt64) W.WriteU64(static_cast<uint64>(V));
		else if constexpr (Kind == EPropertyKind::Float) { uint32 Bits; std::memcpy(&Bits, &V, 4); W.WriteU32(Bits); }
		else if constexpr (Kind == EPropertyKind::Double) { uint64 Bits; std::memcpy(&Bits, &V, 8); W.WriteU64(Bits); }
		else if constexpr (Kind == EPropertyKind::Str) W.WriteString(V);
		else if constexpr (Kind == EPropertyKind::Name) W.WriteString(V.ToString());
		else if constexpr (Kind == EPropertyKind::Enum) W.WriteU64(static_cast<uint64>(static_cast<int64>(V)));
		else if constexpr (std::is_same_v<T, FDateTime>) W.WriteU64(static_cast<uint64>(V.GetTicks()));
		else if constexpr (Kind == EPropertyKind::Struct) SavePropertyBlock(W, ScriptStructAsStruct(StructGetterOf<T>()()), &V);
		else if constexpr (Kind == EPropertyKind::Array || Kind == EPropertyKind::Set)
		{
			// The count comes first and the elements follow without tags or sizes. A TArray<uint8>
			// holding 7 and 9 becomes 02 00 00 00 07 09.
			W.WriteU32(static_cast<uint32>(V.Num()));
			for (const auto& E : V) SaveValue(W, E);
		}
		else if constexpr (Kind == EPropertyKind::Map)
		{
			W.WriteU32(static_cast<uint32>(V.Num()));
			// Key before value, the order in which LoadValue takes them back.
			for (const auto& P : V) { SaveValue(W, P.Key); SaveValue(W, P.Value); }
		}
		else static_assert(sizeof(T) == 0, "type cannot be saved");
	}

	template <typename T>
	bool LoadValue(FValueReader& R, T& V)
	{
		constexpr EPropertyKind Kind = ClassifyKind<T>();
		if constexpr (Kind == EPropertyKind::Bool)
		{
			const uint8 B = R.ReadU8();
			// Bytes other than 0 and 1 are treated as damage instead of being read as true.
			if (B > 1) { R.SetError(); return false; }
			V = B != 0;
		}
		else if constexpr (Kind == EPropertyKind::Int8 || Kind == EPropertyKind::Byte) V = static_cast<T>(R.ReadU8());
		else if constexpr (Kind == EPropertyKind::Int16 || Kind == EPropertyKind::UInt16) V = static_cast<T>(R.ReadU16());
		else if constexpr (Kind == EPropertyKind::Int || Kind == EPropertyKind::UInt32) V = static_cast<T>(R.ReadU32());
		else if constexpr (Kind == EPropertyKind::Int64 || Kind == EPropertyKind::UInt64) V = static_cast<T>(R.ReadU64());
		else if constexpr (Kind == EPropertyKind::Float) { const uint32 Bits = R.ReadU32(); std::memcpy(&V, &Bits, 4); }
		else if constexpr (Kind == EPropertyKind::Double) { const uint64 Bits = R.ReadU64(); std::memcpy(&V, &Bits, 8); }
		else if constexpr (Kind == EPropertyKind::Str) R.ReadString(V);
		else if constexpr (Kind == EPropertyKind::Name) { FString S; if (R.ReadString(S)) V = FName(S); }
		else if constexpr (Kind == EPropertyKind::Enum)
		{
			// A value that the underlying type cannot hold is damage, not another enumerator.
			const int64 Value = static_cast<int64>(R.ReadU64());
			// The round trip through the underlying type exposes values that do not fit: 300 in a
			// uint8 enumeration comes back as 44 and is refused, while -1 in an int8 enumeration
			// comes back as -1. A value that fits but names no enumerator is accepted.
			if (static_cast<int64>(static_cast<std::underlying_type_t<T>>(Value)) != Value) { R.SetError(); return false; }
			V = static_cast<T>(Value);
		}
		else if constexpr (std::is_same_v<T, FDateTime>)
		{
			const int64 Ticks = static_cast<int64>(R.ReadU64());
			// Checked on the raw ticks, before an FDateTime is made from them.
			if (Ticks < FDateTime::MinValue().GetTicks() || Ticks > FDateTime::MaxValue().GetTicks()) { R.SetError(); return false; }
			V = FDateTime(Ticks);
		}
		else if constexpr (Kind == EPropertyKind::Struct)
		{
			if (!R.EnterNested()) return false;
			LoadPropertyBlock(R, ScriptStructAsStruct(StructGetterOf<T>()()), &V);
			R.LeaveNested();
		}
		else if constexpr (Kind == EPropertyKind::Array || Kind == EPropertyKind::Set)
		{
			if (!R.EnterNested()) return false;
			int32 Count = 0;
			// V is emptied after the count has passed its check, so a bad count leaves the old
			// contents in place.
			if (R.ReadCount(Count))
			{
				V.Empty();
				// ReadCount has compared Count with the bytes that remain, so a corrupt count
				// cannot ask for a huge allocation here.
				if constexpr (Kind == EPropertyKind::Array) V.Reserve(Count);
				// The alias below names the element type of both container templates, even though
				// T is just one of them. The other receives a filler such as TArray<int32> so that
				// its Element exists, and conditional_t then discards it.
				for (int32 I = 0; I < Count && !R.HasError(); ++I)
				{
					using E = std::conditional_t<Kind == EPropertyKind::Array, typename TIsTArray<std::conditional_t<Kind == EPropertyKind::Array, T, TArray<int32>>>::Element,
						typename TIsTSet<std::conditional_t<Kind == EPropertyKind::Set, T, TSet<int32>>>::Element>;
					// Starts from a default value, so properties that a saved structure lacks keep
					// their defaults. Equal elements merge in a set, which can therefore end up
					// with fewer than Count.
					E Element{};
					if (LoadValue(R, Element)) V.Add(std::move(Element));
				}
			}
			R.LeaveNested();
		}
		else if constexpr (Kind == EPropertyKind::Map)
		{
			if (!R.EnterNested()) return false;
			int32 Count = 0;
			if (R.ReadCount(Count))
			{
				V.Empty();
				for (int32 I = 0; I < Count && !R.HasError(); ++I)
				{
					typename TIsTMap<T>::Key K{};
					typename TIsTMap<T>::Value Val{};
					LoadValue(R, K);
					LoadValue(R, Val);
					// The key and value are tested together, so a pair whose value was cut off is
					// not added with a zero value. A repeated key keeps the later value.
					if (!R.HasError()) V.Add(std::move(K), std::move(Val));
				}
			}
			R.LeaveNested();
		}
		else static_assert(sizeof(T) == 0, "type cannot be loaded");
		// The number branches do not test their own reads. After a failed read they have stored
		// the zeros it yields, so a caller must not use V when this returns false.
		return !R.HasError();
	}

	template <typename T>
	FTypeOps MakeTypeOps()
	{
		using S = typename TStorageOf<T>::Type;
		constexpr EPropertyKind Kind = ClassifyKind<T>();
		// The empty braces set every pointer to null, and that is how the fields a kind does not
		// fill in below can be told apart.
		FTypeOps Ops{};
		Ops.Kind = Kind;
		Ops.StorageType = &typeid(S);
		Ops.TypeName = &TypeNameOf<T>;
		Ops.NewStorage = []() -> void* { return new S(); };
		Ops.CloneStorage = [](const void* From) -> void* { return new S(*static_cast<const S*>(From)); };
		Ops.DeleteStorage = [](void* Storage) { delete static_cast<S*>(Storage); };
		// Goes through ToStorage because S may differ from T: a TObjectPtr<E> is turned into a
		// separately allocated UObject*.
		Ops.NativeToStorage = [](const void* Native) -> void* { return new S(ToStorage<T>(*static_cast<const T*>(Native))); };
		Ops.StorageToNative = [](void* Native, const void* Storage) { *static_cast<T*>(Native) = FromStorage<T>(*static_cast<const S*>(Storage)); };
		if constexpr (Kind == EPropertyKind::Object || Kind == EPropertyKind::WeakObject)
		{
			using E = typename TObjectElementOf<T>::Type;
			Ops.GetClass = &StaticClassOf<E>;
			Ops.Coerce = [](FPinValue& Pin, FString& OutError) { return CoerceObjectPin(Pin, &StaticClassOf<E>, OutError); };
		}
		else if constexpr (Kind == EPropertyKind::Class)
		{
			if constexpr (TIsSubclassOf<T>::value)
			{
				Ops.GetClass = &StaticClassOf<typename TIsSubclassOf<T>::Element>;
				Ops.Coerce = [](FPinValue& Pin, FString& OutError) { return CoerceClassPin(Pin, &StaticClassOf<typename TIsSubclassOf<T>::Element>, OutError); };
			}
			else
			{
				Ops.Coerce = [](FPinValue& Pin, FString& OutError) { return CoerceClassPin(Pin, nullptr, OutError); };
			}
		}
		else if constexpr (Kind == EPropertyKind::Enum)
		{
			Ops.GetEnum = &StaticEnum<T>;
			Ops.Coerce = [](FPinValue& Pin, FString& OutError) {
				// A pin that already holds this enumeration is left untouched.
				if (Pin.GetOps() && *Pin.GetOps()->StorageType == typeid(T)) return true;
				int64 Value = 0;
				// An integer that the enumeration's underlying type cannot hold is refused, not
				// wrapped into another enumerator.
				using FUnderlying = std::underlying_type_t<T>;
				if (ReadIntegerPin(Pin, Value) && static_cast<int64>(static_cast<FUnderlying>(Value)) == Value)
				{
					// Value was copied out beforehand, so the old storage is no longer needed when
					// Adopt replaces it. An int32 pin holding 2 becomes a pin of T holding the
					// enumerator with value 2.
					Pin.Adopt(&TypeOpsOf<T>(), new T(static_cast<T>(Value)));
					return true;
				}
				OutError = PinMismatchError(Pin, TypeNameOf<T>());
				return false;
			};
		}
		else
		{
			// Other kinds are compared by storage type, without the integer conversion that
			// enumerations get.
			Ops.Coerce = [](FPinValue& Pin, FString& OutError) { return CoerceExactPin(Pin, typeid(S), &TypeNameOf<T>, OutError); };
		}
		if constexpr (Kind == EPropertyKind::Struct && !std::is_same_v<T, FDateTime>)
		{
			Ops.GetStruct = StructGetterOf<T>();
		}
		if constexpr (Kind == EPropertyKind::Delegate || Kind == EPropertyKind::MulticastDelegate)
		{
			Ops.GetSignature = &T::GetSignature;
		}
		// Builds the element's record while this one is still under construction. The recursion
		// ends because each step removes one container layer. Structures are reached through a
		// getter, so one that contains an array of itself does not re-enter its own
		// initialisation.
		if constexpr (Kind == EPropertyKind::Array) Ops.Inner = &TypeOpsOf<typename TIsTArray<T>::Element>();
		if constexpr (Kind == EPropertyKind::Set) Ops.Inner = &TypeOpsOf<typename TIsTSet<T>::Element>();
		if constexpr (Kind == EPropertyKind::Map)
		{
			Ops.Inner = &TypeOpsOf<typename TIsTMap<T>::Key>();
			Ops.ValueInner = &TypeOpsOf<typename TIsTMap<T>::Value>();
		}
		// Must be a compile-time test, since SaveValue and LoadValue refuse to compile for other
		// types. Save, Load and SaveTag are set together, so checking one for null answers for all
		// three.
		if constexpr (IsSaveable<T>())
		{
			Ops.Save = [](FValueWriter& W, const void* Native) { SaveValue(W, *static_cast<const T*>(Native)); };
			Ops.Load = [](FValueReader& R, void* Native) { return LoadValue(R, *static_cast<T*>(Native)); };
			Ops.SaveTag = &SaveTagOf<T>;
		}
		return Ops;
	}

	template <typename T>
	const FTypeOps& TypeOpsOf()
	{
		// Built on the first call and kept for the rest of the program, so pins and Inner links
		// can hold its address without owning it.
		static const FTypeOps Ops = MakeTypeOps<T>();
		return Ops;
	}
}

template <typename T, std::enable_if_t<!std::is_same_v<std::decay_t<T>, FPinValue> && !std::is_array_v<std::remove_reference_t<T>>, int>>
FPinValue::FPinValue(T&& Value)
{
	using N = std::decay_t<T>;
	using S = typename QWReflection::TStorageOf<N>::Type;
	// Uses the record of the storage type S, not of N. A pin made from an E* therefore carries the
	// record for UObject*, and one made from a weak pointer reports itself as an object reference.
	Ops = &QWReflection::TypeOpsOf<S>();
	// ToStorage takes a const reference, so the value is copied even when a temporary is passed
	// in.
	Data = new S(QWReflection::ToStorage<N>(Value));
}

template <typename T>
bool FPinValue::Holds() const
{
	using S = typename QWReflection::TStorageOf<T>::Type;
	// Storage types must already agree. A pin holding an int32 does not hold an enumeration,
	// although that enumeration's Coerce could convert it.
	if (!Ops || *Ops->StorageType != typeid(S))
	{
		return false;
	}
	constexpr EPropertyKind Kind = QWReflection::ClassifyKind<T>();
	if constexpr (Kind == EPropertyKind::Object || Kind == EPropertyKind::WeakObject || Kind == EPropertyKind::Class)
	{
		FString Ignored;
		// Coerce may rewrite the pin it is given, so a copy is tested and this pin stays
		// unchanged. The same storage type is not enough for references, since every object pin
		// stores UObject*; the object's class decides.
		FPinValue Copy(*this);
		return QWReflection::TypeOpsOf<T>().Coerce(Copy, Ignored);
	}
	return true;
}

template <typename T>
T FPinValue::Get() const
{
	using S = typename QWReflection::TStorageOf<T>::Type;
	// Must come before the cast below, which trusts that Data is an S. A caller that is unsure of
	// the type should ask Holds first.
	check(Holds<T>());
	return QWReflection::FromStorage<T>(*static_cast<const S*>(Data));
}

template <typename T>
T* FPinValue::GetPtr()
{
	// For an E* whose E is not UObject the stored variable is a UObject*, so handing out an E** to
	// it would be wrong. Use Get for those.
	static_assert(std::is_same_v<typename QWReflection::TStorageOf<T>::Type, T>, "GetPtr reads values stored as themselves");
	// A wrong type or an unset pin gives null here, unlike Get, where it is fatal. The pin keeps
	// ownership, so the pointer is not valid once the pin's value is replaced or the pin is
	// destroyed.
	return Ops && *Ops->StorageType == typeid(T) ? static_cast<T*>(Data) : nullptr;
}
