/*
 * Sends events to other players and manages the incoming ones through the Event service. Sending
 * addresses recipients by id, while updating and deleting address events already received by event
 * id, by age, or by type and age. Each method makes one request and reports through the callback
 * given to send; no events are held here, so getEvents is a fresh request every time.
 */
#include "QuarrowEvent.h"

#include "ServiceRequest.h"

QuarrowEvent::QuarrowEvent(QuarrowClient* client)
	: _client(client)
{
}

// A single recipient goes under SendToId as a string; sendEventToProfiles uses SendToIds with an
// array. The key, the value type and the operation have to change together.
void QuarrowEvent::sendEvent(const FString& toPlayerId, const FString& eventType, const FString& jsonEventData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EventServiceSendToId, toPlayerId)
		.str(OperationParam::EventServiceSendEventType, eventType)
		.object(OperationParam::EventServiceSendEventData, jsonEventData)
		.send(_client, ServiceName::Event, ServiceOperation::Send, callback);
}

void QuarrowEvent::sendEventToProfiles(const TArray<FString>& toIds, const FString& eventType, const FString& jsonEventData, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::EventServiceSendToIds, toIds)
		.str(OperationParam::EventServiceSendEventType, eventType)
		.object(OperationParam::EventServiceSendEventData, jsonEventData)
		.send(_client, ServiceName::Event, ServiceOperation::SendToProfiles, callback);
}

void QuarrowEvent::updateIncomingEventData(const FString& evId, const FString& jsonEventData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EvId, evId)
		.object(OperationParam::EventServiceUpdateEventDataData, jsonEventData)
		.send(_client, ServiceName::Event, ServiceOperation::UpdateEventData, callback);
}

// The message is the same as in updateIncomingEventData. Only the operation differs, and it tells
// the backend that the event may be absent.
void QuarrowEvent::updateIncomingEventDataIfExists(const FString& evId, const FString& jsonEventData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EvId, evId)
		.object(OperationParam::EventServiceUpdateEventDataData, jsonEventData)
		.send(_client, ServiceName::Event, ServiceOperation::UpdateEventDataIfExists, callback);
}

void QuarrowEvent::deleteIncomingEvent(const FString& evId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EvId, evId)
		.send(_client, ServiceName::Event, ServiceOperation::DeleteIncoming, callback);
}

// Takes the ids as an array under EventServiceEvIds, not the single EvId key. The array is not
// checked for being empty or for duplicates.
void QuarrowEvent::deleteIncomingEvents(const TArray<FString>& evIds, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::EventServiceEvIds, evIds)
		.send(_client, ServiceName::Event, ServiceOperation::DeleteIncomingEvents, callback);
}

// The cut-off is passed on unchanged and is not derived from the current time, so the caller must
// compute it in milliseconds.
void QuarrowEvent::deleteIncomingEventsOlderThan(int64 dateMillis, IServerCallback* callback)
{
	ServiceRequest()
		.number(OperationParam::EventServiceDateMillis, dateMillis)
		.send(_client, ServiceName::Event, ServiceOperation::DeleteIncomingEventsOlderThan, callback);
}

void QuarrowEvent::deleteIncomingEventsByTypeOlderThan(const FString& eventType, int64 dateMillis, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EventServiceEventType, eventType)
		.number(OperationParam::EventServiceDateMillis, dateMillis)
		.send(_client, ServiceName::Event, ServiceOperation::DeleteIncomingEventsByTypeOlderThan, callback);
}

void QuarrowEvent::getEvents(IServerCallback* callback)
{
	ServiceRequest()
		.send(_client, ServiceName::Event, ServiceOperation::GetEvents, callback);
}
