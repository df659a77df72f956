/*
 * Turns matchmaking calls into requests for the MatchMaking service, covering the player's rating,
 * the shield, the search for opponents and the switch that enables or disables matchmaking. Nearly
 * all methods build and send their own ServiceRequest, while the two shorter search methods
 * forward to their fuller variants. The methods here store no rating or shield state, so each call
 * stands alone and the operation tells the service what to do with the numbers.
 */
#include "QuarrowMatchmaking.h"

#include "ServiceRequest.h"

QuarrowMatchmaking::QuarrowMatchmaking(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowMatchmaking::read(IServerCallback* callback)
{
	ServiceRequest().send(_client, ServiceName::MatchMaking, ServiceOperation::Read, callback);
}

// Sends an absolute rating. The increment and decrement methods use the same parameter key, so
// only the operation separates them: passing 50 here or to incrementPlayerRating yields the same
// key and number.
void QuarrowMatchmaking::setPlayerRating(int32 playerRating, IServerCallback* callback)
{
	ServiceRequest()
		.number(OperationParam::MatchMakingServicePlayerRating, playerRating)
		.send(_client, ServiceName::MatchMaking, ServiceOperation::SetPlayerRating, callback);
}

void QuarrowMatchmaking::resetPlayerRating(IServerCallback* callback)
{
	ServiceRequest().send(_client, ServiceName::MatchMaking, ServiceOperation::ResetPlayerRating, callback);
}

void QuarrowMatchmaking::incrementPlayerRating(int32 increment, IServerCallback* callback)
{
	ServiceRequest()
		.number(OperationParam::MatchMakingServicePlayerRating, increment)
		.send(_client, ServiceName::MatchMaking, ServiceOperation::IncrementPlayerRating, callback);
}

// The amount is sent as given and the direction comes from the operation, so a decrement of 25 is
// passed as 25, not -25.
void QuarrowMatchmaking::decrementPlayerRating(int32 decrement, IServerCallback* callback)
{
	ServiceRequest()
		.number(OperationParam::MatchMakingServicePlayerRating, decrement)
		.send(_client, ServiceName::MatchMaking, ServiceOperation::DecrementPlayerRating, callback);
}

void QuarrowMatchmaking::turnShieldOn(IServerCallback* callback)
{
	ServiceRequest().send(_client, ServiceName::MatchMaking, ServiceOperation::ShieldOn, callback);
}

void QuarrowMatchmaking::turnShieldOnFor(int32 minutes, IServerCallback* callback)
{
	ServiceRequest()
		.number(OperationParam::MatchMakingServiceMinutes, minutes)
		.send(_client, ServiceName::MatchMaking, ServiceOperation::ShieldOnFor, callback);
}

void QuarrowMatchmaking::turnShieldOff(IServerCallback* callback)
{
	ServiceRequest().send(_client, ServiceName::MatchMaking, ServiceOperation::ShieldOff, callback);
}

// Uses the same minutes key as turnShieldOnFor; the operation alone marks the value as an addition
// rather than a fresh duration.
void QuarrowMatchmaking::incrementShieldOnFor(int32 minutes, IServerCallback* callback)
{
	ServiceRequest()
		.number(OperationParam::MatchMakingServiceMinutes, minutes)
		.send(_client, ServiceName::MatchMaking, ServiceOperation::IncrementShieldOnFor, callback);
}

// Forwards with an empty attributes string, so both unfiltered searches share one request layout
// and the FindPlayers operation.
void QuarrowMatchmaking::findPlayers(int32 rangeDelta, int32 numMatches, IServerCallback* callback)
{
	findPlayersWithAttributes(rangeDelta, numMatches, FString(), callback);
}

void QuarrowMatchmaking::findPlayersWithAttributes(int32 rangeDelta, int32 numMatches, const FString& jsonAttributes, IServerCallback* callback)
{
	ServiceRequest()
		.number(OperationParam::MatchMakingServiceRangeDelta, rangeDelta)
		.number(OperationParam::MatchMakingServiceNumMatches, numMatches)
		.optObject(OperationParam::MatchMakingServiceAttributes, jsonAttributes)
		.send(_client, ServiceName::MatchMaking, ServiceOperation::FindPlayers, callback);
}

// Forwards with empty attributes but keeps the filter's extra parameters, ending in
// FindPlayersUsingFilter.
void QuarrowMatchmaking::findPlayersUsingFilter(int32 rangeDelta, int32 numMatches, const FString& jsonExtraParms, IServerCallback* callback)
{
	findPlayersWithAttributesUsingFilter(rangeDelta, numMatches, FString(), jsonExtraParms, callback);
}

// Both JSON arguments are plain FStrings, so swapping them still compiles; attributes come first
// in the signature although the extra parameters are added first below.
void QuarrowMatchmaking::findPlayersWithAttributesUsingFilter(int32 rangeDelta, int32 numMatches, const FString& jsonAttributes,
	const FString& jsonExtraParms, IServerCallback* callback)
{
	ServiceRequest()
		.number(OperationParam::MatchMakingServiceRangeDelta, rangeDelta)
		.number(OperationParam::MatchMakingServiceNumMatches, numMatches)
		.optObject(OperationParam::MatchMakingServiceExtraParams, jsonExtraParms)
		.optObject(OperationParam::MatchMakingServiceAttributes, jsonAttributes)
		.send(_client, ServiceName::MatchMaking, ServiceOperation::FindPlayersUsingFilter, callback);
}

void QuarrowMatchmaking::enableMatchMaking(IServerCallback* callback)
{
	ServiceRequest().send(_client, ServiceName::MatchMaking, ServiceOperation::EnableMatchMaking, callback);
}

void QuarrowMatchmaking::disableMatchMaking(IServerCallback* callback)
{
	ServiceRequest().send(_client, ServiceName::MatchMaking, ServiceOperation::DisableMatchMaking, callback);
}
