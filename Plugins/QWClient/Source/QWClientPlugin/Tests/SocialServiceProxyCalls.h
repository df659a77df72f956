/*
 * Builds two things for the tests: the list of proxy classes and, from one ACL object the caller
 * supplies, a vector of expected calls. A row pairs a function and its pin values with the
 * service, the operation and the JSON data that should result, and may end with a note telling
 * variants apart. Calls fills its vector in class blocks that follow the order of Classes, so a
 * class added to one needs its counterpart in the other. The rows share small arrays, two points
 * in time and some JSON fragments declared ahead of them, so changing a shared value also means
 * changing the expected text of the rows using it. Nothing is called here; the code only describes
 * calls.
 */
#pragma once

// One table of calls of the social, group, competition and messaging proxies, each Blueprint
// function at least once, the irregular ones more often: the function, its pins after the wrapper
// pin (the first pin of every function of these classes), and the message it must send, written
// from the services' wire format (rows: ServiceProxyCalls.h). The unit tests run it without a
// wrapper; the integration tests run it against the local backend.

#include "CoreMinimal.h"
#include "BlueprintProxies/QWAsyncMatchProxy.h"
#include "BlueprintProxies/QWChatProxy.h"
#include "BlueprintProxies/QWFriendProxy.h"
#include "BlueprintProxies/QWGroupProxy.h"
#include "BlueprintProxies/QWGroupeFileProxy.h"
#include "BlueprintProxies/QWLeaderboardProxy.h"
#include "BlueprintProxies/QWMatchmakingProxy.h"
#include "BlueprintProxies/QWMessagingProxy.h"
#include "BlueprintProxies/QWOneWayMatchProxy.h"
#include "BlueprintProxies/QWPresenceProxy.h"
#include "BlueprintProxies/QWPushNotificationProxy.h"
#include "BlueprintProxies/QWTournamentProxy.h"
#include "Misc/DateTime.h"
#include "ServiceProxyCalls.h"

#include <string>
#include <vector>

namespace QWSocialProxyCalls
{
	using QWServiceProxyCalls::FProxyCall;
	using QWServiceProxyCalls::Ids;
	using QWServiceProxyCalls::Pins;
	using QWServiceProxyCalls::PinsWithWrapper;

	// The classes the table covers.
	inline std::vector<UClass*> Classes()
	{
		// The order matches the blocks in Calls, from matchmaking to leaderboards. StaticClass
		// returns the engine's own class object, so the caller must not delete these pointers.
		return { UQWMatchmakingProxy::StaticClass(), UQWOneWayMatchProxy::StaticClass(), UQWMessagingProxy::StaticClass(),
			UQWPushNotificationProxy::StaticClass(), UQWTournamentProxy::StaticClass(), UQWPresenceProxy::StaticClass(),
			UQWAsyncMatchProxy::StaticClass(), UQWChatProxy::StaticClass(), UQWFriendProxy::StaticClass(), UQWGroupProxy::StaticClass(),
			UQWGroupeFileProxy::StaticClass(), UQWLeaderboardProxy::StaticClass() };
	}

	// Acl is connected to the ACL pins of the rows that need an ACL object: a group ACL with "other"
	// READ_ONLY (1) and "member" READ_WRITE (2).
	inline std::vector<FProxyCall> Calls(UObject* Acl)
	{
		// Milliseconds since 1970, at the whole second of Date below. The value does not fit in 32
		// bits, and the int64 type is what the epoch pins are given; rows with small epochs write
		// int64(5) or int64(0) for the same reason.
		const int64 Start = 1700000000000;
		// 2023-11-14 22:13:20.123 UTC, that is 1700000000123 ms.
		const FDateTime Date(2023, 11, 14, 22, 13, 20, 123);
		// Rows that pass this expect the key with an empty array, such as "msgIds":[]. That
		// differs from an empty JSON text, which in many rows removes its key altogether.
		const TArray<FString> None;
		// Serves as profile ids and, in AddFriendsFromPlatform, as external ids. The expected
		// arrays list p1 before p2, so the order counts.
		const TArray<FString> Two = Ids({ "p1", "p2" });
		const TArray<FString> Msgs = Ids({ "m1", "m2" });
		// Used for leaderboard ids and also as the two group types of AutoJoinGroupMulti.
		const TArray<FString> Boards = Ids({ "a", "b" });
		const TArray<FString> One = Ids({ "p1" });
		// Declared as UObject* so that Pins gets the same argument type as it does for Acl; a bare
		// nullptr would have the type nullptr_t. Rows using it expect the ACL key to be missing,
		// not null.
		UObject* const NoAcl = nullptr;

		// The braces of a row give, in order: class, function name, pins, service, operation, JSON
		// data and an optional note. Function names are plain text, so the compiler does not
		// notice when a Blueprint function is renamed; the row has to be changed by hand.
		std::vector<FProxyCall> C;

		// Starts the matchmaking block. Functions without pins expect the data "{}", an empty
		// object instead of an empty text.
		UClass* const MM = UQWMatchmakingProxy::StaticClass();
		C.push_back({ MM, TEXT("Read"), Pins(), "matchMaking", "READ", "{}" });
		C.push_back({ MM, TEXT("SetPlayerRating"), Pins(1500), "matchMaking", "SET_PLAYER_RATING", R"({"playerRating":1500})" });
		C.push_back({ MM, TEXT("ResetPlayerRating"), Pins(), "matchMaking", "RESET_PLAYER_RATING", "{}" });
		// The amount travels under the key playerRating, the same key SetPlayerRating uses for the
		// new value. Only the operation tells whether 5 is a rating or a step.
		C.push_back({ MM, TEXT("IncrementPlayerRating"), Pins(5), "matchMaking", "INCREMENT_PLAYER_RATING", R"({"playerRating":5})" });
		// The step is sent as the positive number 3, not as -3; the direction lies in the
		// operation DECREMENT_PLAYER_RATING.
		C.push_back({ MM, TEXT("DecrementPlayerRating"), Pins(3), "matchMaking", "DECREMENT_PLAYER_RATING", R"({"playerRating":3})" });
		C.push_back({ MM, TEXT("TurnShieldOn"), Pins(), "matchMaking", "SHIELD_ON", "{}" });
		// The timed shield has its own operation with a minutes key, whereas the untimed one above
		// sends no data.
		C.push_back({ MM, TEXT("TurnShieldOnFor"), Pins(30), "matchMaking", "SHIELD_ON_FOR", R"({"minutes":30})" });
		C.push_back({ MM, TEXT("TurnShieldOff"), Pins(), "matchMaking", "SHIELD_OFF", "{}" });
		C.push_back({ MM, TEXT("IncrementShieldOnFor"), Pins(15), "matchMaking", "INCREMENT_SHIELD_ON_FOR", R"({"minutes":15})" });
		C.push_back({ MM, TEXT("FindPlayers"), Pins(10, 5), "matchMaking", "FIND_PLAYERS", R"({"rangeDelta":10,"numMatches":5})" });
		// Uses the same operation as FindPlayers; the attributes key is the sole difference. The
		// pin is JSON text, and the message must hold it as an object, not as a quoted string.
		C.push_back({ MM, TEXT("FindPlayersWithAttributes"), Pins(10, 5, R"({"a":1})"), "matchMaking", "FIND_PLAYERS",
			R"({"rangeDelta":10,"numMatches":5,"attributes":{"a":1}})" });
		// Unlike attributes, a filter changes the operation. Its JSON goes under extraParms, not
		// under a key named after the filter.
		C.push_back({ MM, TEXT("FindPlayersUsingFilter"), Pins(10, 5, R"({"f":1})"), "matchMaking", "FIND_PLAYERS_USING_FILTER",
			R"({"rangeDelta":10,"numMatches":5,"extraParms":{"f":1}})" });
		// The third pin is the attributes and the fourth the filter, while the expected text names
		// extraParms first. The contents a and f differ, so a swap of the two pins would show in
		// the data.
		C.push_back({ MM, TEXT("FindPlayersWithAttributesUsingFilter"), Pins(1, 2, R"({"a":1})", R"({"f":1})"), "matchMaking",
			"FIND_PLAYERS_USING_FILTER", R"({"rangeDelta":1,"numMatches":2,"extraParms":{"f":1},"attributes":{"a":1}})" });
		// The operation is ENABLE_FOR_MATCH, which does not follow the function name as closely as
		// its neighbours do; the same goes for the disabling row below.
		C.push_back({ MM, TEXT("EnableMatchMaking"), Pins(), "matchMaking", "ENABLE_FOR_MATCH", "{}" });
		C.push_back({ MM, TEXT("DisableMatchMaking"), Pins(), "matchMaking", "DISABLE_FOR_MATCH", "{}" });

		UClass* const OW = UQWOneWayMatchProxy::StaticClass();
		// Starting names the opponent, while cancelling and completing name a playback stream. The
		// ids s1 and s2 in the next rows differ so that the two messages cannot be confused.
		C.push_back({ OW, TEXT("StartMatch"), Pins("p2", 100), "onewayMatch", "START_MATCH", R"({"playerId":"p2","rangeDelta":100})" });
		C.push_back({ OW, TEXT("CancelMatch"), Pins("s1"), "onewayMatch", "CANCEL_MATCH", R"({"playbackStreamId":"s1"})" });
		C.push_back({ OW, TEXT("CompleteMatch"), Pins("s2"), "onewayMatch", "COMPLETE_MATCH", R"({"playbackStreamId":"s2"})" });

		UClass* const MS = UQWMessagingProxy::StaticClass();
		C.push_back({ MS, TEXT("DeleteMessages"), Pins("inbox", Msgs), "messaging", "DELETE_MESSAGES", R"({"msgbox":"inbox","msgIds":["m1","m2"]})" });
		C.push_back({ MS, TEXT("GetMessageBoxes"), Pins(), "messaging", "GET_MESSAGE_BOXES", "{}" });
		C.push_back({ MS, TEXT("GetMessageCounts"), Pins(), "messaging", "GET_MESSAGE_COUNTS", "{}" });
		// Passes an empty id list together with a true flag: the list must still appear as [] and
		// must not be dropped.
		C.push_back({ MS, TEXT("GetMessages"), Pins("inbox", None, true), "messaging", "GET_MESSAGES",
			R"({"msgbox":"inbox","msgIds":[],"markAsRead":true})", "no ids" });
		// The context pin holds JSON and arrives as an object. The offset variant below takes the
		// context as a plain string, so "ctx" stays quoted in its data.
		C.push_back({ MS, TEXT("GetMessagesPage"), Pins(R"({"p":1})"), "messaging", "GET_MESSAGES_PAGE", R"({"context":{"p":1}})" });
		C.push_back({ MS, TEXT("GetMessagesPageOffset"), Pins("ctx", 2), "messaging", "GET_MESSAGES_PAGE_OFFSET", R"({"context":"ctx","pageOffset":2})" });
		C.push_back({ MS, TEXT("MarkMessagesRead"), Pins("sent", Msgs), "messaging", "MARK_MESSAGES_READ", R"({"msgbox":"sent","msgIds":["m1","m2"]})" });
		// The content text becomes the object contentJson. SendMessageSimple below sends its text
		// unparsed under the key text, so "hello" needs no JSON form there.
		C.push_back({ MS, TEXT("SendMessage"), Pins(Two, R"({"subject":"x"})"), "messaging", "SEND_MESSAGE",
			R"({"toProfileIds":["p1","p2"],"contentJson":{"subject":"x"}})" });
		C.push_back({ MS, TEXT("SendMessageSimple"), Pins(Two, "hello"), "messaging", "SEND_MESSAGE_SIMPLE",
			R"({"toProfileIds":["p1","p2"],"text":"hello"})" });

		UClass* const PN = UQWPushNotificationProxy::StaticClass();
		C.push_back({ PN, TEXT("DeregisterAllPushNotificationDeviceTokens"), Pins(), "pushNotification", "DEREGISTER_ALL", "{}" });
		// The token is an identifier, not JSON, so an empty one keeps its key with the value "".
		// Compare the raw pushes below, where empty content makes the key disappear.
		C.push_back({ PN, TEXT("DeregisterPushNotificationDeviceToken"), Pins(EQWPlatform::IOS, ""), "pushNotification", "DEREGISTER",
			R"({"deviceType":"IOS","deviceToken":""})", "an empty token is sent" });
		C.push_back({ PN, TEXT("RegisterPushNotificationDeviceToken"), Pins(EQWPlatform::MAC, "tok"), "pushNotification", "REGISTER",
			R"({"deviceType":"MAC","deviceToken":"tok"})" });
		// A second row for the same function, because the platform value has no text of its own:
		// the message still goes out, with TYPE_NOT_FOUND as the device type.
		C.push_back({ PN, TEXT("RegisterPushNotificationDeviceToken"), Pins(EQWPlatform::NINTENDO, "tok"), "pushNotification", "REGISTER",
			R"({"deviceType":"TYPE_NOT_FOUND","deviceToken":"tok"})", "the platform without a code of its own" });
		C.push_back({ PN, TEXT("SendSimplePushNotification"), Pins("p1", "hello"), "pushNotification", "SEND_SIMPLE",
			R"({"toPlayerId":"p1","message":"hello"})" });
		// The template is sent without a substitutions key. The variant with parameters below
		// shares the operation SEND_RICH and adds that key.
		C.push_back({ PN, TEXT("SendRichPushNotification"), Pins("p1", 3), "pushNotification", "SEND_RICH",
			R"({"toPlayerId":"p1","notificationTemplateId":3})" });
		C.push_back({ PN, TEXT("SendRichPushNotificationWithParams"), Pins("p1", 3, R"({"n":"x"})"), "pushNotification", "SEND_RICH",
			R"({"toPlayerId":"p1","notificationTemplateId":3,"substitutions":{"n":"x"}})" });
		// The group variant has an operation of its own and names the target groupId in place of
		// toPlayerId; template and substitutions keep their keys.
		C.push_back({ PN, TEXT("SendTemplatedPushNotificationToGroup"), Pins("g1", 4, R"({"n":"y"})"), "pushNotification",
			"SEND_TEMPLATED_TO_GROUP", R"({"groupId":"g1","notificationTemplateId":4,"substitutions":{"n":"y"}})" });
		// Three contents for three channels stand next to each other in the pins. The letters f, i
		// and b make a mix-up visible, and the start time must appear as a number, not as text.
		C.push_back({ PN, TEXT("ScheduleRawPushNotificationUTC"), Pins("p1", R"({"f":1})", R"({"i":1})", R"({"b":1})", Start), "pushNotification",
			"SCHEDULE_RAW_NOTIFICATION",
			R"({"profileId":"p1","fcmContent":{"f":1},"iosContent":{"i":1},"facebookContent":{"b":1},"startDateUTC":1700000000000})" });
		// Same operation as the UTC row above. The choice between an absolute and a relative time
		// shows solely in the last key: minutesFromNow 10 instead of startDateUTC.
		C.push_back({ PN, TEXT("ScheduleRawPushNotificationMinutes"), Pins("p1", R"({"f":1})", R"({"i":1})", R"({"b":1})", 10),
			"pushNotification", "SCHEDULE_RAW_NOTIFICATION",
			R"({"profileId":"p1","fcmContent":{"f":1},"iosContent":{"i":1},"facebookContent":{"b":1},"minutesFromNow":10})" });
		// This row and the next two fill one content each, first fcmContent, then iosContent, then
		// facebookContent. Together they show that an empty content drops its own key, whichever
		// position it has.
		C.push_back({ PN, TEXT("SendRawPushNotification"), Pins("p1", R"({"f":1})", "", ""), "pushNotification", "SEND_RAW",
			R"({"toPlayerId":"p1","fcmContent":{"f":1}})" });
		// The batch form sends profileIds as an array, where the single form sends toPlayerId as a
		// string.
		C.push_back({ PN, TEXT("SendRawPushNotificationBatch"), Pins(Two, "", R"({"i":2})", ""), "pushNotification", "SEND_RAW_BATCH",
			R"({"profileIds":["p1","p2"],"iosContent":{"i":2}})" });
		C.push_back({ PN, TEXT("SendRawPushNotificationToGroup"), Pins("g1", "", "", R"({"b":1})"), "pushNotification", "SEND_RAW_TO_GROUP",
			R"({"groupId":"g1","facebookContent":{"b":1}})" });
		C.push_back({ PN, TEXT("SendNormalizedPushNotificationToGroup"), Pins("g1", R"({"body":"b"})", R"({"c":1})"), "pushNotification",
			"SEND_NORMALIZED_TO_GROUP", R"({"groupId":"g1","alertContent":{"body":"b"},"customData":{"c":1}})" });
		// Scheduled pushes name the receiver profileId, while the immediate
		// SendNormalizedPushNotification further down names it toPlayerId. The two keys are not
		// interchangeable in these rows.
		C.push_back({ PN, TEXT("ScheduleNormalizedPushNotificationUTC"), Pins("p1", R"({"a":1})", R"({"c":1})", Start), "pushNotification",
			"SCHEDULE_NORMALIZED_NOTIFICATION", R"({"profileId":"p1","alertContent":{"a":1},"customData":{"c":1},"startDateUTC":1700000000000})" });
		// The empty custom data leaves no customData key, and the 5 lands under minutesFromNow.
		C.push_back({ PN, TEXT("ScheduleNormalizedPushNotificationMinutes"), Pins("p1", R"({"a":1})", "", 5), "pushNotification",
			"SCHEDULE_NORMALIZED_NOTIFICATION", R"({"profileId":"p1","alertContent":{"a":1},"minutesFromNow":5})" });
		C.push_back({ PN, TEXT("ScheduleRichPushNotificationUTC"), Pins("p1", 2, R"({"s":1})", Start), "pushNotification",
			"SCHEDULE_RICH_NOTIFICATION", R"({"profileId":"p1","notificationTemplateId":2,"substitutions":{"s":1},"startDateUTC":1700000000000})" });
		// The empty substitutions text vanishes while the template id 2 stays, so a template can
		// be scheduled without parameters.
		C.push_back({ PN, TEXT("ScheduleRichPushNotificationMinutes"), Pins("p1", 2, "", 5), "pushNotification", "SCHEDULE_RICH_NOTIFICATION",
			R"({"profileId":"p1","notificationTemplateId":2,"minutesFromNow":5})" });
		C.push_back({ PN, TEXT("SendNormalizedPushNotification"), Pins("p1", R"({"a":1})", R"({"c":1})"), "pushNotification", "SEND_NORMALIZED",
			R"({"toPlayerId":"p1","alertContent":{"a":1},"customData":{"c":1}})" });
		// Shows two rules in one message: the empty array stays as "profileIds":[], but the empty
		// custom data is left out.
		C.push_back({ PN, TEXT("SendNormalizedPushNotificationBatch"), Pins(None, R"({"a":1})", ""), "pushNotification", "SEND_NORMALIZED_BATCH",
			R"({"profileIds":[],"alertContent":{"a":1}})", "no profiles" });

		UClass* const TO = UQWTournamentProxy::StaticClass();
		C.push_back({ TO, TEXT("ClaimTournamentReward"), Pins("L1", 2), "tournament", "CLAIM_TOURNAMENT_REWARD", R"({"leaderboardId":"L1","versionId":2})" });
		// The version -1 must arrive as -1. It is neither dropped nor turned into another number,
		// unlike the versions of the global leaderboard pages and of the asynchronous matches
		// below.
		C.push_back({ TO, TEXT("GetTournamentStatus"), Pins("L1", -1), "tournament", "GET_TOURNAMENT_STATUS", R"({"leaderboardId":"L1","versionId":-1})" });
		// The group pin comes before the version pin, although the expected data lists versionId
		// first. Passing them in the order of the JSON would put the values in the wrong pins.
		C.push_back({ TO, TEXT("GetGroupTournamentStatus"), Pins("L1", "G1", 3), "tournament", "GET_GROUP_TOURNAMENT_STATUS",
			R"({"leaderboardId":"L1","versionId":3,"groupId":"G1"})" });
		C.push_back({ TO, TEXT("GetDivisionInfo"), Pins("D"), "tournament", "GET_DIVISION_INFO", R"({"divSetId":"D"})" });
		C.push_back({ TO, TEXT("GetGroupDivisionInfo"), Pins("D", "G1"), "tournament", "GET_GROUP_DIVISION_INFO", R"({"divSetId":"D","groupId":"G1"})" });
		C.push_back({ TO, TEXT("GetMyDivisions"), Pins(), "tournament", "GET_MY_DIVISIONS", "{}" });
		C.push_back({ TO, TEXT("GetGroupDivisions"), Pins("G1"), "tournament", "GET_GROUP_DIVISIONS", R"({"groupId":"G1"})" });
		// A negative starting score is passed on unchanged, so -5 stays -5.
		C.push_back({ TO, TEXT("JoinDivision"), Pins("D", "C", -5), "tournament", "JOIN_DIVISION", R"({"divSetId":"D","tournamentCode":"C","initialScore":-5})" });
		// The group is the third pin and the score the fourth. The short group id G also differs
		// from the G1 of other rows.
		C.push_back({ TO, TEXT("JoinGroupDivision"), Pins("D", "C", "G", 7), "tournament", "JOIN_GROUP_DIVISION",
			R"({"divSetId":"D","tournamentCode":"C","initialScore":7,"groupId":"G"})" });
		C.push_back({ TO, TEXT("LeaveDivisionInstance"), Pins("L1"), "tournament", "LEAVE_DIVISION_INSTANCE", R"({"leaderboardId":"L1"})" });
		C.push_back({ TO, TEXT("LeaveGroupDivisionInstance"), Pins("L1", "G1"), "tournament", "LEAVE_GROUP_DIVISION_INSTANCE",
			R"({"leaderboardId":"L1","groupId":"G1"})" });
		// An initial score of 0 must still be present in the data; zero does not count as a
		// missing value.
		C.push_back({ TO, TEXT("JoinTournament"), Pins("L1", "C", 0), "tournament", "JOIN_TOURNAMENT",
			R"({"leaderboardId":"L1","tournamentCode":"C","initialScore":0})" });
		C.push_back({ TO, TEXT("JoinGroupTournament"), Pins("L1", "C", "G1", 3), "tournament", "JOIN_GROUP_TOURNAMENT",
			R"({"leaderboardId":"L1","tournamentCode":"C","initialScore":3,"groupId":"G1"})" });
		C.push_back({ TO, TEXT("LeaveTournament"), Pins("L1"), "tournament", "LEAVE_TOURNAMENT", R"({"leaderboardId":"L1"})" });
		C.push_back({ TO, TEXT("LeaveGroupTournament"), Pins("L1", "G1"), "tournament", "LEAVE_GROUP_TOURNAMENT", R"({"leaderboardId":"L1","groupId":"G1"})" });
		// FDateTime carries no time zone, so its fields are read as UTC: 22:13:20 on that day is
		// second 1700000000, and times 1000 plus 123 gives 1700000000123. The data text becomes an
		// object.
		C.push_back({ TO, TEXT("PostTournamentScore"), Pins("L1", 100, R"({"k":"v"})", Date), "tournament", "POST_TOURNAMENT_SCORE",
			R"({"leaderboardId":"L1","score":100,"roundStartedEpoch":1700000000123,"data":{"k":"v"}})", "the date as its UTC twin, milliseconds kept" });
		// The empty data text leaves no data key, while the four result pins, from the sort order
		// to the initial score, are sent. The score 0.5 has an exact binary form, so float and
		// JSON text agree without rounding digits.
		C.push_back({ TO, TEXT("PostTournamentScoreWithResults"), Pins("L1", 100, "", Date, EQWSortOrder::HIGH_TO_LOW, 5, 5, 0.5f), "tournament",
			"POST_TOURNAMENT_SCORE_WITH_RESULTS",
			R"({"leaderboardId":"L1","score":100,"roundStartedEpoch":1700000000123,"sort":"HIGH_TO_LOW","beforeCount":5,"afterCount":5,"initialScore":0.5})",
			"the date as its UTC twin, milliseconds kept" });
		// Takes the epoch directly as a 64-bit number but sends the same operation as the
		// FDateTime variant, so the two differ for the service just in the value of
		// roundStartedEpoch.
		C.push_back({ TO, TEXT("PostTournamentScoreUTC"), Pins("L1", 100, "", Start), "tournament", "POST_TOURNAMENT_SCORE",
			R"({"leaderboardId":"L1","score":100,"roundStartedEpoch":1700000000000})" });
		// The cast gives the pin the 64-bit type; a plain 5 would be an int. The pins run
		// leaderboard, group, score, data, epoch, so the epoch comes last.
		C.push_back({ TO, TEXT("PostGroupTournamentScore"), Pins("L1", "G1", 1, R"({"k":"v"})", int64(5)), "tournament", "POST_GROUP_TOURNAMENT_SCORE",
			R"({"leaderboardId":"L1","score":1,"roundStartedEpoch":5,"groupId":"G1","data":{"k":"v"}})" });
		// Repeats the results call with an epoch pin. The value 0.25 is exact in a float, like the
		// 0.5 above, but different, so the rows cannot stand in for each other.
		C.push_back({ TO, TEXT("PostTournamentScoreWithResultsUTC"), Pins("L1", 100, "", Start, EQWSortOrder::HIGH_TO_LOW, 5, 5, 0.25f), "tournament",
			"POST_TOURNAMENT_SCORE_WITH_RESULTS",
			R"({"leaderboardId":"L1","score":100,"roundStartedEpoch":1700000000000,"sort":"HIGH_TO_LOW","beforeCount":5,"afterCount":5,"initialScore":0.25})" });
		// Covers the other sort direction, and a floating-point zero that must be written as 0 and
		// not left out.
		C.push_back({ TO, TEXT("PostGroupTournamentScoreWithResults"), Pins("L1", "G1", 100, R"({"a":1})", Start, EQWSortOrder::LOW_TO_HIGH, 5, 5, 0.0f),
			"tournament", "POST_GROUP_TOURNAMENT_SCORE_WITH_RESULTS",
			R"({"leaderboardId":"L1","score":100,"data":{"a":1},"roundStartedEpoch":1700000000000,"sort":"LOW_TO_HIGH","beforeCount":5,"afterCount":5,"initialScore":0,"groupId":"G1"})" });
		C.push_back({ TO, TEXT("ViewCurrentReward"), Pins("L1"), "tournament", "VIEW_CURRENT_REWARD", R"({"leaderboardId":"L1"})" });
		// Adds the version to the reward query, whereas ViewCurrentReward sends the leaderboard id
		// alone.
		C.push_back({ TO, TEXT("ViewReward"), Pins("L1", 4), "tournament", "VIEW_REWARD", R"({"leaderboardId":"L1","versionId":4})" });

		// Starts the presence block. The platform is a plain string here, so "all" passes through
		// as typed; the friend proxy below takes an enumeration instead.
		UClass* const PR = UQWPresenceProxy::StaticClass();
		C.push_back({ PR, TEXT("ForcePush"), Pins(), "presence", "FORCE_PUSH", "{}" });
		C.push_back({ PR, TEXT("GetPresenceOfFriends"), Pins("all", true), "presence", "GET_PRESENCE_OF_FRIENDS", R"({"platform":"all","includeOffline":true})" });
		C.push_back({ PR, TEXT("GetPresenceOfGroup"), Pins("g1", false), "presence", "GET_PRESENCE_OF_GROUP", R"({"groupId":"g1","includeOffline":false})" });
		// The empty list is kept as [], and the flag beside it is sent as usual.
		C.push_back({ PR, TEXT("GetPresenceOfUsers"), Pins(None, true), "presence", "GET_PRESENCE_OF_USERS", R"({"profileIds":[],"includeOffline":true})",
			"no profiles" });
		// The second flag pin is called bidirectional in the listener calls, but includeOffline in
		// the queries above. Both are booleans, so a wrong key would be the visible sign of a
		// mix-up.
		C.push_back({ PR, TEXT("RegisterListenersForFriends"), Pins("all", true), "presence", "REGISTER_LISTENERS_FOR_FRIENDS",
			R"({"platform":"all","bidirectional":true})" });
		C.push_back({ PR, TEXT("RegisterListenersForGroup"), Pins("g1", false), "presence", "REGISTER_LISTENERS_FOR_GROUP",
			R"({"groupId":"g1","bidirectional":false})" });
		C.push_back({ PR, TEXT("RegisterListenersForProfiles"), Pins(Two, true), "presence", "REGISTER_LISTENERS_FOR_PROFILES",
			R"({"profileIds":["p1","p2"],"bidirectional":true})" });
		C.push_back({ PR, TEXT("SetVisibility"), Pins(false), "presence", "SET_VISIBILITY", R"({"visible":false})" });
		C.push_back({ PR, TEXT("StopListening"), Pins(), "presence", "STOP_LISTENING", "{}" });
		// A third treatment of empty JSON text: the key activity stays and its value is null. It
		// is neither dropped nor sent as "" or {}.
		C.push_back({ PR, TEXT("UpdateActivity"), Pins(""), "presence", "UPDATE_ACTIVITY", R"({"activity":null})", "an empty activity is sent" });

		UClass* const AM = UQWAsyncMatchProxy::StaticClass();
		// Converting -1 to an unsigned 64-bit number gives 18446744073709551615. A double cannot
		// hold that value and rounds it to 2^64, 18446744073709551616, which is written with 17
		// digits as this text. Rows with version -1 splice it in unquoted, since it must be a JSON
		// number.
		const char* const Largest = "1.8446744073709552e+19";
		// The opponents pin is the text of a JSON array and arrives under players as a real array.
		C.push_back({ AM, TEXT("CreateMatch"), Pins(R"(["p2"])", "Your turn"), "asyncMatch", "CREATE", R"({"players":["p2"],"pushContent":"Your turn"})" });
		// The empty state, next player and summary leave no keys, not even an empty status object.
		// What remains equals the message of CreateMatch above, including the operation CREATE.
		C.push_back({ AM, TEXT("CreateMatchWithInitialTurn"), Pins(R"(["p2"])", "", "Your turn", "", ""), "asyncMatch", "CREATE",
			R"({"players":["p2"],"pushContent":"Your turn"})", "what CreateMatch sends" });
		// The pins are opponents, state, push text, next player and summary. The next player does
		// not get a key at the top level but sits inside status as currentPlayer.
		C.push_back({ AM, TEXT("CreateMatchWithInitialTurn"), Pins(R"(["p2"])", R"({"b":1})", "msg", "p2", R"({"s":1})"), "asyncMatch", "CREATE",
			R"({"players":["p2"],"matchState":{"b":1},"status":{"currentPlayer":"p2"},"summary":{"s":1},"pushContent":"msg"})", "every key" });
		// Five empty texts in a row vanish from the data; owner, match and version are what
		// remains. The positive version 7 is written as an ordinary integer.
		C.push_back({ AM, TEXT("SubmitTurn"), Pins("o1", "m1", 7, "", "", "", "", ""), "asyncMatch", "SUBMIT_TURN",
			R"({"ownerId":"o1","matchId":"m1","version":7})" });
		// Fills the optional pins and tests the widened version at the same time. The first piece
		// is made a std::string because two char pointers cannot be joined with a plus sign.
		C.push_back({ AM, TEXT("SubmitTurn"), Pins("o1", "m1", -1, R"({"b":1})", "msg", "p2", R"({"s":1})", R"({"st":1})"), "asyncMatch", "SUBMIT_TURN",
			std::string(R"({"ownerId":"o1","matchId":"m1","version":)") + Largest
				+ R"(,"matchState":{"b":1},"status":{"currentPlayer":"p2"},"summary":{"s":1},"statistics":{"st":1},"pushContent":"msg"})",
			"version -1 widened to 2^64 - 1" });
		C.push_back({ AM, TEXT("UpdateMatchSummaryData"), Pins("o1", "m1", -1, R"({"s":2})"), "asyncMatch", "UPDATE_SUMMARY",
			std::string(R"({"ownerId":"o1","matchId":"m1","version":)") + Largest + R"(,"summary":{"s":2}})", "version -1 widened" });
		// Sends state and statistics but has no push, player or summary pins. Version 2 is small
		// enough to be written exactly, unlike the -1 of the row above.
		C.push_back({ AM, TEXT("UpdateMatchStateCurrentTurn"), Pins("o1", "m1", 2, R"({"b":2})", R"({"st":1})"), "asyncMatch",
			"UPDATE_MATCH_STATE_CURRENT_TURN", R"({"ownerId":"o1","matchId":"m1","version":2,"matchState":{"b":2},"statistics":{"st":1}})" });
		C.push_back({ AM, TEXT("CompleteMatch"), Pins("o1", "m1"), "asyncMatch", "COMPLETE", R"({"ownerId":"o1","matchId":"m1"})" });
		C.push_back({ AM, TEXT("ReadMatch"), Pins("o2", "m2"), "asyncMatch", "READ_MATCH", R"({"ownerId":"o2","matchId":"m2"})" });
		C.push_back({ AM, TEXT("ReadMatchHistory"), Pins("o3", "m3"), "asyncMatch", "READ_MATCH_HISTORY", R"({"ownerId":"o3","matchId":"m3"})" });
		// This row and the next send no data, so the operation alone separates open matches from
		// completed ones: FIND_MATCHES against FIND_MATCHES_COMPLETED.
		C.push_back({ AM, TEXT("FindMatches"), Pins(), "asyncMatch", "FIND_MATCHES", "{}" });
		C.push_back({ AM, TEXT("FindCompleteMatches"), Pins(), "asyncMatch", "FIND_MATCHES_COMPLETED", "{}" });
		C.push_back({ AM, TEXT("AbandonMatch"), Pins("o1", "m4"), "asyncMatch", "ABANDON", R"({"ownerId":"o1","matchId":"m4"})" });
		C.push_back({ AM, TEXT("DeleteMatch"), Pins("o1", "m5"), "asyncMatch", "DELETE_MATCH", R"({"ownerId":"o1","matchId":"m5"})" });
		// Here the push text is filled and must be sent. The completing counterpart below passes
		// an empty one, and its pushContent key disappears.
		C.push_back({ AM, TEXT("AbandonMatchWithSummaryData"), Pins("o1", "m1", "bye", R"({"w":0})"), "asyncMatch", "ABANDON_MATCH_WITH_SUMMARY_DATA",
			R"({"ownerId":"o1","matchId":"m1","pushContent":"bye","summary":{"w":0}})" });
		C.push_back({ AM, TEXT("CompleteMatchWithSummaryData"), Pins("o1", "m1", "", R"({"w":1})"), "asyncMatch", "COMPLETE_MATCH_WITH_SUMMARY_DATA",
			R"({"ownerId":"o1","matchId":"m1","summary":{"w":1}})" });

		UClass* const CH = UQWChatProxy::StaticClass();
		// The maximum of -1 is passed through as it is; the row expects no clamping to zero or to
		// a default.
		C.push_back({ CH, TEXT("ChannelConnect"), Pins("c1", -1), "chat", "CHANNEL_CONNECT", R"({"channelId":"c1","maxReturn":-1})" });
		C.push_back({ CH, TEXT("ChannelDisconnect"), Pins("c1"), "chat", "CHANNEL_DISCONNECT", R"({"channelId":"c1"})" });
		C.push_back({ CH, TEXT("DeleteChatMessage"), Pins("c1", "m1", 2), "chat", "DELETE_CHAT_MESSAGE", R"({"channelId":"c1","msgId":"m1","version":2})" });
		C.push_back({ CH, TEXT("GetChannelId"), Pins("gl", "valid"), "chat", "GET_CHANNEL_ID", R"({"channelType":"gl","channelSubId":"valid"})" });
		C.push_back({ CH, TEXT("GetChannelInfo"), Pins("c2"), "chat", "GET_CHANNEL_INFO", R"({"channelId":"c2"})" });
		C.push_back({ CH, TEXT("GetChatMessage"), Pins("c1", "m2"), "chat", "GET_CHAT_MESSAGE", R"({"channelId":"c1","msgId":"m2"})" });
		C.push_back({ CH, TEXT("GetRecentChatMessages"), Pins("c1", 10), "chat", "GET_RECENT_CHAT_MESSAGES", R"({"channelId":"c1","maxReturn":10})" });
		C.push_back({ CH, TEXT("GetSubscribedChannels"), Pins("gl"), "chat", "GET_SUBSCRIBED_CHANNELS", R"({"channelType":"gl"})" });
		// Text and rich JSON are wrapped together in one content object, with rich as a nested
		// object.
		C.push_back({ CH, TEXT("PostChatMessage"), Pins("c1", "hi", R"({"r":1})", true), "chat", "POST_CHAT_MESSAGE",
			R"({"channelId":"c1","content":{"text":"hi","rich":{"r":1}},"recordInHisory":true})" });
		// The simple variant has no content wrapper: text stands directly beside the channel id. A
		// false flag is still sent.
		C.push_back({ CH, TEXT("PostChatMessageSimple"), Pins("c1", "hi", false), "chat", "POST_CHAT_MESSAGE_SIMPLE",
			R"({"channelId":"c1","text":"hi","recordInHisory":false})" });
		// An edit uses the same content wrapper as a new post, but adds the message id and version
		// and carries no history flag.
		C.push_back({ CH, TEXT("UpdateChatMessage"), Pins("c1", "m1", 3, "new", R"({"r":2})"), "chat", "UPDATE_CHAT_MESSAGE",
			R"({"channelId":"c1","msgId":"m1","version":3,"content":{"text":"new","rich":{"r":2}}})" });

		// Starts the friend block. Where a pin is an enumeration, the expected text comes from a
		// mapping, so the rows spell out the exact letter case.
		UClass* const FR = UQWFriendProxy::StaticClass();
		C.push_back({ FR, TEXT("GetProfileInfoForCredential"), Pins("ext", EQWAuthType::Email), "friend", "GET_PROFILE_INFO_FOR_CREDENTIAL",
			R"({"externalId":"ext","authenticationType":"Email"})" });
		// As with the push platform above, a kind without a text becomes TYPE_NOT_FOUND and the
		// call is still sent.
		C.push_back({ FR, TEXT("GetProfileInfoForCredentialIfExists"), Pins("ext", EQWAuthType::Nintendo), "friend",
			"GET_PROFILE_INFO_FOR_CREDENTIAL_IF_EXISTS", R"({"externalId":"ext","authenticationType":"TYPE_NOT_FOUND"})",
			"the kind without a text of its own" });
		// The authentication type is free text here and has its own key, externalAuthType, in
		// contrast to the authenticationType of the enumeration-based lookups above.
		C.push_back({ FR, TEXT("GetProfileInfoForExternalAuthId"), Pins("ext", "custom"), "friend", "GET_PROFILE_INFO_FOR_EXTERNAL_AUTH_ID",
			R"({"externalId":"ext","externalAuthType":"custom"})" });
		C.push_back({ FR, TEXT("GetProfileInfoForExternalAuthIdIfExists"), Pins("ext2", "custom2"), "friend",
			"GET_PROFILE_INFO_FOR_EXTERNAL_AUTH_ID_IF_EXISTS", R"({"externalId":"ext2","externalAuthType":"custom2"})" });
		// Takes a string pin yet uses the key authenticationType, so the key does not tell whether
		// the pin is an enumeration or a text.
		C.push_back({ FR, TEXT("GetExternalIdForProfileId"), Pins("p1", "Steam"), "friend", "GET_EXTERNAL_ID_FOR_PROFILE_ID",
			R"({"profileId":"p1","authenticationType":"Steam"})" });
		C.push_back({ FR, TEXT("GetSummaryDataForProfileId"), Pins("p1"), "friend", "GET_SUMMARY_DATA_FOR_PROFILE_ID", R"({"profileId":"p1"})" });
		// The entity id comes first and the friend id second. The operation is the singular
		// READ_FRIEND_ENTITY; the plural one below filters by type and names no friend.
		C.push_back({ FR, TEXT("ReadFriendEntity"), Pins("e1", "f1"), "friend", "READ_FRIEND_ENTITY", R"({"entityId":"e1","friendId":"f1"})" });
		C.push_back({ FR, TEXT("ReadFriendsEntities"), Pins("kind"), "friend", "READ_FRIENDS_ENTITIES", R"({"entityType":"kind"})" });
		C.push_back({ FR, TEXT("FindUsersByExactName"), Pins("bob", 3), "friend", "FIND_USERS_BY_EXACT_NAME", R"({"searchText":"bob","maxResults":3})" });
		C.push_back({ FR, TEXT("FindUsersBySubstrName"), Pins("bo", 10), "friend", "FIND_USERS_BY_SUBSTR_NAME", R"({"searchText":"bo","maxResults":10})" });
		// An exact universal id also travels as searchText. There is no maxResults pin here, so
		// the key must not appear.
		C.push_back({ FR, TEXT("FindUserByExactUniversalId"), Pins("u1"), "friend", "FIND_USER_BY_EXACT_UNIVERSAL_ID", R"({"searchText":"u1"})" });
		C.push_back({ FR, TEXT("FindUsersByUniversalIdStartingWith"), Pins("u", 5), "friend", "FIND_USERS_BY_UNIVERSAL_ID_STARTING_WITH",
			R"({"searchText":"u","maxResults":5})" });
		C.push_back({ FR, TEXT("FindUsersByNameStartingWith"), Pins("b", 6), "friend", "FIND_USERS_BY_NAME_STARTING_WITH",
			R"({"searchText":"b","maxResults":6})" });
		// The three ListFriends rows fix the platform texts: All, quarrow and Facebook. Their
		// letter case follows no common rule, so the texts cannot be derived from the enumerator
		// names.
		C.push_back({ FR, TEXT("ListFriends"), Pins(EFriendPlatform::ALL, true), "friend", "LIST_FRIENDS",
			R"({"includeSummaryData":true,"friendPlatform":"All"})", "ALL" });
		C.push_back({ FR, TEXT("ListFriends"), Pins(EFriendPlatform::QUARROW, false), "friend", "LIST_FRIENDS",
			R"({"includeSummaryData":false,"friendPlatform":"quarrow"})", "QUARROW" });
		C.push_back({ FR, TEXT("ListFriends"), Pins(EFriendPlatform::FACEBOOK, true), "friend", "LIST_FRIENDS",
			R"({"includeSummaryData":true,"friendPlatform":"Facebook"})", "FACEBOOK" });
		C.push_back({ FR, TEXT("GetMySocialInfo"), Pins(EFriendPlatform::QUARROW, false), "friend", "GET_MY_SOCIAL_INFO",
			R"({"includeSummaryData":false,"friendPlatform":"quarrow"})" });
		C.push_back({ FR, TEXT("AddFriends"), Pins(None), "friend", "ADD_FRIENDS", R"({"profileIds":[]})", "no profiles" });
		// The platform uses the same texts as ListFriends. The ids go under externalIds instead of
		// profileIds, because they are taken from the named platform.
		C.push_back({ FR, TEXT("AddFriendsFromPlatform"), Pins(EFriendPlatform::FACEBOOK, "ADD", Two), "friend", "ADD_FRIENDS_FROM_PLATFORM",
			R"({"friendPlatform":"Facebook","mode":"ADD","externalIds":["p1","p2"]})" });
		C.push_back({ FR, TEXT("RemoveFriends"), Pins(Two), "friend", "REMOVE_FRIENDS", R"({"profileIds":["p1","p2"]})" });
		C.push_back({ FR, TEXT("GetUsersOnlineStatus"), Pins(None), "friend", "GET_USERS_ONLINE_STATUS", R"({"profileIds":[]})", "no profiles" });
		// The function name says user state, but the operation says READ_FRIEND_PLAYER_STATE.
		C.push_back({ FR, TEXT("ReadFriendUserState"), Pins("f1"), "friend", "READ_FRIEND_PLAYER_STATE", R"({"friendId":"f1"})" });

		UClass* const GR = UQWGroupProxy::StaticClass();
		// The JSON form of the Acl argument. A caller must pass an object with exactly these two
		// values, or the rows with an ACL will not match.
		const char* const AclJson = R"({"other":1,"member":2})";
		// Joins the text before the ACL, the ACL itself and the rest. For example, a Before ending
		// in "acl": and an After of "}" give a closed object. Before must therefore end right
		// after the colon, and After must supply the closing brace.
		auto WithAcl = [AclJson](const char* Before, const char* After) { return std::string(Before) + AclJson + After; };
		C.push_back({ GR, TEXT("AcceptGroupInvitation"), Pins("g1"), "group", "ACCEPT_GROUP_INVITATION", R"({"groupId":"g1"})" });
		// The role is sent as its enumerator name, and the empty attributes leave no key. The
		// approval row below passes attributes and expects them as an object.
		C.push_back({ GR, TEXT("AddGroupMember"), Pins("g1", "p1", ERole::ADMIN, ""), "group", "ADD_GROUP_MEMBER",
			R"({"groupId":"g1","profileId":"p1","role":"ADMIN"})" });
		C.push_back({ GR, TEXT("ApproveGroupJoinRequest"), Pins("g1", "p2", ERole::MEMBER, R"({"a":1})"), "group", "APPROVE_GROUP_JOIN_REQUEST",
			R"({"groupId":"g1","profileId":"p2","role":"MEMBER","attributes":{"a":1}})" });
		// The strategy text equals the enumerator name in mixed case, unlike the upper-case roles.
		// The empty filter leaves no where key.
		C.push_back({ GR, TEXT("AutoJoinGroup"), Pins("clan", EAutoJoinStrategy::JoinRandomGroup, ""), "group", "AUTO_JOIN_GROUP",
			R"({"groupType":"clan","autoJoinStrategy":"JoinRandomGroup"})" });
		// Takes several group types, so the key is the plural groupTypes with an array; this row
		// also fills the filter, sent as where.
		C.push_back({ GR, TEXT("AutoJoinGroupMulti"), Pins(Boards, EAutoJoinStrategy::JoinFirstGroup, R"({"x":1})"), "group", "AUTO_JOIN_GROUP_MULTI",
			R"({"groupTypes":["a","b"],"autoJoinStrategy":"JoinFirstGroup","where":{"x":1}})" });
		C.push_back({ GR, TEXT("CancelGroupInvitation"), Pins("g1", "p1"), "group", "CANCEL_GROUP_INVITATION", R"({"groupId":"g1","profileId":"p1"})" });
		// A null ACL and three empty JSON texts leave no keys, while isOpenGroup is sent even
		// though it is false.
		C.push_back({ GR, TEXT("CreateGroup"), Pins("Name", "clan", false, NoAcl, "", "", ""), "group", "CREATE_GROUP",
			R"({"name":"Name","groupType":"clan","isOpenGroup":false})", "no ACL" });
		// After the ACL, the pins are data, owner attributes and default member attributes. The
		// letters d, o and m tie each text to its key.
		C.push_back({ GR, TEXT("CreateGroup"), Pins("Name", "clan", true, Acl, R"({"d":1})", R"({"o":1})", R"({"m":1})"), "group", "CREATE_GROUP",
			WithAcl(R"({"name":"Name","groupType":"clan","isOpenGroup":true,"acl":)",
				R"(,"data":{"d":1},"ownerAttributes":{"o":1},"defaultMemberAttributes":{"m":1}})"),
			"an ACL and every key" });
		// The extra summary pin is empty and so leaves no trace; both functions share the
		// operation CREATE_GROUP.
		C.push_back({ GR, TEXT("CreateGroupWithSummaryData"), Pins("Name", "clan", false, NoAcl, "", "", "", ""), "group", "CREATE_GROUP",
			R"({"name":"Name","groupType":"clan","isOpenGroup":false})", "what CreateGroup sends" });
		C.push_back({ GR, TEXT("CreateGroupWithSummaryData"), Pins("Name", "clan", true, Acl, "", "", "", R"({"s":1})"), "group", "CREATE_GROUP",
			WithAcl(R"({"name":"Name","groupType":"clan","isOpenGroup":true,"acl":)", R"(,"summaryData":{"s":1}})"), "a summary" });
		// With empty data the ACL becomes the last key, so the text after it is just the closing
		// brace. The next row reverses this: data without an ACL.
		C.push_back({ GR, TEXT("CreateGroupEntity"), Pins("g1", "kind", true, Acl, ""), "group", "CREATE_GROUP_ENTITY",
			WithAcl(R"({"groupId":"g1","entityType":"kind","isOwnedByGroupMember":true,"acl":)", "}"), "an ACL" });
		C.push_back({ GR, TEXT("CreateGroupEntity"), Pins("g1", "kind", false, NoAcl, R"({"e":1})"), "group", "CREATE_GROUP_ENTITY",
			R"({"groupId":"g1","entityType":"kind","isOwnedByGroupMember":false,"data":{"e":1}})", "no ACL" });
		// A version of -1 stays -1 here, unlike the widened version in the asynchronous match
		// rows.
		C.push_back({ GR, TEXT("DeleteGroup"), Pins("g1", -1), "group", "DELETE_GROUP", R"({"groupId":"g1","version":-1})" });
		C.push_back({ GR, TEXT("DeleteGroupEntity"), Pins("g1", "e1", 3), "group", "DELETE_GROUP_ENTITY", R"({"groupId":"g1","entityId":"e1","version":3})" });
		C.push_back({ GR, TEXT("DeleteGroupJoinRequest"), Pins("g2"), "group", "DELETE_GROUP_JOIN_REQUEST", R"({"groupId":"g2"})" });
		C.push_back({ GR, TEXT("GetMyGroups"), Pins(), "group", "GET_MY_GROUPS", "{}" });
		C.push_back({ GR, TEXT("IncrementGroupData"), Pins("g1", R"({"n":1})"), "group", "INCREMENT_GROUP_DATA", R"({"groupId":"g1","data":{"n":1}})" });
		C.push_back({ GR, TEXT("IncrementGroupEntityData"), Pins("g1", "e1", R"({"n":2})"), "group", "INCREMENT_GROUP_ENTITY_DATA",
			R"({"groupId":"g1","entityId":"e1","data":{"n":2}})" });
		C.push_back({ GR, TEXT("InviteGroupMember"), Pins("g1", "p1", ERole::OWNER, ""), "group", "INVITE_GROUP_MEMBER",
			R"({"groupId":"g1","profileId":"p1","role":"OWNER"})" });
		C.push_back({ GR, TEXT("JoinGroup"), Pins("g3"), "group", "JOIN_GROUP", R"({"groupId":"g3"})" });
		C.push_back({ GR, TEXT("LeaveGroup"), Pins("g4"), "group", "LEAVE_GROUP", R"({"groupId":"g4"})" });
		// A nested context has to survive parsing with both levels intact. The offset variant
		// below sends its context as a string, and its -1 offset unchanged.
		C.push_back({ GR, TEXT("ListGroupsPage"), Pins(R"({"pagination":{"rowsPerPage":10}})"), "group", "LIST_GROUPS_PAGE",
			R"({"context":{"pagination":{"rowsPerPage":10}}})" });
		C.push_back({ GR, TEXT("ListGroupsPageByOffset"), Pins("ctx", -1), "group", "LIST_GROUPS_PAGE_BY_OFFSET", R"({"context":"ctx","pageOffset":-1})" });
		C.push_back({ GR, TEXT("ListGroupsWithMember"), Pins("p1"), "group", "LIST_GROUPS_WITH_MEMBER", R"({"profileId":"p1"})" });
		C.push_back({ GR, TEXT("ReadGroup"), Pins("g5"), "group", "READ_GROUP", R"({"groupId":"g5"})" });
		C.push_back({ GR, TEXT("ReadGroupData"), Pins("g6"), "group", "READ_GROUP_DATA", R"({"groupId":"g6"})" });
		// The text "{}" is not empty, so the context key is sent with an empty object. An empty
		// text is a different input.
		C.push_back({ GR, TEXT("ReadGroupEntitiesPage"), Pins("{}"), "group", "READ_GROUP_ENTITIES_PAGE", R"({"context":{}})" });
		C.push_back({ GR, TEXT("ReadGroupEntitiesPageByOffset"), Pins("ctx", 2), "group", "READ_GROUP_ENTITIES_PAGE_BY_OFFSET",
			R"({"context":"ctx","pageOffset":2})" });
		C.push_back({ GR, TEXT("ReadGroupEntity"), Pins("g1", "e2"), "group", "READ_GROUP_ENTITY", R"({"groupId":"g1","entityId":"e2"})" });
		C.push_back({ GR, TEXT("ReadGroupMembers"), Pins("g7"), "group", "READ_GROUP_MEMBERS", R"({"groupId":"g7"})" });
		C.push_back({ GR, TEXT("RejectGroupInvitation"), Pins("g8"), "group", "REJECT_GROUP_INVITATION", R"({"groupId":"g8"})" });
		C.push_back({ GR, TEXT("RejectGroupJoinRequest"), Pins("g1", "p3"), "group", "REJECT_GROUP_JOIN_REQUEST", R"({"groupId":"g1","profileId":"p3"})" });
		C.push_back({ GR, TEXT("RemoveGroupMember"), Pins("g1", "p4"), "group", "REMOVE_GROUP_MEMBER", R"({"groupId":"g1","profileId":"p4"})" });
		// Without an ACL the message still goes out, holding just the group id. The same holds for
		// the entity row without an ACL further down.
		C.push_back({ GR, TEXT("UpdateGroupAcl"), Pins("g1", NoAcl), "group", "UPDATE_GROUP_ACL", R"({"groupId":"g1"})", "no ACL" });
		C.push_back({ GR, TEXT("UpdateGroupAcl"), Pins("g1", Acl), "group", "UPDATE_GROUP_ACL", WithAcl(R"({"groupId":"g1","acl":)", "}"), "an ACL" });
		C.push_back({ GR, TEXT("UpdateGroupData"), Pins("g1", 1, R"({"v":1})"), "group", "UPDATE_GROUP_DATA", R"({"groupId":"g1","version":1,"data":{"v":1}})" });
		C.push_back({ GR, TEXT("UpdateGroupEntityAcl"), Pins("g1", "e1", NoAcl), "group", "UPDATE_GROUP_ENTITY_ACL",
			R"({"groupId":"g1","entityId":"e1"})", "no ACL" });
		C.push_back({ GR, TEXT("UpdateGroupEntityAcl"), Pins("g1", "e1", Acl), "group", "UPDATE_GROUP_ENTITY_ACL",
			WithAcl(R"({"groupId":"g1","entityId":"e1","acl":)", "}"), "an ACL" });
		// The value inside the data is a boolean, so true must remain unquoted after parsing.
		C.push_back({ GR, TEXT("UpdateGroupEntityData"), Pins("g1", "e1", 2, R"({"v":true})"), "group", "UPDATE_GROUP_ENTITY_DATA",
			R"({"groupId":"g1","entityId":"e1","version":2,"data":{"v":true}})" });
		C.push_back({ GR, TEXT("UpdateGroupMember"), Pins("g1", "p1", ERole::OTHER, R"({"t":1})"), "group", "UPDATE_GROUP_MEMBER",
			R"({"groupId":"g1","profileId":"p1","role":"OTHER","attributes":{"t":1}})" });
		C.push_back({ GR, TEXT("UpdateGroupName"), Pins("g1", "New"), "group", "UPDATE_GROUP_NAME", R"({"groupId":"g1","name":"New"})" });
		C.push_back({ GR, TEXT("SetGroupOpen"), Pins("g1", false), "group", "SET_GROUP_OPEN", R"({"groupId":"g1","isOpenGroup":false})" });
		// The summary goes under summaryData, whereas UpdateGroupData sends its JSON under data;
		// both put the version beside the group id.
		C.push_back({ GR, TEXT("UpdateGroupSummaryData"), Pins("g1", 4, R"({"s":2})"), "group", "UPDATE_GROUP_SUMMARY_DATA",
			R"({"groupId":"g1","version":4,"summaryData":{"s":2}})" });
		C.push_back({ GR, TEXT("GetRandomGroupsMatching"), Pins(R"({"x":1})", 5), "group", "GET_RANDOM_GROUPS_MATCHING", R"({"where":{"x":1},"maxReturn":5})" });

		UClass* const GF = UQWGroupeFileProxy::StaticClass();
		// Shared by CopyFile and MoveFile, which differ in the operation alone. The file version 1
		// and the tree version 3 are different numbers so that swapped version pins would be
		// noticed.
		const char* const CopyData = R"({"groupId":"g1","fileId":"f1","version":1,"newTreeId":"t1","treeVersion":3,"newFilename":"n.txt","overwriteIfPresent":true})";
		// An unfinished object on purpose: it ends with a comma, so a row using it must append at
		// least one more key and the closing brace.
		const char* const MoveUser = R"({"userCloudPath":"up","userCloudFilename":"uf","groupId":"g1","groupTreeId":"t1","groupFilename":"gf",)";
		// Folder and file name are two pins with two keys here. The full-path variant below takes
		// them joined as "dir/f.txt" under a single key and does not split them.
		C.push_back({ GF, TEXT("CheckFilenameExists"), Pins("g1", "dir", "f.txt"), "groupFile", "CHECK_FILENAME_EXISTS",
			R"({"groupId":"g1","folderPath":"dir","filename":"f.txt"})" });
		C.push_back({ GF, TEXT("CheckFullpathFilenameExists"), Pins("g1", "dir/f.txt"), "groupFile", "CHECK_FULLPATH_FILENAME_EXISTS",
			R"({"groupId":"g1","fullPathFilename":"dir/f.txt"})" });
		C.push_back({ GF, TEXT("CopyFile"), Pins("g1", "f1", 1, "t1", 3, "n.txt", true), "groupFile", "COPY_FILE", CopyData });
		C.push_back({ GF, TEXT("DeleteFile"), Pins("g1", "f1", 2, "f.txt"), "groupFile", "DELETE_FILE",
			R"({"groupId":"g1","fileId":"f1","version":2,"filename":"f.txt"})" });
		C.push_back({ GF, TEXT("GetCDNUrl"), Pins("g1", "f2"), "groupFile", "GET_CDN_URL", R"({"groupId":"g1","fileId":"f2"})" });
		C.push_back({ GF, TEXT("GetFileInfo"), Pins("g1", "f3"), "groupFile", "GET_FILE_INFO", R"({"groupId":"g1","fileId":"f3"})" });
		C.push_back({ GF, TEXT("GetFileInfoSimple"), Pins("g1", "dir", "f.txt"), "groupFile", "GET_FILE_INFO_SIMPLE",
			R"({"groupId":"g1","folderPath":"dir","filename":"f.txt"})" });
		C.push_back({ GF, TEXT("GetFileList"), Pins("g1", "dir", false), "groupFile", "GET_FILE_LIST", R"({"groupId":"g1","folderPath":"dir","recurse":false})" });
		C.push_back({ GF, TEXT("MoveFile"), Pins("g1", "f1", 1, "t1", 3, "n.txt", true), "groupFile", "MOVE_FILE", CopyData, "CopyFile's data" });
		// The ACL key is groupFileAcl here and newAcl in UpdateFileInfo, not the acl of the group
		// rows. It stands between the shared prefix and the overwrite flag.
		C.push_back({ GF, TEXT("MoveUserToGroupFile"), Pins("up", "uf", "g1", "t1", "gf", Acl, true), "groupFile", "MOVE_USER_TO_GROUP_FILE",
			std::string(MoveUser) + R"("groupFileAcl":)" + AclJson + R"(,"overwriteIfPresent":true})", "an ACL" });
		C.push_back({ GF, TEXT("MoveUserToGroupFile"), Pins("up", "uf", "g1", "t1", "gf", NoAcl, false), "groupFile", "MOVE_USER_TO_GROUP_FILE",
			std::string(MoveUser) + R"("overwriteIfPresent":false})", "no ACL" });
		C.push_back({ GF, TEXT("UpdateFileInfo"), Pins("g1", "f1", 1, "n.txt", Acl), "groupFile", "UPDATE_FILE_INFO",
			std::string(R"({"groupId":"g1","fileId":"f1","version":1,"newFilename":"n.txt","newAcl":)") + AclJson + "}", "an ACL" });
		// Without an ACL the newAcl key is missing, so the message names just the new file name
		// and the version.
		C.push_back({ GF, TEXT("UpdateFileInfo"), Pins("g1", "f1", 1, "n.txt", NoAcl), "groupFile", "UPDATE_FILE_INFO",
			R"({"groupId":"g1","fileId":"f1","version":1,"newFilename":"n.txt"})", "no ACL" });

		UClass* const LB = UQWLeaderboardProxy::StaticClass();
		// The global page and view rows use this order for the plain functions and Up for the
		// IfExists ones, so a mix-up of the two families shows in the data as well as in the
		// operation.
		const auto Sort = EQWSortOrder::HIGH_TO_LOW;
		const auto Up = EQWSortOrder::LOW_TO_HIGH;
		C.push_back({ LB, TEXT("GetSocialLeaderboard"), Pins("board", false), "leaderboard", "GET_SOCIAL_LEADERBOARD",
			R"({"leaderboardId":"board","replaceName":false})" });
		C.push_back({ LB, TEXT("GetSocialLeaderboardIfExists"), Pins("board", true), "leaderboard", "GET_SOCIAL_LEADERBOARD_IF_EXISTS",
			R"({"leaderboardId":"board","replaceName":true})" });
		// The flag comes before the version in the pins. Here -1 is an ordinary value that reaches
		// the message; the global pages below treat it differently.
		C.push_back({ LB, TEXT("GetSocialLeaderboardByVersion"), Pins("board", true, -1), "leaderboard", "GET_SOCIAL_LEADERBOARD_BY_VERSION",
			R"({"leaderboardId":"board","replaceName":true,"versionId":-1})", "version -1 is sent" });
		C.push_back({ LB, TEXT("GetSocialLeaderboardByVersionIfExists"), Pins("board", false, 2), "leaderboard", "GET_SOCIAL_LEADERBOARD_BY_VERSION_IF_EXISTS",
			R"({"leaderboardId":"board","replaceName":false,"versionId":2})" });
		// Several boards share one request, and the count 5 is sent as leaderboardResultCount.
		C.push_back({ LB, TEXT("GetMultiSocialLeaderboard"), Pins(Boards, 5, true), "leaderboard", "GET_MULTI_SOCIAL_LEADERBOARD",
			R"({"leaderboardIds":["a","b"],"leaderboardResultCount":5,"replaceName":true})" });
		const char* const Page = R"({"leaderboardId":"board","sort":"HIGH_TO_LOW","startIndex":0,"endIndex":9})";
		// The start index 10 lies after the end index 5. The row expects the pair to be passed on
		// as given, neither swapped nor refused.
		const char* const PageIfExists = R"({"leaderboardId":"board","sort":"LOW_TO_HIGH","startIndex":10,"endIndex":5})";
		C.push_back({ LB, TEXT("GetGlobalLeaderboardPage"), Pins("board", Sort, 0, 9), "leaderboard", "GET_GLOBAL_LEADERBOARD_PAGE", Page });
		C.push_back({ LB, TEXT("GetGlobalLeaderboardPageIfExists"), Pins("board", Up, 10, 5), "leaderboard", "GET_GLOBAL_LEADERBOARD_PAGE_IF_EXISTS",
			PageIfExists });
		// In the versioned page and view calls, -1 stands for no version: the versionId key is
		// left out and the text equals Page. With version 3, in the next row, the key appears.
		C.push_back({ LB, TEXT("GetGlobalLeaderboardPageByVersion"), Pins("board", Sort, 0, 9, -1), "leaderboard", "GET_GLOBAL_LEADERBOARD_PAGE", Page,
			"version -1: what the page without a version sends" });
		C.push_back({ LB, TEXT("GetGlobalLeaderboardPageByVersion"), Pins("board", Sort, 0, 9, 3), "leaderboard", "GET_GLOBAL_LEADERBOARD_PAGE",
			R"({"leaderboardId":"board","sort":"HIGH_TO_LOW","startIndex":0,"endIndex":9,"versionId":3})", "version 3" });
		C.push_back({ LB, TEXT("GetGlobalLeaderboardPageByVersionIfExists"), Pins("board", Up, 10, 5, -1), "leaderboard",
			"GET_GLOBAL_LEADERBOARD_PAGE_IF_EXISTS", PageIfExists, "version -1" });
		// The enumeration has no name for the value 2, so the cast produces an order that no
		// enumerator covers. The message then carries TYPE_NOT_FOUND as its sort text.
		C.push_back({ LB, TEXT("GetGlobalLeaderboardPageByVersionIfExists"), Pins("board", static_cast<EQWSortOrder>(2), 0, 1, 3), "leaderboard",
			"GET_GLOBAL_LEADERBOARD_PAGE_IF_EXISTS", R"({"leaderboardId":"board","sort":"TYPE_NOT_FOUND","startIndex":0,"endIndex":1,"versionId":3})",
			"a sort order outside the enumeration reaches the service" });
		// Views count neighbours before and after a position instead of using indexes. The counts
		// 2 and 3 differ so that swapped pins would show.
		const char* const View = R"({"leaderboardId":"board","sort":"HIGH_TO_LOW","beforeCount":2,"afterCount":3})";
		const char* const ViewIfExists = R"({"leaderboardId":"board","sort":"LOW_TO_HIGH","beforeCount":2,"afterCount":3})";
		C.push_back({ LB, TEXT("GetGlobalLeaderboardView"), Pins("board", Sort, 2, 3), "leaderboard", "GET_GLOBAL_LEADERBOARD_VIEW", View });
		C.push_back({ LB, TEXT("GetGlobalLeaderboardViewIfExists"), Pins("board", Up, 2, 3), "leaderboard", "GET_GLOBAL_LEADERBOARD_VIEW_IF_EXISTS",
			ViewIfExists });
		C.push_back({ LB, TEXT("GetGlobalLeaderboardViewByVersion"), Pins("board", Sort, 2, 3, -1), "leaderboard", "GET_GLOBAL_LEADERBOARD_VIEW", View,
			"version -1" });
		C.push_back({ LB, TEXT("GetGlobalLeaderboardViewByVersion"), Pins("board", Sort, 2, 3, 1), "leaderboard", "GET_GLOBAL_LEADERBOARD_VIEW",
			R"({"leaderboardId":"board","sort":"HIGH_TO_LOW","beforeCount":2,"afterCount":3,"versionId":1})", "version 1" });
		C.push_back({ LB, TEXT("GetGlobalLeaderboardViewByVersionIfExists"), Pins("board", Up, 2, 3, -1), "leaderboard",
			"GET_GLOBAL_LEADERBOARD_VIEW_IF_EXISTS", ViewIfExists, "version -1" });
		// Version 0 is a real version and must be sent. Together with the row above it marks the
		// boundary: -1 drops the key, 0 keeps it.
		C.push_back({ LB, TEXT("GetGlobalLeaderboardViewByVersionIfExists"), Pins("board", Up, 2, 3, 0), "leaderboard",
			"GET_GLOBAL_LEADERBOARD_VIEW_IF_EXISTS", R"({"leaderboardId":"board","sort":"LOW_TO_HIGH","beforeCount":2,"afterCount":3,"versionId":0})",
			"version 0" });
		C.push_back({ LB, TEXT("GetGlobalLeaderboardEntryCount"), Pins("board"), "leaderboard", "GET_GLOBAL_LEADERBOARD_ENTRY_COUNT",
			R"({"leaderboardId":"board"})" });
		C.push_back({ LB, TEXT("GetGlobalLeaderboardVersions"), Pins("board2"), "leaderboard", "GET_GLOBAL_LEADERBOARD_VERSIONS",
			R"({"leaderboardId":"board2"})" });
		C.push_back({ LB, TEXT("PostScore"), Pins("board", 100, R"({"a":1})"), "leaderboard", "POST_SCORE", R"({"leaderboardId":"board","score":100,"data":{"a":1}})" });
		// The rotation pins follow the data: board type, rotation type, reset date and retained
		// count. The date is converted like the tournament ones, from 22:13:20.123 to
		// 1700000000123.
		C.push_back({ LB, TEXT("PostScoreToDynamicLeaderboard"), Pins("board", 100, R"({"a":1})", ESocialLeaderboardType::CUMULATIVE, ERotationType::DAILY, Date, 5),
			"leaderboard", "POST_SCORE_DYNAMIC",
			R"({"leaderboardId":"board","score":100,"data":{"a":1},"leaderboardType":"CUMULATIVE","rotationType":"DAILY","rotationResetTime":1700000000123,"retainedCount":5})",
			"the date as its UTC twin, milliseconds kept" });
		// The group id is the second pin, ahead of the score. The data text "{}" must arrive as an
		// empty object, not be dropped like an empty text.
		C.push_back({ LB, TEXT("PostScoreToDynamicGroupLeaderboard"),
			Pins("board", "g1", 500, "{}", ESocialLeaderboardType::LOW_VALUE, ERotationType::WEEKLY, Date, 3), "leaderboard", "POST_GROUP_SCORE_DYNAMIC",
			R"({"leaderboardId":"board","groupId":"g1","score":500,"data":{},"leaderboardType":"LOW_VALUE","rotationType":"WEEKLY","rotationResetTime":1700000000123,"retainedCount":3})",
			"the date as its UTC twin, milliseconds kept" });
		// There is no rotation type pin; the message carries the fixed text DAYS. The last two
		// pins are the retained count 5 and then the number of days 7, the reverse of their order
		// in the expected data.
		C.push_back({ LB, TEXT("PostScoreToDynamicLeaderboardDays"), Pins("board", 100, "{}", ESocialLeaderboardType::HIGH_VALUE, Date, 5, 7), "leaderboard",
			"POST_SCORE_DYNAMIC",
			R"({"leaderboardId":"board","score":100,"data":{},"leaderboardType":"HIGH_VALUE","rotationType":"DAYS","numDaysToRotate":7,"rotationResetTime":1700000000123,"retainedCount":5})",
			"the date as its UTC twin, milliseconds kept" });
		// The cast makes the zero a 64-bit pin value. A reset time of 0 must be sent as 0 and not
		// be taken for a missing time.
		C.push_back({ LB, TEXT("PostScoreToDynamicLeaderboardUTC"),
			Pins("board", 100, R"({"a":1})", ESocialLeaderboardType::CUMULATIVE, ERotationType::DAILY, int64(0), 5), "leaderboard", "POST_SCORE_DYNAMIC",
			R"({"leaderboardId":"board","score":100,"data":{"a":1},"leaderboardType":"CUMULATIVE","rotationType":"DAILY","rotationResetTime":0,"retainedCount":5})",
			"a start of 0" });
		C.push_back({ LB, TEXT("PostScoreToDynamicGroupLeaderboardUTC"),
			Pins("board", "g1", 500, "{}", ESocialLeaderboardType::LOW_VALUE, ERotationType::WEEKLY, Start, 3), "leaderboard", "POST_GROUP_SCORE_DYNAMIC",
			R"({"leaderboardId":"board","groupId":"g1","score":500,"data":{},"leaderboardType":"LOW_VALUE","rotationType":"WEEKLY","rotationResetTime":1700000000000,"retainedCount":3})" });
		C.push_back({ LB, TEXT("PostScoreToDynamicLeaderboardDaysUTC"), Pins("board", 100, "{}", ESocialLeaderboardType::HIGH_VALUE, Start, 5, 7),
			"leaderboard", "POST_SCORE_DYNAMIC",
			R"({"leaderboardId":"board","score":100,"data":{},"leaderboardType":"HIGH_VALUE","rotationType":"DAYS","numDaysToRotate":7,"rotationResetTime":1700000000000,"retainedCount":5})" });
		// Takes an FDateTime, unlike the other UTC variants of this block, which take a number.
		// The conversion works in whole seconds: 1700000000123 becomes 1700000000000. The pins 3
		// and 2 are the retained count and the days.
		C.push_back({ LB, TEXT("PostScoreToDynamicGroupLeaderboardDaysUTC"), Pins("board", "g1", 10, "{}", ESocialLeaderboardType::LAST_VALUE, Date, 3, 2),
			"leaderboard", "POST_GROUP_SCORE_DYNAMIC",
			R"({"leaderboardId":"board","groupId":"g1","score":10,"data":{},"leaderboardType":"LAST_VALUE","rotationType":"DAYS","numDaysToRotate":2,"rotationResetTime":1700000000000,"retainedCount":3})",
			"whole seconds: the milliseconds dropped" });
		// Here -1 is sent as the version, as in GetPlayerScore below; the rule of the global pages
		// that drops it does not apply.
		C.push_back({ LB, TEXT("RemovePlayerScore"), Pins("board", -1), "leaderboard", "REMOVE_PLAYER_SCORE", R"({"leaderboardId":"board","versionId":-1})" });
		C.push_back({ LB, TEXT("GetGroupSocialLeaderboard"), Pins("board", "g1"), "leaderboard", "GET_GROUP_SOCIAL_LEADERBOARD",
			R"({"leaderboardId":"board","groupId":"g1"})" });
		C.push_back({ LB, TEXT("GetGroupSocialLeaderboardByVersion"), Pins("board", "g1", -1), "leaderboard", "GET_GROUP_SOCIAL_LEADERBOARD_BY_VERSION",
			R"({"leaderboardId":"board","groupId":"g1","versionId":-1})", "version -1 is sent" });
		C.push_back({ LB, TEXT("GetPlayersSocialLeaderboard"), Pins("board", None), "leaderboard", "GET_PLAYERS_SOCIAL_LEADERBOARD",
			R"({"leaderboardId":"board","profileIds":[]})", "no profiles" });
		C.push_back({ LB, TEXT("GetPlayersSocialLeaderboardIfExists"), Pins("board", One), "leaderboard", "GET_PLAYERS_SOCIAL_LEADERBOARD_IF_EXISTS",
			R"({"leaderboardId":"board","profileIds":["p1"]})" });
		C.push_back({ LB, TEXT("GetPlayersSocialLeaderboardByVersion"), Pins("board", Two, -1), "leaderboard", "GET_PLAYERS_SOCIAL_LEADERBOARD_BY_VERSION",
			R"({"leaderboardId":"board","profileIds":["p1","p2"],"versionId":-1})" });
		// The plain, IfExists, versioned and combined forms have four separate operations, whereas
		// a global page shares its operation with its versioned form.
		C.push_back({ LB, TEXT("GetPlayersSocialLeaderboardByVersionIfExists"), Pins("board", One, 4), "leaderboard",
			"GET_PLAYERS_SOCIAL_LEADERBOARD_BY_VERSION_IF_EXISTS", R"({"leaderboardId":"board","profileIds":["p1"],"versionId":4})" });
		C.push_back({ LB, TEXT("ListAllLeaderboards"), Pins(), "leaderboard", "LIST_ALL_LEADERBOARDS", "{}" });
		C.push_back({ LB, TEXT("GetPlayerScore"), Pins("board", -1), "leaderboard", "GET_PLAYER_SCORE", R"({"leaderboardId":"board","versionId":-1})" });
		C.push_back({ LB, TEXT("GetPlayerScores"), Pins("board", 3, 10), "leaderboard", "GET_PLAYER_SCORES",
			R"({"leaderboardId":"board","versionId":3,"maxResults":10})" });
		C.push_back({ LB, TEXT("GetPlayerScoresFromLeaderboards"), Pins(Boards), "leaderboard", "GET_PLAYER_SCORES_FROM_LEADERBOARDS",
			R"({"leaderboardIds":["a","b"]})" });
		C.push_back({ LB, TEXT("PostScoreToGroupLeaderboard"), Pins("board", "g1", 7, R"({"o":1})"), "leaderboard", "POST_GROUP_SCORE",
			R"({"leaderboardId":"board","groupId":"g1","score":7,"data":{"o":1}})" });
		// The two JSON texts use the keys scoreData and configJson, not the data key of the other
		// score posts. Their letters s and c guard against a swap.
		C.push_back({ LB, TEXT("PostScoreToDynamicGroupLeaderboardUsingConfig"), Pins("board", "g1", 5, R"({"s":1})", R"({"c":1})"), "leaderboard",
			"POST_GROUP_SCORE_DYNAMIC_USING_CONFIG", R"({"leaderboardId":"board","groupId":"g1","score":5,"scoreData":{"s":1},"configJson":{"c":1}})" });
		// Removing a group score sends a score as well; its value 0 must be present next to the
		// version 2.
		C.push_back({ LB, TEXT("RemoveGroupScore"), Pins("board", "g1", 0, 2), "leaderboard", "REMOVE_GROUP_SCORE",
			R"({"leaderboardId":"board","groupId":"g1","score":0,"versionId":2})" });
		C.push_back({ LB, TEXT("GetGroupLeaderboardView"), Pins("board", "g1", Up, 1, 2), "leaderboard", "GET_GROUP_LEADERBOARD_VIEW",
			R"({"leaderboardId":"board","groupId":"g1","sort":"LOW_TO_HIGH","beforeCount":1,"afterCount":2})" });
		// Shares the operation with the view above, and the version pin comes before the sort
		// order. Version -1 is sent here, although the global views leave it out.
		C.push_back({ LB, TEXT("GetGroupLeaderboardViewByVersion"), Pins("board", "g1", -1, Sort, 1, 2), "leaderboard", "GET_GROUP_LEADERBOARD_VIEW",
			R"({"leaderboardId":"board","groupId":"g1","versionId":-1,"sort":"HIGH_TO_LOW","beforeCount":1,"afterCount":2})", "version -1 is sent" });
		// An empty score data text is sent as null and its key stays, as with the presence
		// activity. In PostTournamentScoreUTC, by contrast, an empty data text removes the key.
		C.push_back({ LB, TEXT("PostScoreToDynamicLeaderboardUsingConfig"), Pins("board", 9, "", R"({"c":1})"), "leaderboard",
			"POST_SCORE_DYNAMIC_USING_CONFIG", R"({"leaderboardId":"board","score":9,"scoreData":null,"configJson":{"c":1}})" });
		// Returned by value, so a caller gets its own table and may change or filter it without
		// affecting another call's result.
		return C;
	}
}
