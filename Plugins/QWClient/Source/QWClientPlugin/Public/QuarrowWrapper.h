#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

class QWCLIENTPLUGIN_API UQuarrowWrapper
{
public:
	static FString buildErrorJson(int32 statusCode, int32 reasonCode, const FString& statusMessage);
	static FString GetJsonString(const TSharedRef<FJsonObject>& json);
};
