#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Templates/UniquePtr.h"
#include "UObject/Object.h"
#include "World.generated.h"

class AActor;
class FTimerManager;

// A world: its own clock, timer manager and actors. CreateWorld registers the world's tick
// with the engine tick (FEngineLoop), so every FEngineLoop::Tick advances the world by the
// engine's delta and fires its due timers. The first world made for the engine becomes GWorld.
UCLASS()
class ENGINE_API UWorld : public UObject
{
	GENERATED_BODY()

public:
	UWorld();
	virtual ~UWorld() override;

	// Makes a rooted world whose tick runs in the engine tick. bInformEngineOfWorld adds it to
	// GEngine's worlds (making the engine object when there is none) and makes it GWorld when
	// GWorld is empty.
	static UWorld* CreateWorld(EWorldType::Type InWorldType = EWorldType::Game, bool bInformEngineOfWorld = true, FName WorldName = NAME_None);
	// Ends its actors, drops its timers, leaves the engine tick and GEngine's worlds (GWorld
	// becomes NewWorld when it was this world), unroots it and begins its destruction.
	void DestroyWorld(bool bInformEngineOfWorld, UWorld* NewWorld = nullptr);

	FTimerManager& GetTimerManager() const;
	virtual UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	// Advances the world's clock by DeltaSeconds and runs its timers.
	void Tick(ELevelTick TickType, float DeltaSeconds);
	// Seconds of world time since the world was made, and the last tick's delta.
	double GetTimeSeconds() const { return TimeSeconds; }
	float GetDeltaSeconds() const { return DeltaTimeSeconds; }
	uint64 GetTickCount() const { return TickCount; }

	// Makes an actor of the class in this world and begins its play.
	AActor* SpawnActor(UClass* Class);
	template <typename T>
	T* SpawnActor(UClass* Class = nullptr)
	{
		return QWReflection::DowncastObject<T>(SpawnActor(Class ? Class : QWReflection::StaticClassOf<T>()));
	}
	const TArray<AActor*>& GetActors() const { return Actors; }

	EWorldType::Type WorldType = EWorldType::None;

	virtual void BeginDestroy() override;

private:
	friend class AActor;
	void RemoveActor(AActor* Actor);
	void Teardown(UWorld* NewWorld);

	TUniquePtr<FTimerManager> TimerManager;
	TArray<AActor*> Actors;
	double TimeSeconds = 0.0;
	float DeltaTimeSeconds = 0.0f;
	uint64 TickCount = 0;
	uint64 EngineTickHandle = 0;
	bool bTornDown = false;
};

// The world that engine code without a world of its own uses (timers of the lobby and the
// push notification service); null when no world exists.
extern ENGINE_API UWorld* GWorld;
