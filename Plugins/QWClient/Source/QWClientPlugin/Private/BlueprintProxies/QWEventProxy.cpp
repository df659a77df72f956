/*
 * Lets Blueprint send events to other players and update, delete or fetch incoming ones through
 * the client's event service. Each function is one CallService call that passes its pins on in
 * order and returns the resulting proxy, with no state kept here.
 */
#include "BlueprintProxies/QWEventProxy.h"

#include "QuarrowClient.h"
#include "QuarrowEvent.h"

namespace
{
	// The getter is resolved against a client on each call, so no service pointer is kept between
	// calls.
	constexpr auto Event = &QuarrowClient::getEventService;
}

UQWEventProxy* UQWEventProxy::SendEvent(UQuarrowWrapper* quarrowWrapper, const FString& toPlayerId, const FString& eventType,
	const FString& jsonEventData)
{
	return CallService<ThisClass>(quarrowWrapper, Event, &QuarrowEvent::sendEvent, toPlayerId, eventType, jsonEventData);
}

UQWEventProxy* UQWEventProxy::SendEventToProfiles(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& toIds, const FString& eventType,
	const FString& jsonEventData)
{
	// Takes a list of recipients where SendEvent takes one id; the list is passed on whole, in a
	// single request.
	return CallService<ThisClass>(quarrowWrapper, Event, &QuarrowEvent::sendEventToProfiles, toIds, eventType, jsonEventData);
}

UQWEventProxy* UQWEventProxy::UpdateIncomingEventData(UQuarrowWrapper* quarrowWrapper, const FString& evId, const FString& jsonEventData)
{
	return CallService<ThisClass>(quarrowWrapper, Event, &QuarrowEvent::updateIncomingEventData, evId, jsonEventData);
}

UQWEventProxy* UQWEventProxy::UpdateIncomingEventDataIfExists(UQuarrowWrapper* quarrowWrapper, const FString& evId,
	const FString& jsonEventData)
{
	// Same arguments as UpdateIncomingEventData; only the service method differs.
	return CallService<ThisClass>(quarrowWrapper, Event, &QuarrowEvent::updateIncomingEventDataIfExists, evId, jsonEventData);
}

UQWEventProxy* UQWEventProxy::DeleteIncomingEvent(UQuarrowWrapper* quarrowWrapper, const FString& evId)
{
	return CallService<ThisClass>(quarrowWrapper, Event, &QuarrowEvent::deleteIncomingEvent, evId);
}

UQWEventProxy* UQWEventProxy::DeleteIncomingEvents(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& evIds)
{
	return CallService<ThisClass>(quarrowWrapper, Event, &QuarrowEvent::deleteIncomingEvents, evIds);
}

UQWEventProxy* UQWEventProxy::DeleteIncomingEventsOlderThan(UQuarrowWrapper* quarrowWrapper, int64 dateMillis)
{
	// The date needs 64 bits: an int32 of milliseconds ends at 2,147,483,647, which is less than
	// 25 days.
	return CallService<ThisClass>(quarrowWrapper, Event, &QuarrowEvent::deleteIncomingEventsOlderThan, dateMillis);
}

UQWEventProxy* UQWEventProxy::DeleteIncomingEventsByTypeOlderThan(UQuarrowWrapper* quarrowWrapper, const FString& eventType, int64 dateMillis)
{
	// The type comes before the date, narrowing the deletion above to one kind of event.
	return CallService<ThisClass>(quarrowWrapper, Event, &QuarrowEvent::deleteIncomingEventsByTypeOlderThan, eventType, dateMillis);
}

UQWEventProxy* UQWEventProxy::GetEvents(UQuarrowWrapper* quarrow)
{
	return CallService<ThisClass>(quarrow, Event, &QuarrowEvent::getEvents);
}
