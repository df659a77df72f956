/*
 * Builds and sends the requests of the Tournament service: joining and leaving, posting scores,
 * reading status and divisions, and viewing or claiming rewards. Three file-local helpers fill in
 * the keys that several operations have in common and return an unsent request; the calling method
 * adds what is its own, often the group id, and then sends it. Operations with few or unusual keys
 * build their request directly. Nothing is kept between calls except the client pointer set by the
 * constructor.
 */
#include "QuarrowTournament.h"

#include "ServiceRequest.h"

namespace
{
	// Common start of the four requests that address one version of a leaderboard: claiming a
	// reward, viewing one, and the two status queries. It doesn't send anything, so
	// getGroupTournamentStatus can still add its group id.
	ServiceRequest VersionRequest(const FString& leaderboardId, int32 versionId)
	{
		// A named request is filled and then returned by value, so the caller gets an object of
		// its own to keep chaining on. A reference to this local would dangle once the helper
		// returned.
		ServiceRequest request;
		request.str(OperationParam::LeaderboardId, leaderboardId)
			.number(OperationParam::VersionId, versionId);
		return request;
	}

	// Common start of the four join requests. The caller picks the key as well as the value of the
	// id, because tournaments are joined by leaderboard id and divisions by division set id. For
	// example, joinDivision with "gold" puts "gold" under DivSetId, while joinTournament with the
	// same text puts it under LeaderboardId.
	ServiceRequest JoinRequest(const OperationParam& idKey, const FString& id, const FString& tournamentCode, int32 initialScore)
	{
		ServiceRequest request;
		request.str(idKey, id)
			.str(OperationParam::TournamentCode, tournamentCode)
			.number(OperationParam::InitialScore, initialScore);
		return request;
	}

	// The keys of a score post with results, "groupId" aside.
	ServiceRequest ResultsRequest(const FString& leaderboardId, int32 score, const FString& jsonData, int64 roundStartedTime, EQWSortOrder sort,
		int32 beforeCount, int32 afterCount, float initialScore)
	{
		ServiceRequest request;
		// The sort order travels as the text that EnumToString gives, not as the enum's number, so
		// renumbering EQWSortOrder would not by itself change the request. The initial score is a
		// float here, whereas the join requests take it as an int32.
		request.str(OperationParam::LeaderboardId, leaderboardId)
			.number(OperationParam::Score, score)
			.optObject(OperationParam::Data, jsonData)
			.number(OperationParam::RoundStartedEpoch, roundStartedTime)
			.str(OperationParam::LeaderboardServiceSortOrder, QWSortOrder::EnumToString(sort))
			.number(OperationParam::LeaderboardServiceBeforeCount, beforeCount)
			.number(OperationParam::LeaderboardServiceAfterCount, afterCount)
			.number(OperationParam::InitialScore, initialScore);
		return request;
	}
}

// The pointer is stored without a null check and every method passes it to send, so the client has
// to stay valid for as long as calls are made on this object.
QuarrowTournament::QuarrowTournament(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowTournament::claimTournamentReward(const FString& leaderboardId, int32 versionId, IServerCallback* callback)
{
	VersionRequest(leaderboardId, versionId).send(_client, ServiceName::Tournament, ServiceOperation::ClaimTournamentReward, callback);
}

void QuarrowTournament::getTournamentStatus(const FString& leaderboardId, int32 versionId, IServerCallback* callback)
{
	VersionRequest(leaderboardId, versionId).send(_client, ServiceName::Tournament, ServiceOperation::GetTournamentStatus, callback);
}

// The same leaderboard and version keys as getTournamentStatus, plus the group; the operation
// differs too, so the group id alone doesn't turn one query into the other.
void QuarrowTournament::getGroupTournamentStatus(const FString& leaderboardId, const FString& groupId, int32 versionId, IServerCallback* callback)
{
	VersionRequest(leaderboardId, versionId)
		.str(OperationParam::GroupId, groupId)
		.send(_client, ServiceName::Tournament, ServiceOperation::GetGroupTournamentStatus, callback);
}

void QuarrowTournament::getDivisionInfo(const FString& divSetId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::DivSetId, divSetId)
		.send(_client, ServiceName::Tournament, ServiceOperation::GetDivisionInfo, callback);
}

void QuarrowTournament::getGroupDivisionInfo(const FString& divSetId, const FString& groupId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::DivSetId, divSetId)
		.str(OperationParam::GroupId, groupId)
		.send(_client, ServiceName::Tournament, ServiceOperation::GetGroupDivisionInfo, callback);
}

void QuarrowTournament::getMyDivisions(IServerCallback* callback)
{
	ServiceRequest().send(_client, ServiceName::Tournament, ServiceOperation::GetMyDivisions, callback);
}

void QuarrowTournament::getGroupDivisions(const FString& groupId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.send(_client, ServiceName::Tournament, ServiceOperation::GetGroupDivisions, callback);
}

// Joins by division set, not by leaderboard: the id goes under DivSetId, and the group id is added
// to the shared join keys before sending.
void QuarrowTournament::joinGroupDivision(const FString& divSetId, const FString& tournamentCode, const FString& groupId, int32 initialScore,
	IServerCallback* callback)
{
	JoinRequest(OperationParam::DivSetId, divSetId, tournamentCode, initialScore)
		.str(OperationParam::GroupId, groupId)
		.send(_client, ServiceName::Tournament, ServiceOperation::JoinGroupDivision, callback);
}

void QuarrowTournament::joinTournament(const FString& leaderboardId, const FString& tournamentCode, int32 initialScore, IServerCallback* callback)
{
	JoinRequest(OperationParam::LeaderboardId, leaderboardId, tournamentCode, initialScore)
		.send(_client, ServiceName::Tournament, ServiceOperation::JoinTournament, callback);
}

void QuarrowTournament::joinDivision(const FString& divSetId, const FString& tournamentCode, int32 initialScore, IServerCallback* callback)
{
	JoinRequest(OperationParam::DivSetId, divSetId, tournamentCode, initialScore)
		.send(_client, ServiceName::Tournament, ServiceOperation::JoinDivision, callback);
}

// Takes a leaderboard id although joinGroupDivision takes a division set id, so the value used for
// joining is not the one to pass here. The keys match those of leaveGroupTournament, and only the
// operation tells the two apart.
void QuarrowTournament::leaveGroupDivisionInstance(const FString& leaderboardId, const FString& groupId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LeaderboardId, leaderboardId)
		.str(OperationParam::GroupId, groupId)
		.send(_client, ServiceName::Tournament, ServiceOperation::LeaveGroupDivisionInstance, callback);
}

void QuarrowTournament::leaveTournament(const FString& leaderboardId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LeaderboardId, leaderboardId)
		.send(_client, ServiceName::Tournament, ServiceOperation::LeaveTournament, callback);
}

void QuarrowTournament::leaveGroupTournament(const FString& leaderboardId, const FString& groupId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LeaderboardId, leaderboardId)
		.str(OperationParam::GroupId, groupId)
		.send(_client, ServiceName::Tournament, ServiceOperation::LeaveGroupTournament, callback);
}

void QuarrowTournament::joinGroupTournament(const FString& leaderboardId, const FString& tournamentCode, const FString& groupId, int32 initialScore,
	IServerCallback* callback)
{
	JoinRequest(OperationParam::LeaderboardId, leaderboardId, tournamentCode, initialScore)
		.str(OperationParam::GroupId, groupId)
		.send(_client, ServiceName::Tournament, ServiceOperation::JoinGroupTournament, callback);
}

// As with the group form, the division is left by leaderboard id. The request has the same single
// key as leaveTournament, so passing the wrong operation would still compile and send a
// well-formed request.
void QuarrowTournament::leaveDivisionInstance(const FString& leaderboardId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LeaderboardId, leaderboardId)
		.send(_client, ServiceName::Tournament, ServiceOperation::LeaveDivisionInstance, callback);
}

// Sends the score without asking for surrounding results, so the sort order, the before and after
// counts and the initial score that ResultsRequest adds are absent. The round's start time goes
// under RoundStartedEpoch unchanged.
void QuarrowTournament::postTournamentScoreUTC(const FString& leaderboardId, int32 score, const FString& jsonData, int64 roundStartTimeUTC,
	IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LeaderboardId, leaderboardId)
		.number(OperationParam::Score, score)
		.number(OperationParam::RoundStartedEpoch, roundStartTimeUTC)
		.optObject(OperationParam::Data, jsonData)
		.send(_client, ServiceName::Tournament, ServiceOperation::PostTournamentScore, callback);
}

void QuarrowTournament::postGroupTournamentScore(const FString& leaderboardId, const FString& groupId, int32 score, const FString& jsonData,
	int64 roundStartTimeUTC, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LeaderboardId, leaderboardId)
		.number(OperationParam::Score, score)
		.number(OperationParam::RoundStartedEpoch, roundStartTimeUTC)
		.str(OperationParam::GroupId, groupId)
		.optObject(OperationParam::Data, jsonData)
		.send(_client, ServiceName::Tournament, ServiceOperation::PostGroupTournamentScore, callback);
}

void QuarrowTournament::postTournamentScoreWithResultsUTC(const FString& leaderboardId, int32 score, const FString& jsonData, int64 roundStartedTime,
	EQWSortOrder sort, int32 beforeCount, int32 afterCount, float initialScore, IServerCallback* callback)
{
	ResultsRequest(leaderboardId, score, jsonData, roundStartedTime, sort, beforeCount, afterCount, initialScore)
		.send(_client, ServiceName::Tournament, ServiceOperation::PostTournamentScoreWithResults, callback);
}

// The group id is the only key added to those of postTournamentScoreWithResultsUTC; a change to
// the shared keys belongs in ResultsRequest so that both posts stay alike.
void QuarrowTournament::postGroupTournamentScoreWithResults(const FString& leaderboardId, const FString& groupId, int32 score,
	const FString& jsonData, int64 roundStartedTime, EQWSortOrder sort, int32 beforeCount, int32 afterCount, float initialScore,
	IServerCallback* callback)
{
	ResultsRequest(leaderboardId, score, jsonData, roundStartedTime, sort, beforeCount, afterCount, initialScore)
		.str(OperationParam::GroupId, groupId)
		.send(_client, ServiceName::Tournament, ServiceOperation::PostGroupTournamentScoreWithResults, callback);
}

void QuarrowTournament::viewCurrentReward(const FString& leaderboardId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LeaderboardId, leaderboardId)
		.send(_client, ServiceName::Tournament, ServiceOperation::ViewCurrentReward, callback);
}

// Names the version explicitly, unlike viewCurrentReward, which sends the leaderboard id alone.
// claimTournamentReward sends these same two keys under its own operation.
void QuarrowTournament::viewReward(const FString& leaderboardId, int32 versionId, IServerCallback* callback)
{
	VersionRequest(leaderboardId, versionId).send(_client, ServiceName::Tournament, ServiceOperation::ViewReward, callback);
}
