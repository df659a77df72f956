#pragma once

#include "CoreMinimal.h"
#include "Templates/TypeHash.h"

namespace EWorldType
{
	enum Type
	{
		None,
		Game,
		Editor,
		PIE,
		EditorPreview,
		GamePreview,
		GameRPC,
		Inactive
	};
}

// What a world's tick does; this engine's worlds always run everything.
enum ELevelTick
{
	LEVELTICK_TimeOnly = 0,
	LEVELTICK_ViewportsOnly = 1,
	LEVELTICK_All = 2,
	LEVELTICK_PauseTick = 3,
};

namespace EEndPlayReason
{
	enum Type : int32
	{
		Destroyed,
		LevelTransition,
		EndPlayInEditor,
		RemovedFromWorld,
		Quit
	};
}

// Names one timer of a timer manager. A default handle names none.
struct FTimerHandle
{
	FTimerHandle() = default;

	bool IsValid() const { return Handle != 0; }
	void Invalidate() { Handle = 0; }
	bool operator==(const FTimerHandle& Other) const { return Handle == Other.Handle; }
	bool operator!=(const FTimerHandle& Other) const { return Handle != Other.Handle; }
	FString ToString() const { return FString::Printf(TEXT("%llu"), static_cast<unsigned long long>(Handle)); }
	friend uint32 GetTypeHash(const FTimerHandle& H) { return GetTypeHash(H.Handle); }

private:
	friend class FTimerManager;
	uint64 Handle = 0;
};
