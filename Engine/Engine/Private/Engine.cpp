/*
 * Creates the shared engine object on first request and finds worlds for callers, either through a
 * context object or by preferring GWorld over the engine's own list.
 */
#include "Engine/Engine.h"

#include "Engine/World.h"
#include "UObject/Package.h"

UEngine* GEngine = nullptr;

DEFINE_LOG_CATEGORY_STATIC(LogEngine, Log, All);

UEngine* UEngine::CreateEngineIfNeeded()
{
	if (!GEngine)
	{
		FStaticConstructObjectParameters Params;
		Params.Class = UEngine::StaticClass();
		Params.Outer = GetTransientPackage();
		Params.Name = FName(TEXT("GameEngine"));
		// The root set keeps the engine alive through garbage collection even when no other object
		// refers to it.
		Params.InternalSetFlags = EInternalObjectFlags::RootSet | EInternalObjectFlags::Native;
		GEngine = static_cast<UEngine*>(StaticConstructObject_Internal(Params));
	}
	return GEngine;
}

UWorld* UEngine::GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const
{
	// A null object and an object without a world are treated alike; ErrorMode picks the response.
	UWorld* World = Object ? Object->GetWorld() : nullptr;
	if (!World)
	{
		switch (ErrorMode)
		{
		case EGetWorldErrorMode::LogAndReturnNull:
			UE_LOG(LogEngine, Warning, TEXT("No world was found for object (%s) passed in to UEngine::GetWorldFromContextObject()."),
				Object ? *Object->GetPathName() : TEXT("null"));
			break;
		case EGetWorldErrorMode::Assert:
			UE_LOG(LogEngine, Fatal, TEXT("No world was found for object (%s)."), Object ? *Object->GetPathName() : TEXT("null"));
			QWCheckFailed("GetWorldFromContextObject found no world", __FILE__, __LINE__);
			break;
		case EGetWorldErrorMode::ReturnNull:
			break;
		}
	}
	return World;
}

UWorld* UEngine::GetCurrentPlayWorld() const
{
	if (GWorld)
	{
		return GWorld;
	}
	// Without GWorld, the first game world in list order wins, and null means there is none.
	for (UWorld* World : Worlds)
	{
		if (World->WorldType == EWorldType::Game)
		{
			return World;
		}
	}
	return nullptr;
}
