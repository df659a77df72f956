/*
 * Lets a Blueprint graph post scores to leaderboards and read boards, scores and versions back.
 * Each static factory takes the wrapper that is to carry the request, then the values of that
 * request, and returns the proxy object, not the leaderboard data. The class declares no fields of
 * its own, so a value such as a version id has to be carried from one node to the next by the
 * graph. Variants have names of their own because Unreal's reflection does not accept overloaded
 * UFUNCTIONs; a new variant therefore needs a new name, not just other parameters.
 */
#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowLeaderboard.h"
#include "QuarrowWrapper.h"
#include "QWLeaderboardProxy.generated.h"

// The Blueprint face of the leaderboard service: posting scores to global, group and dynamic
// leaderboards, reading social, global, group and multi-leaderboard pages and views, and listing
// leaderboards and their versions. Every node starts one request through the node pattern of
// UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWLeaderboardProxy : public UQWBlueprintCallProxyBase
{
	// Unreal Header Tool writes the body of this macro into QWLeaderboardProxy.generated.h, which
	// must stay the last include or the header does not build.
	GENERATED_BODY()

public:
	// Function and parameter names become node and pin names, and saved graphs refer to them;
	// renaming either one here breaks existing Blueprints unless a redirect is added.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetSocialLeaderboard(UQuarrowWrapper* quarrowWrapper, FString leaderboardId, bool replaceName);

	// Takes the same pins as GetSocialLeaderboard, so a graph can change from one to the other
	// without finding new inputs.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetSocialLeaderboardIfExists(UQuarrowWrapper* quarrowWrapper, FString leaderboardId, bool replaceName);

	// versionId has no default, so the graph must supply a number; GetGlobalLeaderboardVersions is
	// the node that asks for a board's versions.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetSocialLeaderboardByVersion(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
		bool replaceName, int32 versionId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetSocialLeaderboardByVersionIfExists(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
		bool replaceName, int32 versionId);

	// One request covers the whole list of boards. leaderboardResultCount and replaceName are
	// single values for that list, so boards that need different counts need separate nodes.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetMultiSocialLeaderboard(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& leaderboardIds,
		int32 leaderboardResultCount, bool replaceName);

	// A page is given by two positions in the sorted board. Paging on means moving both: 0 and 9
	// become 10 and 19, while raising startIndex alone only narrows the range.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetGlobalLeaderboardPage(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
		EQWSortOrder sortOrder, int32 startIndex, int32 endIndex);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetGlobalLeaderboardPageIfExists(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
		EQWSortOrder sortOrder, int32 startIndex, int32 endIndex);

	// startIndex, endIndex and versionId are three int32 in a row. Swapping them compiles without
	// a warning and asks for another range or version, so keep this order when calling from C++.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetGlobalLeaderboardPageByVersion(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
		EQWSortOrder sortOrder, int32 startIndex, int32 endIndex, int32 versionId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetGlobalLeaderboardPageByVersionIfExists(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
		EQWSortOrder sortOrder, int32 startIndex, int32 endIndex, int32 versionId);

	// A view is given by two counts, not by positions as a page is: 2 and 2 ask for a window with
	// entries on both sides, while in the page node the same pair would be two equal indexes.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetGlobalLeaderboardView(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
		EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetGlobalLeaderboardViewIfExists(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
		EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount);

	// versionId comes last, after both counts; the group counterpart,
	// GetGroupLeaderboardViewByVersion, has it before the sort order.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetGlobalLeaderboardViewByVersion(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
		EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount, int32 versionId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetGlobalLeaderboardViewByVersionIfExists(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
		EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount, int32 versionId);

	// Takes neither a version nor a range, only the board.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetGlobalLeaderboardEntryCount(UQuarrowWrapper* quarrowWrapper, FString leaderboardId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetGlobalLeaderboardVersions(UQuarrowWrapper* quarrowWrapper, FString leaderboardId);

	// The score is an int32, so 2147483647 is the highest that can be posted. jsonData is plain
	// text to the type system; nothing in the signature makes sure that it holds JSON.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* PostScore(UQuarrowWrapper* quarrowWrapper, FString leaderboardId, int32 score, FString jsonData);

	// The three date forms post as their UTC twins do, the rotation start converted to milliseconds
	// since 1970-01-01 00:00 UTC (QuarrowTimeUtils::UTCDateTimeToUTCMillis, milliseconds kept).
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* PostScoreToDynamicLeaderboard(UQuarrowWrapper* quarrowWrapper, FString leaderboardId, int32 score,
		FString jsonData, ESocialLeaderboardType leaderboardType, ERotationType rotationType, FDateTime rotationStart, int32 retainedCount);

	// groupId stands between the board id and the score. Both ids are strings, so the compiler
	// does not notice when they change places.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* PostScoreToDynamicGroupLeaderboard(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
		const FString& groupId, int32 score, FString jsonData, ESocialLeaderboardType leaderboardType, ERotationType rotationType,
		FDateTime rotationStart, int32 retainedCount);

	// A number of days replaces the ERotationType pin. retainedCount comes before numDaysToRotate:
	// with 3 and 7, swapping them would ask for a rotation of 3 days and a retained count of 7.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* PostScoreToDynamicLeaderboardDays(UQuarrowWrapper* quarrowWrapper, FString leaderboardId, int32 score,
		FString jsonData, ESocialLeaderboardType leaderboardType, FDateTime rotationStart, int32 retainedCount, int32 numDaysToRotate);

	// rotationStart is in milliseconds and has to be int64: 2024-01-01 00:00 UTC is 1704067200000,
	// while an int32 of milliseconds ends after about 24 days. The date twin takes an FDateTime,
	// which carries no time zone, so a local time given there is not recognised as local.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* PostScoreToDynamicLeaderboardUTC(UQuarrowWrapper* quarrowWrapper, FString leaderboardId, int32 score,
		FString jsonData, ESocialLeaderboardType leaderboardType, ERotationType rotationType, int64 rotationStart, int32 retainedCount);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* PostScoreToDynamicGroupLeaderboardUTC(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
		const FString& groupId, int32 score, FString jsonData, ESocialLeaderboardType leaderboardType, ERotationType rotationType,
		int64 rotationStart, int32 retainedCount);

	// Takes milliseconds, whereas the group node for days takes an FDateTime although its name
	// ends in UTC as well; the two start values cannot be wired from the same pin.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* PostScoreToDynamicLeaderboardDaysUTC(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
		int32 score, FString jsonData, ESocialLeaderboardType leaderboardType, int64 rotationStart, int32 retainedCount,
		int32 numDaysToRotate);

	// The date goes to the service as it is; the service sends its whole seconds.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* PostScoreToDynamicGroupLeaderboardDaysUTC(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
		FString groupId, int32 score, FString jsonData, ESocialLeaderboardType leaderboardType, FDateTime rotationResetUTC,
		int32 retainedCount, int32 numDaysToRotate);

	// The version has to be named, so removing a score is aimed at one version of the board.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* RemovePlayerScore(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId, int32 versionId);

	// Has no replaceName pin, unlike GetSocialLeaderboard; the group id takes its place.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetGroupSocialLeaderboard(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
		const FString& groupId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetGroupSocialLeaderboardByVersion(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
		const FString& groupId, int32 versionId);

	// The list is taken by value. The const on it is not part of the C++ function type, so a
	// definition without it would still match this declaration.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetPlayersSocialLeaderboard(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
		const TArray<FString> profileIds);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetPlayersSocialLeaderboardIfExists(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
		const TArray<FString> profileIds);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetPlayersSocialLeaderboardByVersion(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
		const TArray<FString> profileIds, int32 versionId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetPlayersSocialLeaderboardByVersionIfExists(UQuarrowWrapper* quarrowWrapper,
		const FString& leaderboardId, const TArray<FString> profileIds, int32 versionId);

	// Needs no board id, so it can come first in a graph that does not know its ids yet.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* ListAllLeaderboards(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetPlayerScore(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId, int32 versionId);

	// Adds maxResults to the pins of GetPlayerScore; it follows versionId, and as both are int32,
	// a swap compiles.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetPlayerScores(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId, int32 versionId,
		int32 maxResults);

	// Takes several boards but no version pin, so a particular version has to be read through
	// GetPlayerScore or GetPlayerScores.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetPlayerScoresFromLeaderboards(UQuarrowWrapper* quarrowWrapper, const TArray<FString> leaderboardIds);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* PostScoreToGroupLeaderboard(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
		const FString& groupId, int32 score, const FString& jsonOtherData);

	// The rotation settings travel inside configJson instead of on separate pins. scoreData and
	// configJson are neighbouring strings, so check their order when editing a call.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* PostScoreToDynamicGroupLeaderboardUsingConfig(UQuarrowWrapper* quarrowWrapper,
		const FString& leaderboardId, const FString& groupId, int32 score, const FString& scoreData, const FString& configJson);

	// Takes the score as well as the version, side by side as int32; score 500 in version 2 must
	// not be passed as 2 and 500.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* RemoveGroupScore(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
		const FString& groupId, int32 score, int32 versionId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetGroupLeaderboardView(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
		const FString& groupId, EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount);

	// versionId comes before the sort order here, not last as in
	// GetGlobalLeaderboardViewByVersion, so an argument list copied from there does not fit.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* GetGroupLeaderboardViewByVersion(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
		const FString& groupId, int32 versionId, EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount);

	// Same order as the group form without groupId: score, then score data, then configuration.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Leaderboard")
	static UQWLeaderboardProxy* PostScoreToDynamicLeaderboardUsingConfig(UQuarrowWrapper* quarrowWrapper,
		const FString& leaderboardId, int32 score, FString scoreData, FString configJson);
};
