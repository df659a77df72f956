#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;

// Requests of the backend's player statistics service ("playerStatistics"): the signed-in user's
// statistics and experience points. Every method queues one call through the client and returns
// at once; its outcome reaches the callback (which may be null) from inside runCallbacks.
//
// Both increments send "UPDATE" (one with "statistics", one with "xp_points"), and the read by
// category goes to the gamification service.
class QWCLIENTPLUGIN_API QuarrowPlayerStatistics
{
public:
	explicit QuarrowPlayerStatistics(QuarrowClient* client);

	void readAllUserStats(IServerCallback* callback);
	void readUserStatsSubset(const TArray<FString>& userStats, IServerCallback* callback);
	void readUserStatisticsByCategory(const FString& category, IServerCallback* callback);
	void resetAllUserStats(IServerCallback* callback);
	void incrementUserStats(const FString& jsonData, IServerCallback* callback);
	void getNextExperienceLevel(IServerCallback* callback);
	void incrementExperiencePoints(int32 xpValue, IServerCallback* callback);
	void setExperiencePoints(int32 xpValue, IServerCallback* callback);
	void processStatistics(const FString& jsonData, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
