/*
 * Turns gamification calls into requests to the Gamification service. Most of the readers differ
 * only in their operation and go through the shared read method, which adds the metadata flag and
 * sends. Calls that need another parameter, or no flag, build their own ServiceRequest. The
 * methods return nothing, so the callback handed to send is the caller's link to the outcome, and
 * the client given to the constructor is used for each send.
 */
#include "QuarrowGamification.h"

#include "ServiceRequest.h"

QuarrowGamification::QuarrowGamification(QuarrowClient* client)
	: _client(client)
{
}

// Common path of the plain readers. The flag is added whether it is true or false, so the choice
// is passed on explicitly. A new reader that needs just this flag can be one more line that names
// its operation; one with further parameters cannot use this method, because the request is
// already sent when it returns.
void QuarrowGamification::read(const ServiceOperation& operation, IServerCallback* callback, bool includeMetaData)
{
	ServiceRequest()
		.flag(OperationParam::GamificationServiceIncludeMetaData, includeMetaData)
		.send(_client, ServiceName::Gamification, operation, callback);
}

void QuarrowGamification::readAllGamification(IServerCallback* callback, bool includeMetaData) { read(ServiceOperation::Read, callback, includeMetaData); }
void QuarrowGamification::readQuests(IServerCallback* callback, bool includeMetaData) { read(ServiceOperation::ReadQuests, callback, includeMetaData); }
void QuarrowGamification::readMilestones(IServerCallback* callback, bool includeMetaData) { read(ServiceOperation::ReadMilestones, callback, includeMetaData); }
void QuarrowGamification::readAchievements(IServerCallback* callback, bool includeMetaData) { read(ServiceOperation::ReadAchievements, callback, includeMetaData); }

// Bypasses read because this operation is sent without the metadata flag, or any other parameter.
void QuarrowGamification::readXpLevelsMetaData(IServerCallback* callback)
{
	ServiceRequest()
		.send(_client, ServiceName::Gamification, ServiceOperation::ReadXpLevels, callback);
}

void QuarrowGamification::readAchievedAchievements(IServerCallback* callback, bool includeMetaData) { read(ServiceOperation::ReadAchievedAchievements, callback, includeMetaData); }
void QuarrowGamification::readCompletedQuests(IServerCallback* callback, bool includeMetaData) { read(ServiceOperation::ReadCompletedQuests, callback, includeMetaData); }
void QuarrowGamification::readInProgressQuests(IServerCallback* callback, bool includeMetaData) { read(ServiceOperation::ReadInProgressQuests, callback, includeMetaData); }
void QuarrowGamification::readNotStartedQuests(IServerCallback* callback, bool includeMetaData) { read(ServiceOperation::ReadNotStartedQuests, callback, includeMetaData); }
void QuarrowGamification::readQuestsWithStatus(IServerCallback* callback, bool includeMetaData) { read(ServiceOperation::ReadQuestsWithStatus, callback, includeMetaData); }
void QuarrowGamification::readQuestsWithBasicPercentage(IServerCallback* callback, bool includeMetaData) { read(ServiceOperation::ReadQuestsWithBasicPercentage, callback, includeMetaData); }
void QuarrowGamification::readQuestsWithComplexPercentage(IServerCallback* callback, bool includeMetaData) { read(ServiceOperation::ReadQuestsWithComplexPercentage, callback, includeMetaData); }
void QuarrowGamification::readCompletedMilestones(IServerCallback* callback, bool includeMetaData) { read(ServiceOperation::ReadCompletedMilestones, callback, includeMetaData); }
void QuarrowGamification::readInProgressMilestones(IServerCallback* callback, bool includeMetaData) { read(ServiceOperation::ReadInProgressMilestones, callback, includeMetaData); }

// Builds its own request, since the category has to be added before send and read offers no place
// for it. The category is passed on as given, with no check for an empty one.
void QuarrowGamification::readQuestsByCategory(const FString& category, IServerCallback* callback, bool includeMetaData)
{
	ServiceRequest()
		.str(OperationParam::GamificationServiceCategory, category)
		.flag(OperationParam::GamificationServiceIncludeMetaData, includeMetaData)
		.send(_client, ServiceName::Gamification, ServiceOperation::ReadQuestsByCategory, callback);
}

void QuarrowGamification::readMilestonesByCategory(const FString& category, IServerCallback* callback, bool includeMetaData)
{
	ServiceRequest()
		.str(OperationParam::GamificationServiceCategory, category)
		.flag(OperationParam::GamificationServiceIncludeMetaData, includeMetaData)
		.send(_client, ServiceName::Gamification, ServiceOperation::ReadMilestonesByCategory, callback);
}

// The whole list travels in one request with one callback, so the caller gets no separate callback
// per achievement. An empty list is not filtered out here and is sent too.
void QuarrowGamification::awardAchievements(const TArray<FString>& achievements, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::GamificationServiceAchievementsName, achievements)
		.send(_client, ServiceName::Gamification, ServiceOperation::AwardAchievements, callback);
}
