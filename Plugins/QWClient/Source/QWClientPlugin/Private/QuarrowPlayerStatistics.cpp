/*
 * Reads, changes and resets player statistics and experience points. Most requests go to the
 * PlayerStatistics service, but reading by category goes to Gamification. The Update operation
 * serves both statistics and experience points, told apart by the parameter key.
 */
#include "QuarrowPlayerStatistics.h"

#include "ServiceRequest.h"

QuarrowPlayerStatistics::QuarrowPlayerStatistics(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowPlayerStatistics::readAllUserStats(IServerCallback* callback)
{
	ServiceRequest()
		.send(_client, ServiceName::PlayerStatistics, ServiceOperation::Read, callback);
}

// Sends the statistic names as an array under the same key that incrementUserStats fills with a
// JSON object.
void QuarrowPlayerStatistics::readUserStatsSubset(const TArray<FString>& userStats, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::PlayerStatisticsServiceStats, userStats)
		.send(_client, ServiceName::PlayerStatistics, ServiceOperation::ReadSubset, callback);
}

// Service and parameter key both belong to Gamification here, so they must stay paired.
void QuarrowPlayerStatistics::readUserStatisticsByCategory(const FString& category, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GamificationServiceCategory, category)
		.send(_client, ServiceName::Gamification, ServiceOperation::ReadPlayerStatisticsByCategory, callback);
}

void QuarrowPlayerStatistics::resetAllUserStats(IServerCallback* callback)
{
	ServiceRequest()
		.send(_client, ServiceName::PlayerStatistics, ServiceOperation::Reset, callback);
}

void QuarrowPlayerStatistics::incrementUserStats(const FString& jsonData, IServerCallback* callback)
{
	ServiceRequest()
		.object(OperationParam::PlayerStatisticsServiceStats, jsonData)
		.send(_client, ServiceName::PlayerStatistics, ServiceOperation::Update, callback);
}

void QuarrowPlayerStatistics::getNextExperienceLevel(IServerCallback* callback)
{
	ServiceRequest()
		.send(_client, ServiceName::PlayerStatistics, ServiceOperation::ReadNextXplevel, callback);
}

// Shares the Update operation with incrementUserStats; the experience points key marks this as an
// XP change. Passing 100 here asks for 100 more, while setExperiencePoints sends 100 under the
// same key with SetXpPoints to make it the total.
void QuarrowPlayerStatistics::incrementExperiencePoints(int32 xpValue, IServerCallback* callback)
{
	ServiceRequest()
		.number(OperationParam::PlayerStatisticsExperiencePoints, xpValue)
		.send(_client, ServiceName::PlayerStatistics, ServiceOperation::Update, callback);
}

void QuarrowPlayerStatistics::setExperiencePoints(int32 xpValue, IServerCallback* callback)
{
	ServiceRequest()
		.number(OperationParam::PlayerStatisticsExperiencePoints, xpValue)
		.send(_client, ServiceName::PlayerStatistics, ServiceOperation::SetXpPoints, callback);
}

// Carries the same key and JSON form as incrementUserStats, differing only in the operation.
void QuarrowPlayerStatistics::processStatistics(const FString& jsonData, IServerCallback* callback)
{
	ServiceRequest()
		.object(OperationParam::PlayerStatisticsServiceStats, jsonData)
		.send(_client, ServiceName::PlayerStatistics, ServiceOperation::ProcessStatistics, callback);
}
