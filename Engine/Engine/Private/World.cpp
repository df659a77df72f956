/*
 * Creates worlds, drives their clocks and timers from the engine tick, and takes them apart again.
 * CreateWorld roots a world and registers a callback that leads to Tick, which moves the clock on
 * and then fires the timers. DestroyWorld and BeginDestroy both go through Teardown, where
 * bTornDown lets only the first pass do the work and also turns off Tick and SpawnActor.
 */
#include "Engine/World.h"

#include "Engine/Engine.h"
#include "GameFramework/Actor.h"
#include "Misc/EngineLoop.h"
#include "TimerManager.h"
#include "UObject/Package.h"
#include "UObject/WeakObjectPtrTemplates.h"

UWorld* GWorld = nullptr;

namespace
{
	// Worlds tick after the tick functions of the I/O modules (which use priority 0).
	constexpr int32 WorldTickPriority = 100;
}

UWorld::UWorld()
	: TimerManager(MakeUnique<FTimerManager>())
{
}

UWorld::~UWorld() = default;

UWorld* UWorld::CreateWorld(EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName)
{
	UWorld* World = NewObject<UWorld>(GetTransientPackage(), UWorld::StaticClass(), WorldName);
	World->WorldType = InWorldType;
	World->AddToRoot();
	// The callback holds the world weakly, so a tick that comes after the world is gone does
	// nothing.
	TWeakObjectPtr<UWorld> Weak(World);
	World->EngineTickHandle = FEngineLoop::RegisterTickFunction([Weak](double DeltaSeconds) {
		if (UWorld* W = Weak.Get())
		{
			W->Tick(LEVELTICK_All, static_cast<float>(DeltaSeconds));
		}
	}, WorldTickPriority);
	if (bInformEngineOfWorld)
	{
		UEngine::CreateEngineIfNeeded()->Worlds.Add(World);
		if (!GWorld)
		{
			GWorld = World;
		}
	}
	return World;
}

void UWorld::Teardown(UWorld* NewWorld)
{
	if (bTornDown)
	{
		return;
	}
	// Set first, so that code run while the actors are destroyed cannot enter the teardown again
	// or spawn into this world.
	bTornDown = true;
	// A copy, because a destroyed actor takes itself out of Actors during the loop.
	const TArray<AActor*> Remaining = Actors;
	for (AActor* Actor : Remaining)
	{
		Actor->Destroy();
	}
	Actors.Empty();
	TimerManager->ClearAllTimers();
	if (EngineTickHandle)
	{
		FEngineLoop::UnregisterTickFunction(EngineTickHandle);
		EngineTickHandle = 0;
	}
	if (GEngine)
	{
		GEngine->Worlds.Remove(this);
	}
	if (GWorld == this)
	{
		GWorld = NewWorld != this ? NewWorld : nullptr;
	}
}

void UWorld::DestroyWorld(bool bInformEngineOfWorld, UWorld* NewWorld)
{
	(void)bInformEngineOfWorld;
	Teardown(NewWorld);
	RemoveFromRoot();
	ConditionalBeginDestroy();
}

void UWorld::BeginDestroy()
{
	// Destroyed without DestroyWorld: still leave the engine tick and GWorld.
	Teardown(nullptr);
	Super::BeginDestroy();
}

FTimerManager& UWorld::GetTimerManager() const
{
	return *TimerManager;
}

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
	(void)TickType;
	if (bTornDown)
	{
		return;
	}
	++TickCount;
	DeltaTimeSeconds = DeltaSeconds;
	TimeSeconds += DeltaSeconds;
	TimerManager->Tick(DeltaSeconds);
}

AActor* UWorld::SpawnActor(UClass* Class)
{
	if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract) || bTornDown)
	{
		return nullptr;
	}
	AActor* Actor = NewObject<AActor>(this, Class);
	// Listed before play begins, so BeginPlay already finds the actor in GetActors.
	Actors.Add(Actor);
	Actor->DispatchBeginPlay();
	return Actor;
}

void UWorld::RemoveActor(AActor* Actor)
{
	Actors.Remove(Actor);
}
