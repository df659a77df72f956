// The headless Orrindale demo: signs a player in through the Quarrow client,
// keeps the player's ids in the wrapper's save slot, reads the player's state,
// and on a later run reconnects as the same profile. It drives engine frames
// itself: each frame is an engine tick followed by the wrapper's runCallbacks.
#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "HAL/PlatformTime.h"
#include "IServerCallback.h"
#include "JsonUtil.h"
#include "Misc/EngineLoop.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "QuarrowAuthentication.h"
#include "QuarrowClient.h"
#include "QuarrowPlayerState.h"
#include "QuarrowWrapper.h"
#include "ServiceName.h"
#include "ServiceOperation.h"
#include "UObject/UObjectGlobals.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

DEFINE_LOG_CATEGORY_STATIC(LogOrrindaleDemo, Log, All);

namespace
{
	struct FDemoOptions
	{
		FString ServerUrl;
		FString AppId;
		FString Secret;
		FString Version = TEXT("1.0.0");
		FString ProjectDir;
		double TimeoutSeconds = 20.0;
	};

	// Waits for one call's answer.
	class FDemoCallback : public IServerCallback
	{
	public:
		void serverCallback(ServiceName, ServiceOperation, const FString& jsonData) override
		{
			bDone = true;
			bSucceeded = true;
			Json = jsonData;
		}
		void serverError(ServiceName, ServiceOperation, int statusCode, int reasonCode, const FString& jsonError) override
		{
			bDone = true;
			bSucceeded = false;
			Status = statusCode;
			Reason = reasonCode;
			Json = jsonError;
		}

		bool bDone = false;
		bool bSucceeded = false;
		int Status = 0;
		int Reason = 0;
		FString Json;
	};

	bool PumpUntilAnswered(UQuarrowWrapper* Wrapper, const FDemoCallback& Callback, double TimeoutSeconds)
	{
		return FEngineLoop::TickUntil([&]() {
			Wrapper->runCallbacks();
			return Callback.bDone;
		}, TimeoutSeconds);
	}

	FString DataField(const FString& ResponseJson, const TCHAR* Field)
	{
		const TSharedPtr<FJsonObject> Response = JsonUtil::jsonStringToValue(ResponseJson);
		if (!Response.IsValid()) return FString();
		const TSharedPtr<FJsonObject>* Data = nullptr;
		if (!Response->TryGetObjectField(TEXT("data"), Data) || !Data) return FString();
		FString Value;
		(*Data)->TryGetStringField(Field, Value);
		return Value;
	}

	bool ParseArgs(int Argc, char** Argv, FDemoOptions& Options)
	{
		for (int I = 1; I < Argc; ++I)
		{
			const char* Arg = Argv[I];
			const char* Value = I + 1 < Argc ? Argv[I + 1] : nullptr;
			auto Take = [&](const char* Name, FString& Out) {
				if (std::strcmp(Arg, Name) != 0) return false;
				if (!Value) return false;
				Out = FString(Value);
				++I;
				return true;
			};
			if (Take("--server-url", Options.ServerUrl) || Take("--app-id", Options.AppId) ||
				Take("--version", Options.Version) || Take("--project-dir", Options.ProjectDir))
			{
				continue;
			}
			if (std::strcmp(Arg, "--secret-env") == 0 && Value)
			{
				// The app secret is read from the named environment variable, so that it
				// never appears on a command line.
				const char* Secret = std::getenv(Value);
				Options.Secret = FString(Secret ? Secret : "");
				++I;
				continue;
			}
			std::fprintf(stderr, "unknown or incomplete argument: %s\n", Arg);
			return false;
		}
		return !Options.ServerUrl.IsEmpty() && !Options.AppId.IsEmpty() && !Options.Secret.IsEmpty();
	}
}

int main(int Argc, char** Argv)
{
	FDemoOptions Options;
	if (!ParseArgs(Argc, Argv, Options))
	{
		std::fprintf(stderr,
			"usage: OrrindaleDemo --server-url URL --app-id ID --secret-env VARIABLE [--version V] [--project-dir DIR]\n");
		return 2;
	}
	if (!Options.ProjectDir.IsEmpty())
	{
		FPaths::SetProjectDir(Options.ProjectDir);
	}
	FModuleManager::Get().StartupAll();

	UQuarrowWrapper* Wrapper = NewObject<UQuarrowWrapper>();
	Wrapper->m_wrapperName = TEXT("Orrindale"); // its save slot is "OrrindaleQuarrowSave"
	Wrapper->AddToRoot();
	Wrapper->initialize(Options.ServerUrl, Options.Secret, Options.AppId, Options.Version);

	int ExitCode = 0;
	const FString StoredProfile = Wrapper->getStoredProfileId();
	FDemoCallback Login;
	if (Wrapper->canReconnect())
	{
		UE_LOG(LogOrrindaleDemo, Display, TEXT("Stored profile %s found in the save slot: reconnecting"), *StoredProfile);
		Wrapper->reconnect(&Login);
	}
	else
	{
		UE_LOG(LogOrrindaleDemo, Display, TEXT("No stored profile: signing in anonymously"));
		Wrapper->authenticateAnonymous(&Login, true);
	}

	if (!PumpUntilAnswered(Wrapper, Login, Options.TimeoutSeconds) || !Login.bSucceeded)
	{
		UE_LOG(LogOrrindaleDemo, Error, TEXT("Sign-in failed: status %d, reason %d: %s"), Login.Status, Login.Reason, *Login.Json);
		ExitCode = 1;
	}
	else
	{
		const FString ProfileId = Wrapper->getClient()->getAuthenticationService()->getProfileId();
		UE_LOG(LogOrrindaleDemo, Display, TEXT("Signed in as profile %s%s"), *ProfileId,
			StoredProfile.IsEmpty() ? TEXT(" (new)") : (StoredProfile == ProfileId ? TEXT(" (the stored profile)") : TEXT(" (a different profile!)")));
		if (!StoredProfile.IsEmpty() && StoredProfile != ProfileId) ExitCode = 1;

		if (StoredProfile.IsEmpty())
		{
			FDemoCallback Rename;
			Wrapper->getClient()->getPlayerStateService()->updateUserName(TEXT("Wanderer of Orrindale"), &Rename);
			if (PumpUntilAnswered(Wrapper, Rename, Options.TimeoutSeconds) && Rename.bSucceeded)
			{
				UE_LOG(LogOrrindaleDemo, Display, TEXT("Player name set"));
			}
			else
			{
				UE_LOG(LogOrrindaleDemo, Error, TEXT("Setting the player name failed: status %d, reason %d"), Rename.Status, Rename.Reason);
				ExitCode = 1;
			}
		}

		FDemoCallback State;
		Wrapper->getClient()->getPlayerStateService()->readUserState(&State, FString());
		if (PumpUntilAnswered(Wrapper, State, Options.TimeoutSeconds) && State.bSucceeded)
		{
			UE_LOG(LogOrrindaleDemo, Display, TEXT("Player state read: profile %s, name \"%s\""),
				*DataField(State.Json, TEXT("profileId")), *DataField(State.Json, TEXT("playerName")));
		}
		else
		{
			UE_LOG(LogOrrindaleDemo, Error, TEXT("Reading the player state failed: status %d, reason %d"), State.Status, State.Reason);
			ExitCode = 1;
		}
		UE_LOG(LogOrrindaleDemo, Display, TEXT("Ids kept in save slot \"%s\""), *Wrapper->getSaveSlotName());
	}

	Wrapper->RemoveFromRoot();
	Wrapper->ConditionalBeginDestroy();
	CollectGarbage();
	FModuleManager::Get().ShutdownAll();
	return ExitCode;
}
