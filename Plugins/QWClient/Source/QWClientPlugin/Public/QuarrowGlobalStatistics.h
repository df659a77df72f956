#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;

// Requests of the backend's global statistics service ("globalGameStatistics"): the statistics
// the backend keeps for the whole app. Every method queues one call through the client and
// returns at once; its outcome reaches the callback (which may be null) from inside runCallbacks.
// The read by category goes to the gamification service.
class QWCLIENTPLUGIN_API QuarrowGlobalStatistics
{
public:
	explicit QuarrowGlobalStatistics(QuarrowClient* client);

	void readAllGlobalStats(IServerCallback* callback);
	void readGlobalStatsSubset(const TArray<FString>& globalStats, IServerCallback* callback);
	void readGlobalStatsForCategory(const FString& category, IServerCallback* callback);
	void incrementGlobalGameStat(const FString& jsonData, IServerCallback* callback);
	void processStatistics(const FString& jsonData, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
