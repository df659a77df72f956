// The matchmaking, one-way match, messaging, presence and push notification services on the
// wire: every method, the keys left out and written, the "extraParms" and "msgbox" spellings, the
// platform texts of device tokens and the two time forms of scheduled notifications.

#include "QuarrowMatchmaking.h"
#include "QuarrowMessaging.h"
#include "QuarrowOneWayMatch.h"
#include "QuarrowPresence.h"
#include "QuarrowPushNotification.h"
#include "ServiceWireTestSupport.h"

namespace
{
	using C = IServerCallback*;
	// The value does not fit in 32 bits (the largest int32 is 2147483647), so it has to stay an
	// int64 on its whole way to the wire. It lies below 2^53, so a JSON number held as a double
	// keeps it exactly. The rows for notifications at a time repeat its digits in their expected
	// text, so a new value here has to be changed there too.
	const int64 Start = 1700000000000;
}

// Each row holds a label, the call to make, the service and operation it has to carry, and the
// data it has to send. Several methods share an operation, so the data alone tells them apart:
// findPlayersWithAttributes goes out as FIND_PLAYERS like findPlayers, and
// findPlayersWithAttributesUsingFilter as FIND_PLAYERS_USING_FILTER like findPlayersUsingFilter.
TEST_F(ServiceWireTest, MatchmakingAndOneWayMatchRequests)
{
	// The lambdas copy this pointer and the next, so the rows depend on both services staying in
	// place until ExpectWire has run them.
	QuarrowMatchmaking* M = Client->getMatchmakingService();
	QuarrowOneWayMatch* O = Client->getOneWayMatchService();
	// An optional JSON text has three outcomes here. Empty leaves its key out, an object is
	// written as it is, and a text that is no object still writes the key, with null: attributes
	// "" gives no key, "[1]" gives "attributes":null. Numbers pass unchanged, so lowering the
	// rating by -3 sends -3 and the sign is not turned. An id is not optional: cancelMatch with an
	// empty text sends "playbackStreamId":"".
	ExpectWire({
		{"read", [M](C Cb) { M->read(Cb); }, "matchMaking", "READ", "{}"},
		{"set rating", [M](C Cb) { M->setPlayerRating(1500, Cb); }, "matchMaking", "SET_PLAYER_RATING", R"({"playerRating":1500})"},
		{"reset rating", [M](C Cb) { M->resetPlayerRating(Cb); }, "matchMaking", "RESET_PLAYER_RATING", "{}"},
		{"raise rating", [M](C Cb) { M->incrementPlayerRating(5, Cb); }, "matchMaking", "INCREMENT_PLAYER_RATING", R"({"playerRating":5})"},
		{"lower rating", [M](C Cb) { M->decrementPlayerRating(-3, Cb); }, "matchMaking", "DECREMENT_PLAYER_RATING", R"({"playerRating":-3})"},
		{"shield on", [M](C Cb) { M->turnShieldOn(Cb); }, "matchMaking", "SHIELD_ON", "{}"},
		{"shield on for", [M](C Cb) { M->turnShieldOnFor(30, Cb); }, "matchMaking", "SHIELD_ON_FOR", R"({"minutes":30})"},
		{"shield off", [M](C Cb) { M->turnShieldOff(Cb); }, "matchMaking", "SHIELD_OFF", "{}"},
		{"extend shield", [M](C Cb) { M->incrementShieldOnFor(15, Cb); }, "matchMaking", "INCREMENT_SHIELD_ON_FOR", R"({"minutes":15})"},
		{"find", [M](C Cb) { M->findPlayers(10, 5, Cb); }, "matchMaking", "FIND_PLAYERS", R"({"rangeDelta":10,"numMatches":5})"},
		{"find with attributes, empty", [M](C Cb) { M->findPlayersWithAttributes(10, 5, TEXT(""), Cb); },
			"matchMaking", "FIND_PLAYERS", R"({"rangeDelta":10,"numMatches":5})"},
		{"find with attributes, array", [M](C Cb) { M->findPlayersWithAttributes(10, 5, TEXT("[1]"), Cb); },
			"matchMaking", "FIND_PLAYERS", R"({"rangeDelta":10,"numMatches":5,"attributes":null})"},
		{"find with filter, empty", [M](C Cb) { M->findPlayersUsingFilter(10, 5, TEXT(""), Cb); },
			"matchMaking", "FIND_PLAYERS_USING_FILTER", R"({"rangeDelta":10,"numMatches":5})"},
		{"find with filter", [M](C Cb) { M->findPlayersUsingFilter(10, 5, TEXT(R"({"f":1})"), Cb); },
			"matchMaking", "FIND_PLAYERS_USING_FILTER", R"({"rangeDelta":10,"numMatches":5,"extraParms":{"f":1}})"},
		{"find with attributes and filter", [M](C Cb) { M->findPlayersWithAttributesUsingFilter(1, 2, TEXT(R"({"a":1})"), TEXT(R"({"f":1})"), Cb); },
			"matchMaking", "FIND_PLAYERS_USING_FILTER", R"({"rangeDelta":1,"numMatches":2,"extraParms":{"f":1},"attributes":{"a":1}})"},
		{"find with attributes, no filter", [M](C Cb) { M->findPlayersWithAttributesUsingFilter(1, 2, TEXT(R"({"a":1})"), TEXT(""), Cb); },
			"matchMaking", "FIND_PLAYERS_USING_FILTER", R"({"rangeDelta":1,"numMatches":2,"attributes":{"a":1}})"},
		{"enable", [M](C Cb) { M->enableMatchMaking(Cb); }, "matchMaking", "ENABLE_FOR_MATCH", "{}"},
		{"disable", [M](C Cb) { M->disableMatchMaking(Cb); }, "matchMaking", "DISABLE_FOR_MATCH", "{}"},
		{"one-way start", [O](C Cb) { O->startMatch(TEXT("p2"), 100, Cb); }, "onewayMatch", "START_MATCH", R"({"playerId":"p2","rangeDelta":100})"},
		{"one-way cancel, empty id", [O](C Cb) { O->cancelMatch(TEXT(""), Cb); }, "onewayMatch", "CANCEL_MATCH", R"({"playbackStreamId":""})"},
		{"one-way complete", [O](C Cb) { O->completeMatch(TEXT("s1"), Cb); }, "onewayMatch", "COMPLETE_MATCH", R"({"playbackStreamId":"s1"})"},
	});
}

// Covers the difference between texts that are parsed and texts that are sent as strings.
// getMessagesPage parses its context, so an empty text becomes null, while getMessagesPageOffset
// writes the same empty text as the string "". Content or activity that is no JSON also becomes
// null, and the request still goes out rather than failing in the client: "plain words" arrives as
// "contentJson":null.
TEST_F(ServiceWireTest, MessagingAndPresenceRequests)
{
	QuarrowMessaging* M = Client->getMessagingService();
	QuarrowPresence* P = Client->getPresenceService();
	// The lambdas capture these arrays by reference, which holds because ExpectWire is called
	// while they are in scope. Rows kept for later use would need copies. The empty array shows
	// that a call without ids or profiles is still sent, with [] under its key.
	const TArray<FString> None;
	const TArray<FString> One = { TEXT("p1") };
	// Two ids, so that the order of the list shows in the expected text, m1 before m2.
	const TArray<FString> Ids = { TEXT("m1"), TEXT("m2") };
	// Flags are written when false as well as when true, as with "markAsRead":false and
	// "visible":false, so the backend doesn't have to assume a default. Plain texts such as the
	// platform and the box name pass as given: an empty platform is sent as "", not left out and
	// not turned into "all".
	ExpectWire({
		{"delete, no ids", [M, &None](C Cb) { M->deleteMessages(TEXT("inbox"), None, Cb); },
			"messaging", "DELETE_MESSAGES", R"({"msgbox":"inbox","msgIds":[]})"},
		{"boxes", [M](C Cb) { M->getMessageBoxes(Cb); }, "messaging", "GET_MESSAGE_BOXES", "{}"},
		{"counts", [M](C Cb) { M->getMessageCounts(Cb); }, "messaging", "GET_MESSAGE_COUNTS", "{}"},
		{"messages", [M, &Ids](C Cb) { M->getMessages(TEXT("inbox"), Ids, false, Cb); },
			"messaging", "GET_MESSAGES", R"({"msgbox":"inbox","msgIds":["m1","m2"],"markAsRead":false})"},
		{"page, empty context", [M](C Cb) { M->getMessagesPage(TEXT(""), Cb); }, "messaging", "GET_MESSAGES_PAGE", R"({"context":null})"},
		{"page", [M](C Cb) { M->getMessagesPage(TEXT(R"({"p":1})"), Cb); }, "messaging", "GET_MESSAGES_PAGE", R"({"context":{"p":1}})"},
		{"page offset, empty context", [M](C Cb) { M->getMessagesPageOffset(TEXT(""), 2, Cb); },
			"messaging", "GET_MESSAGES_PAGE_OFFSET", R"({"context":"","pageOffset":2})"},
		{"mark read", [M, &One](C Cb) { M->markMessagesRead(TEXT("sent"), One, Cb); },
			"messaging", "MARK_MESSAGES_READ", R"({"msgbox":"sent","msgIds":["p1"]})"},
		{"send, content not JSON", [M, &One](C Cb) { M->sendMessage(One, TEXT("plain words"), Cb); },
			"messaging", "SEND_MESSAGE", R"({"toProfileIds":["p1"],"contentJson":null})"},
		{"send", [M, &One](C Cb) { M->sendMessage(One, TEXT(R"({"subject":"x"})"), Cb); },
			"messaging", "SEND_MESSAGE", R"({"toProfileIds":["p1"],"contentJson":{"subject":"x"}})"},
		{"send simple, empty", [M, &None](C Cb) { M->sendMessageSimple(None, TEXT(""), Cb); },
			"messaging", "SEND_MESSAGE_SIMPLE", R"({"toProfileIds":[],"text":""})"},
		{"force push", [P](C Cb) { P->forcePush(Cb); }, "presence", "FORCE_PUSH", "{}"},
		{"of friends", [P](C Cb) { P->getPresenceOfFriends(TEXT(""), true, Cb); },
			"presence", "GET_PRESENCE_OF_FRIENDS", R"({"platform":"","includeOffline":true})"},
		{"of group", [P](C Cb) { P->getPresenceOfGroup(TEXT("g1"), false, Cb); },
			"presence", "GET_PRESENCE_OF_GROUP", R"({"groupId":"g1","includeOffline":false})"},
		{"of users, none", [P, &None](C Cb) { P->getPresenceOfUsers(None, true, Cb); },
			"presence", "GET_PRESENCE_OF_USERS", R"({"profileIds":[],"includeOffline":true})"},
		{"listen to friends", [P](C Cb) { P->registerListenersForFriends(TEXT("all"), true, Cb); },
			"presence", "REGISTER_LISTENERS_FOR_FRIENDS", R"({"platform":"all","bidirectional":true})"},
		{"listen to group", [P](C Cb) { P->registerListenersForGroup(TEXT("g1"), false, Cb); },
			"presence", "REGISTER_LISTENERS_FOR_GROUP", R"({"groupId":"g1","bidirectional":false})"},
		{"listen to profiles", [P, &One](C Cb) { P->registerListenersForProfiles(One, true, Cb); },
			"presence", "REGISTER_LISTENERS_FOR_PROFILES", R"({"profileIds":["p1"],"bidirectional":true})"},
		{"visibility", [P](C Cb) { P->setVisibility(false, Cb); }, "presence", "SET_VISIBILITY", R"({"visible":false})"},
		{"stop listening", [P](C Cb) { P->stopListening(Cb); }, "presence", "STOP_LISTENING", "{}"},
		{"activity", [P](C Cb) { P->updateActivity(TEXT(R"({"status":"idle"})"), Cb); },
			"presence", "UPDATE_ACTIVITY", R"({"activity":{"status":"idle"}})"},
		{"activity, not JSON", [P](C Cb) { P->updateActivity(TEXT("idle"), Cb); }, "presence", "UPDATE_ACTIVITY", R"({"activity":null})"},
	});
}

// The key of the receiver depends on the kind of call: direct sends use toPlayerId, scheduled ones
// profileId, batches profileIds and group sends groupId. The UTC and minutes forms of a scheduled
// call share one operation and differ in one key, startDateUTC or minutesFromNow. Sending a rich
// notification with or without parameters is likewise one operation, SEND_RICH, where the
// substitutions key makes the difference.
TEST_F(ServiceWireTest, PushNotificationRequests)
{
	QuarrowPushNotification* P = Client->getPushNotificationService();
	const TArray<FString> None;
	const TArray<FString> Two = { TEXT("p1"), TEXT("p2") };
	// registerPushNotificationDeviceToken has two overloads. The enum one writes the platform's
	// text, or TYPE_NOT_FOUND where there is none, as NINTENDO shows, and still sends the request;
	// the text one passes "WEB" on. Among the contents, alertContent is required and turns an
	// empty text into null, while customData and substitutions are optional: empty leaves the key
	// out, and "[1]", which is no object, writes null.
	ExpectWire({
		{"deregister all", [P](C Cb) { P->deregisterAllPushNotificationDeviceTokens(Cb); }, "pushNotification", "DEREGISTER_ALL", "{}"},
		{"deregister, empty token", [P](C Cb) { P->deregisterPushNotificationDeviceToken(EQWPlatform::IOS, TEXT(""), Cb); },
			"pushNotification", "DEREGISTER", R"({"deviceType":"IOS","deviceToken":""})"},
		{"register, platform without a text", [P](C Cb) { P->registerPushNotificationDeviceToken(EQWPlatform::NINTENDO, TEXT("tok"), Cb); },
			"pushNotification", "REGISTER", R"({"deviceType":"TYPE_NOT_FOUND","deviceToken":"tok"})"},
		{"register by text", [P](C Cb) { P->registerPushNotificationDeviceToken(TEXT("WEB"), TEXT("tok"), Cb); },
			"pushNotification", "REGISTER", R"({"deviceType":"WEB","deviceToken":"tok"})"},
		{"simple", [P](C Cb) { P->sendSimplePushNotification(TEXT("p1"), TEXT("hello"), Cb); },
			"pushNotification", "SEND_SIMPLE", R"({"toPlayerId":"p1","message":"hello"})"},
		{"rich", [P](C Cb) { P->sendRichPushNotification(TEXT("p1"), 3, Cb); },
			"pushNotification", "SEND_RICH", R"({"toPlayerId":"p1","notificationTemplateId":3})"},
		{"rich, substitutions an array", [P](C Cb) { P->sendRichPushNotificationWithParams(TEXT("p1"), 3, TEXT("[1]"), Cb); },
			"pushNotification", "SEND_RICH", R"({"toPlayerId":"p1","notificationTemplateId":3,"substitutions":null})"},
		{"templated to group", [P](C Cb) { P->sendTemplatedPushNotificationToGroup(TEXT("g1"), 3, TEXT(R"({"n":"x"})"), Cb); },
			"pushNotification", "SEND_TEMPLATED_TO_GROUP", R"({"groupId":"g1","notificationTemplateId":3,"substitutions":{"n":"x"}})"},
		{"normalized to group", [P](C Cb) { P->sendNormalizedPushNotificationToGroup(TEXT("g1"), TEXT(R"({"body":"b"})"), TEXT(""), Cb); },
			"pushNotification", "SEND_NORMALIZED_TO_GROUP", R"({"groupId":"g1","alertContent":{"body":"b"}})"},
		{"raw at a time", [P](C Cb) { P->scheduleRawPushNotificationUTC(TEXT("p1"), TEXT(""), TEXT(R"({"i":1})"), TEXT(""), Start, Cb); },
			"pushNotification", "SCHEDULE_RAW_NOTIFICATION", R"({"profileId":"p1","iosContent":{"i":1},"startDateUTC":1700000000000})"},
		{"raw in minutes", [P](C Cb) {
			// The three contents are all texts, in the order FCM, iOS, Facebook, so the compiler
			// can't catch a swap. The differing inner keys f, i and b make one visible: exchanged
			// arguments would put the wrong object under a key. Each content is optional by
			// itself. With all three empty, as in the send row below, just the receiver is left.
			P->scheduleRawPushNotificationMinutes(TEXT("p1"), TEXT(R"({"f":1})"), TEXT(R"({"i":1})"), TEXT(R"({"b":1})"), 10, Cb); },
			"pushNotification", "SCHEDULE_RAW_NOTIFICATION",
			R"({"profileId":"p1","fcmContent":{"f":1},"iosContent":{"i":1},"facebookContent":{"b":1},"minutesFromNow":10})"},
		{"raw, no contents", [P](C Cb) { P->sendRawPushNotification(TEXT("p1"), TEXT(""), TEXT(""), TEXT(""), Cb); },
			"pushNotification", "SEND_RAW", R"({"toPlayerId":"p1"})"},
		{"raw batch, no profiles", [P, &None](C Cb) { P->sendRawPushNotificationBatch(None, TEXT(R"({"f":1})"), TEXT(""), TEXT(""), Cb); },
			"pushNotification", "SEND_RAW_BATCH", R"({"profileIds":[],"fcmContent":{"f":1}})"},
		{"raw to group", [P](C Cb) { P->sendRawPushNotificationToGroup(TEXT("g1"), TEXT(""), TEXT(""), TEXT(R"({"b":1})"), Cb); },
			"pushNotification", "SEND_RAW_TO_GROUP", R"({"groupId":"g1","facebookContent":{"b":1}})"},
		{"normalized at a time", [P](C Cb) {
			// Alert content comes before custom data and both are texts, so the inner keys a and c
			// are what reveals a swap. With both texts empty, as in the minutes row that follows,
			// the two part ways: alertContent stays as null and customData disappears.
			P->scheduleNormalizedPushNotificationUTC(TEXT("p1"), TEXT(R"({"a":1})"), TEXT(R"({"c":1})"), Start, Cb); },
			"pushNotification", "SCHEDULE_NORMALIZED_NOTIFICATION",
			R"({"profileId":"p1","alertContent":{"a":1},"customData":{"c":1},"startDateUTC":1700000000000})"},
		{"normalized in minutes, empty texts", [P](C Cb) { P->scheduleNormalizedPushNotificationMinutes(TEXT("p1"), TEXT(""), TEXT(""), 5, Cb); },
			"pushNotification", "SCHEDULE_NORMALIZED_NOTIFICATION", R"({"profileId":"p1","alertContent":null,"minutesFromNow":5})"},
		{"rich at a time", [P](C Cb) { P->scheduleRichPushNotificationUTC(TEXT("p1"), 2, TEXT(""), Start, Cb); },
			"pushNotification", "SCHEDULE_RICH_NOTIFICATION", R"({"profileId":"p1","notificationTemplateId":2,"startDateUTC":1700000000000})"},
		{"rich in minutes", [P](C Cb) { P->scheduleRichPushNotificationMinutes(TEXT("p1"), 2, TEXT(R"({"s":1})"), 10, Cb); },
			"pushNotification", "SCHEDULE_RICH_NOTIFICATION",
			R"({"profileId":"p1","notificationTemplateId":2,"substitutions":{"s":1},"minutesFromNow":10})"},
		{"normalized, empty texts", [P](C Cb) { P->sendNormalizedPushNotification(TEXT("p1"), TEXT(""), TEXT(""), Cb); },
			"pushNotification", "SEND_NORMALIZED", R"({"toPlayerId":"p1","alertContent":null})"},
		{"normalized batch", [P, &Two](C Cb) { P->sendNormalizedPushNotificationBatch(Two, TEXT(R"({"a":1})"), TEXT("[1]"), Cb); },
			"pushNotification", "SEND_NORMALIZED_BATCH", R"({"profileIds":["p1","p2"],"alertContent":{"a":1},"customData":null})"},
	});
}
