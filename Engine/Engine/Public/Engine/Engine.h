#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine.generated.h"

class UWorld;

enum class EGetWorldErrorMode : uint8
{
	ReturnNull,
	LogAndReturnNull,
	Assert,
};

// The engine object: the list of worlds, and the world of a context object.
UCLASS()
class ENGINE_API UEngine : public UObject
{
	GENERATED_BODY()

public:
	// The world the object belongs to (the object itself when it is a world); with
	// LogAndReturnNull a missing world is logged, with Assert it is fatal.
	UWorld* GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const;
	UWorld* GetWorldFromContextObjectChecked(const UObject* Object) const
	{
		return GetWorldFromContextObject(Object, EGetWorldErrorMode::Assert);
	}
	const TArray<UWorld*>& GetWorlds() const { return Worlds; }
	// GWorld, or else the first game world.
	UWorld* GetCurrentPlayWorld() const;

	// GEngine, made (rooted, not counted as a live object) when there is none.
	static UEngine* CreateEngineIfNeeded();

private:
	friend class UWorld;
	TArray<UWorld*> Worlds;
};

extern ENGINE_API UEngine* GEngine;
