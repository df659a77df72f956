#pragma once

#include "CoreMinimal.h"

class QuarrowClient;
class IServerCallback;

// Requests of the backend's one-way match service ("onewayMatch"): a match of the signed-in
// player against another player, named afterwards by the id of its playback stream. Each method
// queues one call through the client and returns; its outcome reaches the callback (which may be
// null) from inside runCallbacks.
class QWCLIENTPLUGIN_API QuarrowOneWayMatch
{
public:
	explicit QuarrowOneWayMatch(QuarrowClient* client);

	void startMatch(const FString& otherPlayerId, int32 rangeDelta, IServerCallback* callback);
	void cancelMatch(const FString& playbackStreamId, IServerCallback* callback);
	void completeMatch(const FString& playbackStreamId, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
