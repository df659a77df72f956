#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"

// JSON text to and from the engine's JSON objects and values. Stateless; safe on any thread.
class QWCLIENTPLUGIN_API JsonUtil
{
public:
	// The object the text holds, or null when the text is not one JSON object.
	static TSharedPtr<FJsonObject> jsonStringToValue(const FString& jsonString);

	// An object or array value for a text whose root is an object or an array; null otherwise
	// (invalid text, or a scalar root).
	static TSharedPtr<FJsonValue> jsonStringToActualValue(const FString& jsonString);

	// One JSON string value per input string, in order.
	static TArray<TSharedPtr<FJsonValue>> arrayToJsonArray(const TArray<FString>& array);

	// The object as pretty-printed JSON text.
	static FString jsonValueToString(const TSharedRef<FJsonObject>& jsonObject);
};
