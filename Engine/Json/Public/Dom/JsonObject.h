#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"

// A JSON object: members in the order in which they were first set, keys
// matched without regard to ASCII case (Values is an FString map). Setting an
// existing key replaces its value in place and keeps the key's first spelling.
//
// Getters of a member that is absent or of another kind return a default
// (empty string, 0, false, an empty array, a new empty object) and never
// crash; the TryGet forms say whether the member was there and convertible
// (see FJsonValue for the conversions).
class FJsonObject
{
public:
	TMap<FString, TSharedPtr<FJsonValue>> Values;

	FJsonObject() = default;

	// Any member / existence
	TSharedPtr<FJsonValue> TryGetField(const FString& FieldName) const
	{
		const TSharedPtr<FJsonValue>* Found = Values.Find(FieldName);
		return Found ? *Found : TSharedPtr<FJsonValue>();
	}
	// The member when it has the kind JsonType (None: any kind), else a null value (never a null pointer).
	template <EJson JsonType>
	TSharedPtr<FJsonValue> GetField(const FString& FieldName) const { return GetFieldOfType(FieldName, JsonType); }
	bool HasField(const FString& FieldName) const
	{
		const TSharedPtr<FJsonValue>* Found = Values.Find(FieldName);
		return Found && Found->IsValid();
	}
	template <EJson JsonType>
	bool HasTypedField(const FString& FieldName) const { return HasTypedField(JsonType, FieldName); }
	bool HasTypedField(EJson JsonType, const FString& FieldName) const;
	void SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value) { Values.Add(FieldName, Value); }
	void SetField(FString&& FieldName, TSharedPtr<FJsonValue>&& Value) { Values.Emplace(std::move(FieldName), std::move(Value)); }
	void RemoveField(const FString& FieldName) { Values.Remove(FieldName); }

	// Strings
	FString GetStringField(const FString& FieldName) const;
	bool TryGetStringField(const FString& FieldName, FString& OutString) const;
	bool TryGetStringArrayField(const FString& FieldName, TArray<FString>& OutArray) const;
	void SetStringField(const FString& FieldName, const FString& StringValue);

	// Numbers (doubles; the integer forms truncate toward zero, see FJsonValue)
	double GetNumberField(const FString& FieldName) const;
	// The number truncated toward zero; saturates at the int32 bounds, 0 when absent.
	int32 GetIntegerField(const FString& FieldName) const;
	bool TryGetNumberField(const FString& FieldName, double& OutNumber) const;
	bool TryGetNumberField(const FString& FieldName, float& OutNumber) const;
	bool TryGetNumberField(const FString& FieldName, int32& OutNumber) const;
	bool TryGetNumberField(const FString& FieldName, uint32& OutNumber) const;
	bool TryGetNumberField(const FString& FieldName, int64& OutNumber) const;
	bool TryGetNumberField(const FString& FieldName, uint64& OutNumber) const;
	void SetNumberField(const FString& FieldName, double Number);

	// Booleans
	bool GetBoolField(const FString& FieldName) const;
	bool TryGetBoolField(const FString& FieldName, bool& OutBool) const;
	void SetBoolField(const FString& FieldName, bool InValue);

	// Arrays
	const TArray<TSharedPtr<FJsonValue>>& GetArrayField(const FString& FieldName) const;
	bool TryGetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const;
	void SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Array);
	void SetArrayField(const FString& FieldName, TArray<TSharedPtr<FJsonValue>>&& Array);

	// Objects
	// Never null: an absent member or one of another kind gives a new empty object.
	TSharedPtr<FJsonObject> GetObjectField(const FString& FieldName) const;
	bool TryGetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>*& OutObject) const;
	bool TryGetObjectField(const FString& FieldName, TSharedPtr<FJsonObject>& OutObject) const;
	// A null object pointer stores the JSON value null under the key.
	void SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& JsonObject);

	// Deep copies: Dest receives copies of Source's members (added to or
	// replacing its own), nested objects and arrays copied all the way down.
	static void Duplicate(const TSharedPtr<const FJsonObject>& Source, const TSharedPtr<FJsonObject>& Dest);
	static void Duplicate(const TSharedPtr<FJsonObject>& Source, const TSharedPtr<FJsonObject>& Dest)
	{
		Duplicate(TSharedPtr<const FJsonObject>(Source), Dest);
	}

private:
	TSharedPtr<FJsonValue> GetFieldOfType(const FString& FieldName, EJson JsonType) const;
	const FJsonValue* FindValue(const FString& FieldName) const
	{
		const TSharedPtr<FJsonValue>* Found = Values.Find(FieldName);
		return Found ? Found->Get() : nullptr;
	}
};
