#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"
#include "OrrindaleGameModeBase.generated.h"

// The game's game mode. The rules of the demo live in its Blueprint assets; the class adds
// nothing to the engine's game mode.
UCLASS()
class ORRINDALE_API AOrrindaleGameModeBase : public AGameModeBase
{
	GENERATED_BODY()
};
