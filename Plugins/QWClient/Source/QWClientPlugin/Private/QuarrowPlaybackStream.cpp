/*
 * Wraps the PlaybackStream service, which records events into a stream and reads them back. Calls
 * on an existing stream identify it by playbackStreamId, which the caller passes each time because
 * nothing here remembers a current stream. Two further queries look up recent streams from either
 * player's side. Each method fills one ServiceRequest and hands it to the stored client with the
 * callback.
 */
#include "QuarrowPlaybackStream.h"

#include "ServiceRequest.h"

QuarrowPlaybackStream::QuarrowPlaybackStream(QuarrowClient* client)
	: _client(client)
{
}

// Takes the target player rather than a stream id, and returns nothing, so the new stream's id is
// not available from the call itself.
void QuarrowPlaybackStream::startStream(const FString& targetPlayerId, bool includeSharedData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PlaybackStreamServiceTargetPlayerId, targetPlayerId)
		.flag(OperationParam::PlaybackStreamServiceIncludeSharedData, includeSharedData)
		.send(_client, ServiceName::PlaybackStream, ServiceOperation::StartStream, callback);
}

void QuarrowPlaybackStream::readStream(const FString& playbackStreamId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PlaybackStreamServicePlaybackStreamId, playbackStreamId)
		.send(_client, ServiceName::PlaybackStream, ServiceOperation::ReadStream, callback);
}

void QuarrowPlaybackStream::endStream(const FString& playbackStreamId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PlaybackStreamServicePlaybackStreamId, playbackStreamId)
		.send(_client, ServiceName::PlaybackStream, ServiceOperation::EndStream, callback);
}

void QuarrowPlaybackStream::deleteStream(const FString& playbackStreamId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PlaybackStreamServicePlaybackStreamId, playbackStreamId)
		.send(_client, ServiceName::PlaybackStream, ServiceOperation::DeleteStream, callback);
}

// Event data and summary are separate JSON objects under separate keys, and both are added on
// every call. They share a type, so swapping the two arguments would compile unnoticed.
void QuarrowPlaybackStream::addEvent(const FString& playbackStreamId, const FString& jsonEventData, const FString& jsonSummary, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PlaybackStreamServicePlaybackStreamId, playbackStreamId)
		.object(OperationParam::PlaybackStreamServiceEventData, jsonEventData)
		.object(OperationParam::PlaybackStreamServiceSummary, jsonSummary)
		.send(_client, ServiceName::PlaybackStream, ServiceOperation::AddEvent, callback);
}

// Looks up streams by the player who started them; getRecentStreamsForTargetPlayer is the mirror
// query. Each uses its own player key and operation, and both must change together when one is
// copied from the other.
void QuarrowPlaybackStream::getRecentStreamsForInitiatingPlayer(const FString& initiatingPlayerId, int32 maxNumStreams, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PlaybackStreamServiceInitiatingPlayerId, initiatingPlayerId)
		.number(OperationParam::PlaybackStreamServiceMaxNumberOfStreams, maxNumStreams)
		.send(_client, ServiceName::PlaybackStream, ServiceOperation::GetRecentStreamsForInitiatingPlayer, callback);
}

void QuarrowPlaybackStream::getRecentStreamsForTargetPlayer(const FString& targetPlayerId, int32 maxNumStreams, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PlaybackStreamServiceTargetPlayerId, targetPlayerId)
		.number(OperationParam::PlaybackStreamServiceMaxNumberOfStreams, maxNumStreams)
		.send(_client, ServiceName::PlaybackStream, ServiceOperation::GetRecentStreamsForTargetPlayer, callback);
}

// The protection is given as a number of days, not as a date: 7 is sent as the number 7, with no
// conversion to a timestamp here.
void QuarrowPlaybackStream::protectStreamUntil(const FString& playbackStreamId, int32 numDays, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PlaybackStreamServicePlaybackStreamId, playbackStreamId)
		.number(OperationParam::PlaybackStreamServiceNumDays, numDays)
		.send(_client, ServiceName::PlaybackStream, ServiceOperation::ProtectStreamUntil, callback);
}
