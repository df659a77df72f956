/*
 * Implements the playback stream nodes by forwarding each one to QuarrowPlaybackStream through
 * CallService. A stream is known here only by its id string: the methods that read, end, delete,
 * protect or add to a stream all need it, and none of them remembers it for the next. Nothing here
 * checks the order of calls, so the graph has to sequence them.
 */
#include "BlueprintProxies/QWPlaybackStreamProxy.h"

#include "QuarrowClient.h"
#include "QuarrowPlaybackStream.h"

namespace
{
	// Names the getter once for the whole group, so all these nodes reach the same service; it is
	// invoked on a client only when a call is made.
	constexpr auto PlaybackStream = &QuarrowClient::getPlaybackStreamService;
}

UQWPlaybackStreamProxy* UQWPlaybackStreamProxy::StartStream(UQuarrowWrapper* quarrowWrapper, const FString& targetPlayerId,
	bool includeSharedData)
{
	return CallService<ThisClass>(quarrowWrapper, PlaybackStream, &QuarrowPlaybackStream::startStream, targetPlayerId, includeSharedData);
}

UQWPlaybackStreamProxy* UQWPlaybackStreamProxy::ReadStream(UQuarrowWrapper* quarrowWrapper, const FString& playbackStreamId)
{
	return CallService<ThisClass>(quarrowWrapper, PlaybackStream, &QuarrowPlaybackStream::readStream, playbackStreamId);
}

UQWPlaybackStreamProxy* UQWPlaybackStreamProxy::EndStream(UQuarrowWrapper* quarrowWrapper, const FString& playbackStreamId)
{
	return CallService<ThisClass>(quarrowWrapper, PlaybackStream, &QuarrowPlaybackStream::endStream, playbackStreamId);
}

UQWPlaybackStreamProxy* UQWPlaybackStreamProxy::DeleteStream(UQuarrowWrapper* quarrowWrapper, const FString& playbackStreamId)
{
	return CallService<ThisClass>(quarrowWrapper, PlaybackStream, &QuarrowPlaybackStream::deleteStream, playbackStreamId);
}

// Three strings in a row share one type, so the compiler cannot notice a swap: the order is stream
// id, event data, summary.
UQWPlaybackStreamProxy* UQWPlaybackStreamProxy::AddEvent(UQuarrowWrapper* quarrowWrapper, const FString& playbackStreamId,
	const FString& jsonEventData, const FString& jsonSummary)
{
	return CallService<ThisClass>(quarrowWrapper, PlaybackStream, &QuarrowPlaybackStream::addEvent, playbackStreamId, jsonEventData, jsonSummary);
}

// Has the same parameter types as GetRecentStreamsForTargetPlayer. Only the service method named
// in the body decides which side of the stream the player id is matched against.
UQWPlaybackStreamProxy* UQWPlaybackStreamProxy::GetRecentStreamsForInitiatingPlayer(UQuarrowWrapper* quarrowWrapper,
	const FString& initiatingPlayerId, int32 maxNumStreams)
{
	return CallService<ThisClass>(quarrowWrapper, PlaybackStream, &QuarrowPlaybackStream::getRecentStreamsForInitiatingPlayer,
		initiatingPlayerId, maxNumStreams);
}

UQWPlaybackStreamProxy* UQWPlaybackStreamProxy::GetRecentStreamsForTargetPlayer(UQuarrowWrapper* quarrowWrapper, const FString& targetPlayerId,
	int32 maxNumStreams)
{
	return CallService<ThisClass>(quarrowWrapper, PlaybackStream, &QuarrowPlaybackStream::getRecentStreamsForTargetPlayer, targetPlayerId,
		maxNumStreams);
}

// Despite the word Until, the value is a count of days and not a date: 7 is forwarded as 7, with
// no calendar arithmetic here.
UQWPlaybackStreamProxy* UQWPlaybackStreamProxy::ProtectStreamUntil(UQuarrowWrapper* quarrowWrapper, const FString& playbackStreamId,
	int32 numDays)
{
	return CallService<ThisClass>(quarrowWrapper, PlaybackStream, &QuarrowPlaybackStream::protectStreamUntil, playbackStreamId, numDays);
}
