/*
 * Parses JSON text into objects or values, wraps strings as JSON values, and writes objects back
 * to text. The parsing functions report failure as a null pointer, so callers must test the result
 * before using it.
 */
#include "JsonUtil.h"

#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

TSharedPtr<FJsonObject> JsonUtil::jsonStringToValue(const FString& jsonString)
{
	TSharedPtr<FJsonObject> jsonObject;
	TSharedRef<TJsonReader<TCHAR>> reader = TJsonReaderFactory<TCHAR>::Create(jsonString);
	if (!FJsonSerializer::Deserialize(reader, jsonObject))
	{
		return nullptr;
	}
	return jsonObject;
}

TSharedPtr<FJsonValue> JsonUtil::jsonStringToActualValue(const FString& jsonString)
{
	TSharedPtr<FJsonValue> jsonValue;
	TSharedRef<TJsonReader<TCHAR>> reader = TJsonReaderFactory<TCHAR>::Create(jsonString);
	if (!FJsonSerializer::Deserialize(reader, jsonValue) || !jsonValue.IsValid())
	{
		return nullptr;
	}
	// Only an object or an array is accepted as the root; a bare string, number, boolean or null
	// gives a null pointer.
	if (jsonValue->Type != EJson::Object && jsonValue->Type != EJson::Array)
	{
		return nullptr;
	}
	return jsonValue;
}

TArray<TSharedPtr<FJsonValue>> JsonUtil::arrayToJsonArray(const TArray<FString>& array)
{
	TArray<TSharedPtr<FJsonValue>> jsonArray;
	jsonArray.Reserve(array.Num());
	for (const FString& item : array)
	{
		jsonArray.Add(MakeShared<FJsonValueString>(item));
	}
	return jsonArray;
}

// The writer's default print policy is the pretty one, so the text contains line breaks and
// indentation.
FString JsonUtil::jsonValueToString(const TSharedRef<FJsonObject>& jsonObject)
{
	FString text;
	TSharedRef<TJsonWriter<TCHAR>> writer = TJsonWriterFactory<TCHAR>::Create(&text);
	FJsonSerializer::Serialize(jsonObject, writer);
	return text;
}
