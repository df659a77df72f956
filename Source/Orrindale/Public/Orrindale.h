#pragma once

#include "CoreMinimal.h"
#include "Orrindale.generated.h"

// The connection data of one app, as the game's Blueprint graphs keep it. Nothing in code reads
// or writes the fields, and no value for them is built in.
USTRUCT(BlueprintType)
struct ORRINDALE_API FAppIds
{
	GENERATED_BODY()

	// The server URL of the app.
	UPROPERTY(BlueprintReadWrite, Category = "Orrindale")
	FString serverUrl;

	// The app secret.
	UPROPERTY(BlueprintReadWrite, Category = "Orrindale")
	FString secretKey;

	// The app id.
	UPROPERTY(BlueprintReadWrite, Category = "Orrindale")
	FString appId;
};
