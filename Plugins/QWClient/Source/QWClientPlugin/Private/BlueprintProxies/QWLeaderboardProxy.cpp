/*
 * Forwards leaderboard nodes to the leaderboard service, covering reads of social, global, group
 * and per-player boards as well as posting and removing scores. Each function is a single
 * CallService call that pairs the shared accessor constant with one service method and passes the
 * pins in their declared order. Nothing is kept between calls and no pin is validated here, so a
 * null wrapper, an empty id or a negative count travels on unchanged. The one value reworked on
 * the way is the rotation start of three posting nodes, which is converted from a date to a number
 * first.
 */
#include "BlueprintProxies/QWLeaderboardProxy.h"

#include "QuarrowClient.h"
#include "QuarrowTimeUtils.h"
#include "QuarrowLeaderboard.h"

namespace
{
	// Holds a pointer to the accessor, not a service object, so nothing is fetched until a node
	// runs. auto can deduce the type only while getLeaderboardService has no overloads. The name
	// should differ from its counterparts in sibling proxy files, because an Unreal unity build
	// can merge several .cpp files into one translation unit, where equal names in anonymous
	// namespaces would collide.
	constexpr auto Leaderboard = &QuarrowClient::getLeaderboardService;
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetSocialLeaderboard(UQuarrowWrapper* quarrowWrapper, FString leaderboardId, bool replaceName)
{
	// ThisClass is the alias Unreal's generated body declares for the enclosing class, so
	// CallService is instantiated for this proxy type and its result matches the declared return
	// type.
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getSocialLeaderboard, leaderboardId, replaceName);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetSocialLeaderboardIfExists(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
	bool replaceName)
{
	// No existence test happens at this level. The IfExists nodes differ from their plain twins
	// only in the service method they name, so a missing board is dealt with past this call.
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getSocialLeaderboardIfExists, leaderboardId, replaceName);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetSocialLeaderboardByVersion(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
	bool replaceName, int32 versionId)
{
	// versionId is appended after the pins of the unversioned node, so replaceName keeps its
	// place. The group view further down orders its version differently.
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getSocialLeaderboardByVersion, leaderboardId,
		replaceName, versionId);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetSocialLeaderboardByVersionIfExists(UQuarrowWrapper* quarrowWrapper,
	FString leaderboardId, bool replaceName, int32 versionId)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getSocialLeaderboardByVersionIfExists,
		leaderboardId, replaceName, versionId);
}

// Takes several board ids in one call, with a single leaderboardResultCount and a single
// replaceName that apply to the whole request; a different count per board needs separate calls.
// An empty array is still forwarded.
UQWLeaderboardProxy* UQWLeaderboardProxy::GetMultiSocialLeaderboard(UQuarrowWrapper* quarrowWrapper,
	const TArray<FString>& leaderboardIds, int32 leaderboardResultCount, bool replaceName)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getMultiSocialLeaderboard, leaderboardIds,
		leaderboardResultCount, replaceName);
}

// Selects by two positions in the sorted board. Both are int32 and sit side by side, so swapping
// them compiles without complaint; startIndex 0 and endIndex 9 must go down as 0, 9. No check is
// made that the start lies before the end.
UQWLeaderboardProxy* UQWLeaderboardProxy::GetGlobalLeaderboardPage(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
	EQWSortOrder sortOrder, int32 startIndex, int32 endIndex)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getGlobalLeaderboardPage, leaderboardId, sortOrder,
		startIndex, endIndex);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetGlobalLeaderboardPageIfExists(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
	EQWSortOrder sortOrder, int32 startIndex, int32 endIndex)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getGlobalLeaderboardPageIfExists, leaderboardId,
		sortOrder, startIndex, endIndex);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetGlobalLeaderboardPageByVersion(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
	EQWSortOrder sortOrder, int32 startIndex, int32 endIndex, int32 versionId)
{
	// The version follows the index pair, making three int32 arguments in a row that the compiler
	// cannot tell apart. For indexes 0 to 9 of version 3 the tail of the call is 0, 9, 3.
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getGlobalLeaderboardPageByVersion, leaderboardId,
		sortOrder, startIndex, endIndex, versionId);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetGlobalLeaderboardPageByVersionIfExists(UQuarrowWrapper* quarrowWrapper,
	FString leaderboardId, EQWSortOrder sortOrder, int32 startIndex, int32 endIndex, int32 versionId)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getGlobalLeaderboardPageByVersionIfExists,
		leaderboardId, sortOrder, startIndex, endIndex, versionId);
}

// Has the same parameter types as the page node, but the two numbers are counts before and after
// rather than start and end positions. Exchanging the page and view service methods by mistake
// could therefore go unnoticed by the compiler.
UQWLeaderboardProxy* UQWLeaderboardProxy::GetGlobalLeaderboardView(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
	EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getGlobalLeaderboardView, leaderboardId, sortOrder,
		beforeCount, afterCount);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetGlobalLeaderboardViewIfExists(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
	EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getGlobalLeaderboardViewIfExists, leaderboardId,
		sortOrder, beforeCount, afterCount);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetGlobalLeaderboardViewByVersion(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
	EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount, int32 versionId)
{
	// As with the versioned page, the version comes last: 5 entries before and 4 after in version
	// 2 are passed as 5, 4, 2.
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getGlobalLeaderboardViewByVersion, leaderboardId,
		sortOrder, beforeCount, afterCount, versionId);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetGlobalLeaderboardViewByVersionIfExists(UQuarrowWrapper* quarrowWrapper,
	FString leaderboardId, EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount, int32 versionId)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getGlobalLeaderboardViewByVersionIfExists,
		leaderboardId, sortOrder, beforeCount, afterCount, versionId);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetGlobalLeaderboardEntryCount(UQuarrowWrapper* quarrowWrapper, FString leaderboardId)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getGlobalLeaderboardEntryCount, leaderboardId);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetGlobalLeaderboardVersions(UQuarrowWrapper* quarrowWrapper, FString leaderboardId)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getGlobalLeaderboardVersions, leaderboardId);
}

// jsonData is passed as plain text and is not parsed here, so malformed JSON is not caught before
// the service method receives it.
UQWLeaderboardProxy* UQWLeaderboardProxy::PostScore(UQuarrowWrapper* quarrowWrapper, FString leaderboardId, int32 score, FString jsonData)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::postScore, leaderboardId, score, jsonData);
}

// Accepts the rotation start as a date and ends in the same service method as
// PostScoreToDynamicLeaderboardUTC, which takes the number directly. A change to how that method
// is called has to be made in both nodes.
UQWLeaderboardProxy* UQWLeaderboardProxy::PostScoreToDynamicLeaderboard(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
	int32 score, FString jsonData, ESocialLeaderboardType leaderboardType, ERotationType rotationType, FDateTime rotationStart,
	int32 retainedCount)
{
	// FDateTime stores no time zone, so the conversion cannot detect a local time. The caller has
	// to supply rotationStart in UTC already, or the rotation shifts by the local offset.
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::postScoreToDynamicLeaderboardUTC, leaderboardId,
		score, jsonData, leaderboardType, rotationType, QuarrowTimeUtils::UTCDateTimeToUTCMillis(rotationStart), retainedCount);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::PostScoreToDynamicGroupLeaderboard(UQuarrowWrapper* quarrowWrapper,
	FString leaderboardId, const FString& groupId, int32 score, FString jsonData, ESocialLeaderboardType leaderboardType,
	ERotationType rotationType, FDateTime rotationStart, int32 retainedCount)
{
	// groupId goes in second, between the board id and the score. Both ids are strings, so
	// reversing them would compile and address the wrong board and group.
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::postScoreToDynamicGroupLeaderboardUTC, leaderboardId,
		groupId, score, jsonData, leaderboardType, rotationType, QuarrowTimeUtils::UTCDateTimeToUTCMillis(rotationStart), retainedCount);
}

// The rotation length is given in days, which is why there is no rotationType pin here.
// retainedCount precedes numDaysToRotate and both are int32: keeping 4 versions of 7 days each is
// passed as 4, 7.
UQWLeaderboardProxy* UQWLeaderboardProxy::PostScoreToDynamicLeaderboardDays(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
	int32 score, FString jsonData, ESocialLeaderboardType leaderboardType, FDateTime rotationStart, int32 retainedCount,
	int32 numDaysToRotate)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::postScoreToDynamicLeaderboardDaysUTC, leaderboardId,
		score, jsonData, leaderboardType, QuarrowTimeUtils::UTCDateTimeToUTCMillis(rotationStart), retainedCount, numDaysToRotate);
}

// rotationStart is already a number and skips the conversion, so it must use the same scale that
// UTCDateTimeToUTCMillis produces for the date-based node, since both feed one service method.
UQWLeaderboardProxy* UQWLeaderboardProxy::PostScoreToDynamicLeaderboardUTC(UQuarrowWrapper* quarrowWrapper, FString leaderboardId,
	int32 score, FString jsonData, ESocialLeaderboardType leaderboardType, ERotationType rotationType, int64 rotationStart,
	int32 retainedCount)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::postScoreToDynamicLeaderboardUTC, leaderboardId,
		score, jsonData, leaderboardType, rotationType, rotationStart, retainedCount);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::PostScoreToDynamicGroupLeaderboardUTC(UQuarrowWrapper* quarrowWrapper,
	FString leaderboardId, const FString& groupId, int32 score, FString jsonData, ESocialLeaderboardType leaderboardType,
	ERotationType rotationType, int64 rotationStart, int32 retainedCount)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::postScoreToDynamicGroupLeaderboardUTC,
		leaderboardId, groupId, score, jsonData, leaderboardType, rotationType, rotationStart, retainedCount);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::PostScoreToDynamicLeaderboardDaysUTC(UQuarrowWrapper* quarrowWrapper,
	FString leaderboardId, int32 score, FString jsonData, ESocialLeaderboardType leaderboardType, int64 rotationStart,
	int32 retainedCount, int32 numDaysToRotate)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::postScoreToDynamicLeaderboardDaysUTC,
		leaderboardId, score, jsonData, leaderboardType, rotationStart, retainedCount, numDaysToRotate);
}

// Despite the UTC suffix, this node takes its rotation time as an FDateTime and hands it on
// without conversion, unlike the int64 pins of the other UTC nodes. A millisecond number prepared
// for those does not fit this pin.
UQWLeaderboardProxy* UQWLeaderboardProxy::PostScoreToDynamicGroupLeaderboardDaysUTC(UQuarrowWrapper* quarrowWrapper,
	FString leaderboardId, FString groupId, int32 score, FString jsonData, ESocialLeaderboardType leaderboardType,
	FDateTime rotationResetUTC, int32 retainedCount, int32 numDaysToRotate)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::postScoreToDynamicGroupLeaderboardDaysUTC,
		leaderboardId, groupId, score, jsonData, leaderboardType, rotationResetUTC, retainedCount, numDaysToRotate);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::RemovePlayerScore(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId, int32 versionId)
{
	// The version is a required pin, so a removal names one version of the board rather than
	// leaving the choice open.
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::removePlayerScore, leaderboardId, versionId);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetGroupSocialLeaderboard(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
	const FString& groupId)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getGroupSocialLeaderboard, leaderboardId, groupId);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetGroupSocialLeaderboardByVersion(UQuarrowWrapper* quarrowWrapper,
	const FString& leaderboardId, const FString& groupId, int32 versionId)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getGroupSocialLeaderboardByVersion, leaderboardId,
		groupId, versionId);
}

// profileIds is a by-value parameter, so the function works on its own copy of the array. The
// group of players is whatever list the caller provides; duplicates and empty ids are not filtered
// out.
UQWLeaderboardProxy* UQWLeaderboardProxy::GetPlayersSocialLeaderboard(UQuarrowWrapper* quarrowWrapper,
	const FString& leaderboardId, const TArray<FString> profileIds)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getPlayersSocialLeaderboard, leaderboardId, profileIds);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetPlayersSocialLeaderboardIfExists(UQuarrowWrapper* quarrowWrapper,
	const FString& leaderboardId, const TArray<FString> profileIds)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getPlayersSocialLeaderboardIfExists, leaderboardId,
		profileIds);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetPlayersSocialLeaderboardByVersion(UQuarrowWrapper* quarrowWrapper,
	const FString& leaderboardId, const TArray<FString> profileIds, int32 versionId)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getPlayersSocialLeaderboardByVersion,
		leaderboardId, profileIds, versionId);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetPlayersSocialLeaderboardByVersionIfExists(UQuarrowWrapper* quarrowWrapper,
	const FString& leaderboardId, const TArray<FString> profileIds, int32 versionId)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getPlayersSocialLeaderboardByVersionIfExists,
		leaderboardId, profileIds, versionId);
}

// The only node here with no pins beyond the wrapper, so CallService receives no trailing
// arguments.
UQWLeaderboardProxy* UQWLeaderboardProxy::ListAllLeaderboards(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::listAllLeaderboards);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetPlayerScore(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId, int32 versionId)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getPlayerScore, leaderboardId, versionId);
}

// Extends GetPlayerScore with a cap on the number of results. Version and cap are neighbouring
// int32 values: up to 10 scores from version 2 is passed as 2, 10.
UQWLeaderboardProxy* UQWLeaderboardProxy::GetPlayerScores(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
	int32 versionId, int32 maxResults)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getPlayerScores, leaderboardId, versionId, maxResults);
}

// Carries board ids only, without a version or a result cap, so callers who need either must use
// the single-board nodes.
UQWLeaderboardProxy* UQWLeaderboardProxy::GetPlayerScoresFromLeaderboards(UQuarrowWrapper* quarrowWrapper,
	const TArray<FString> leaderboardIds)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getPlayerScoresFromLeaderboards, leaderboardIds);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::PostScoreToGroupLeaderboard(UQuarrowWrapper* quarrowWrapper,
	const FString& leaderboardId, const FString& groupId, int32 score, const FString& jsonOtherData)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::postScoreToGroupLeaderboard, leaderboardId,
		groupId, score, jsonOtherData);
}

// The rotation type, start and retained count that the other dynamic group node exposes as pins
// are absent here; settings travel inside configJson, which is forwarded as unparsed text.
// scoreData and configJson are both strings, so their order matters.
UQWLeaderboardProxy* UQWLeaderboardProxy::PostScoreToDynamicGroupLeaderboardUsingConfig(UQuarrowWrapper* quarrowWrapper,
	const FString& leaderboardId, const FString& groupId, int32 score, const FString& scoreData, const FString& configJson)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::postScoreToDynamicGroupLeaderboardUsingConfig,
		leaderboardId, groupId, score, scoreData, configJson);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::RemoveGroupScore(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
	const FString& groupId, int32 score, int32 versionId)
{
	// Score comes before version, both int32. Removing a score of 500 from version 1 is passed as
	// 500, 1; reversed, it would still compile but ask for version 500.
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::removeGroupScore, leaderboardId, groupId, score, versionId);
}

UQWLeaderboardProxy* UQWLeaderboardProxy::GetGroupLeaderboardView(UQuarrowWrapper* quarrowWrapper, const FString& leaderboardId,
	const FString& groupId, EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getGroupLeaderboardView, leaderboardId, groupId,
		sortOrder, beforeCount, afterCount);
}

// The version sits right after groupId, ahead of the sort order, whereas the global versioned view
// puts it last. Copying the argument order from one to the other would misplace it.
UQWLeaderboardProxy* UQWLeaderboardProxy::GetGroupLeaderboardViewByVersion(UQuarrowWrapper* quarrowWrapper,
	const FString& leaderboardId, const FString& groupId, int32 versionId, EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::getGroupLeaderboardViewByVersion, leaderboardId,
		groupId, versionId, sortOrder, beforeCount, afterCount);
}

// The player-level twin of the group config node: the same trailing score, scoreData and
// configJson, with no groupId.
UQWLeaderboardProxy* UQWLeaderboardProxy::PostScoreToDynamicLeaderboardUsingConfig(UQuarrowWrapper* quarrowWrapper,
	const FString& leaderboardId, int32 score, FString scoreData, FString configJson)
{
	return CallService<ThisClass>(quarrowWrapper, Leaderboard, &QuarrowLeaderboard::postScoreToDynamicLeaderboardUsingConfig,
		leaderboardId, score, scoreData, configJson);
}
