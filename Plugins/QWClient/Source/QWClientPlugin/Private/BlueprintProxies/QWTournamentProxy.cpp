/*
 * Forwards the tournament nodes to the tournament service through CallService, which receives the
 * service getter, one QuarrowTournament method and the pins in that method's parameter order.
 * Nothing is stored here between calls, so a graph must carry the leaderboard, division set and
 * group ids from one node to the next. The two nodes that take a round start as a date first turn
 * it into UTC milliseconds and then use the same service methods as their UTC twins. The group
 * nodes have service methods of their own.
 */
#include "BlueprintProxies/QWTournamentProxy.h"

#include "QuarrowClient.h"
#include "QuarrowTimeUtils.h"
#include "QuarrowTournament.h"

namespace
{
	// Every node below reaches the service through this one member pointer. The name has to stay
	// unique among the proxies' .cpp files, since a unity build may place their unnamed namespaces
	// in one unit.
	constexpr auto Tournament = &QuarrowClient::getTournamentService;
}

UQWTournamentProxy* UQWTournamentProxy::ClaimTournamentReward(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
	int32 versionId)
{
	// ThisClass makes the returned proxy a UQWTournamentProxy, as the node's return type requires.
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::claimTournamentReward, leaderboardId, versionId);
}

UQWTournamentProxy* UQWTournamentProxy::GetTournamentStatus(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId, int32 versionId)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::getTournamentStatus, leaderboardId, versionId);
}

// The group id sits between the leaderboard id and the version. Both ids are FString, so swapping
// them would still compile and would ask about the wrong board.
UQWTournamentProxy* UQWTournamentProxy::GetGroupTournamentStatus(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
	const FString& groupId, int32 versionId)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::getGroupTournamentStatus, leaderboardId, groupId, versionId);
}

UQWTournamentProxy* UQWTournamentProxy::GetDivisionInfo(UQuarrowWrapper* quarrowWrapper, const FString& divSetId)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::getDivisionInfo, divSetId);
}

UQWTournamentProxy* UQWTournamentProxy::GetGroupDivisionInfo(UQuarrowWrapper* quarrowWrapper, const FString& divSetId,
	const FString& groupId)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::getGroupDivisionInfo, divSetId, groupId);
}

// The only node of this class without a pin besides the wrapper, so CallService gets no further
// arguments.
UQWTournamentProxy* UQWTournamentProxy::GetMyDivisions(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::getMyDivisions);
}

UQWTournamentProxy* UQWTournamentProxy::GetGroupDivisions(UQuarrowWrapper* quarrowWrapper, const FString& groupId)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::getGroupDivisions, groupId);
}

// Joining is keyed by the division set, while LeaveDivisionInstance is keyed by a leaderboard id;
// the two ids are not interchangeable.
UQWTournamentProxy* UQWTournamentProxy::JoinDivision(UQuarrowWrapper* quarrowWrapper, const FString& divSetId,
	const FString& tournamentCode, int32 initialScore)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::joinDivision, divSetId, tournamentCode, initialScore);
}

// The group id comes third here, after the tournament code, and not second as in the group score
// nodes. All three ids are strings, so the compiler does not notice a wrong order.
UQWTournamentProxy* UQWTournamentProxy::JoinGroupDivision(UQuarrowWrapper* quarrowWrapper, const FString& divSetId,
	const FString& tournamentCode, const FString& groupId, int32 initialScore)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::joinGroupDivision, divSetId, tournamentCode, groupId,
		initialScore);
}

UQWTournamentProxy* UQWTournamentProxy::LeaveDivisionInstance(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::leaveDivisionInstance, leaderboardId);
}

// As with the player's own division, leaving takes the leaderboard id, not the division set id
// that JoinGroupDivision was given.
UQWTournamentProxy* UQWTournamentProxy::LeaveGroupDivisionInstance(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
	const FString& groupId)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::leaveGroupDivisionInstance, leaderboardId, groupId);
}

UQWTournamentProxy* UQWTournamentProxy::JoinTournament(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
	const FString& tournamentCode, int32 initialScore)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::joinTournament, leaderboardId, tournamentCode, initialScore);
}

// Follows the order of JoinGroupDivision, with a leaderboard id in place of the division set id:
// code, then group, then initial score.
UQWTournamentProxy* UQWTournamentProxy::JoinGroupTournament(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
	const FString& tournamentCode, const FString& groupId, int32 initialScore)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::joinGroupTournament, leaderboardId, tournamentCode,
		groupId, initialScore);
}

UQWTournamentProxy* UQWTournamentProxy::LeaveTournament(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::leaveTournament, leaderboardId);
}

UQWTournamentProxy* UQWTournamentProxy::LeaveGroupTournament(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
	const FString& groupId)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::leaveGroupTournament, leaderboardId, groupId);
}

// The date is taken as UTC, since FDateTime carries no time zone. A graph that holds a local date
// has to pass it through LocalTimeToUTCTimeBP first; otherwise 14:00 local time is posted as 14:00
// UTC.
UQWTournamentProxy* UQWTournamentProxy::PostTournamentScore(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
	int32 score, const FString& jsonData, const FDateTime roundStartedTime)
{
	// A start of 1970-01-01 00:00:02.250 becomes 2250, so this makes the same service call as
	// PostTournamentScoreUTC given 2250.
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::postTournamentScoreUTC, leaderboardId, score, jsonData,
		QuarrowTimeUtils::UTCDateTimeToUTCMillis(roundStartedTime));
}

UQWTournamentProxy* UQWTournamentProxy::PostTournamentScoreWithResults(UQuarrowWrapper* quarrowWrapper,
	const FString& leaderboardId, int32 score, const FString& jsonData, const FDateTime roundStartedTime, EQWSortOrder sort,
	int32 beforeCount, int32 afterCount, float initialScore)
{
	// Only the round start is converted; the sort order, both counts and the initial score go on
	// as they came. The counts are neighbouring int32 values, so exchanging them would compile and
	// shift the window of results.
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::postTournamentScoreWithResultsUTC, leaderboardId, score,
		jsonData, QuarrowTimeUtils::UTCDateTimeToUTCMillis(roundStartedTime), sort, beforeCount, afterCount, initialScore);
}

// The count goes on untouched, so it must already be in milliseconds; a count in seconds would
// name a moment early in 1970.
UQWTournamentProxy* UQWTournamentProxy::PostTournamentScoreUTC(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
	int32 score, const FString& jsonData, int64 roundStartTimeUTC)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::postTournamentScoreUTC, leaderboardId, score,
		jsonData, roundStartTimeUTC);
}

// Takes milliseconds although neither the node nor the service method has UTC in its name, and the
// group has no date form.
UQWTournamentProxy* UQWTournamentProxy::PostGroupTournamentScore(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
	const FString& groupId, int32 score, const FString& jsonData, int64 roundStartTimeUTC)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::postGroupTournamentScore, leaderboardId, groupId,
		score, jsonData, roundStartTimeUTC);
}

// Shares its service method with PostTournamentScoreWithResults, so a change to that method's
// parameters has to be made in both nodes.
UQWTournamentProxy* UQWTournamentProxy::PostTournamentScoreWithResultsUTC(UQuarrowWrapper* quarrowWrapper,
	const FString& leaderboardId, int32 score, const FString& jsonData, int64 roundStartedTime, EQWSortOrder sort, int32 beforeCount,
	int32 afterCount, float initialScore)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::postTournamentScoreWithResultsUTC, leaderboardId,
		score, jsonData, roundStartedTime, sort, beforeCount, afterCount, initialScore);
}

// Has the longest pin list of the class: the group id follows the leaderboard id, and the rest
// keeps the order of PostTournamentScoreWithResultsUTC.
UQWTournamentProxy* UQWTournamentProxy::PostGroupTournamentScoreWithResults(UQuarrowWrapper* quarrowWrapper,
	const FString& leaderboardId, const FString& groupId, int32 score, const FString& jsonData, int64 roundStartedTime,
	EQWSortOrder sort, int32 beforeCount, int32 afterCount, float initialScore)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::postGroupTournamentScoreWithResults, leaderboardId,
		groupId, score, jsonData, roundStartedTime, sort, beforeCount, afterCount, initialScore);
}

// Takes no version, unlike ViewReward, which needs one to say whose reward is meant.
UQWTournamentProxy* UQWTournamentProxy::ViewCurrentReward(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId)
{
	return CallService<ThisClass>(quarrowWrapper, Tournament, &QuarrowTournament::viewCurrentReward, leaderboardId);
}

// The wrapper parameter is called quarrow here, which gives this node a different pin name from
// the others; the call itself works the same way.
UQWTournamentProxy* UQWTournamentProxy::ViewReward(UQuarrowWrapper* quarrow, const FString& leaderboardId, int32 versionId)
{
	return CallService<ThisClass>(quarrow, Tournament, &QuarrowTournament::viewReward, leaderboardId, versionId);
}
