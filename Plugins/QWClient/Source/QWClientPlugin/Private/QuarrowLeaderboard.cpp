/*
 * Turns each leaderboard call into one ServiceRequest: the keys are added in a chain, then send()
 * takes the client, the Leaderboard service, an operation and the caller's callback. Calls that
 * share their first keys begin with a builder from the unnamed namespace and add their own keys
 * after it. Enum arguments become wire names through the EnumToString functions. The methods use
 * no state but the client pointer, so they need no order among themselves.
 */
#include "QuarrowLeaderboard.h"

#include "EnumWireNames.h"
#include "Misc/DateTime.h"
#include "QuarrowTimeUtils.h"
#include "ServiceRequest.h"

namespace
{
	// The entries carry no enum value, so their position is their only link to an enumerator. Keep
	// the order in step with the enum and give a new enumerator its name at the matching place; a
	// swap would compile and send the wrong name.
	const TCHAR* const SortOrderWireNames[] = { TEXT("HIGH_TO_LOW"), TEXT("LOW_TO_HIGH") };
	const TCHAR* const LeaderboardTypeWireNames[] = { TEXT("HIGH_VALUE"), TEXT("CUMULATIVE"), TEXT("LAST_VALUE"), TEXT("LOW_VALUE") };
	// DAYS is not in this table. The posts that rotate by days write DaysRotationType themselves
	// and add the number of days under a key of its own.
	const TCHAR* const RotationTypeWireNames[] = { TEXT("NEVER"), TEXT("DAILY"), TEXT("WEEKLY"), TEXT("MONTHLY"), TEXT("YEARLY") };

	// The rotation type of the posts that rotate every so many days.
	const TCHAR* const DaysRotationType = TEXT("DAYS");

	// The version id that means "the current version": the global page and view reads leave it out.
	constexpr int32 CurrentVersion = -1;

	// Common start of the four reads of a social leaderboard. The two ByVersion reads add the
	// version after it, the other two send it as it stands.
	ServiceRequest SocialRequest(const FString& leaderboardId, bool replaceName)
	{
		ServiceRequest request;
		request.str(OperationParam::LeaderboardServiceLeaderboardId, leaderboardId)
			.flag(OperationParam::LeaderboardServiceReplaceName, replaceName);
		return request;
	}

	// Serves the plain and the IfExists page reads, which differ only in the operation they send.
	// The indexes go out as given, so their range is up to the caller. Version 3 is written under
	// the version key; CurrentVersion, -1, leaves that key out.
	ServiceRequest GlobalPageRequest(const FString& leaderboardId, EQWSortOrder sortOrder, int32 startIndex, int32 endIndex, int32 versionId)
	{
		ServiceRequest request;
		request.str(OperationParam::LeaderboardServiceLeaderboardId, leaderboardId)
			.str(OperationParam::LeaderboardServiceSortOrder, QWSortOrder::EnumToString(sortOrder))
			.number(OperationParam::LeaderboardServiceStartIndex, startIndex)
			.number(OperationParam::LeaderboardServiceEndIndex, endIndex)
			.numberUnless(OperationParam::LeaderboardServiceVersionId, versionId, CurrentVersion);
		return request;
	}

	// The window is given as counts before and after instead of start and end indexes; the version
	// is handled as in GlobalPageRequest, so a change to that rule belongs in both builders.
	ServiceRequest GlobalViewRequest(const FString& leaderboardId, EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount, int32 versionId)
	{
		ServiceRequest request;
		request.str(OperationParam::LeaderboardServiceLeaderboardId, leaderboardId)
			.str(OperationParam::LeaderboardServiceSortOrder, QWSortOrder::EnumToString(sortOrder))
			.number(OperationParam::LeaderboardServiceBeforeCount, beforeCount)
			.number(OperationParam::LeaderboardServiceAfterCount, afterCount)
			.numberUnless(OperationParam::LeaderboardServiceVersionId, versionId, CurrentVersion);
		return request;
	}

	// Start of the four reads for a given set of players. An empty id list is not treated apart.
	// Versions are left to the ByVersion reads, which add theirs with number(), even when it is
	// -1.
	ServiceRequest PlayersRequest(const FString& leaderboardId, const TArray<FString>& profileIds)
	{
		ServiceRequest request;
		request.str(OperationParam::LeaderboardServiceLeaderboardId, leaderboardId)
			.strings(OperationParam::ProfileIds, profileIds);
		return request;
	}

	// The start of every score post: the leaderboard, the group of a group post, the score.
	ServiceRequest ScoreRequest(const FString& leaderboardId, const FString* groupId, int32 score)
	{
		ServiceRequest request;
		request.str(OperationParam::LeaderboardServiceLeaderboardId, leaderboardId);
		// The test is on the pointer, not on the text: null means a post without a group, while an
		// empty group id is still handed to str().
		if (groupId)
		{
			request.str(OperationParam::GroupId, *groupId);
		}
		request.number(OperationParam::LeaderboardServiceScore, score);
		return request;
	}
}

// TypeNotFoundWireName goes along as the fallback name, so a value without an entry in the table
// is WireNameOf's to handle and needs no check in the callers.
FString QWSortOrder::EnumToString(EQWSortOrder sortOrder)
{
	return WireNameOf(sortOrder, SortOrderWireNames, TypeNotFoundWireName);
}

FString QWSocialLeaderboardType::EnumToString(ESocialLeaderboardType leaderboardType)
{
	return WireNameOf(leaderboardType, LeaderboardTypeWireNames, TypeNotFoundWireName);
}

FString QWRotationType::EnumToString(ERotationType rotationType)
{
	return WireNameOf(rotationType, RotationTypeWireNames, TypeNotFoundWireName);
}

// Keeps the raw client pointer that the requests are sent through, so the client has to be there
// for as long as calls are made.
QuarrowLeaderboard::QuarrowLeaderboard(QuarrowClient* client)
	: _client(client)
{
}

// The plain and the IfExists form send the same keys and differ only in the operation, so what
// happens for a leaderboard that does not exist is not decided here.
void QuarrowLeaderboard::getSocialLeaderboard(const FString& leaderboardId, bool replaceName, IServerCallback* callback)
{
	SocialRequest(leaderboardId, replaceName).send(_client, ServiceName::Leaderboard, ServiceOperation::GetSocialLeaderboard, callback);
}

void QuarrowLeaderboard::getSocialLeaderboardIfExists(const FString& leaderboardId, bool replaceName, IServerCallback* callback)
{
	SocialRequest(leaderboardId, replaceName).send(_client, ServiceName::Leaderboard, ServiceOperation::GetSocialLeaderboardIfExists, callback);
}

// The version is written whatever its value: -1 goes out as a number here, unlike in the global
// reads, where it drops the key.
void QuarrowLeaderboard::getSocialLeaderboardByVersion(const FString& leaderboardId, bool replaceName, int32 versionId, IServerCallback* callback)
{
	SocialRequest(leaderboardId, replaceName)
		.number(OperationParam::LeaderboardServiceVersionId, versionId)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetSocialLeaderboardByVersion, callback);
}

void QuarrowLeaderboard::getSocialLeaderboardByVersionIfExists(const FString& leaderboardId, bool replaceName, int32 versionId, IServerCallback* callback)
{
	SocialRequest(leaderboardId, replaceName)
		.number(OperationParam::LeaderboardServiceVersionId, versionId)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetSocialLeaderboardByVersionIfExists, callback);
}

// One request covers the whole list, and leaderboardResultCount is a single number for it, so a
// different count per leaderboard takes separate calls.
void QuarrowLeaderboard::getMultiSocialLeaderboard(const TArray<FString>& leaderboardIds, int32 leaderboardResultCount, bool replaceName,
	IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::LeaderboardServiceLeaderboardIds, leaderboardIds)
		.number(OperationParam::LeaderboardServiceLeaderboardResultCount, leaderboardResultCount)
		.flag(OperationParam::LeaderboardServiceReplaceName, replaceName)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetMultiSocialLeaderboard, callback);
}

// Reads the current version by handing CurrentVersion to the ByVersion form. The four page reads
// all meet in GlobalPageRequest, so a new key for them belongs there and not in the single
// methods.
void QuarrowLeaderboard::getGlobalLeaderboardPage(const FString& leaderboardId, EQWSortOrder sortOrder, int32 startIndex, int32 endIndex,
	IServerCallback* callback)
{
	getGlobalLeaderboardPageByVersion(leaderboardId, sortOrder, startIndex, endIndex, CurrentVersion, callback);
}

// Sends the same operation as the plain page read; only the version key tells the two apart.
// Passing -1 gives exactly the plain read.
void QuarrowLeaderboard::getGlobalLeaderboardPageByVersion(const FString& leaderboardId, EQWSortOrder sortOrder, int32 startIndex, int32 endIndex,
	int32 versionId, IServerCallback* callback)
{
	GlobalPageRequest(leaderboardId, sortOrder, startIndex, endIndex, versionId)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetGlobalLeaderboardPage, callback);
}

// Has to forward to the IfExists form: the operation is chosen in that last step, so forwarding to
// the plain form would compile and lose the IfExists behaviour.
void QuarrowLeaderboard::getGlobalLeaderboardPageIfExists(const FString& leaderboardId, EQWSortOrder sortOrder, int32 startIndex, int32 endIndex,
	IServerCallback* callback)
{
	getGlobalLeaderboardPageByVersionIfExists(leaderboardId, sortOrder, startIndex, endIndex, CurrentVersion, callback);
}

void QuarrowLeaderboard::getGlobalLeaderboardPageByVersionIfExists(const FString& leaderboardId, EQWSortOrder sortOrder, int32 startIndex,
	int32 endIndex, int32 versionId, IServerCallback* callback)
{
	GlobalPageRequest(leaderboardId, sortOrder, startIndex, endIndex, versionId)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetGlobalLeaderboardPageIfExists, callback);
}

// The counts and the version are neighbouring int32 arguments, so the compiler would not notice a
// swap: the order is beforeCount, afterCount, version.
void QuarrowLeaderboard::getGlobalLeaderboardView(const FString& leaderboardId, EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount,
	IServerCallback* callback)
{
	getGlobalLeaderboardViewByVersion(leaderboardId, sortOrder, beforeCount, afterCount, CurrentVersion, callback);
}

void QuarrowLeaderboard::getGlobalLeaderboardViewByVersion(const FString& leaderboardId, EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount,
	int32 versionId, IServerCallback* callback)
{
	GlobalViewRequest(leaderboardId, sortOrder, beforeCount, afterCount, versionId)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetGlobalLeaderboardView, callback);
}

void QuarrowLeaderboard::getGlobalLeaderboardViewIfExists(const FString& leaderboardId, EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount,
	IServerCallback* callback)
{
	getGlobalLeaderboardViewByVersionIfExists(leaderboardId, sortOrder, beforeCount, afterCount, CurrentVersion, callback);
}

void QuarrowLeaderboard::getGlobalLeaderboardViewByVersionIfExists(const FString& leaderboardId, EQWSortOrder sortOrder, int32 beforeCount,
	int32 afterCount, int32 versionId, IServerCallback* callback)
{
	GlobalViewRequest(leaderboardId, sortOrder, beforeCount, afterCount, versionId)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetGlobalLeaderboardViewIfExists, callback);
}

void QuarrowLeaderboard::getGlobalLeaderboardEntryCount(const FString& leaderboardId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LeaderboardServiceLeaderboardId, leaderboardId)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetGlobalLeaderboardEntryCount, callback);
}

void QuarrowLeaderboard::getGlobalLeaderboardVersions(const FString& leaderboardId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LeaderboardServiceLeaderboardId, leaderboardId)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetGlobalLeaderboardVersions, callback);
}

// Null for the group makes ScoreRequest write only the leaderboard and the score. The data goes
// through object() and not str(), so pass JSON text.
void QuarrowLeaderboard::postScore(const FString& leaderboardId, int32 score, const FString& jsonData, IServerCallback* callback)
{
	ScoreRequest(leaderboardId, nullptr, score)
		.object(OperationParam::LeaderboardServiceData, jsonData)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::PostScore, callback);
}

// rotationStart goes out unchanged under the reset time key. The group post by days writes
// milliseconds under that same key, after converting an FDateTime.
void QuarrowLeaderboard::postScoreToDynamicLeaderboardUTC(const FString& leaderboardId, int32 score, const FString& jsonData,
	ESocialLeaderboardType leaderboardType, ERotationType rotationType, const int64& rotationStart, int32 retainedCount, IServerCallback* callback)
{
	ScoreRequest(leaderboardId, nullptr, score)
		.object(OperationParam::LeaderboardServiceData, jsonData)
		.str(OperationParam::LeaderboardServiceLeaderboardType, QWSocialLeaderboardType::EnumToString(leaderboardType))
		.str(OperationParam::LeaderboardServiceRotationType, QWRotationType::EnumToString(rotationType))
		.number(OperationParam::LeaderboardServiceRotationResetTime, rotationStart)
		.number(OperationParam::LeaderboardServiceRetainedCount, retainedCount)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::PostScoreDynamic, callback);
}

// Sends the same operation as postScoreToDynamicLeaderboardUTC. The rotation by days comes from
// two keys that belong together: for a change every 10 days, the rotation type is DAYS and
// NumDaysToRotate is 10.
void QuarrowLeaderboard::postScoreToDynamicLeaderboardDaysUTC(const FString& leaderboardId, int32 score, const FString& jsonData,
	ESocialLeaderboardType leaderboardType, const int64& rotationStart, int32 retainedCount, int32 numDaysToRotate, IServerCallback* callback)
{
	ScoreRequest(leaderboardId, nullptr, score)
		.object(OperationParam::LeaderboardServiceData, jsonData)
		.str(OperationParam::LeaderboardServiceLeaderboardType, QWSocialLeaderboardType::EnumToString(leaderboardType))
		.str(OperationParam::LeaderboardServiceRotationType, DaysRotationType)
		.number(OperationParam::NumDaysToRotate, numDaysToRotate)
		.number(OperationParam::LeaderboardServiceRotationResetTime, rotationStart)
		.number(OperationParam::LeaderboardServiceRetainedCount, retainedCount)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::PostScoreDynamic, callback);
}

// Takes the reset time as an FDateTime, where the other posts with a rotation take an int64.
// Dividing and multiplying by 1000 as integers drops the part below a second: 1700000000999
// becomes 1700000000000, and -1500 becomes -1000. The conversion is given no time zone, so a local
// time would shift the reset.
void QuarrowLeaderboard::postScoreToDynamicGroupLeaderboardDaysUTC(const FString& leaderboardId, const FString& groupId, int32 score,
	const FString& jsonData, ESocialLeaderboardType leaderboardType, const FDateTime& rotationResetUTC, int32 retainedCount, int32 numDaysToRotate,
	IServerCallback* callback)
{
	ScoreRequest(leaderboardId, &groupId, score)
		.object(OperationParam::LeaderboardServiceData, jsonData)
		.str(OperationParam::LeaderboardServiceLeaderboardType, QWSocialLeaderboardType::EnumToString(leaderboardType))
		.str(OperationParam::LeaderboardServiceRotationType, DaysRotationType)
		.number(OperationParam::NumDaysToRotate, numDaysToRotate)
		// Whole seconds since the epoch, truncated toward zero, in milliseconds.
		.number(OperationParam::LeaderboardServiceRotationResetTime, QuarrowTimeUtils::UTCDateTimeToUTCMillis(rotationResetUTC) / 1000 * 1000)
		.number(OperationParam::LeaderboardServiceRetainedCount, retainedCount)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::PostScoreToDynamicGroupLeaderboard, callback);
}

// The leaderboard type, the rotation and the retained count have no keys here, so what is wanted
// of them has to be in configJson. The data goes under the ScoreData key instead of the Data key
// of the other posts, so changing only the operation does not turn one kind of post into the
// other.
void QuarrowLeaderboard::postScoreToDynamicGroupLeaderboardUsingConfig(const FString& leaderboardId, const FString& groupId, int32 score,
	const FString& scoreData, const FString& configJson, IServerCallback* callback)
{
	ScoreRequest(leaderboardId, &groupId, score)
		.object(OperationParam::LeaderboardServiceScoreData, scoreData)
		.object(OperationParam::LeaderboardServiceConfigJson, configJson)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::PostScoreToDynamicGroupLeaderboardUsingConfig, callback);
}

// Names the score to remove by leaderboard and version alone, while removeGroupScore also sends a
// score value.
void QuarrowLeaderboard::removePlayerScore(const FString& leaderboardId, int32 versionId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LeaderboardServiceLeaderboardId, leaderboardId)
		.number(OperationParam::LeaderboardServiceVersionId, versionId)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::RemovePlayerScore, callback);
}

void QuarrowLeaderboard::getGroupSocialLeaderboard(const FString& leaderboardId, const FString& groupId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LeaderboardServiceLeaderboardId, leaderboardId)
		.str(OperationParam::GroupId, groupId)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetGroupSocialLeaderboard, callback);
}

// This read has an operation of its own for versions, unlike the group view, so the version key
// and the operation have to change together.
void QuarrowLeaderboard::getGroupSocialLeaderboardByVersion(const FString& leaderboardId, const FString& groupId, int32 versionId,
	IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LeaderboardServiceLeaderboardId, leaderboardId)
		.str(OperationParam::GroupId, groupId)
		.number(OperationParam::LeaderboardServiceVersionId, versionId)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetGroupSocialLeaderboardByVersion, callback);
}

void QuarrowLeaderboard::getPlayersSocialLeaderboard(const FString& leaderboardId, TArray<FString> profileIds, IServerCallback* callback)
{
	PlayersRequest(leaderboardId, profileIds).send(_client, ServiceName::Leaderboard, ServiceOperation::GetPlayersSocialLeaderboard, callback);
}

void QuarrowLeaderboard::getPlayersSocialLeaderboardIfExists(const FString& leaderboardId, TArray<FString> profileIds, IServerCallback* callback)
{
	PlayersRequest(leaderboardId, profileIds).send(_client, ServiceName::Leaderboard, ServiceOperation::GetPlayersSocialLeaderboardIfExists, callback);
}

void QuarrowLeaderboard::getPlayersSocialLeaderboardByVersion(const FString& leaderboardId, TArray<FString> profileIds, int32 versionId,
	IServerCallback* callback)
{
	PlayersRequest(leaderboardId, profileIds)
		.number(OperationParam::LeaderboardServiceVersionId, versionId)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetPlayersSocialLeaderboardByVersion, callback);
}

void QuarrowLeaderboard::getPlayersSocialLeaderboardByVersionIfExists(const FString& leaderboardId, TArray<FString> profileIds, int32 versionId,
	IServerCallback* callback)
{
	PlayersRequest(leaderboardId, profileIds)
		.number(OperationParam::LeaderboardServiceVersionId, versionId)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetPlayersSocialLeaderboardByVersionIfExists, callback);
}

// The operation takes no arguments, so the request is sent without a single key added.
void QuarrowLeaderboard::listAllLeaderboards(IServerCallback* callback)
{
	ServiceRequest().send(_client, ServiceName::Leaderboard, ServiceOperation::ListAllLeaderboards, callback);
}

// No player id is among the keys, so the request itself does not say whose score is meant.
void QuarrowLeaderboard::getPlayerScore(const FString& leaderboardId, int32 versionId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LeaderboardServiceLeaderboardId, leaderboardId)
		.number(OperationParam::LeaderboardServiceVersionId, versionId)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetPlayerScore, callback);
}

void QuarrowLeaderboard::getPlayerScores(const FString& leaderboardId, int32 versionId, int32 maxResults, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LeaderboardServiceLeaderboardId, leaderboardId)
		.number(OperationParam::LeaderboardServiceVersionId, versionId)
		.number(OperationParam::LeaderboardServiceMaxResults, maxResults)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetPlayerScores, callback);
}

void QuarrowLeaderboard::getPlayerScoresFromLeaderboards(TArray<FString> leaderboardIds, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::LeaderboardServiceLeaderboardIds, leaderboardIds)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetPlayerScoresFromLeaderboards, callback);
}

void QuarrowLeaderboard::postScoreToGroupLeaderboard(const FString& leaderboardId, const FString& groupId, int32 score, const FString& jsonOtherData,
	IServerCallback* callback)
{
	ScoreRequest(leaderboardId, &groupId, score)
		.object(OperationParam::LeaderboardServiceData, jsonOtherData)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::PostScoreToGroupLeaderboard, callback);
}

// Shares its operation with the group post by days. Here the rotation type comes from the enum, no
// number of days is written, and rotationStart keeps any part below a second.
void QuarrowLeaderboard::postScoreToDynamicGroupLeaderboardUTC(const FString& leaderboardId, const FString& groupId, int32 score,
	const FString& jsonData, ESocialLeaderboardType leaderboardType, ERotationType rotationType, const int64& rotationStart, int32 retainedCount,
	IServerCallback* callback)
{
	ScoreRequest(leaderboardId, &groupId, score)
		.object(OperationParam::LeaderboardServiceData, jsonData)
		.str(OperationParam::LeaderboardServiceLeaderboardType, QWSocialLeaderboardType::EnumToString(leaderboardType))
		.str(OperationParam::LeaderboardServiceRotationType, QWRotationType::EnumToString(rotationType))
		.number(OperationParam::LeaderboardServiceRotationResetTime, rotationStart)
		.number(OperationParam::LeaderboardServiceRetainedCount, retainedCount)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::PostScoreToDynamicGroupLeaderboard, callback);
}

// Starts like a score post, so the score goes out with the group and the version. score and
// versionId are neighbouring int32 parameters, and swapping them would compile.
void QuarrowLeaderboard::removeGroupScore(const FString& leaderboardId, const FString& groupId, int32 score, int32 versionId, IServerCallback* callback)
{
	ScoreRequest(leaderboardId, &groupId, score)
		.number(OperationParam::LeaderboardServiceVersionId, versionId)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::RemoveGroupScore, callback);
}

// Shares no builder with the ByVersion form below, so a new key for group views has to be added in
// both.
void QuarrowLeaderboard::getGroupLeaderboardView(const FString& leaderboardId, const FString& groupId, EQWSortOrder sortOrder, int32 beforeCount,
	int32 afterCount, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LeaderboardServiceLeaderboardId, leaderboardId)
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::LeaderboardServiceSortOrder, QWSortOrder::EnumToString(sortOrder))
		.number(OperationParam::LeaderboardServiceBeforeCount, beforeCount)
		.number(OperationParam::LeaderboardServiceAfterCount, afterCount)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetGroupLeaderboardView, callback);
}

// Sends the same operation as getGroupLeaderboardView, so only the version key sets it apart. The
// key is written with number() and not numberUnless(), so -1 is sent instead of dropped. versionId
// comes before the sort order here, but after the counts in the global views.
void QuarrowLeaderboard::getGroupLeaderboardViewByVersion(const FString& leaderboardId, const FString& groupId, int32 versionId,
	EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::LeaderboardServiceLeaderboardId, leaderboardId)
		.str(OperationParam::GroupId, groupId)
		.number(OperationParam::LeaderboardServiceVersionId, versionId)
		.str(OperationParam::LeaderboardServiceSortOrder, QWSortOrder::EnumToString(sortOrder))
		.number(OperationParam::LeaderboardServiceBeforeCount, beforeCount)
		.number(OperationParam::LeaderboardServiceAfterCount, afterCount)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::GetGroupLeaderboardView, callback);
}

// The same keys as the group post with a config, less the group id, and with an operation of its
// own. scoreData and configJson are neighbouring strings, so mind their order.
void QuarrowLeaderboard::postScoreToDynamicLeaderboardUsingConfig(const FString& leaderboardId, int32 score, FString scoreData, FString configJson,
	IServerCallback* callback)
{
	ScoreRequest(leaderboardId, nullptr, score)
		.object(OperationParam::LeaderboardServiceScoreData, scoreData)
		.object(OperationParam::LeaderboardServiceConfigJson, configJson)
		.send(_client, ServiceName::Leaderboard, ServiceOperation::PostScoreDynamicUsingConfig, callback);
}
