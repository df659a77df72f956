#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;
class ServiceOperation;

// Requests of the backend's gamification service ("gamification"): the user's achievements,
// quests, milestones and experience levels. Every method queues one call through the client and
// returns at once; its outcome reaches the callback (which may be null) from inside runCallbacks.
//
// The reads take the callback before their metadata flag (after the category in the two category
// reads); the flag is always sent. The operation alone says which quests or milestones are read.
class QWCLIENTPLUGIN_API QuarrowGamification
{
public:
	explicit QuarrowGamification(QuarrowClient* client);

	void readAllGamification(IServerCallback* callback, bool includeMetaData);
	void readQuests(IServerCallback* callback, bool includeMetaData);
	void readMilestones(IServerCallback* callback, bool includeMetaData);
	void readAchievements(IServerCallback* callback, bool includeMetaData);
	void readXpLevelsMetaData(IServerCallback* callback);
	void readAchievedAchievements(IServerCallback* callback, bool includeMetaData);
	void readCompletedQuests(IServerCallback* callback, bool includeMetaData);
	void readInProgressQuests(IServerCallback* callback, bool includeMetaData);
	void readNotStartedQuests(IServerCallback* callback, bool includeMetaData);
	void readQuestsWithStatus(IServerCallback* callback, bool includeMetaData);
	void readQuestsWithBasicPercentage(IServerCallback* callback, bool includeMetaData);
	void readQuestsWithComplexPercentage(IServerCallback* callback, bool includeMetaData);
	void readCompletedMilestones(IServerCallback* callback, bool includeMetaData);
	void readInProgressMilestones(IServerCallback* callback, bool includeMetaData);
	void readQuestsByCategory(const FString& category, IServerCallback* callback, bool includeMetaData);
	void readMilestonesByCategory(const FString& category, IServerCallback* callback, bool includeMetaData);
	void awardAchievements(const TArray<FString>& achievements, IServerCallback* callback);

private:
	// One of the plain reads: the metadata flag alone under the read's operation.
	void read(const ServiceOperation& operation, IServerCallback* callback, bool includeMetaData);

	QuarrowClient* _client;
};
