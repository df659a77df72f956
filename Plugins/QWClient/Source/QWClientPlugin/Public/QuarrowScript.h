#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;
class ServiceOperation;

// Requests of the backend's cloud script service ("script"): running a script now, later or at a
// parent level or a peer, cancelling a scheduled job and listing running and scheduled scripts.
// Script data is JSON text sent as an object, and only when it is not empty. Every method queues
// one call through the client and returns at once; its outcome reaches the callback (which may be
// null) from inside runCallbacks.
class QWCLIENTPLUGIN_API QuarrowScript
{
public:
	explicit QuarrowScript(QuarrowClient* client);

	void runScript(const FString& scriptName, const FString& jsonScriptData, IServerCallback* callback);
	// startDateInUTC: milliseconds since 1970-01-01 00:00:00 UTC, sent as given.
	void scheduleRunScriptMillisUTC(const FString& scriptName, const FString& jsonScriptData, int64 startDateInUTC, IServerCallback* callback);
	void scheduleRunScriptMinutes(const FString& scriptName, const FString& jsonScriptData, int32 minutesFromNow, IServerCallback* callback);
	void runParentScript(const FString& scriptName, const FString& jsonScriptData, const FString& parentLevel, IServerCallback* callback);
	void cancelScheduledScript(const FString& jobId, IServerCallback* callback);
	void runPeerScript(const FString& scriptName, const FString& jsonScriptData, const FString& peer, IServerCallback* callback);
	void runPeerScriptAsync(const FString& scriptName, const FString& jsonScriptData, const FString& peer, IServerCallback* callback);
	void getRunningOrQueuedCloudScripts(IServerCallback* callback);
	// The date is taken as UTC and sent in milliseconds since 1970, its milliseconds dropped
	// (whole seconds, truncated toward zero, times 1000).
	void getScheduledCloudScripts(FDateTime startDateInUTC, IServerCallback* callback);

private:
	// A peer's script, now or as a job: the same data under their own operations ("peer" comes
	// before the script data here).
	void runPeer(const ServiceOperation& operation, const FString& scriptName, const FString& jsonScriptData, const FString& peer, IServerCallback* callback);

	QuarrowClient* _client;
};
