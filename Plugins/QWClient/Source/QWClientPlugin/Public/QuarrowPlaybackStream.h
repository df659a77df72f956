#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;

// Requests of the backend's playback stream service ("playbackStream"): streams of events that
// one user records with another as the target, for playing back later. Every call after
// startStream names its stream by the playback stream id. Every method queues one call through
// the client and returns at once; its outcome reaches the callback (which may be null) from
// inside runCallbacks.
class QWCLIENTPLUGIN_API QuarrowPlaybackStream
{
public:
	explicit QuarrowPlaybackStream(QuarrowClient* client);

	void startStream(const FString& targetPlayerId, bool includeSharedData, IServerCallback* callback);
	void readStream(const FString& playbackStreamId, IServerCallback* callback);
	void endStream(const FString& playbackStreamId, IServerCallback* callback);
	void deleteStream(const FString& playbackStreamId, IServerCallback* callback);
	void addEvent(const FString& playbackStreamId, const FString& jsonEventData, const FString& jsonSummary, IServerCallback* callback);
	void getRecentStreamsForInitiatingPlayer(const FString& initiatingPlayerId, int32 maxNumStreams, IServerCallback* callback);
	void getRecentStreamsForTargetPlayer(const FString& targetPlayerId, int32 maxNumStreams, IServerCallback* callback);
	void protectStreamUntil(const FString& playbackStreamId, int32 numDays, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
