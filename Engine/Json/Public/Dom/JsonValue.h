#pragma once

#include "CoreMinimal.h"
#include "Serialization/JsonTypes.h"

#include <type_traits>

class FJsonObject;

// One JSON value. The kind is in Type; the As* accessors return a default
// (empty string, 0, false, empty array, new empty object) when the value is of
// another kind, and the TryGet* accessors report whether they could convert.
//
// Conversions the accessors make beyond the exact kind:
//   number  -> string  the text the writer prints for it ("900", "0.5")
//   boolean -> string  "true" / "false"
//   string  -> number  when the whole string is one JSON number ("12.5")
//   string  -> boolean "true" / "false", ignoring ASCII case
//   boolean -> number  1 / 0;  number -> boolean  value != 0
// Integer targets truncate toward zero and fail when the value is not finite
// or does not fit the target type.
class FJsonValue
{
public:
	virtual ~FJsonValue() = default;

	EJson Type = EJson::None;

	FString AsString() const { FString S; TryGetString(S); return S; }
	double AsNumber() const { double D = 0.0; TryGetNumber(D); return D; }
	bool AsBool() const { bool B = false; TryGetBool(B); return B; }
	const TArray<TSharedPtr<FJsonValue>>& AsArray() const;
	// Never null: a value that is not an object gives a new empty object.
	TSharedPtr<FJsonObject> AsObject() const;

	virtual bool TryGetString(FString& OutString) const { (void)OutString; return false; }
	virtual bool TryGetNumber(double& OutNumber) const { (void)OutNumber; return false; }
	virtual bool TryGetBool(bool& OutBool) const { (void)OutBool; return false; }
	virtual bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const { (void)OutArray; return false; }
	virtual bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const { (void)OutObject; return false; }

	bool TryGetNumber(float& OutNumber) const;
	bool TryGetNumber(int8& OutNumber) const { return TryGetInteger(OutNumber); }
	bool TryGetNumber(int16& OutNumber) const { return TryGetInteger(OutNumber); }
	bool TryGetNumber(int32& OutNumber) const { return TryGetInteger(OutNumber); }
	bool TryGetNumber(int64& OutNumber) const { return TryGetInteger(OutNumber); }
	bool TryGetNumber(uint8& OutNumber) const { return TryGetInteger(OutNumber); }
	bool TryGetNumber(uint16& OutNumber) const { return TryGetInteger(OutNumber); }
	bool TryGetNumber(uint32& OutNumber) const { return TryGetInteger(OutNumber); }
	bool TryGetNumber(uint64& OutNumber) const { return TryGetInteger(OutNumber); }

	// The stored text of a string value without copying it; null for other kinds.
	virtual const FString* GetStringStorage() const { return nullptr; }

	bool IsNull() const { return Type == EJson::Null || Type == EJson::None; }

	// Deep equality: same kind and same contents; object members compare by
	// key (ASCII case ignored) regardless of their order; strings compare exactly.
	static bool CompareEqual(const FJsonValue& Lhs, const FJsonValue& Rhs);
	// A deep copy: objects and arrays are copied all the way down.
	static TSharedPtr<FJsonValue> Duplicate(const TSharedPtr<const FJsonValue>& Source);
	static TSharedPtr<FJsonValue> Duplicate(const TSharedPtr<FJsonValue>& Source)
	{
		return Duplicate(TSharedPtr<const FJsonValue>(Source));
	}

protected:
	FJsonValue() = default;

private:
	// Truncates toward zero; true when the result lies in [Min, MaxExclusive).
	static bool ConvertToInteger(double Value, double Min, double MaxExclusive, double& OutTruncated);
	template <typename IntType>
	bool TryGetInteger(IntType& OutNumber) const
	{
		constexpr int Bits = static_cast<int>(sizeof(IntType) * 8);
		// Both bounds are powers of two, which doubles hold exactly.
		constexpr double Min = std::is_signed_v<IntType> ? -static_cast<double>(uint64(1) << (Bits - 1)) : 0.0;
		constexpr double MaxExclusive = std::is_signed_v<IntType> ? static_cast<double>(uint64(1) << (Bits - 1))
		                                                          : 2.0 * static_cast<double>(uint64(1) << (Bits - 1));
		double Value = 0.0;
		double Truncated = 0.0;
		if (!TryGetNumber(Value) || !ConvertToInteger(Value, Min, MaxExclusive, Truncated)) return false;
		OutNumber = static_cast<IntType>(Truncated);
		return true;
	}
};

class FJsonValueNull final : public FJsonValue
{
public:
	FJsonValueNull() { Type = EJson::Null; }
};

class FJsonValueString : public FJsonValue
{
public:
	explicit FJsonValueString(const FString& InValue) : Value(InValue) { Type = EJson::String; }
	explicit FJsonValueString(FString&& InValue) : Value(std::move(InValue)) { Type = EJson::String; }
	explicit FJsonValueString(const TCHAR* InValue) : Value(InValue) { Type = EJson::String; }

	bool TryGetString(FString& OutString) const override { OutString = Value; return true; }
	using FJsonValue::TryGetNumber;
	bool TryGetNumber(double& OutNumber) const override;
	bool TryGetBool(bool& OutBool) const override;
	const FString* GetStringStorage() const override { return &Value; }

protected:
	FString Value;
};

class FJsonValueNumber : public FJsonValue
{
public:
	explicit FJsonValueNumber(double InValue) : Value(InValue) { Type = EJson::Number; }

	using FJsonValue::TryGetNumber;
	bool TryGetString(FString& OutString) const override;
	bool TryGetNumber(double& OutNumber) const override { OutNumber = Value; return true; }
	bool TryGetBool(bool& OutBool) const override { OutBool = Value != 0.0; return true; }

protected:
	double Value;
};

class FJsonValueBoolean : public FJsonValue
{
public:
	explicit FJsonValueBoolean(bool InValue) : Value(InValue) { Type = EJson::Boolean; }

	using FJsonValue::TryGetNumber;
	bool TryGetString(FString& OutString) const override { OutString = Value ? TEXT("true") : TEXT("false"); return true; }
	bool TryGetNumber(double& OutNumber) const override { OutNumber = Value ? 1.0 : 0.0; return true; }
	bool TryGetBool(bool& OutBool) const override { OutBool = Value; return true; }

protected:
	bool Value;
};

class FJsonValueArray : public FJsonValue
{
public:
	explicit FJsonValueArray(const TArray<TSharedPtr<FJsonValue>>& InValue) : Value(InValue) { Type = EJson::Array; }
	explicit FJsonValueArray(TArray<TSharedPtr<FJsonValue>>&& InValue) : Value(std::move(InValue)) { Type = EJson::Array; }

	bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const override { OutArray = &Value; return true; }

protected:
	TArray<TSharedPtr<FJsonValue>> Value;
};

// An object value. One made from a null object pointer is written as null and
// reports no object.
class FJsonValueObject : public FJsonValue
{
public:
	explicit FJsonValueObject(TSharedPtr<FJsonObject> InValue) : Value(std::move(InValue)) { Type = EJson::Object; }

	bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const override
	{
		if (!Value.IsValid()) return false;
		OutObject = &Value;
		return true;
	}

protected:
	TSharedPtr<FJsonObject> Value;
};
