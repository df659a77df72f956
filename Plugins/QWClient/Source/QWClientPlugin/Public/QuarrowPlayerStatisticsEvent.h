#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;

// Requests of the backend's statistics event service ("playerStatisticsEvent"): one or several
// named events whose effect on the user's statistics the backend defines. Every method queues one
// call through the client and returns at once; its outcome reaches the callback (which may be
// null) from inside runCallbacks, and any rewards of the answer also reach the reward listener.
class QWCLIENTPLUGIN_API QuarrowPlayerStatisticsEvent
{
public:
	explicit QuarrowPlayerStatisticsEvent(QuarrowClient* client);

	void triggerStatsEvent(const FString& eventName, int32 eventMultiplier, IServerCallback* callback);
	// The text as a JSON array (or object) of events; JSON null for any other text.
	void triggerStatsEvents(const FString& jsonData, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
