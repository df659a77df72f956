#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;

// Requests of the backend's event service ("event"): events sent to one user or to several,
// rewriting and deleting the user's incoming events, and fetching them. Every method queues one
// call through the client and returns at once; its outcome reaches the callback (which may be
// null) from inside runCallbacks. Points in time are milliseconds as the caller gives them.
class QWCLIENTPLUGIN_API QuarrowEvent
{
public:
	explicit QuarrowEvent(QuarrowClient* client);

	void sendEvent(const FString& toPlayerId, const FString& eventType, const FString& jsonEventData, IServerCallback* callback);
	void sendEventToProfiles(const TArray<FString>& toIds, const FString& eventType, const FString& jsonEventData, IServerCallback* callback);
	void updateIncomingEventData(const FString& evId, const FString& jsonEventData, IServerCallback* callback);
	void updateIncomingEventDataIfExists(const FString& evId, const FString& jsonEventData, IServerCallback* callback);
	void deleteIncomingEvent(const FString& evId, IServerCallback* callback);
	void deleteIncomingEvents(const TArray<FString>& evIds, IServerCallback* callback);
	void deleteIncomingEventsOlderThan(int64 dateMillis, IServerCallback* callback);
	void deleteIncomingEventsByTypeOlderThan(const FString& eventType, int64 dateMillis, IServerCallback* callback);
	void getEvents(IServerCallback* callback);

private:
	QuarrowClient* _client;
};
