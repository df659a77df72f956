/*
 * Forwards the one-way match nodes to QuarrowOneWayMatch through CallService, keeping no record
 * here of which match is open.
 */
#include "BlueprintProxies/QWOneWayMatchProxy.h"

#include "QuarrowClient.h"
#include "QuarrowOneWayMatch.h"

namespace
{
	constexpr auto OneWayMatch = &QuarrowClient::getOneWayMatchService;
}

// Returns the request's proxy, not a playback stream id. CancelMatch and CompleteMatch identify
// the match by that id, so the graph must obtain and keep it.
UQWOneWayMatchProxy* UQWOneWayMatchProxy::StartMatch(UQuarrowWrapper* quarrowWrapper, const FString& otherPlayerId, int32 rangeDelta)
{
	return CallService<ThisClass>(quarrowWrapper, OneWayMatch, &QuarrowOneWayMatch::startMatch, otherPlayerId, rangeDelta);
}

UQWOneWayMatchProxy* UQWOneWayMatchProxy::CancelMatch(UQuarrowWrapper* quarrowWrapper, const FString& playbackStreamId)
{
	return CallService<ThisClass>(quarrowWrapper, OneWayMatch, &QuarrowOneWayMatch::cancelMatch, playbackStreamId);
}

UQWOneWayMatchProxy* UQWOneWayMatchProxy::CompleteMatch(UQuarrowWrapper* quarrowWrapper, const FString& playbackStreamId)
{
	return CallService<ThisClass>(quarrowWrapper, OneWayMatch, &QuarrowOneWayMatch::completeMatch, playbackStreamId);
}
