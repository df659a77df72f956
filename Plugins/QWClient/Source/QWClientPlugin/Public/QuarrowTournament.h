#pragma once

#include "CoreMinimal.h"
#include "QuarrowLeaderboard.h"

class QuarrowClient;
class IServerCallback;

// Requests of the backend's tournament service ("tournament"). A tournament is named by its
// leaderboard id; divisions are joined through a division set ("divSetId") and a division
// instance is left by its leaderboard id. Each method queues one call through the client and
// returns; its outcome reaches the callback (which may be null) from inside runCallbacks. The
// round start time is the caller's number, sent unchanged; "data" is left out when its text is
// empty and sent as JSON null when the text holds no object.
class QWCLIENTPLUGIN_API QuarrowTournament
{
public:
	explicit QuarrowTournament(QuarrowClient* client);

	void claimTournamentReward(const FString& leaderboardId, int32 versionId, IServerCallback* callback);
	void getTournamentStatus(const FString& leaderboardId, int32 versionId, IServerCallback* callback);
	void getGroupTournamentStatus(const FString& leaderboardId, const FString& groupId, int32 versionId, IServerCallback* callback);
	void getDivisionInfo(const FString& divSetId, IServerCallback* callback);
	void getGroupDivisionInfo(const FString& divSetId, const FString& groupId, IServerCallback* callback);
	void getMyDivisions(IServerCallback* callback);
	void getGroupDivisions(const FString& groupId, IServerCallback* callback);
	void joinGroupDivision(const FString& divSetId, const FString& tournamentCode, const FString& groupId, int32 initialScore, IServerCallback* callback);
	void joinTournament(const FString& leaderboardId, const FString& tournamentCode, int32 initialScore, IServerCallback* callback);
	void joinDivision(const FString& divSetId, const FString& tournamentCode, int32 initialScore, IServerCallback* callback);
	void leaveGroupDivisionInstance(const FString& leaderboardId, const FString& groupId, IServerCallback* callback);
	void leaveTournament(const FString& leaderboardId, IServerCallback* callback);
	void leaveGroupTournament(const FString& leaderboardId, const FString& groupId, IServerCallback* callback);
	void joinGroupTournament(const FString& leaderboardId, const FString& tournamentCode, const FString& groupId, int32 initialScore,
		IServerCallback* callback);
	void leaveDivisionInstance(const FString& leaderboardId, IServerCallback* callback);
	void postTournamentScoreUTC(const FString& leaderboardId, int32 score, const FString& jsonData, int64 roundStartTimeUTC, IServerCallback* callback);
	void postGroupTournamentScore(const FString& leaderboardId, const FString& groupId, int32 score, const FString& jsonData, int64 roundStartTimeUTC,
		IServerCallback* callback);
	void postTournamentScoreWithResultsUTC(const FString& leaderboardId, int32 score, const FString& jsonData, int64 roundStartedTime,
		EQWSortOrder sort, int32 beforeCount, int32 afterCount, float initialScore, IServerCallback* callback);
	void postGroupTournamentScoreWithResults(const FString& leaderboardId, const FString& groupId, int32 score, const FString& jsonData,
		int64 roundStartedTime, EQWSortOrder sort, int32 beforeCount, int32 afterCount, float initialScore, IServerCallback* callback);
	void viewCurrentReward(const FString& leaderboardId, IServerCallback* callback);
	void viewReward(const FString& leaderboardId, int32 versionId, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
