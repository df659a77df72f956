/*
 * Sends the requests for global statistics, one per call, mostly to the GlobalGameStatistics
 * service. Parameter names are borrowed from the player statistics and gamification services.
 */
#include "QuarrowGlobalStatistics.h"

#include "ServiceRequest.h"

QuarrowGlobalStatistics::QuarrowGlobalStatistics(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowGlobalStatistics::readAllGlobalStats(IServerCallback* callback)
{
	ServiceRequest()
		.send(_client, ServiceName::GlobalGameStatistics, ServiceOperation::Read, callback);
}

// The stats parameter holds a list of names here, while the increment and process calls put a JSON
// object under the same name.
void QuarrowGlobalStatistics::readGlobalStatsSubset(const TArray<FString>& globalStats, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::PlayerStatisticsServiceStats, globalStats)
		.send(_client, ServiceName::GlobalGameStatistics, ServiceOperation::ReadSubset, callback);
}

// Goes to the Gamification service, not to GlobalGameStatistics as the other calls here do, so
// both the service and the operation must change together if this is ever moved.
void QuarrowGlobalStatistics::readGlobalStatsForCategory(const FString& category, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GamificationServiceCategory, category)
		.send(_client, ServiceName::Gamification, ServiceOperation::ReadGameStatisticsByCategory, callback);
}

void QuarrowGlobalStatistics::incrementGlobalGameStat(const FString& jsonData, IServerCallback* callback)
{
	ServiceRequest()
		.object(OperationParam::PlayerStatisticsServiceStats, jsonData)
		.send(_client, ServiceName::GlobalGameStatistics, ServiceOperation::UpdateIncrement, callback);
}

void QuarrowGlobalStatistics::processStatistics(const FString& jsonData, IServerCallback* callback)
{
	ServiceRequest()
		.object(OperationParam::PlayerStatisticsServiceStats, jsonData)
		.send(_client, ServiceName::GlobalGameStatistics, ServiceOperation::ProcessStatistics, callback);
}
