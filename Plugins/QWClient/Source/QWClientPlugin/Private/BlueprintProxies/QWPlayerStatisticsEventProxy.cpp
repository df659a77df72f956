/*
 * Forwards statistics event nodes to QuarrowPlayerStatisticsEvent, either as one named event or as
 * a JSON batch.
 */
#include "BlueprintProxies/QWPlayerStatisticsEventProxy.h"

#include "QuarrowClient.h"
#include "QuarrowPlayerStatisticsEvent.h"

namespace
{
	constexpr auto StatisticsEvent = &QuarrowClient::getPlayerStatisticsEventService;
}

UQWPlayerStatisticsEventProxy* UQWPlayerStatisticsEventProxy::TriggerStatsEvent(UQuarrowWrapper* quarrowWrapper, FString eventName,
	int32 eventMultiplier)
{
	return CallService<ThisClass>(quarrowWrapper, StatisticsEvent, &QuarrowPlayerStatisticsEvent::triggerStatsEvent, eventName, eventMultiplier);
}

// Has no multiplier pin, unlike TriggerStatsEvent; whatever the events need must be in the JSON
// text, which this method passes on unparsed.
UQWPlayerStatisticsEventProxy* UQWPlayerStatisticsEventProxy::TriggerStatsEvents(UQuarrowWrapper* quarrowWrapper, FString jsonData)
{
	return CallService<ThisClass>(quarrowWrapper, StatisticsEvent, &QuarrowPlayerStatisticsEvent::triggerStatsEvents, jsonData);
}
