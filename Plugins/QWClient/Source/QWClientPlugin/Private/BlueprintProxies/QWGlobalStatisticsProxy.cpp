/*
 * Forwards each global statistics node to the service method given as a member pointer, with the
 * pin values behind it. The nodes keep no state of their own and pass JSON text on without parsing
 * it.
 */
#include "BlueprintProxies/QWGlobalStatisticsProxy.h"

#include "QuarrowClient.h"
#include "QuarrowGlobalStatistics.h"

namespace
{
	// Deducing the type with auto works only while the getter has a single overload.
	constexpr auto GlobalStatistics = &QuarrowClient::getGlobalStatisticsService;
}

UQWGlobalStatisticsProxy* UQWGlobalStatisticsProxy::ReadAllGlobalStats(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, GlobalStatistics, &QuarrowGlobalStatistics::readAllGlobalStats);
}

// The whole array goes into one request, not one request for each name.
UQWGlobalStatisticsProxy* UQWGlobalStatisticsProxy::ReadGlobalStatsSubset(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& globalStats)
{
	return CallService<ThisClass>(quarrowWrapper, GlobalStatistics, &QuarrowGlobalStatistics::readGlobalStatsSubset, globalStats);
}

UQWGlobalStatisticsProxy* UQWGlobalStatisticsProxy::ReadGlobalStatsForCategory(UQuarrowWrapper* quarrowWrapper, FString category)
{
	return CallService<ThisClass>(quarrowWrapper, GlobalStatistics, &QuarrowGlobalStatistics::readGlobalStatsForCategory, category);
}

UQWGlobalStatisticsProxy* UQWGlobalStatisticsProxy::IncrementGlobalGameStat(UQuarrowWrapper* quarrowWrapper, FString jsonData)
{
	return CallService<ThisClass>(quarrowWrapper, GlobalStatistics, &QuarrowGlobalStatistics::incrementGlobalGameStat, jsonData);
}

// Has the same parameters as IncrementGlobalGameStat, so only the member pointer tells the two
// apart and a mix-up would compile.
UQWGlobalStatisticsProxy* UQWGlobalStatisticsProxy::ProcessStatistics(UQuarrowWrapper* quarrowWrapper, FString jsonData)
{
	return CallService<ThisClass>(quarrowWrapper, GlobalStatistics, &QuarrowGlobalStatistics::processStatistics, jsonData);
}
