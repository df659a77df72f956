/*
 * Builds the requests for turn-based matches and sends them through the client, each with the
 * caller's callback. Calls on an existing match start from one helper that names the match by
 * owner id and match id, then add what the operation needs. Calls that change a running match's
 * state or summary also carry the version given by the caller; no version is stored or advanced
 * here. Optional fields are left out when their argument is empty.
 */
#include "QuarrowAsyncMatch.h"

#include "ServiceRequest.h"

namespace
{
	// A match is addressed by both ids together. The request is returned by value, so a caller can
	// chain further fields and the send onto it in one expression.
	ServiceRequest MatchRequest(const FString& ownerId, const FString& matchId)
	{
		ServiceRequest request;
		request.str(OperationParam::AsyncMatchServiceOwnerId, ownerId)
			.str(OperationParam::AsyncMatchServiceMatchId, matchId);
		return request;
	}

	// {"currentPlayer": nextPlayer}, empty when there is no next player.
	ServiceRequest MatchStatus(const FString& nextPlayer)
	{
		ServiceRequest status;
		status.optStr(OperationParam::AsyncMatchServiceCurrentPlayer, nextPlayer);
		return status;
	}
}

QuarrowAsyncMatch::QuarrowAsyncMatch(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowAsyncMatch::createMatch(const FString& jsonOpponentIds, const FString& pushNotificationMessage, IServerCallback* callback)
{
	// The empty strings stand for match state, next player and summary. For opponents X and an
	// empty push message, only the players field is left in the request.
	createMatchWithInitialTurn(jsonOpponentIds, FString(), pushNotificationMessage, FString(), FString(), callback);
}

void QuarrowAsyncMatch::createMatchWithInitialTurn(const FString& jsonOpponentIds, const FString& jsonMatchState, const FString& pushNotificationMessage,
	const FString& nextPlayer, const FString& jsonSummary, IServerCallback* callback)
{
	// The players are the one field here without an optional form. An empty nextPlayer makes an
	// empty status, which optNested then leaves out instead of sending an empty object.
	ServiceRequest()
		.value(OperationParam::AsyncMatchServicePlayers, jsonOpponentIds)
		.optObject(OperationParam::AsyncMatchServiceMatchState, jsonMatchState)
		.optNested(OperationParam::AsyncMatchServiceMatchStatus, MatchStatus(nextPlayer))
		.optObject(OperationParam::AsyncMatchServiceMatchSummary, jsonSummary)
		.optStr(OperationParam::AsyncMatchServicePushMessage, pushNotificationMessage)
		.send(_client, ServiceName::AsyncMatch, ServiceOperation::Create, callback);
}

void QuarrowAsyncMatch::submitTurn(const FString& ownerId, const FString& matchId, uint64 version, const FString& jsonMatchState,
	const FString& pushNotificationMessage, const FString& nextPlayer, const FString& jsonSummary, const FString& jsonStatistics, IServerCallback* callback)
{
	// The version is sent as a number even when it is 0, while state, status, summary, statistics
	// and push message each drop out when empty. A turn with only a state and a next player thus
	// carries the ids, the version and those two fields.
	MatchRequest(ownerId, matchId)
		.number(OperationParam::AsyncMatchServiceVersion, version)
		.optObject(OperationParam::AsyncMatchServiceMatchState, jsonMatchState)
		.optNested(OperationParam::AsyncMatchServiceMatchStatus, MatchStatus(nextPlayer))
		.optObject(OperationParam::AsyncMatchServiceMatchSummary, jsonSummary)
		.optObject(OperationParam::AsyncMatchServiceStatistics, jsonStatistics)
		.optStr(OperationParam::AsyncMatchServicePushMessage, pushNotificationMessage)
		.send(_client, ServiceName::AsyncMatch, ServiceOperation::SubmitTurn, callback);
}

void QuarrowAsyncMatch::updateMatchSummaryData(const FString& ownerId, const FString& matchId, uint64 version, const FString& jsonSummary,
	IServerCallback* callback)
{
	// An empty summary leaves a request with just the ids and the version.
	MatchRequest(ownerId, matchId)
		.number(OperationParam::AsyncMatchServiceVersion, version)
		.optObject(OperationParam::AsyncMatchServiceMatchSummary, jsonSummary)
		.send(_client, ServiceName::AsyncMatch, ServiceOperation::UpdateMatchSummary, callback);
}

void QuarrowAsyncMatch::updateMatchStateCurrentTurn(const FString& ownerId, const FString& matchId, uint64 version, const FString& jsonMatchState,
	const FString& jsonStatistics, IServerCallback* callback)
{
	// Unlike submitTurn, this sends no match status, so it cannot name a next player, and it has
	// no summary or push message either.
	MatchRequest(ownerId, matchId)
		.number(OperationParam::AsyncMatchServiceVersion, version)
		.optObject(OperationParam::AsyncMatchServiceMatchState, jsonMatchState)
		.optObject(OperationParam::AsyncMatchServiceStatistics, jsonStatistics)
		.send(_client, ServiceName::AsyncMatch, ServiceOperation::UpdateMatchStateCurrentTurn, callback);
}

void QuarrowAsyncMatch::completeMatch(const FString& ownerId, const FString& matchId, IServerCallback* callback)
{
	// Only the ids go out: ending a match this way carries no version and no summary.
	MatchRequest(ownerId, matchId).send(_client, ServiceName::AsyncMatch, ServiceOperation::Complete, callback);
}

void QuarrowAsyncMatch::readMatch(const FString& ownerId, const FString& matchId, IServerCallback* callback)
{
	MatchRequest(ownerId, matchId).send(_client, ServiceName::AsyncMatch, ServiceOperation::ReadMatch, callback);
}

void QuarrowAsyncMatch::readMatchHistory(const FString& ownerId, const FString& matchId, IServerCallback* callback)
{
	MatchRequest(ownerId, matchId).send(_client, ServiceName::AsyncMatch, ServiceOperation::ReadMatchHistory, callback);
}

void QuarrowAsyncMatch::findMatches(IServerCallback* callback)
{
	ServiceRequest().send(_client, ServiceName::AsyncMatch, ServiceOperation::FindMatches, callback);
}

void QuarrowAsyncMatch::findCompleteMatches(IServerCallback* callback)
{
	ServiceRequest().send(_client, ServiceName::AsyncMatch, ServiceOperation::FindMatchesCompleted, callback);
}

void QuarrowAsyncMatch::abandonMatch(const FString& ownerId, const FString& matchId, IServerCallback* callback)
{
	MatchRequest(ownerId, matchId).send(_client, ServiceName::AsyncMatch, ServiceOperation::Abandon, callback);
}

void QuarrowAsyncMatch::deleteMatch(const FString& ownerId, const FString& matchId, IServerCallback* callback)
{
	MatchRequest(ownerId, matchId).send(_client, ServiceName::AsyncMatch, ServiceOperation::DeleteMatch, callback);
}

void QuarrowAsyncMatch::abandonMatchWithSummaryData(const FString& ownerId, const FString& matchId, const FString& pushContent,
	const FString& summary, IServerCallback* callback)
{
	// The summary is added with object, not optObject, so callers should pass JSON object text;
	// abandonMatch is the call without a summary. The push message may be empty.
	MatchRequest(ownerId, matchId)
		.optStr(OperationParam::AsyncMatchServicePushMessage, pushContent)
		.object(OperationParam::AsyncMatchServiceMatchSummary, summary)
		.send(_client, ServiceName::AsyncMatch, ServiceOperation::AbandonMatchWithSummaryData, callback);
}

void QuarrowAsyncMatch::completeMatchWithSummaryData(const FString& ownerId, const FString& matchId, const FString& pushContent,
	const FString& summary, IServerCallback* callback)
{
	// Same fields as abandonMatchWithSummaryData; only the operation tells the two apart, so a
	// change to one request's fields probably belongs in both.
	MatchRequest(ownerId, matchId)
		.optStr(OperationParam::AsyncMatchServicePushMessage, pushContent)
		.object(OperationParam::AsyncMatchServiceMatchSummary, summary)
		.send(_client, ServiceName::AsyncMatch, ServiceOperation::CompleteMatchWithSummaryData, callback);
}
