/*
 * Triggers statistics events through the PlayerStatisticsEvent service, either one event by name
 * and multiplier or several in a single request.
 */
#include "QuarrowPlayerStatisticsEvent.h"

#include "ServiceRequest.h"

QuarrowPlayerStatisticsEvent::QuarrowPlayerStatisticsEvent(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowPlayerStatisticsEvent::triggerStatsEvent(const FString& eventName, int32 eventMultiplier, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PlayerStatisticEventServiceEventName, eventName)
		.number(OperationParam::PlayerStatisticEventServiceEventMultiplier, eventMultiplier)
		.send(_client, ServiceName::PlayerStatisticsEvent, ServiceOperation::Trigger, callback);
}

// The events arrive as ready-made JSON added with value, so names and multipliers must already be
// inside the text; one callback covers the batch.
void QuarrowPlayerStatisticsEvent::triggerStatsEvents(const FString& jsonData, IServerCallback* callback)
{
	ServiceRequest()
		.value(OperationParam::PlayerStatisticEventServiceEvents, jsonData)
		.send(_client, ServiceName::PlayerStatisticsEvent, ServiceOperation::TriggerMultiple, callback);
}
