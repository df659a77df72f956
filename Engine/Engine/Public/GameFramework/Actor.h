#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "UObject/Object.h"
#include "Actor.generated.h"

// An object placed in a world: made by UWorld::SpawnActor (or NewObject with a world as its
// outer), it begins play when spawned and ends it when destroyed or when its world goes.
UCLASS()
class ENGINE_API AActor : public UObject
{
	GENERATED_BODY()

public:
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);

	// Ends play (once), leaves the world and begins destruction.
	bool Destroy();
	bool HasActorBegunPlay() const { return bHasBegunPlay; }
	bool IsActorBeingDestroyed() const { return bBeingDestroyed || HasBegunDestroy(); }

	void DispatchBeginPlay();
	virtual void BeginDestroy() override;

private:
	void DispatchEndPlay(EEndPlayReason::Type Reason);

	bool bHasBegunPlay = false;
	bool bHasEndedPlay = false;
	bool bBeingDestroyed = false;
};
