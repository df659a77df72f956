#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "QWReturnData.generated.h"

// What a Blueprint node or listener reports beside its JSON text: the call's service and
// operation (for upload reports the upload id, twice), its status and its reason code. 200 and 0
// for a success; a default record holds two empty texts and zeros.
USTRUCT(BlueprintType)
struct QWCLIENTPLUGIN_API FQW_ReturnData
{
	GENERATED_BODY()

	FQW_ReturnData() = default;
	FQW_ReturnData(FString serviceName, FString serviceOperation, int32 statusCode, int32 reasonCode)
		: ServiceName(std::move(serviceName))
		, ServiceOperation(std::move(serviceOperation))
		, StatusCode(statusCode)
		, ReasonCode(reasonCode)
	{
	}

	UPROPERTY(BlueprintReadWrite, Category = "Quarrow")
	FString ServiceName;

	UPROPERTY(BlueprintReadWrite, Category = "Quarrow")
	FString ServiceOperation;

	UPROPERTY(BlueprintReadWrite, Category = "Quarrow")
	int32 StatusCode = 0;

	UPROPERTY(BlueprintReadWrite, Category = "Quarrow")
	int32 ReasonCode = 0;
};
