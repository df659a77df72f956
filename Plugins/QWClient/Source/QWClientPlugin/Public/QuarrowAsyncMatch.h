#pragma once

#include "CoreMinimal.h"

class QuarrowClient;
class IServerCallback;

// Requests of the backend's asynchronous (turn-based) match service ("asyncMatch"). A match is
// named by its owner id and match id; the calls that change a running match carry its version.
// Each method queues one call through the client and returns; its outcome reaches the callback
// (which may be null) from inside runCallbacks. Optional texts are left out when empty; a JSON
// text that holds no object (for the opponents: no object or array) is sent as JSON null.
class QWCLIENTPLUGIN_API QuarrowAsyncMatch
{
public:
	explicit QuarrowAsyncMatch(QuarrowClient* client);

	void createMatch(const FString& jsonOpponentIds, const FString& pushNotificationMessage, IServerCallback* callback);
	void createMatchWithInitialTurn(const FString& jsonOpponentIds, const FString& jsonMatchState, const FString& pushNotificationMessage,
		const FString& nextPlayer, const FString& jsonSummary, IServerCallback* callback);
	void submitTurn(const FString& ownerId, const FString& matchId, uint64 version, const FString& jsonMatchState, const FString& pushNotificationMessage,
		const FString& nextPlayer, const FString& jsonSummary, const FString& jsonStatistics, IServerCallback* callback);
	void updateMatchSummaryData(const FString& ownerId, const FString& matchId, uint64 version, const FString& jsonSummary, IServerCallback* callback);
	void updateMatchStateCurrentTurn(const FString& ownerId, const FString& matchId, uint64 version, const FString& jsonMatchState,
		const FString& jsonStatistics, IServerCallback* callback);
	void completeMatch(const FString& ownerId, const FString& matchId, IServerCallback* callback);
	void readMatch(const FString& ownerId, const FString& matchId, IServerCallback* callback);
	void readMatchHistory(const FString& ownerId, const FString& matchId, IServerCallback* callback);
	void findMatches(IServerCallback* callback);
	void findCompleteMatches(IServerCallback* callback);
	void abandonMatch(const FString& ownerId, const FString& matchId, IServerCallback* callback);
	void deleteMatch(const FString& ownerId, const FString& matchId, IServerCallback* callback);
	// The summary is always sent (JSON null when empty); the push content only when not empty.
	void abandonMatchWithSummaryData(const FString& ownerId, const FString& matchId, const FString& pushContent, const FString& summary,
		IServerCallback* callback);
	void completeMatchWithSummaryData(const FString& ownerId, const FString& matchId, const FString& pushContent, const FString& summary,
		IServerCallback* callback);

private:
	QuarrowClient* _client;
};
