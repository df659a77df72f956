#pragma once

#include "CoreMinimal.h"
#include "QuarrowLeaderboard.generated.h"

class QuarrowClient;
class IServerCallback;

// The order of a leaderboard page or view, sent as its own name under "sort".
UENUM(BlueprintType)
enum class EQWSortOrder : uint8
{
	HIGH_TO_LOW = 0,
	LOW_TO_HIGH = 1
};

// How a dynamic leaderboard keeps scores, sent as its own name under "leaderboardType".
UENUM(BlueprintType)
enum class ESocialLeaderboardType : uint8
{
	HIGH_VALUE = 0,
	CUMULATIVE = 1,
	LAST_VALUE = 2,
	LOW_VALUE = 3
};

// How often a dynamic leaderboard rotates, sent as its own name under "rotationType".
UENUM(BlueprintType)
enum class ERotationType : uint8
{
	NEVER = 0,
	DAILY = 1,
	WEEKLY = 2,
	MONTHLY = 3,
	YEARLY = 4
};

// Each gives the enumerator's name, and "TYPE_NOT_FOUND" for a value past the last one.
namespace QWSortOrder
{
	QWCLIENTPLUGIN_API FString EnumToString(EQWSortOrder sortOrder);
}

namespace QWSocialLeaderboardType
{
	QWCLIENTPLUGIN_API FString EnumToString(ESocialLeaderboardType leaderboardType);
}

namespace QWRotationType
{
	QWCLIENTPLUGIN_API FString EnumToString(ERotationType rotationType);
}

// Requests of the backend's leaderboard service ("leaderboard"): social, global and group
// leaderboards, the user's scores, posting to plain and dynamic leaderboards and removing scores.
// Each method queues one call through the client and returns; its outcome reaches the callback
// (which may be null) from inside runCallbacks. JSON texts are sent as the objects they hold
// (JSON null when they hold none). Times in milliseconds are since 1970-01-01 00:00:00 UTC.
class QWCLIENTPLUGIN_API QuarrowLeaderboard
{
public:
	explicit QuarrowLeaderboard(QuarrowClient* client);

	void getSocialLeaderboard(const FString& leaderboardId, bool replaceName, IServerCallback* callback);
	void getSocialLeaderboardIfExists(const FString& leaderboardId, bool replaceName, IServerCallback* callback);
	void getSocialLeaderboardByVersion(const FString& leaderboardId, bool replaceName, int32 versionId, IServerCallback* callback);
	void getSocialLeaderboardByVersionIfExists(const FString& leaderboardId, bool replaceName, int32 versionId, IServerCallback* callback);
	void getMultiSocialLeaderboard(const TArray<FString>& leaderboardIds, int32 leaderboardResultCount, bool replaceName, IServerCallback* callback);

	// The page and view reads of a global leaderboard. The by-version forms send "versionId" only
	// when it is not -1; the plain forms are the by-version forms with -1.
	void getGlobalLeaderboardPage(const FString& leaderboardId, EQWSortOrder sortOrder, int32 startIndex, int32 endIndex, IServerCallback* callback);
	void getGlobalLeaderboardPageByVersion(const FString& leaderboardId, EQWSortOrder sortOrder, int32 startIndex, int32 endIndex, int32 versionId,
		IServerCallback* callback);
	void getGlobalLeaderboardPageIfExists(const FString& leaderboardId, EQWSortOrder sortOrder, int32 startIndex, int32 endIndex, IServerCallback* callback);
	void getGlobalLeaderboardPageByVersionIfExists(const FString& leaderboardId, EQWSortOrder sortOrder, int32 startIndex, int32 endIndex,
		int32 versionId, IServerCallback* callback);
	void getGlobalLeaderboardView(const FString& leaderboardId, EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount, IServerCallback* callback);
	void getGlobalLeaderboardViewByVersion(const FString& leaderboardId, EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount, int32 versionId,
		IServerCallback* callback);
	void getGlobalLeaderboardViewIfExists(const FString& leaderboardId, EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount, IServerCallback* callback);
	void getGlobalLeaderboardViewByVersionIfExists(const FString& leaderboardId, EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount,
		int32 versionId, IServerCallback* callback);
	void getGlobalLeaderboardEntryCount(const FString& leaderboardId, IServerCallback* callback);
	void getGlobalLeaderboardVersions(const FString& leaderboardId, IServerCallback* callback);

	void postScore(const FString& leaderboardId, int32 score, const FString& jsonData, IServerCallback* callback);
	void postScoreToDynamicLeaderboardUTC(const FString& leaderboardId, int32 score, const FString& jsonData, ESocialLeaderboardType leaderboardType,
		ERotationType rotationType, const int64& rotationStart, int32 retainedCount, IServerCallback* callback);
	// Rotates every numDaysToRotate days (rotation type "DAYS").
	void postScoreToDynamicLeaderboardDaysUTC(const FString& leaderboardId, int32 score, const FString& jsonData, ESocialLeaderboardType leaderboardType,
		const int64& rotationStart, int32 retainedCount, int32 numDaysToRotate, IServerCallback* callback);
	// The reset time is a UTC date, sent as its whole seconds since 1970 times 1000.
	void postScoreToDynamicGroupLeaderboardDaysUTC(const FString& leaderboardId, const FString& groupId, int32 score, const FString& jsonData,
		ESocialLeaderboardType leaderboardType, const FDateTime& rotationResetUTC, int32 retainedCount, int32 numDaysToRotate, IServerCallback* callback);
	void postScoreToDynamicGroupLeaderboardUsingConfig(const FString& leaderboardId, const FString& groupId, int32 score, const FString& scoreData,
		const FString& configJson, IServerCallback* callback);
	void removePlayerScore(const FString& leaderboardId, int32 versionId, IServerCallback* callback);

	void getGroupSocialLeaderboard(const FString& leaderboardId, const FString& groupId, IServerCallback* callback);
	void getGroupSocialLeaderboardByVersion(const FString& leaderboardId, const FString& groupId, int32 versionId, IServerCallback* callback);
	void getPlayersSocialLeaderboard(const FString& leaderboardId, TArray<FString> profileIds, IServerCallback* callback);
	void getPlayersSocialLeaderboardIfExists(const FString& leaderboardId, TArray<FString> profileIds, IServerCallback* callback);
	void getPlayersSocialLeaderboardByVersion(const FString& leaderboardId, TArray<FString> profileIds, int32 versionId, IServerCallback* callback);
	void getPlayersSocialLeaderboardByVersionIfExists(const FString& leaderboardId, TArray<FString> profileIds, int32 versionId, IServerCallback* callback);
	void listAllLeaderboards(IServerCallback* callback);
	void getPlayerScore(const FString& leaderboardId, int32 versionId, IServerCallback* callback);
	void getPlayerScores(const FString& leaderboardId, int32 versionId, int32 maxResults, IServerCallback* callback);
	void getPlayerScoresFromLeaderboards(TArray<FString> leaderboardIds, IServerCallback* callback);

	void postScoreToGroupLeaderboard(const FString& leaderboardId, const FString& groupId, int32 score, const FString& jsonOtherData, IServerCallback* callback);
	void postScoreToDynamicGroupLeaderboardUTC(const FString& leaderboardId, const FString& groupId, int32 score, const FString& jsonData,
		ESocialLeaderboardType leaderboardType, ERotationType rotationType, const int64& rotationStart, int32 retainedCount, IServerCallback* callback);
	void removeGroupScore(const FString& leaderboardId, const FString& groupId, int32 score, int32 versionId, IServerCallback* callback);
	void getGroupLeaderboardView(const FString& leaderboardId, const FString& groupId, EQWSortOrder sortOrder, int32 beforeCount, int32 afterCount,
		IServerCallback* callback);
	// As getGroupLeaderboardView, with "versionId" (always sent) between "groupId" and "sort".
	void getGroupLeaderboardViewByVersion(const FString& leaderboardId, const FString& groupId, int32 versionId, EQWSortOrder sortOrder,
		int32 beforeCount, int32 afterCount, IServerCallback* callback);
	void postScoreToDynamicLeaderboardUsingConfig(const FString& leaderboardId, int32 score, FString scoreData, FString configJson, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
