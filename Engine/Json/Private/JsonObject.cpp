/*
 * Reads and writes the named fields of a JSON object held in the Values map. The Try getters look
 * the field up with FindValue and let the value itself do the conversion, so a false result means
 * either that no value was found or that it could not give the requested type. The plain getters
 * for strings, numbers, booleans, arrays and objects are built on them and turn failure into a
 * default, which callers cannot tell from a stored value equal to it. The setters wrap their
 * argument in a new value node and put it in the map under the field's name.
 */
#include "Dom/JsonObject.h"

#include <cmath>
#include <limits>

namespace
{
	// A fresh null value, so that callers may chain on GetField's result.
	TSharedPtr<FJsonValue> MakeNull() { return MakeShared<FJsonValueNull>(); }
}

// Compares the stored type exactly and tries no conversion, so a false result does not mean that a
// Try getter would fail too.
bool FJsonObject::HasTypedField(EJson JsonType, const FString& FieldName) const
{
	const FJsonValue* Value = FindValue(FieldName);
	return Value && Value->Type == JsonType;
}

// EJson::None accepts a value of any type. A missing field or another type gives a fresh null
// value, so the result can be dereferenced without a check.
TSharedPtr<FJsonValue> FJsonObject::GetFieldOfType(const FString& FieldName, EJson JsonType) const
{
	const TSharedPtr<FJsonValue>* Found = Values.Find(FieldName);
	// An entry may exist and still hold an empty pointer, so validity is tested before the type is
	// read.
	if (Found && Found->IsValid() && (JsonType == EJson::None || (*Found)->Type == JsonType)) return *Found;
	return MakeNull();
}

FString FJsonObject::GetStringField(const FString& FieldName) const
{
	FString Result;
	TryGetStringField(FieldName, Result);
	return Result;
}

bool FJsonObject::TryGetStringField(const FString& FieldName, FString& OutString) const
{
	const FJsonValue* Value = FindValue(FieldName);
	return Value && Value->TryGetString(OutString);
}

bool FJsonObject::TryGetStringArrayField(const FString& FieldName, TArray<FString>& OutArray) const
{
	const FJsonValue* Value = FindValue(FieldName);
	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	if (!Value || !Value->TryGetArray(Array)) return false;
	// Texts are gathered here first, so OutArray keeps its old contents when a later element
	// fails.
	TArray<FString> Result;
	Result.Reserve(Array->Num());
	for (const TSharedPtr<FJsonValue>& Element : *Array)
	{
		FString Text;
		// One empty pointer or one element that gives no string rejects the whole array.
		if (!Element || !Element->TryGetString(Text)) return false;
		Result.Add(std::move(Text));
	}
	OutArray = std::move(Result);
	return true;
}

void FJsonObject::SetStringField(const FString& FieldName, const FString& StringValue)
{
	Values.Add(FieldName, MakeShared<FJsonValueString>(StringValue));
}

double FJsonObject::GetNumberField(const FString& FieldName) const
{
	double Result = 0.0;
	TryGetNumberField(FieldName, Result);
	return Result;
}

// Truncates toward zero and clamps to the int32 range: -2.7 gives -2, and 3e9 gives 2147483647. A
// missing field gives 0.
int32 FJsonObject::GetIntegerField(const FString& FieldName) const
{
	const double Number = GetNumberField(FieldName);
	// NaN compares false with both limits below and would reach the cast, which is undefined for
	// it.
	if (std::isnan(Number)) return 0;
	if (Number <= static_cast<double>(std::numeric_limits<int32>::min())) return std::numeric_limits<int32>::min();
	if (Number >= static_cast<double>(std::numeric_limits<int32>::max())) return std::numeric_limits<int32>::max();
	return static_cast<int32>(Number);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, double& OutNumber) const
{
	const FJsonValue* Value = FindValue(FieldName);
	return Value && Value->TryGetNumber(OutNumber);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, float& OutNumber) const
{
	const FJsonValue* Value = FindValue(FieldName);
	return Value && Value->TryGetNumber(OutNumber);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, int32& OutNumber) const
{
	const FJsonValue* Value = FindValue(FieldName);
	return Value && Value->TryGetNumber(OutNumber);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, uint32& OutNumber) const
{
	const FJsonValue* Value = FindValue(FieldName);
	return Value && Value->TryGetNumber(OutNumber);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, int64& OutNumber) const
{
	const FJsonValue* Value = FindValue(FieldName);
	return Value && Value->TryGetNumber(OutNumber);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, uint64& OutNumber) const
{
	const FJsonValue* Value = FindValue(FieldName);
	return Value && Value->TryGetNumber(OutNumber);
}

void FJsonObject::SetNumberField(const FString& FieldName, double Number)
{
	Values.Add(FieldName, MakeShared<FJsonValueNumber>(Number));
}

bool FJsonObject::GetBoolField(const FString& FieldName) const
{
	bool Result = false;
	TryGetBoolField(FieldName, Result);
	return Result;
}

bool FJsonObject::TryGetBoolField(const FString& FieldName, bool& OutBool) const
{
	const FJsonValue* Value = FindValue(FieldName);
	return Value && Value->TryGetBool(OutBool);
}

void FJsonObject::SetBoolField(const FString& FieldName, bool InValue)
{
	Values.Add(FieldName, MakeShared<FJsonValueBoolean>(InValue));
}

const TArray<TSharedPtr<FJsonValue>>& FJsonObject::GetArrayField(const FString& FieldName) const
{
	// Static because the function returns a reference: an empty local array would be gone by the
	// time the caller used it.
	static const TArray<TSharedPtr<FJsonValue>> Empty;
	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	return TryGetArrayField(FieldName, Array) ? *Array : Empty;
}

bool FJsonObject::TryGetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	const FJsonValue* Value = FindValue(FieldName);
	return Value && Value->TryGetArray(OutArray);
}

void FJsonObject::SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Array)
{
	Values.Add(FieldName, MakeShared<FJsonValueArray>(Array));
}

void FJsonObject::SetArrayField(const FString& FieldName, TArray<TSharedPtr<FJsonValue>>&& Array)
{
	Values.Add(FieldName, MakeShared<FJsonValueArray>(std::move(Array)));
}

// On success the caller shares the stored object, so edits show up in this one. On failure it gets
// a new empty object that is not attached here, and edits to it do not reach this one.
TSharedPtr<FJsonObject> FJsonObject::GetObjectField(const FString& FieldName) const
{
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (TryGetObjectField(FieldName, Object)) return *Object;
	return MakeShared<FJsonObject>();
}

bool FJsonObject::TryGetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>*& OutObject) const
{
	const FJsonValue* Value = FindValue(FieldName);
	return Value && Value->TryGetObject(OutObject);
}

// Hands out a shared pointer of the caller's own, which keeps the object alive even if the field
// is later replaced. OutObject is untouched on failure.
bool FJsonObject::TryGetObjectField(const FString& FieldName, TSharedPtr<FJsonObject>& OutObject) const
{
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (!TryGetObjectField(FieldName, Object)) return false;
	OutObject = *Object;
	return true;
}

void FJsonObject::SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& JsonObject)
{
	// An empty pointer is stored as a JSON null, so the field still exists afterwards.
	if (JsonObject) Values.Add(FieldName, MakeShared<FJsonValueObject>(JsonObject));
	else Values.Add(FieldName, MakeShared<FJsonValueNull>());
}

void FJsonObject::Duplicate(const TSharedPtr<const FJsonObject>& Source, const TSharedPtr<FJsonObject>& Dest)
{
	// Copying an object onto itself would add to the map while the loop below walks it.
	if (!Source || !Dest || Source.Get() == Dest.Get()) return;
	for (const auto& Pair : Source->Values) Dest->Values.Add(Pair.Key, FJsonValue::Duplicate(Pair.Value));
}
