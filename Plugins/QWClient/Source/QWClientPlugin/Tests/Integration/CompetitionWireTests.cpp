// The leaderboard and tournament services on the wire: every method, the version ids that are
// left out and the ones always sent, the sort, type and rotation texts with their fallbacks, the
// reset time of a date, and numbers past 2^53 and single-precision scores.

#include "Misc/DateTime.h"
#include "QuarrowLeaderboard.h"
#include "QuarrowTournament.h"
#include "ServiceWireTestSupport.h"

namespace
{
	using C = IServerCallback*;
	// Milliseconds since 1970, well below 2^53, so the expected texts can hold it digit for digit.
	// Being at namespace scope, it needs no capture in the lambdas.
	const int64 Start = 1700000000000;
}

// Covers the read calls, above all the two treatments of version -1. The global page and view
// calls leave versionId out for -1 and share one operation with their unversioned forms. The
// social, players, group social, player score and group view calls send -1 as it is.
TEST_F(ServiceWireTest, LeaderboardReads)
{
	// The service belongs to the client; the lambdas copy this pointer, not the service.
	QuarrowLeaderboard* L = Client->getLeaderboardService();
	// An empty list must go out as "profileIds":[] and not as null or a missing key.
	const TArray<FString> None;
	const TArray<FString> One = { TEXT("p1") };
	// Two distinct ids let the expected array show that their order is kept. The lambdas capture
	// these arrays by reference, which holds because they live until the end of the test.
	const TArray<FString> Two = { TEXT("a"), TEXT("b") };
	// Each row gives a label, the call, and the service, operation and data expected from it. The
	// version rows for the global page mark the edge of the rule: -1 drops the key, while 0 and -2
	// are sent, so the test is for exactly -1 and not for negative numbers. The row with start 10
	// and end 5 shows that a reversed range is passed on without being swapped or refused.
	ExpectWire({
		{"social", [L](C Cb) { L->getSocialLeaderboard(TEXT("board"), false, Cb); },
			"leaderboard", "GET_SOCIAL_LEADERBOARD", R"({"leaderboardId":"board","replaceName":false})"},
		{"social if exists", [L](C Cb) { L->getSocialLeaderboardIfExists(TEXT("board"), true, Cb); },
			"leaderboard", "GET_SOCIAL_LEADERBOARD_IF_EXISTS", R"({"leaderboardId":"board","replaceName":true})"},
		{"social by version -1", [L](C Cb) { L->getSocialLeaderboardByVersion(TEXT("board"), true, -1, Cb); },
			"leaderboard", "GET_SOCIAL_LEADERBOARD_BY_VERSION", R"({"leaderboardId":"board","replaceName":true,"versionId":-1})"},
		{"social by version if exists", [L](C Cb) { L->getSocialLeaderboardByVersionIfExists(TEXT("board"), false, 2, Cb); },
			"leaderboard", "GET_SOCIAL_LEADERBOARD_BY_VERSION_IF_EXISTS", R"({"leaderboardId":"board","replaceName":false,"versionId":2})"},
		{"multi social", [L, &Two](C Cb) { L->getMultiSocialLeaderboard(Two, 5, true, Cb); },
			"leaderboard", "GET_MULTI_SOCIAL_LEADERBOARD", R"({"leaderboardIds":["a","b"],"leaderboardResultCount":5,"replaceName":true})"},
		{"global page", [L](C Cb) { L->getGlobalLeaderboardPage(TEXT("board"), EQWSortOrder::HIGH_TO_LOW, 0, 9, Cb); },
			"leaderboard", "GET_GLOBAL_LEADERBOARD_PAGE", R"({"leaderboardId":"board","sort":"HIGH_TO_LOW","startIndex":0,"endIndex":9})"},
		{"global page by version -1", [L](C Cb) { L->getGlobalLeaderboardPageByVersion(TEXT("board"), EQWSortOrder::HIGH_TO_LOW, 0, 9, -1, Cb); },
			"leaderboard", "GET_GLOBAL_LEADERBOARD_PAGE", R"({"leaderboardId":"board","sort":"HIGH_TO_LOW","startIndex":0,"endIndex":9})"},
		{"global page by version 0", [L](C Cb) { L->getGlobalLeaderboardPageByVersion(TEXT("board"), EQWSortOrder::HIGH_TO_LOW, 0, 9, 0, Cb); },
			"leaderboard", "GET_GLOBAL_LEADERBOARD_PAGE",
			R"({"leaderboardId":"board","sort":"HIGH_TO_LOW","startIndex":0,"endIndex":9,"versionId":0})"},
		{"global page by version -2", [L](C Cb) { L->getGlobalLeaderboardPageByVersion(TEXT("board"), EQWSortOrder::LOW_TO_HIGH, 0, 9, -2, Cb); },
			"leaderboard", "GET_GLOBAL_LEADERBOARD_PAGE",
			R"({"leaderboardId":"board","sort":"LOW_TO_HIGH","startIndex":0,"endIndex":9,"versionId":-2})"},
		{"global page if exists", [L](C Cb) { L->getGlobalLeaderboardPageIfExists(TEXT("board"), EQWSortOrder::LOW_TO_HIGH, 10, 5, Cb); },
			"leaderboard", "GET_GLOBAL_LEADERBOARD_PAGE_IF_EXISTS", R"({"leaderboardId":"board","sort":"LOW_TO_HIGH","startIndex":10,"endIndex":5})"},
		{"global page by version if exists, sort past the table", [L](C Cb) {
			// The cast makes a sort value outside the text table. The request is still sent, with
			// "TYPE_NOT_FOUND" as its sort, and the version 3 after it is not affected.
			L->getGlobalLeaderboardPageByVersionIfExists(TEXT("board"), static_cast<EQWSortOrder>(2), 0, 1, 3, Cb); },
			"leaderboard", "GET_GLOBAL_LEADERBOARD_PAGE_IF_EXISTS",
			R"({"leaderboardId":"board","sort":"TYPE_NOT_FOUND","startIndex":0,"endIndex":1,"versionId":3})"},
		{"global view", [L](C Cb) { L->getGlobalLeaderboardView(TEXT("board"), EQWSortOrder::HIGH_TO_LOW, 2, 3, Cb); },
			"leaderboard", "GET_GLOBAL_LEADERBOARD_VIEW", R"({"leaderboardId":"board","sort":"HIGH_TO_LOW","beforeCount":2,"afterCount":3})"},
		{"global view by version", [L](C Cb) { L->getGlobalLeaderboardViewByVersion(TEXT("board"), EQWSortOrder::HIGH_TO_LOW, 2, 3, 1, Cb); },
			"leaderboard", "GET_GLOBAL_LEADERBOARD_VIEW",
			R"({"leaderboardId":"board","sort":"HIGH_TO_LOW","beforeCount":2,"afterCount":3,"versionId":1})"},
		{"global view if exists", [L](C Cb) { L->getGlobalLeaderboardViewIfExists(TEXT("board"), EQWSortOrder::LOW_TO_HIGH, 2, 3, Cb); },
			"leaderboard", "GET_GLOBAL_LEADERBOARD_VIEW_IF_EXISTS", R"({"leaderboardId":"board","sort":"LOW_TO_HIGH","beforeCount":2,"afterCount":3})"},
		{"global view by version if exists -1", [L](C Cb) {
			// The view calls follow the same rule as the page calls: -1 gives the same data as the
			// call without a version, while version 1 in an earlier row adds the key.
			L->getGlobalLeaderboardViewByVersionIfExists(TEXT("board"), EQWSortOrder::LOW_TO_HIGH, 2, 3, -1, Cb); },
			"leaderboard", "GET_GLOBAL_LEADERBOARD_VIEW_IF_EXISTS", R"({"leaderboardId":"board","sort":"LOW_TO_HIGH","beforeCount":2,"afterCount":3})"},
		{"entry count", [L](C Cb) { L->getGlobalLeaderboardEntryCount(TEXT("board"), Cb); },
			"leaderboard", "GET_GLOBAL_LEADERBOARD_ENTRY_COUNT", R"({"leaderboardId":"board"})"},
		{"versions", [L](C Cb) { L->getGlobalLeaderboardVersions(TEXT("board"), Cb); },
			"leaderboard", "GET_GLOBAL_LEADERBOARD_VERSIONS", R"({"leaderboardId":"board"})"},
		{"group social", [L](C Cb) { L->getGroupSocialLeaderboard(TEXT("board"), TEXT("g1"), Cb); },
			"leaderboard", "GET_GROUP_SOCIAL_LEADERBOARD", R"({"leaderboardId":"board","groupId":"g1"})"},
		{"group social by version -1", [L](C Cb) { L->getGroupSocialLeaderboardByVersion(TEXT("board"), TEXT("g1"), -1, Cb); },
			"leaderboard", "GET_GROUP_SOCIAL_LEADERBOARD_BY_VERSION", R"({"leaderboardId":"board","groupId":"g1","versionId":-1})"},
		{"players, none", [L, &None](C Cb) { L->getPlayersSocialLeaderboard(TEXT("board"), None, Cb); },
			"leaderboard", "GET_PLAYERS_SOCIAL_LEADERBOARD", R"({"leaderboardId":"board","profileIds":[]})"},
		{"players if exists", [L, &One](C Cb) { L->getPlayersSocialLeaderboardIfExists(TEXT("board"), One, Cb); },
			"leaderboard", "GET_PLAYERS_SOCIAL_LEADERBOARD_IF_EXISTS", R"({"leaderboardId":"board","profileIds":["p1"]})"},
		{"players by version -1", [L, &Two](C Cb) { L->getPlayersSocialLeaderboardByVersion(TEXT("board"), Two, -1, Cb); },
			"leaderboard", "GET_PLAYERS_SOCIAL_LEADERBOARD_BY_VERSION", R"({"leaderboardId":"board","profileIds":["a","b"],"versionId":-1})"},
		{"players by version if exists", [L, &One](C Cb) { L->getPlayersSocialLeaderboardByVersionIfExists(TEXT("board"), One, 4, Cb); },
			"leaderboard", "GET_PLAYERS_SOCIAL_LEADERBOARD_BY_VERSION_IF_EXISTS", R"({"leaderboardId":"board","profileIds":["p1"],"versionId":4})"},
		{"list all", [L](C Cb) { L->listAllLeaderboards(Cb); }, "leaderboard", "LIST_ALL_LEADERBOARDS", "{}"},
		{"player score -1", [L](C Cb) { L->getPlayerScore(TEXT("board"), -1, Cb); },
			"leaderboard", "GET_PLAYER_SCORE", R"({"leaderboardId":"board","versionId":-1})"},
		{"player scores", [L](C Cb) { L->getPlayerScores(TEXT("board"), 3, 10, Cb); },
			"leaderboard", "GET_PLAYER_SCORES", R"({"leaderboardId":"board","versionId":3,"maxResults":10})"},
		{"scores from leaderboards", [L, &Two](C Cb) { L->getPlayerScoresFromLeaderboards(Two, Cb); },
			"leaderboard", "GET_PLAYER_SCORES_FROM_LEADERBOARDS", R"({"leaderboardIds":["a","b"]})"},
		{"group view", [L](C Cb) { L->getGroupLeaderboardView(TEXT("board"), TEXT("g1"), EQWSortOrder::LOW_TO_HIGH, 1, 2, Cb); },
			"leaderboard", "GET_GROUP_LEADERBOARD_VIEW", R"({"leaderboardId":"board","groupId":"g1","sort":"LOW_TO_HIGH","beforeCount":1,"afterCount":2})"},
		{"group view by version -1", [L](C Cb) {
			// Here -1 is sent, unlike in the global view. The version also comes before the sort,
			// both in the arguments and in the expected data, where the global calls put it last.
			L->getGroupLeaderboardViewByVersion(TEXT("board"), TEXT("g1"), -1, EQWSortOrder::HIGH_TO_LOW, 1, 2, Cb); },
			"leaderboard", "GET_GROUP_LEADERBOARD_VIEW",
			R"({"leaderboardId":"board","groupId":"g1","versionId":-1,"sort":"HIGH_TO_LOW","beforeCount":1,"afterCount":2})"},
	});
}

// Covers score posts and removals. Across the rows, an object given as data is embedded as JSON,
// "{}" stays an empty object, and an empty string or an array becomes null with the key kept.
TEST_F(ServiceWireTest, LeaderboardPosts)
{
	QuarrowLeaderboard* L = Client->getLeaderboardService();
	// 2^53 + 1 is 9007199254740993, the first whole number that a double cannot hold. The cast
	// comes before the shift because shifting a 32-bit int by 53 is undefined.
	const int64 Past53 = (int64(1) << 53) + 1;
	// The first two rows differ in the sign of the score as well as in the data: -5 is sent as it
	// is, and the array "[1]" is replaced by null although it is valid JSON.
	ExpectWire({
		{"post, empty data", [L](C Cb) { L->postScore(TEXT("board"), 100, TEXT(""), Cb); },
			"leaderboard", "POST_SCORE", R"({"leaderboardId":"board","score":100,"data":null})"},
		{"post, array data", [L](C Cb) { L->postScore(TEXT("board"), -5, TEXT("[1]"), Cb); },
			"leaderboard", "POST_SCORE", R"({"leaderboardId":"board","score":-5,"data":null})"},
		{"dynamic", [L](C Cb) {
			// The plain dynamic post has no numDaysToRotate key; the expected data goes straight
			// from the rotation type to the reset time. The start value is passed through
			// unchanged as rotationResetTime.
			L->postScoreToDynamicLeaderboardUTC(TEXT("board"), 100, TEXT(R"({"a":1})"), ESocialLeaderboardType::CUMULATIVE, ERotationType::DAILY, Start, 5, Cb); },
			"leaderboard", "POST_SCORE_DYNAMIC",
			R"({"leaderboardId":"board","score":100,"data":{"a":1},"leaderboardType":"CUMULATIVE","rotationType":"DAILY","rotationResetTime":1700000000000,"retainedCount":5})"},
		{"dynamic, types past their tables, start past 2^53", [L, Past53](C Cb) {
			// Values 4 and 5 lie outside their text tables, so both types fall back to
			// "TYPE_NOT_FOUND". The start time passes through a double on its way out:
			// 9007199254740993 lies halfway between two doubles and rounds to the even one,
			// 9007199254740992. A retained count of 0 is still written.
			L->postScoreToDynamicLeaderboardUTC(TEXT("board"), 1, TEXT("{}"), static_cast<ESocialLeaderboardType>(4), static_cast<ERotationType>(5), Past53, 0, Cb); },
			"leaderboard", "POST_SCORE_DYNAMIC",
			R"({"leaderboardId":"board","score":1,"data":{},"leaderboardType":"TYPE_NOT_FOUND","rotationType":"TYPE_NOT_FOUND","rotationResetTime":9007199254740992,"retainedCount":0})"},
		{"dynamic by days", [L](C Cb) {
			// The caller gives no rotation type; the method supplies "DAYS". The last two numbers
			// are easy to swap: 5 is the retained count and 7 the days to rotate, while the
			// expected data lists the days first and the count last.
			L->postScoreToDynamicLeaderboardDaysUTC(TEXT("board"), 100, TEXT("{}"), ESocialLeaderboardType::HIGH_VALUE, Start, 5, 7, Cb); },
			"leaderboard", "POST_SCORE_DYNAMIC",
			R"({"leaderboardId":"board","score":100,"data":{},"leaderboardType":"HIGH_VALUE","rotationType":"DAYS","numDaysToRotate":7,"rotationResetTime":1700000000000,"retainedCount":5})"},
		{"group dynamic by days, fraction of a second dropped", [L](C Cb) {
			// This overload takes a date and turns it into milliseconds by way of whole seconds.
			// The date is 946684800 seconds after 1970, so the result is 946684800000, and the 750
			// milliseconds do not appear.
			L->postScoreToDynamicGroupLeaderboardDaysUTC(TEXT("board"), TEXT("g1"), 10, TEXT("{}"), ESocialLeaderboardType::LAST_VALUE,
				FDateTime(2000, 1, 1, 0, 0, 0, 750), 3, 2, Cb); },
			"leaderboard", "POST_GROUP_SCORE_DYNAMIC",
			R"({"leaderboardId":"board","groupId":"g1","score":10,"data":{},"leaderboardType":"LAST_VALUE","rotationType":"DAYS","numDaysToRotate":2,"rotationResetTime":946684800000,"retainedCount":3})"},
		{"group dynamic by days, a second before 1970", [L](C Cb) {
			// One second before 1970 is -1 second, which gives -1000. Times before 1970 are
			// neither clamped to 0 nor refused.
			L->postScoreToDynamicGroupLeaderboardDaysUTC(TEXT("board"), TEXT("g1"), 10, TEXT(""), ESocialLeaderboardType::LOW_VALUE,
				FDateTime(1969, 12, 31, 23, 59, 59), 3, 2, Cb); },
			"leaderboard", "POST_GROUP_SCORE_DYNAMIC",
			R"({"leaderboardId":"board","groupId":"g1","score":10,"data":null,"leaderboardType":"LOW_VALUE","rotationType":"DAYS","numDaysToRotate":2,"rotationResetTime":-1000,"retainedCount":3})"},
		{"group dynamic by days, half a second before 1970", [L](C Cb) {
			// This row fixes the direction of rounding. The date is -0.5 seconds from 1970;
			// cutting toward zero gives 0, while rounding down would give -1000 as in the row
			// above. A conversion that floors would pass the row for 2000 and fail here.
			L->postScoreToDynamicGroupLeaderboardDaysUTC(TEXT("board"), TEXT("g1"), 10, TEXT("{}"), ESocialLeaderboardType::HIGH_VALUE,
				FDateTime(1969, 12, 31, 23, 59, 59, 500), 3, 2, Cb); },
			"leaderboard", "POST_GROUP_SCORE_DYNAMIC",
			R"({"leaderboardId":"board","groupId":"g1","score":10,"data":{},"leaderboardType":"HIGH_VALUE","rotationType":"DAYS","numDaysToRotate":2,"rotationResetTime":0,"retainedCount":3})"},
		{"group dynamic with config", [L](C Cb) {
			// The config calls name the score's data "scoreData", not "data", and send the
			// rotation settings as one configJson object. Both texts follow the same rule: {"s":1}
			// is embedded and the empty config becomes null. The last row of this test swaps the
			// two, so each is seen both filled and empty.
			L->postScoreToDynamicGroupLeaderboardUsingConfig(TEXT("board"), TEXT("g1"), 5, TEXT(R"({"s":1})"), TEXT(""), Cb); },
			"leaderboard", "POST_GROUP_SCORE_DYNAMIC_USING_CONFIG",
			R"({"leaderboardId":"board","groupId":"g1","score":5,"scoreData":{"s":1},"configJson":null})"},
		{"remove player score -1", [L](C Cb) { L->removePlayerScore(TEXT("board"), -1, Cb); },
			"leaderboard", "REMOVE_PLAYER_SCORE", R"({"leaderboardId":"board","versionId":-1})"},
		{"group post", [L](C Cb) { L->postScoreToGroupLeaderboard(TEXT("board"), TEXT("g1"), 7, TEXT(R"({"o":1})"), Cb); },
			"leaderboard", "POST_GROUP_SCORE", R"({"leaderboardId":"board","groupId":"g1","score":7,"data":{"o":1}})"},
		{"group dynamic", [L](C Cb) {
			// Unlike the group call by days, this one takes the start as a number of milliseconds,
			// so no date conversion is involved, and it sends the given rotation type without a
			// day count.
			L->postScoreToDynamicGroupLeaderboardUTC(TEXT("board"), TEXT("g1"), 500, TEXT("{}"), ESocialLeaderboardType::LOW_VALUE, ERotationType::WEEKLY, Start, 3, Cb); },
			"leaderboard", "POST_GROUP_SCORE_DYNAMIC",
			R"({"leaderboardId":"board","groupId":"g1","score":500,"data":{},"leaderboardType":"LOW_VALUE","rotationType":"WEEKLY","rotationResetTime":1700000000000,"retainedCount":3})"},
		{"remove group score", [L](C Cb) { L->removeGroupScore(TEXT("board"), TEXT("g1"), 0, 2, Cb); },
			"leaderboard", "REMOVE_GROUP_SCORE", R"({"leaderboardId":"board","groupId":"g1","score":0,"versionId":2})"},
		{"dynamic with config", [L](C Cb) { L->postScoreToDynamicLeaderboardUsingConfig(TEXT("board"), 9, TEXT(""), TEXT(R"({"c":1})"), Cb); },
			"leaderboard", "POST_SCORE_DYNAMIC_USING_CONFIG", R"({"leaderboardId":"board","score":9,"scoreData":null,"configJson":{"c":1}})"},
	});
}

// Covers the tournament calls, where the place of a key often differs from the place of its
// argument. The group id is an early argument but comes last in the expected data, except in the
// plain group post, where the score's data follows it.
TEST_F(ServiceWireTest, TournamentRequests)
{
	// Borrowed from the client in the same way as the leaderboard service, and copied into each
	// lambda as a pointer.
	QuarrowTournament* T = Client->getTournamentService();
	// Score data has three outcomes here: an empty string leaves the key out, text that is not
	// JSON ("abc") sends null, and an object is embedded. The leaderboard posts differ in the
	// first, where an empty string sends null. A version of -1 is sent, and an empty tournament
	// code goes out as "" and is not dropped. In the plain posts, data comes after
	// roundStartedEpoch.
	ExpectWire({
		{"claim reward", [T](C Cb) { T->claimTournamentReward(TEXT("L1"), 2, Cb); },
			"tournament", "CLAIM_TOURNAMENT_REWARD", R"({"leaderboardId":"L1","versionId":2})"},
		{"status", [T](C Cb) { T->getTournamentStatus(TEXT("L1"), -1, Cb); },
			"tournament", "GET_TOURNAMENT_STATUS", R"({"leaderboardId":"L1","versionId":-1})"},
		{"group status: group after version", [T](C Cb) { T->getGroupTournamentStatus(TEXT("L1"), TEXT("G1"), 3, Cb); },
			"tournament", "GET_GROUP_TOURNAMENT_STATUS", R"({"leaderboardId":"L1","versionId":3,"groupId":"G1"})"},
		{"division info", [T](C Cb) { T->getDivisionInfo(TEXT("D"), Cb); }, "tournament", "GET_DIVISION_INFO", R"({"divSetId":"D"})"},
		{"group division info", [T](C Cb) { T->getGroupDivisionInfo(TEXT("D"), TEXT("G1"), Cb); },
			"tournament", "GET_GROUP_DIVISION_INFO", R"({"divSetId":"D","groupId":"G1"})"},
		{"my divisions", [T](C Cb) { T->getMyDivisions(Cb); }, "tournament", "GET_MY_DIVISIONS", "{}"},
		{"group divisions", [T](C Cb) { T->getGroupDivisions(TEXT("G1"), Cb); }, "tournament", "GET_GROUP_DIVISIONS", R"({"groupId":"G1"})"},
		{"join group division", [T](C Cb) { T->joinGroupDivision(TEXT("D"), TEXT("C"), TEXT("G"), 7, Cb); },
			"tournament", "JOIN_GROUP_DIVISION", R"({"divSetId":"D","tournamentCode":"C","initialScore":7,"groupId":"G"})"},
		{"join", [T](C Cb) { T->joinTournament(TEXT("L1"), TEXT("C"), 0, Cb); },
			"tournament", "JOIN_TOURNAMENT", R"({"leaderboardId":"L1","tournamentCode":"C","initialScore":0})"},
		{"join division", [T](C Cb) { T->joinDivision(TEXT("D"), TEXT(""), -5, Cb); },
			"tournament", "JOIN_DIVISION", R"({"divSetId":"D","tournamentCode":"","initialScore":-5})"},
		{"leave group division instance", [T](C Cb) { T->leaveGroupDivisionInstance(TEXT("L1"), TEXT("G1"), Cb); },
			"tournament", "LEAVE_GROUP_DIVISION_INSTANCE", R"({"leaderboardId":"L1","groupId":"G1"})"},
		{"leave", [T](C Cb) { T->leaveTournament(TEXT("L1"), Cb); }, "tournament", "LEAVE_TOURNAMENT", R"({"leaderboardId":"L1"})"},
		{"leave group tournament", [T](C Cb) { T->leaveGroupTournament(TEXT("L1"), TEXT("G1"), Cb); },
			"tournament", "LEAVE_GROUP_TOURNAMENT", R"({"leaderboardId":"L1","groupId":"G1"})"},
		{"join group tournament", [T](C Cb) { T->joinGroupTournament(TEXT("L1"), TEXT("C"), TEXT("G1"), 3, Cb); },
			"tournament", "JOIN_GROUP_TOURNAMENT", R"({"leaderboardId":"L1","tournamentCode":"C","initialScore":3,"groupId":"G1"})"},
		{"leave division instance", [T](C Cb) { T->leaveDivisionInstance(TEXT("L1"), Cb); },
			"tournament", "LEAVE_DIVISION_INSTANCE", R"({"leaderboardId":"L1"})"},
		{"post, no data", [T](C Cb) { T->postTournamentScoreUTC(TEXT("L1"), 100, TEXT(""), Start, Cb); },
			"tournament", "POST_TOURNAMENT_SCORE", R"({"leaderboardId":"L1","score":100,"roundStartedEpoch":1700000000000})"},
		{"post, data", [T](C Cb) { T->postTournamentScoreUTC(TEXT("L1"), 100, TEXT(R"({"k":"v"})"), 0, Cb); },
			"tournament", "POST_TOURNAMENT_SCORE", R"({"leaderboardId":"L1","score":100,"roundStartedEpoch":0,"data":{"k":"v"}})"},
		{"post, data not JSON", [T](C Cb) { T->postTournamentScoreUTC(TEXT("L1"), 1, TEXT("abc"), 1, Cb); },
			"tournament", "POST_TOURNAMENT_SCORE", R"({"leaderboardId":"L1","score":1,"roundStartedEpoch":1,"data":null})"},
		{"group post", [T](C Cb) { T->postGroupTournamentScore(TEXT("L1"), TEXT("G1"), 1, TEXT(R"({"k":"v"})"), 5, Cb); },
			"tournament", "POST_GROUP_TOURNAMENT_SCORE", R"({"leaderboardId":"L1","score":1,"roundStartedEpoch":5,"groupId":"G1","data":{"k":"v"}})"},
		{"post with results", [T](C Cb) {
			// Empty data leaves the key out here as well. The initial score is a float, and 0.5
			// has an exact binary form, so it is written as 0.5.
			T->postTournamentScoreWithResultsUTC(TEXT("L1"), 100, TEXT(""), Start, EQWSortOrder::HIGH_TO_LOW, 5, 5, 0.5f, Cb); },
			"tournament", "POST_TOURNAMENT_SCORE_WITH_RESULTS",
			R"({"leaderboardId":"L1","score":100,"roundStartedEpoch":1700000000000,"sort":"HIGH_TO_LOW","beforeCount":5,"afterCount":5,"initialScore":0.5})"},
		{"post with results, sort past the table, float score", [T](C Cb) {
			// 0.1f is not exactly 0.1. Widened to a double it is 0.10000000149011612, and the test
			// expects those digits, so rounding the score to a shorter text would fail. The array
			// "[1,2]" becomes null but keeps its key, which stands before roundStartedEpoch in the
			// calls with results, not after it as in the plain posts.
			T->postTournamentScoreWithResultsUTC(TEXT("L1"), 1, TEXT("[1,2]"), 2, static_cast<EQWSortOrder>(2), 0, 1, 0.1f, Cb); },
			"tournament", "POST_TOURNAMENT_SCORE_WITH_RESULTS",
			R"({"leaderboardId":"L1","score":1,"data":null,"roundStartedEpoch":2,"sort":"TYPE_NOT_FOUND","beforeCount":0,"afterCount":1,"initialScore":0.10000000149011612})"},
		{"group post with results", [T](C Cb) {
			// The group form has the same keys as the call for a single player, with the group id
			// added after initialScore. A score of 0.0f is written as 0, without a decimal part.
			T->postGroupTournamentScoreWithResults(TEXT("L1"), TEXT("G1"), 100, TEXT(R"({"a":1})"), Start, EQWSortOrder::LOW_TO_HIGH, 5, 5, 0.0f, Cb); },
			"tournament", "POST_GROUP_TOURNAMENT_SCORE_WITH_RESULTS",
			R"({"leaderboardId":"L1","score":100,"data":{"a":1},"roundStartedEpoch":1700000000000,"sort":"LOW_TO_HIGH","beforeCount":5,"afterCount":5,"initialScore":0,"groupId":"G1"})"},
		{"current reward", [T](C Cb) { T->viewCurrentReward(TEXT("L1"), Cb); },
			"tournament", "VIEW_CURRENT_REWARD", R"({"leaderboardId":"L1"})"},
		{"reward", [T](C Cb) { T->viewReward(TEXT("L1"), 4, Cb); }, "tournament", "VIEW_REWARD", R"({"leaderboardId":"L1","versionId":4})"},
	});
}
