/*
 * Declares static nodes that each return a proxy of this class, so a graph needs no instance to
 * start one. The class adds no fields, and what one call learns reaches the next only through the
 * graph's pins. Most actions come in a player form and a group form, the latter with an added
 * groupId. Blueprint graphs store function and pin names, so renaming either one breaks saved
 * nodes unless a redirect is added.
 */
#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowLeaderboard.h"
#include "QuarrowWrapper.h"
#include "QWTournamentProxy.generated.h"

// The Blueprint face of the tournament service: joining and leaving tournaments and divisions,
// posting scores, and reading status and rewards. Every node starts one request through the node
// pattern of UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWTournamentProxy : public UQWBlueprintCallProxyBase
{
	// Also defines ThisClass, which the .cpp file hands to CallService as the proxy type.
	GENERATED_BODY()

public:
	// The version selects one run of the leaderboard's tournament and is passed on without a range
	// check here.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* ClaimTournamentReward(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId, int32 versionId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* GetTournamentStatus(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId, int32 versionId);

	// The group form of GetTournamentStatus; the version stays the last pin.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* GetGroupTournamentStatus(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
		const FString& groupId, int32 versionId);

	// Takes a division set id, the same key that JoinDivision uses, and not a leaderboard id.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* GetDivisionInfo(UQuarrowWrapper* quarrowWrapper, const FString& divSetId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* GetGroupDivisionInfo(UQuarrowWrapper* quarrowWrapper, const FString& divSetId, const FString& groupId);

	// Needs no id besides the wrapper; GetGroupDivisions is the form that names a group.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* GetMyDivisions(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* GetGroupDivisions(UQuarrowWrapper* quarrowWrapper, const FString& groupId);

	// The initial score is a whole number here, while the nodes that post with results take it as
	// a float.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* JoinDivision(UQuarrowWrapper* quarrowWrapper, const FString& divSetId, const FString& tournamentCode,
		int32 initialScore);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* JoinGroupDivision(UQuarrowWrapper* quarrowWrapper, const FString& divSetId,
		const FString& tournamentCode, const FString& groupId, int32 initialScore);

	// Wants the leaderboard id of the division instance, so the divSetId used for joining does not
	// fit this pin.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* LeaveDivisionInstance(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* LeaveGroupDivisionInstance(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
		const FString& groupId);

	// Keyed by the leaderboard id, which LeaveTournament takes as well, so one id serves for both
	// joining and leaving.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* JoinTournament(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
		const FString& tournamentCode, int32 initialScore);

	// The group id follows the tournament code, whereas LeaveGroupTournament has it directly after
	// the leaderboard id.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* JoinGroupTournament(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
		const FString& tournamentCode, const FString& groupId, int32 initialScore);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* LeaveTournament(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* LeaveGroupTournament(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId, const FString& groupId);

	// The date forms post as their UTC twins do, the round start converted to milliseconds since
	// 1970-01-01 00:00 UTC (QuarrowTimeUtils::UTCDateTimeToUTCMillis, milliseconds kept).
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* PostTournamentScore(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId, int32 score,
		const FString& jsonData, const FDateTime roundStartedTime);

	// A float holds every whole number exactly only up to 16777216, which limits the initialScore
	// pin; the score itself is an int32.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* PostTournamentScoreWithResults(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
		int32 score, const FString& jsonData, const FDateTime roundStartedTime, EQWSortOrder sort, int32 beforeCount, int32 afterCount,
		float initialScore);

	// The start must stay int64: an int32 count of milliseconds would run out less than 25 days
	// into 1970.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* PostTournamentScoreUTC(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId, int32 score,
		const FString& jsonData, int64 roundStartTimeUTC);

	// Offers only the millisecond form, so a graph with a date converts it first, for example with
	// UTCDateTimeToUTCMillisBP.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* PostGroupTournamentScore(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
		const FString& groupId, int32 score, const FString& jsonData, int64 roundStartTimeUTC);

	// The roundStartedTime pin is a millisecond count here but a date on
	// PostTournamentScoreWithResults, so a wire cannot simply be moved between the two nodes.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* PostTournamentScoreWithResultsUTC(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
		int32 score, const FString& jsonData, int64 roundStartedTime, EQWSortOrder sort, int32 beforeCount, int32 afterCount,
		float initialScore);

	// The group counterpart of PostTournamentScoreWithResultsUTC, with its roundStartedTime in
	// milliseconds too.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* PostGroupTournamentScoreWithResults(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
		const FString& groupId, int32 score, const FString& jsonData, int64 roundStartedTime, EQWSortOrder sort, int32 beforeCount,
		int32 afterCount, float initialScore);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* ViewCurrentReward(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId);

	// The version pin picks the reward to show; ViewCurrentReward does without one.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Tournament")
	static UQWTournamentProxy* ViewReward(UQuarrowWrapper* quarrow, const FString& leaderboardId, int32 versionId);
};
