/*
 * Converts, compares and deep-copies JSON values through the virtual TryGet accessors, so each
 * kind's own override decides what it can yield. The As accessors turn a failed attempt into a
 * default, while comparison and copying switch on Type first and then read the payload. Both
 * recurse through arrays and objects, with object copies passing through FJsonObject::Duplicate.
 */
#include "Dom/JsonValue.h"

#include "Dom/JsonObject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonWriter.h"

#include <cmath>

const TArray<TSharedPtr<FJsonValue>>& FJsonValue::AsArray() const
{
	// Static because a reference is returned: every failed call shares this one empty array.
	static const TArray<TSharedPtr<FJsonValue>> Empty;
	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	return TryGetArray(Array) ? *Array : Empty;
}

TSharedPtr<FJsonObject> FJsonValue::AsObject() const
{
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (TryGetObject(Object)) return *Object;
	return MakeShared<FJsonObject>();
}

bool FJsonValue::TryGetNumber(float& OutNumber) const
{
	double Value = 0.0;
	if (!TryGetNumber(Value)) return false;
	OutNumber = static_cast<float>(Value);
	return true;
}

bool FJsonValue::ConvertToInteger(double Value, double Min, double MaxExclusive, double& OutTruncated)
{
	if (!std::isfinite(Value)) return false;
	const double Truncated = std::trunc(Value);
	// Testing after truncation lets fractions near a bound through: for int8, -128.9 becomes -128
	// and passes, while 128.0 fails. The upper bound is exclusive because a double cannot hold
	// 2^63 - 1 exactly.
	if (Truncated < Min || Truncated >= MaxExclusive) return false;
	OutTruncated = Truncated;
	return true;
}

namespace
{
	// A missing value counts as JSON null.
	bool ValuesEqual(const FJsonValue* X, const FJsonValue* Y)
	{
		if (!X || !Y) return (!X || X->IsNull()) && (!Y || Y->IsNull());
		return FJsonValue::CompareEqual(*X, *Y);
	}
}

bool FJsonValue::CompareEqual(const FJsonValue& Lhs, const FJsonValue& Rhs)
{
	// No conversion happens across kinds: the number 1 and the string "1" differ.
	if (Lhs.Type != Rhs.Type) return false;
	switch (Lhs.Type)
	{
	case EJson::None:
	case EJson::Null:
		return true;
	case EJson::String:
		return Lhs.AsString().Equals(Rhs.AsString(), ESearchCase::CaseSensitive);
	case EJson::Number:
		return Lhs.AsNumber() == Rhs.AsNumber();
	case EJson::Boolean:
		return Lhs.AsBool() == Rhs.AsBool();
	case EJson::Array:
	{
		const TArray<TSharedPtr<FJsonValue>>& A = Lhs.AsArray();
		const TArray<TSharedPtr<FJsonValue>>& B = Rhs.AsArray();
		if (A.Num() != B.Num()) return false;
		for (int32 I = 0; I < A.Num(); ++I)
		{
			if (!ValuesEqual(A[I].Get(), B[I].Get())) return false;
		}
		return true;
	}
	case EJson::Object:
	{
		const TSharedPtr<FJsonObject>* A = nullptr;
		const TSharedPtr<FJsonObject>* B = nullptr;
		const bool bHasA = Lhs.TryGetObject(A);
		const bool bHasB = Rhs.TryGetObject(B);
		// Objects made from null pointers equal each other, but not an empty object.
		if (!bHasA || !bHasB) return bHasA == bHasB;
		if ((*A)->Values.Num() != (*B)->Values.Num()) return false;
		for (const auto& Pair : (*A)->Values)
		{
			// With equal counts and unique keys, finding each key of A in B proves the key sets
			// match, so no reverse pass is needed.
			const TSharedPtr<FJsonValue>* Other = (*B)->Values.Find(Pair.Key);
			if (!Other || !ValuesEqual(Pair.Value.Get(), Other->Get())) return false;
		}
		return true;
	}
	}
	return false;
}

TSharedPtr<FJsonValue> FJsonValue::Duplicate(const TSharedPtr<const FJsonValue>& Source)
{
	// Null array elements therefore stay null pointers in the copy.
	if (!Source) return nullptr;
	switch (Source->Type)
	{
	case EJson::String:
		return MakeShared<FJsonValueString>(Source->AsString());
	case EJson::Number:
		return MakeShared<FJsonValueNumber>(Source->AsNumber());
	case EJson::Boolean:
		return MakeShared<FJsonValueBoolean>(Source->AsBool());
	case EJson::Array:
	{
		TArray<TSharedPtr<FJsonValue>> Copy;
		Copy.Reserve(Source->AsArray().Num());
		for (const TSharedPtr<FJsonValue>& Element : Source->AsArray()) Copy.Add(Duplicate(Element));
		return MakeShared<FJsonValueArray>(std::move(Copy));
	}
	case EJson::Object:
	{
		const TSharedPtr<FJsonObject>* Object = nullptr;
		// AsObject would give an empty object here and lose the null.
		if (!Source->TryGetObject(Object)) return MakeShared<FJsonValueObject>(nullptr);
		TSharedPtr<FJsonObject> Copy = MakeShared<FJsonObject>();
		FJsonObject::Duplicate(*Object, Copy);
		return MakeShared<FJsonValueObject>(Copy);
	}
	case EJson::None:
	case EJson::Null:
		break;
	}
	// A value of kind None is copied as kind Null.
	return MakeShared<FJsonValueNull>();
}

bool FJsonValueString::TryGetNumber(double& OutNumber) const
{
	return QWJsonPrivate::ParseNumberText(*Value, *Value + Value.Len(), OutNumber);
}

bool FJsonValueString::TryGetBool(bool& OutBool) const
{
	if (Value == TEXT("true")) { OutBool = true; return true; }
	if (Value == TEXT("false")) { OutBool = false; return true; }
	return false;
}

bool FJsonValueNumber::TryGetString(FString& OutString) const
{
	// Succeeds even for NaN or infinity, which give the text "null".
	OutString = QWJsonPrivate::FormatNumber(Value);
	return true;
}
