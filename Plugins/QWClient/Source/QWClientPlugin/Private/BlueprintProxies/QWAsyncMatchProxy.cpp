/*
 * Passes each match node on to its method of the asynchronous match service. A factory gives
 * CallService the wrapper, the service getter, the service method and its pins, and returns the
 * proxy it gets back. The one value converted here is the version pin, which Widened turns into an
 * unsigned 64-bit number. No match is remembered between nodes, so the owner id, match id and
 * version have to be wired in again for each call that takes them.
 */
#include "BlueprintProxies/QWAsyncMatchProxy.h"

#include "QuarrowClient.h"
#include "QuarrowAsyncMatch.h"

namespace
{
	// Shared by every factory below, so the service is chosen in one place; the client itself is
	// known only when a node runs.
	constexpr auto AsyncMatch = &QuarrowClient::getAsyncMatchService;

	// The node's version pin is 32 bits and signed, the service's version 64 bits and unsigned: the
	// standard conversion, so a negative pin v becomes 2^64 + v.
	uint64 Widened(int32 version)
	{
		// The inner cast extends the sign to 64 bits and the outer one wraps modulo 2^64: 7 stays
		// 7, and -1 becomes 18446744073709551615. Going through uint32 instead would turn -1 into
		// 4294967295.
		return static_cast<uint64>(static_cast<int64>(version));
	}
}

UQWAsyncMatchProxy* UQWAsyncMatchProxy::CreateMatch(UQuarrowWrapper* quarrowWrapper, FString jsonOpponentIds,
	FString pushNotificationMessage)
{
	return CallService<ThisClass>(quarrowWrapper, AsyncMatch, &QuarrowAsyncMatch::createMatch, jsonOpponentIds, pushNotificationMessage);
}

UQWAsyncMatchProxy* UQWAsyncMatchProxy::CreateMatchWithInitialTurn(UQuarrowWrapper* quarrowWrapper, FString jsonOpponentIds,
	FString jsonMatchState, FString pushNotificationMessage, FString nextPlayer, FString jsonSummary)
{
	// State, notification, next player and summary go in the same order as in SubmitTurn. All are
	// FString, so a swapped pair would still compile.
	return CallService<ThisClass>(quarrowWrapper, AsyncMatch, &QuarrowAsyncMatch::createMatchWithInitialTurn, jsonOpponentIds,
		jsonMatchState, pushNotificationMessage, nextPlayer, jsonSummary);
}

UQWAsyncMatchProxy* UQWAsyncMatchProxy::SubmitTurn(UQuarrowWrapper* quarrowWrapper, FString ownerId, FString matchId,
	int32 version, FString jsonMatchState, FString pushNotificationMessage, FString nextPlayer, FString jsonSummary, FString jsonStatistics)
{
	return CallService<ThisClass>(quarrowWrapper, AsyncMatch, &QuarrowAsyncMatch::submitTurn, ownerId, matchId, Widened(version),
		jsonMatchState, pushNotificationMessage, nextPlayer, jsonSummary, jsonStatistics);
}

UQWAsyncMatchProxy* UQWAsyncMatchProxy::UpdateMatchSummaryData(UQuarrowWrapper* quarrowWrapper, FString ownerId, FString matchId,
	int32 version, FString jsonSummary)
{
	return CallService<ThisClass>(quarrowWrapper, AsyncMatch, &QuarrowAsyncMatch::updateMatchSummaryData, ownerId, matchId, Widened(version),
		jsonSummary);
}

// Carries a state and statistics like SubmitTurn, but has no pins for a notification, a next
// player or a summary.
UQWAsyncMatchProxy* UQWAsyncMatchProxy::UpdateMatchStateCurrentTurn(UQuarrowWrapper* quarrowWrapper, FString ownerId,
	FString matchId, int32 version, FString matchState, FString statistics)
{
	return CallService<ThisClass>(quarrowWrapper, AsyncMatch, &QuarrowAsyncMatch::updateMatchStateCurrentTurn, ownerId, matchId,
		Widened(version), matchState, statistics);
}

UQWAsyncMatchProxy* UQWAsyncMatchProxy::CompleteMatch(UQuarrowWrapper* quarrowWrapper, FString ownerId, FString matchId)
{
	return CallService<ThisClass>(quarrowWrapper, AsyncMatch, &QuarrowAsyncMatch::completeMatch, ownerId, matchId);
}

UQWAsyncMatchProxy* UQWAsyncMatchProxy::ReadMatch(UQuarrowWrapper* quarrowWrapper, FString ownerId, FString matchId)
{
	return CallService<ThisClass>(quarrowWrapper, AsyncMatch, &QuarrowAsyncMatch::readMatch, ownerId, matchId);
}

UQWAsyncMatchProxy* UQWAsyncMatchProxy::ReadMatchHistory(UQuarrowWrapper* quarrowWrapper, FString ownerId, FString matchId)
{
	return CallService<ThisClass>(quarrowWrapper, AsyncMatch, &QuarrowAsyncMatch::readMatchHistory, ownerId, matchId);
}

UQWAsyncMatchProxy* UQWAsyncMatchProxy::FindMatches(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, AsyncMatch, &QuarrowAsyncMatch::findMatches);
}

UQWAsyncMatchProxy* UQWAsyncMatchProxy::FindCompleteMatches(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, AsyncMatch, &QuarrowAsyncMatch::findCompleteMatches);
}

// Sends the two ids alone; AbandonMatchWithSummaryData uses a service method of its own to carry
// push content and a summary as well.
UQWAsyncMatchProxy* UQWAsyncMatchProxy::AbandonMatch(UQuarrowWrapper* quarrowWrapper, FString ownerId, FString matchId)
{
	return CallService<ThisClass>(quarrowWrapper, AsyncMatch, &QuarrowAsyncMatch::abandonMatch, ownerId, matchId);
}

UQWAsyncMatchProxy* UQWAsyncMatchProxy::DeleteMatch(UQuarrowWrapper* quarrowWrapper, FString ownerId, FString matchId)
{
	return CallService<ThisClass>(quarrowWrapper, AsyncMatch, &QuarrowAsyncMatch::deleteMatch, ownerId, matchId);
}

UQWAsyncMatchProxy* UQWAsyncMatchProxy::AbandonMatchWithSummaryData(UQuarrowWrapper* quarrowWrapper, const FString& ownerId,
	const FString& matchId, const FString& pushContent, const FString& summary)
{
	return CallService<ThisClass>(quarrowWrapper, AsyncMatch, &QuarrowAsyncMatch::abandonMatchWithSummaryData, ownerId, matchId,
		pushContent, summary);
}

UQWAsyncMatchProxy* UQWAsyncMatchProxy::CompleteMatchWithSummaryData(UQuarrowWrapper* quarrowWrapper, const FString& ownerId,
	const FString& matchId, const FString& pushContent, const FString& summary)
{
	// Push content goes before the summary, the same order as in AbandonMatchWithSummaryData.
	return CallService<ThisClass>(quarrowWrapper, AsyncMatch, &QuarrowAsyncMatch::completeMatchWithSummaryData, ownerId, matchId,
		pushContent, summary);
}
