#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "GameModeBase.generated.h"

// The rules of a game. The engine's game mode holds nothing here; games derive from it.
UCLASS()
class ENGINE_API AGameModeBase : public AActor
{
	GENERATED_BODY()
};
