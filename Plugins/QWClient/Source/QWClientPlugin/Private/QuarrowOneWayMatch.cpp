/*
 * Starts, cancels and completes one-way matches through the OneWayMatch service. A match is
 * started with a player id and a range, but ended with a playback stream id; startMatch returns
 * nothing and no id is kept here, so the caller must hold that id.
 */
#include "QuarrowOneWayMatch.h"

#include "ServiceRequest.h"

QuarrowOneWayMatch::QuarrowOneWayMatch(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowOneWayMatch::startMatch(const FString& otherPlayerId, int32 rangeDelta, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::OneWayMatchServicePlayerId, otherPlayerId)
		.number(OperationParam::OneWayMatchServiceRangeDelta, rangeDelta)
		.send(_client, ServiceName::OneWayMatch, ServiceOperation::StartMatch, callback);
}

void QuarrowOneWayMatch::cancelMatch(const FString& playbackStreamId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::OneWayMatchServicePlaybackStreamId, playbackStreamId)
		.send(_client, ServiceName::OneWayMatch, ServiceOperation::CancelMatch, callback);
}

void QuarrowOneWayMatch::completeMatch(const FString& playbackStreamId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::OneWayMatchServicePlaybackStreamId, playbackStreamId)
		.send(_client, ServiceName::OneWayMatch, ServiceOperation::CompleteMatch, callback);
}
