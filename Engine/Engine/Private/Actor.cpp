/*
 * Guards begin and end of play with flags set before the callbacks run, so that neither dispatch
 * repeats, and removes the actor from its world on either destruction path.
 */
#include "GameFramework/Actor.h"

#include "Engine/World.h"

void AActor::BeginPlay()
{
}

void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	(void)EndPlayReason;
}

void AActor::DispatchBeginPlay()
{
	if (!bHasBegunPlay && !IsActorBeingDestroyed())
	{
		bHasBegunPlay = true;
		BeginPlay();
	}
}

void AActor::DispatchEndPlay(EEndPlayReason::Type Reason)
{
	if (bHasBegunPlay && !bHasEndedPlay)
	{
		bHasEndedPlay = true;
		EndPlay(Reason);
	}
}

bool AActor::Destroy()
{
	if (bBeingDestroyed)
	{
		return true;
	}
	// Set before EndPlay runs, so a Destroy call from that callback returns at once.
	bBeingDestroyed = true;
	DispatchEndPlay(EEndPlayReason::Destroyed);
	if (UWorld* World = GetWorld())
	{
		World->RemoveActor(this);
	}
	ConditionalBeginDestroy();
	return true;
}

void AActor::BeginDestroy()
{
	// Does nothing if Destroy has already ended play.
	DispatchEndPlay(EEndPlayReason::Destroyed);
	if (UWorld* World = GetWorld())
	{
		World->RemoveActor(this);
	}
	Super::BeginDestroy();
}
