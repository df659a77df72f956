#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SaveGame.generated.h"

// The base of save-game records. A derived class declares what it keeps as reflected
// properties (UPROPERTY); UGameplayStatics writes and reads them by name and type.
UCLASS(abstract, Blueprintable, BlueprintType)
class ENGINE_API USaveGame : public UObject
{
	GENERATED_BODY()
};
