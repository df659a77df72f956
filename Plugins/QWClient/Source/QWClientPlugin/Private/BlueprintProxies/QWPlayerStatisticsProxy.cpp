/*
 * Implements the player statistics nodes as forwards to QuarrowPlayerStatistics. Each method gives
 * CallService the shared getter, one service method and its pin values, then returns the resulting
 * proxy. No statistics are cached here, so a read that should reflect an increment or a reset has
 * to be started after that request has finished.
 */
#include "BlueprintProxies/QWPlayerStatisticsProxy.h"

#include "QuarrowClient.h"
#include "QuarrowPlayerStatistics.h"

namespace
{
	// Stored as a member-function pointer, so the service is taken from the client of whichever
	// wrapper a node was given.
	constexpr auto PlayerStatistics = &QuarrowClient::getPlayerStatisticsService;
}

UQWPlayerStatisticsProxy* UQWPlayerStatisticsProxy::ReadAllUserStats(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerStatistics, &QuarrowPlayerStatistics::readAllUserStats);
}

// The list of names is passed on whole; an empty list is not turned into ReadAllUserStats here.
UQWPlayerStatisticsProxy* UQWPlayerStatisticsProxy::ReadUserStatsSubset(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& userStats)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerStatistics, &QuarrowPlayerStatistics::readUserStatsSubset, userStats);
}

UQWPlayerStatisticsProxy* UQWPlayerStatisticsProxy::ReadUserStatisticsByCategory(UQuarrowWrapper* quarrowWrapper, FString category)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerStatistics, &QuarrowPlayerStatistics::readUserStatisticsByCategory, category);
}

UQWPlayerStatisticsProxy* UQWPlayerStatisticsProxy::ResetAllUserStats(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerStatistics, &QuarrowPlayerStatistics::resetAllUserStats);
}

UQWPlayerStatisticsProxy* UQWPlayerStatisticsProxy::IncrementUserStats(UQuarrowWrapper* quarrowWrapper, FString jsonData)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerStatistics, &QuarrowPlayerStatistics::incrementUserStats, jsonData);
}

UQWPlayerStatisticsProxy* UQWPlayerStatisticsProxy::GetNextExperienceLevel(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerStatistics, &QuarrowPlayerStatistics::getNextExperienceLevel);
}

// Differs from SetExperiencePoints only in the service method it names, and both take an int32.
// Mixing them up would compile, yet one value is an amount to add and the other a new total.
UQWPlayerStatisticsProxy* UQWPlayerStatisticsProxy::IncrementExperiencePoints(UQuarrowWrapper* quarrowWrapper, int32 xpValue)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerStatistics, &QuarrowPlayerStatistics::incrementExperiencePoints, xpValue);
}

UQWPlayerStatisticsProxy* UQWPlayerStatisticsProxy::SetExperiencePoints(UQuarrowWrapper* quarrowWrapper, int32 xpValue)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerStatistics, &QuarrowPlayerStatistics::setExperiencePoints, xpValue);
}

// Accepts the same kind of JSON string pin as IncrementUserStats but goes to another service
// method, so the two nodes are not interchangeable.
UQWPlayerStatisticsProxy* UQWPlayerStatisticsProxy::ProcessStatistics(UQuarrowWrapper* quarrowWrapper, FString jsonData)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerStatistics, &QuarrowPlayerStatistics::processStatistics, jsonData);
}
