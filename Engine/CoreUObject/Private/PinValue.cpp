/*
 * Holds values whose type is known only at run time, checks them against expected types, and
 * encodes them for saving. An FPinValue pairs a table of type operations with storage it owns, and
 * uses that table to copy and free the storage. The Coerce helpers compare the stored type with
 * what a parameter needs and explain a mismatch in text. FValueWriter and FValueReader encode
 * numbers low byte first and put a length before strings; the property block functions build on
 * them to store each property as name, type tag, size and bytes. Reader errors stick, so callers
 * may make several reads and check once.
 */
#include "UObject/PinValue.h"

#include "UObject/Class.h"

#include <string>

// ---------------------------------------------------------------------------------------
// FPinValue

FPinValue::FPinValue(const FPinValue& Other)
	: Ops(Other.Ops)
	, Data(Other.Data ? Other.Ops->CloneStorage(Other.Data) : nullptr)
{
}

FPinValue::FPinValue(FPinValue&& Other) noexcept
	: Ops(Other.Ops)
	, Data(Other.Data)
{
	// The source is emptied so that its destructor does not free the storage that now belongs
	// here.
	Other.Ops = nullptr;
	Other.Data = nullptr;
}

FPinValue& FPinValue::operator=(const FPinValue& Other)
{
	if (this != &Other)
	{
		// Cloning comes first, so the old value is still intact while Other is read and stays in
		// place if the clone throws.
		FPinValue Copy(Other);
		*this = std::move(Copy);
	}
	return *this;
}

FPinValue& FPinValue::operator=(FPinValue&& Other) noexcept
{
	// Without this test a self-move would free the storage and then keep a pointer to it.
	if (this != &Other)
	{
		Reset();
		Ops = Other.Ops;
		Data = Other.Data;
		Other.Ops = nullptr;
		Other.Data = nullptr;
	}
	return *this;
}

FPinValue::~FPinValue()
{
	Reset();
}

FPinValue::FPinValue(const TCHAR* Text)
	: FPinValue(FString(Text))
{
}

// The cast selects the object pointer constructor; a bare nullptr would pick this constructor
// again.
FPinValue::FPinValue(std::nullptr_t)
	: FPinValue(static_cast<UObject*>(nullptr))
{
}

EPropertyKind FPinValue::GetKind() const
{
	// An unset pin also reports Opaque, so use GetOps to tell the two apart.
	return Ops ? Ops->Kind : EPropertyKind::Opaque;
}

FString FPinValue::GetTypeName() const
{
	return Ops ? Ops->TypeName() : FString(TEXT("(unset)"));
}

void FPinValue::Adopt(const QWReflection::FTypeOps* InOps, void* Storage)
{
	// Takes ownership of Storage, which must have been made by InOps because the same table will
	// later delete it. Reset runs first, while Ops still describes the old value.
	Reset();
	Ops = InOps;
	Data = Storage;
}

void FPinValue::Reset()
{
	if (Data)
	{
		Ops->DeleteStorage(Data);
	}
	Ops = nullptr;
	Data = nullptr;
}

const TCHAR* GetPropertyKindName(EPropertyKind Kind)
{
	switch (Kind)
	{
	case EPropertyKind::Bool: return TEXT("Bool");
	case EPropertyKind::Int8: return TEXT("Int8");
	case EPropertyKind::Byte: return TEXT("Byte");
	case EPropertyKind::Int16: return TEXT("Int16");
	case EPropertyKind::UInt16: return TEXT("UInt16");
	case EPropertyKind::Int: return TEXT("Int");
	case EPropertyKind::UInt32: return TEXT("UInt32");
	case EPropertyKind::Int64: return TEXT("Int64");
	case EPropertyKind::UInt64: return TEXT("UInt64");
	case EPropertyKind::Float: return TEXT("Float");
	case EPropertyKind::Double: return TEXT("Double");
	case EPropertyKind::Str: return TEXT("Str");
	case EPropertyKind::Name: return TEXT("Name");
	case EPropertyKind::Enum: return TEXT("Enum");
	case EPropertyKind::Object: return TEXT("Object");
	case EPropertyKind::WeakObject: return TEXT("WeakObject");
	case EPropertyKind::Class: return TEXT("Class");
	case EPropertyKind::Struct: return TEXT("Struct");
	case EPropertyKind::Array: return TEXT("Array");
	case EPropertyKind::Set: return TEXT("Set");
	case EPropertyKind::Map: return TEXT("Map");
	case EPropertyKind::Delegate: return TEXT("Delegate");
	case EPropertyKind::MulticastDelegate: return TEXT("MulticastDelegate");
	case EPropertyKind::Opaque: return TEXT("Opaque");
	}
	// Reached only by a value outside the listed kinds, such as a bad cast.
	return TEXT("Opaque");
}

namespace QWReflection
{
	FString PinMismatchError(const FPinValue& Pin, const FString& Expected)
	{
		return FString::Printf(TEXT("expected %s, got %s"), *Expected, *Pin.GetTypeName());
	}

	bool CoerceObjectPin(FPinValue& Pin, UClass* (*GetClass)(), FString& OutError)
	{
		// The stored type must be exactly UObject*. A pin holding a pointer to a derived class
		// type fails here, because typeid does not consider inheritance.
		if (!Pin.GetOps() || *Pin.GetOps()->StorageType != typeid(UObject*))
		{
			OutError = PinMismatchError(Pin, ClassTypeName(GetClass, TEXT("*")));
			return false;
		}
		UObject* Object = *static_cast<UObject**>(Pin.GetData());
		// A null object suits every class. For a non-null one GetClass is called without a test,
		// so it must be a real function.
		if (Object && !Object->IsA(GetClass()))
		{
			OutError = FString::Printf(TEXT("expected %s, got an object of class %s"), *ClassTypeName(GetClass, TEXT("*")),
				*Object->GetClass()->GetCppName());
			return false;
		}
		return true;
	}

	bool CoerceClassPin(FPinValue& Pin, UClass* (*GetBaseClass)(), FString& OutError)
	{
		if (!Pin.GetOps() || *Pin.GetOps()->StorageType != typeid(UClass*))
		{
			OutError = PinMismatchError(Pin, TEXT("UClass*"));
			return false;
		}
		UClass* Class = *static_cast<UClass**>(Pin.GetData());
		// A null class passes, and a null GetBaseClass accepts any class.
		if (Class && GetBaseClass && !Class->IsChildOf(GetBaseClass()))
		{
			OutError = FString::Printf(TEXT("class %s is not a %s"), *Class->GetCppName(), *GetBaseClass()->GetCppName());
			return false;
		}
		return true;
	}

	// The type name comes in as a function so that its text is built only when the check fails.
	bool CoerceExactPin(FPinValue& Pin, const std::type_info& Type, FString (*TypeName)(), FString& OutError)
	{
		if (Pin.GetOps() && *Pin.GetOps()->StorageType == Type)
		{
			return true;
		}
		OutError = PinMismatchError(Pin, TypeName());
		return false;
	}

	bool ReadIntegerPin(const FPinValue& Pin, int64& OutValue)
	{
		const FTypeOps* Ops = Pin.GetOps();
		if (!Ops)
		{
			return false;
		}
		const void* D = Pin.GetData();
		switch (Ops->Kind)
		{
		case EPropertyKind::Int8: OutValue = *static_cast<const int8*>(D); return true;
		// Each case reads with the pin's own type before widening, which keeps sign and range: the
		// byte 0xC8 gives 200 here but -56 as Int8.
		case EPropertyKind::Byte: OutValue = *static_cast<const uint8*>(D); return true;
		case EPropertyKind::Int16: OutValue = *static_cast<const int16*>(D); return true;
		case EPropertyKind::UInt16: OutValue = *static_cast<const uint16*>(D); return true;
		case EPropertyKind::Int: OutValue = *static_cast<const int32*>(D); return true;
		case EPropertyKind::UInt32: OutValue = *static_cast<const uint32*>(D); return true;
		case EPropertyKind::Int64: OutValue = *static_cast<const int64*>(D); return true;
		// Bool, Enum and UInt64 pins end here too, with OutValue untouched. The upper half of the
		// UInt64 range would not fit in int64.
		default: return false;
		}
	}

	FString EnumTypeName(UEnum* (*GetEnum)())
	{
		// This and the three helpers below accept a null getter or a null result and fall back to
		// a generic word, so error text can always be built.
		UEnum* Enum = GetEnum ? GetEnum() : nullptr;
		return Enum ? Enum->GetName() : FString(TEXT("enum"));
	}

	FString StructTypeName(UScriptStruct* (*GetStruct)())
	{
		UScriptStruct* Struct = GetStruct ? GetStruct() : nullptr;
		return Struct ? Struct->GetCppName() : FString(TEXT("struct"));
	}

	FString ClassTypeName(UClass* (*GetClass)(), const TCHAR* Suffix)
	{
		UClass* Class = GetClass ? GetClass() : nullptr;
		return (Class ? Class->GetCppName() : FString(TEXT("UObject"))) + Suffix;
	}

	FString SignatureTypeName(UFunction* (*GetSignature)())
	{
		UFunction* Signature = GetSignature ? GetSignature() : nullptr;
		return Signature ? Signature->GetCppName() : FString(TEXT("delegate"));
	}

	const UStruct* ScriptStructAsStruct(const UScriptStruct* Struct)
	{
		// The conversion to the base class needs the full type, so callers that have only a
		// forward declaration can use this function.
		return Struct;
	}

	// -----------------------------------------------------------------------------------
	// Save encoding

	void FValueWriter::WriteBytes(const void* InData, int64 Count)
	{
		// An empty write may pass a null pointer. Append takes an int32, so Count must fit in one.
		if (Count > 0)
		{
			Bytes.Append(static_cast<const uint8*>(InData), static_cast<int32>(Count));
		}
	}

	void FValueWriter::WriteU16(uint16 V)
	{
		// Shifts fix the byte order whatever the machine: 0x1234 is written as 34 12.
		const uint8 B[2] = {static_cast<uint8>(V), static_cast<uint8>(V >> 8)};
		WriteBytes(B, 2);
	}

	void FValueWriter::WriteU32(uint32 V)
	{
		uint8 B[4];
		for (int I = 0; I < 4; ++I) B[I] = static_cast<uint8>(V >> (8 * I));
		WriteBytes(B, 4);
	}

	void FValueWriter::WriteU64(uint64 V)
	{
		uint8 B[8];
		for (int I = 0; I < 8; ++I) B[I] = static_cast<uint8>(V >> (8 * I));
		WriteBytes(B, 8);
	}

	void FValueWriter::WriteString(const FString& S)
	{
		const std::string Utf8 = ToUtf8(S);
		// The length counts UTF-8 bytes, not characters, so a single "é" is stored as 2 followed
		// by two bytes.
		WriteU32(static_cast<uint32>(Utf8.size()));
		WriteBytes(Utf8.data(), static_cast<int64>(Utf8.size()));
	}

	bool FValueReader::ReadBytes(void* Out, int64 Count)
	{
		if (bError || Count < 0 || Count > Remaining())
		{
			bError = true;
			// Zeroing the output gives the fixed-size readers, which ignore the result, a defined
			// 0 instead of uninitialised bytes. Once bError is set, later reads fail as well.
			if (Count > 0) std::memset(Out, 0, static_cast<size_t>(Count));
			return false;
		}
		if (Count > 0)
		{
			std::memcpy(Out, Data + Pos, static_cast<size_t>(Count));
		}
		Pos += Count;
		return true;
	}

	uint8 FValueReader::ReadU8()
	{
		uint8 B = 0;
		ReadBytes(&B, 1);
		return B;
	}

	uint16 FValueReader::ReadU16()
	{
		uint8 B[2];
		ReadBytes(B, 2);
		return static_cast<uint16>(B[0] | (B[1] << 8));
	}

	uint32 FValueReader::ReadU32()
	{
		uint8 B[4];
		ReadBytes(B, 4);
		uint32 V = 0;
		// Starts from the highest byte, the reverse of WriteU32: 01 02 00 00 gives 2, then 2 * 256
		// + 1 = 513.
		for (int I = 3; I >= 0; --I) V = (V << 8) | B[I];
		return V;
	}

	uint64 FValueReader::ReadU64()
	{
		uint8 B[8];
		ReadBytes(B, 8);
		uint64 V = 0;
		for (int I = 7; I >= 0; --I) V = (V << 8) | B[I];
		return V;
	}

	bool FValueReader::ReadString(FString& Out)
	{
		const uint32 Len = ReadU32();
		// The length is compared with what is left before any text is built, so a corrupt length
		// cannot cause a huge allocation or a read past the end. Out is unchanged on failure.
		if (bError || Len > static_cast<uint64>(Remaining()))
		{
			bError = true;
			return false;
		}
		Out = FromUtf8(reinterpret_cast<const char*>(Data + Pos), Len);
		Pos += Len;
		return true;
	}

	bool FValueReader::ReadCount(int32& OutCount)
	{
		const uint32 Count = ReadU32();
		// Assumes that each counted element takes at least one byte, so a count of 1000 with 10
		// bytes left is rejected before a caller loops over it or reserves memory.
		if (bError || Count > 0x7FFFFFFFu || Count > static_cast<uint64>(Remaining()))
		{
			bError = true;
			OutCount = 0;
			return false;
		}
		OutCount = static_cast<int32>(Count);
		return true;
	}

	bool FValueReader::Skip(int64 Count)
	{
		if (bError || Count < 0 || Count > Remaining())
		{
			bError = true;
			return false;
		}
		Pos += Count;
		return true;
	}

	void SavePropertyBlock(FValueWriter& Writer, const UStruct* Type, const void* Container)
	{
		// Properties are gathered first because their count has to come before them in the output.
		TArray<FProperty*> Saved;
		for (FProperty* P : Type->GetAllProperties())
		{
			if (P->CanBeSaved())
			{
				Saved.Add(P);
			}
		}
		Writer.WriteU32(static_cast<uint32>(Saved.Num()));
		for (FProperty* P : Saved)
		{
			Writer.WriteString(P->GetName());
			Writer.WriteString(P->GetOps().SaveTag());
			// The value goes into its own buffer so its size can be written ahead of it, letting a
			// loader step over it. A two-letter name, three-letter tag and four-byte value take 6
			// + 7 + 4 + 4 = 21 bytes.
			TArray<uint8> Value;
			FValueWriter ValueWriter(Value);
			P->GetOps().Save(ValueWriter, P->ContainerPtrToValuePtr(Container));
			Writer.WriteU32(static_cast<uint32>(Value.Num()));
			Writer.WriteBytes(Value.GetData(), Value.Num());
		}
	}

	bool LoadPropertyBlock(FValueReader& Reader, const UStruct* Type, void* Container)
	{
		int32 Count = 0;
		if (!Reader.ReadCount(Count))
		{
			return false;
		}
		const TArray<FProperty*> Properties = Type->GetAllProperties();
		for (int32 I = 0; I < Count; ++I)
		{
			FString Name, Tag;
			Reader.ReadString(Name);
			Reader.ReadString(Tag);
			const uint32 Size = Reader.ReadU32();
			// One check covers the three reads above, and also ensures that the value lies wholly
			// inside the data.
			if (Reader.HasError() || Size > static_cast<uint64>(Reader.Remaining()))
			{
				Reader.SetError();
				return false;
			}
			FProperty* Match = nullptr;
			for (FProperty* P : Properties)
			{
				// Matching is by name, so the order of properties may differ between saving and
				// loading.
				if (P->CanBeSaved() && P->GetName().Equals(Name, ESearchCase::CaseSensitive))
				{
					Match = P;
					break;
				}
			}
			if (Match && Match->GetOps().SaveTag().Equals(Tag, ESearchCase::CaseSensitive))
			{
				// A separate reader limited to Size keeps Load from running into the next
				// property. The nesting depth is handed on so that it continues from the outer
				// reader.
				FValueReader ValueReader(Reader.Current(), Size);
				ValueReader.SetDepth(Reader.GetDepth());
				const bool bLoaded = Match->GetOps().Load(ValueReader, Match->ContainerPtrToValuePtr(Container));
				// Leftover bytes count as failure, just like a failed Load. Properties loaded
				// before that point keep their new values, so after a false result the container
				// may be partly changed.
				if (!bLoaded || ValueReader.Remaining() != 0)
				{
					Reader.SetError();
					return false;
				}
			}
			// An unknown property, or one whose type changed, keeps its default.
			Reader.Skip(Size);
		}
		return !Reader.HasError();
	}
}
