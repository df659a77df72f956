#pragma once

#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "QuarrowSave.generated.h"

// The record a wrapper keeps in its save slot between runs: the player's profile id, anonymous
// id and the kind of the last prepared login. The engine's save system writes and reads the
// reflected properties by name and type.
UCLASS()
class QWCLIENTPLUGIN_API UQuarrowSave : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY(VisibleAnywhere, Category = Basic)
	FString ProfileId;

	UPROPERTY(VisibleAnywhere, Category = Basic)
	FString AnonymousId;

	// "Anonymous" after an anonymous login was prepared, else empty.
	UPROPERTY(VisibleAnywhere, Category = Basic)
	FString AuthenticationType;

	// The suffix of the slot's name, after the wrapper's name.
	UPROPERTY(VisibleAnywhere, Category = Basic)
	FString SaveSlotName = TEXT("QuarrowSave");

	// The user index handed to the engine's slot operations.
	UPROPERTY(VisibleAnywhere, Category = Basic)
	uint32 UserIndex = 0;
};
