// The friend, asynchronous match and chat services on the wire: every method, the friend
// platform and credential texts, optional keys left out and written, the match status object,
// the unsigned 64-bit match version, and the chat content object.

#include "QuarrowAsyncMatch.h"
#include "QuarrowChat.h"
#include "QuarrowFriend.h"
#include "ServiceWireTestSupport.h"

#include <limits>

namespace
{
	using C = IServerCallback*;
}

// Each row holds a label, a lambda that issues one call with the callback it is given, then the
// service name, the operation name and the data expected on the wire. Arguments go out as they are
// given: a limit of -1 stays -1, and an empty authentication type is written as an empty text, not
// left out. The operation can differ from the method name, as with readFriendUserState, which
// sends READ_FRIEND_PLAYER_STATE. The platform texts also differ in case: "quarrow" in lower case,
// but "All" and "Facebook" capitalised.
TEST_F(ServiceWireTest, FriendRequests)
{
	// The lambdas capture this pointer by value, so a row needs only the service itself to be
	// alive when it runs, not this local variable.
	QuarrowFriend* F = Client->getFriendService();
	// The empty list shows that array keys are written even with nothing in them: externalIds and
	// profileIds go out as [], not as null and not missing.
	const TArray<FString> None;
	// The rows capture this list and None by reference, so both must be declared outside the table
	// and live until ExpectWire returns.
	const TArray<FString> Two = { TEXT("p1"), TEXT("p2") };
	// The rows for the exact universal id and the universal id prefix differ in their data too:
	// the exact search takes no limit and sends no maxResults key, while the prefix search sends
	// both keys.
	ExpectWire({
		{"profile for credential", [F](C Cb) { F->getProfileInfoForCredential(TEXT("ext"), EQWAuthType::Email, Cb); },
			"friend", "GET_PROFILE_INFO_FOR_CREDENTIAL", R"({"externalId":"ext","authenticationType":"Email"})"},
		{"profile for credential if exists, no text for the kind", [F](C Cb) {
			// A kind without a text of its own does not stop the request or drop the key. The call
			// still goes out, with TYPE_NOT_FOUND as its authenticationType.
			F->getProfileInfoForCredentialIfExists(TEXT("ext"), EQWAuthType::Nintendo, Cb); },
			"friend", "GET_PROFILE_INFO_FOR_CREDENTIAL_IF_EXISTS", R"({"externalId":"ext","authenticationType":"TYPE_NOT_FOUND"})"},
		{"profile for external id", [F](C Cb) { F->getProfileInfoForExternalAuthId(TEXT("ext"), TEXT("custom"), Cb); },
			"friend", "GET_PROFILE_INFO_FOR_EXTERNAL_AUTH_ID", R"({"externalId":"ext","externalAuthType":"custom"})"},
		{"profile for external id if exists", [F](C Cb) { F->getProfileInfoForExternalAuthIdIfExists(TEXT("ext"), TEXT("custom"), Cb); },
			"friend", "GET_PROFILE_INFO_FOR_EXTERNAL_AUTH_ID_IF_EXISTS", R"({"externalId":"ext","externalAuthType":"custom"})"},
		{"external id, empty type", [F](C Cb) { F->getExternalIdForProfileId(TEXT("p1"), TEXT(""), Cb); },
			"friend", "GET_EXTERNAL_ID_FOR_PROFILE_ID", R"({"profileId":"p1","authenticationType":""})"},
		{"summary data", [F](C Cb) { F->getSummaryDataForProfileId(TEXT("p1"), Cb); },
			"friend", "GET_SUMMARY_DATA_FOR_PROFILE_ID", R"({"profileId":"p1"})"},
		{"friend entity", [F](C Cb) { F->readFriendEntity(TEXT("e1"), TEXT("f1"), Cb); },
			"friend", "READ_FRIEND_ENTITY", R"({"entityId":"e1","friendId":"f1"})"},
		{"friends' entities", [F](C Cb) { F->readFriendsEntities(TEXT("kind"), Cb); },
			"friend", "READ_FRIENDS_ENTITIES", R"({"entityType":"kind"})"},
		{"friend user state", [F](C Cb) { F->readFriendUserState(TEXT("f1"), Cb); },
			"friend", "READ_FRIEND_PLAYER_STATE", R"({"friendId":"f1"})"},
		{"exact name", [F](C Cb) { F->findUsersByExactName(TEXT("bob"), -1, Cb); },
			"friend", "FIND_USERS_BY_EXACT_NAME", R"({"searchText":"bob","maxResults":-1})"},
		{"substring", [F](C Cb) { F->findUsersBySubstrName(TEXT("bo"), 10, Cb); },
			"friend", "FIND_USERS_BY_SUBSTR_NAME", R"({"searchText":"bo","maxResults":10})"},
		{"exact universal id", [F](C Cb) { F->findUserByExactUniversalId(TEXT("u1"), Cb); },
			"friend", "FIND_USER_BY_EXACT_UNIVERSAL_ID", R"({"searchText":"u1"})"},
		{"universal id prefix", [F](C Cb) { F->findUsersByUniversalIdStartingWith(TEXT("u"), 5, Cb); },
			"friend", "FIND_USERS_BY_UNIVERSAL_ID_STARTING_WITH", R"({"searchText":"u","maxResults":5})"},
		{"name prefix", [F](C Cb) { F->findUsersByNameStartingWith(TEXT("b"), 5, Cb); },
			"friend", "FIND_USERS_BY_NAME_STARTING_WITH", R"({"searchText":"b","maxResults":5})"},
		{"list friends", [F](C Cb) { F->listFriends(EFriendPlatform::QUARROW, true, Cb); },
			"friend", "LIST_FRIENDS", R"({"includeSummaryData":true,"friendPlatform":"quarrow"})"},
		{"social info, all", [F](C Cb) { F->getMySocialInfo(EFriendPlatform::ALL, false, Cb); },
			"friend", "GET_MY_SOCIAL_INFO", R"({"includeSummaryData":false,"friendPlatform":"All"})"},
		{"social info, second platform", [F](C Cb) { F->getMySocialInfo(EFriendPlatform::FACEBOOK, true, Cb); },
			"friend", "GET_MY_SOCIAL_INFO", R"({"includeSummaryData":true,"friendPlatform":"Facebook"})"},
		{"add", [F, &Two](C Cb) { F->addFriends(Two, Cb); }, "friend", "ADD_FRIENDS", R"({"profileIds":["p1","p2"]})"},
		{"add from platform", [F, &None](C Cb) { F->addFriendsFromPlatform(EFriendPlatform::FACEBOOK, TEXT(""), None, Cb); },
			"friend", "ADD_FRIENDS_FROM_PLATFORM", R"({"friendPlatform":"Facebook","mode":"","externalIds":[]})"},
		{"remove", [F, &None](C Cb) { F->removeFriends(None, Cb); }, "friend", "REMOVE_FRIENDS", R"({"profileIds":[]})"},
		{"online status", [F, &Two](C Cb) { F->getUsersOnlineStatus(Two, Cb); },
			"friend", "GET_USERS_ONLINE_STATUS", R"({"profileIds":["p1","p2"]})"},
	});
}

// The rows pin three outcomes for a JSON text argument. An empty text leaves an optional key out
// (matchState, statistics, and summary in create, submit and update). A text of an unaccepted kind
// gives null: the number 7 for players, the array [1] for statistics. An accepted one is embedded
// as JSON, not as a quoted string. The key players is required, so an empty text gives null there
// as well, and so does an empty summary in abandonMatchWithSummaryData.
TEST_F(ServiceWireTest, AsyncMatchRequests)
{
	// Captured by value in every row. The rows are independent of each other: the ids o1 and m1
	// are plain sample texts and no row relies on a match that an earlier row made.
	QuarrowAsyncMatch* M = Client->getAsyncMatchService();
	// This is 18446744073709551615, which a double cannot hold exactly. The nearest double is
	// 2^64, or 18446744073709551616, and with 17 significant digits that reads
	// 1.8446744073709552e+19, the text the submit row expects. Small versions such as 3 are still
	// written as plain integers. A signed conversion on the way would show up here as -1.
	const uint64 Largest = std::numeric_limits<uint64>::max();
	// The four plain create rows after the message row and the first one differ only in the
	// opponents text: an array and an object are kept as they are, while an empty text and a bare
	// number both become null.
	ExpectWire({
		{"create", [M](C Cb) { M->createMatch(TEXT(R"(["p2"])"), TEXT(""), Cb); }, "asyncMatch", "CREATE", R"({"players":["p2"]})"},
		{"create with a message", [M](C Cb) { M->createMatch(TEXT(R"(["p2"])"), TEXT("Your turn"), Cb); },
			"asyncMatch", "CREATE", R"({"players":["p2"],"pushContent":"Your turn"})"},
		{"create, no opponents text", [M](C Cb) { M->createMatch(TEXT(""), TEXT(""), Cb); }, "asyncMatch", "CREATE", R"({"players":null})"},
		{"create, bare number", [M](C Cb) { M->createMatch(TEXT("7"), TEXT(""), Cb); }, "asyncMatch", "CREATE", R"({"players":null})"},
		{"create, object", [M](C Cb) { M->createMatch(TEXT(R"({"p":1})"), TEXT(""), Cb); }, "asyncMatch", "CREATE", R"({"players":{"p":1}})"},
		{"create with turn, next player only", [M](C Cb) {
			// Only the next player is given besides the opponents. It is not sent as a plain key
			// but wrapped as status with currentPlayer inside, and the three empty texts leave no
			// trace in the data.
			M->createMatchWithInitialTurn(TEXT(R"(["p2"])"), TEXT(""), TEXT(""), TEXT("p2"), TEXT(""), Cb); },
			"asyncMatch", "CREATE", R"({"players":["p2"],"status":{"currentPlayer":"p2"}})"},
		{"create with turn, every key", [M](C Cb) {
			// The argument order is not the key order. The arguments run opponents, match state,
			// message, next player, summary; on the wire the message comes last, as pushContent.
			// Distinct values in each place make a swap of two arguments visible.
			M->createMatchWithInitialTurn(TEXT(R"(["p2"])"), TEXT(R"({"b":1})"), TEXT("msg"), TEXT("p2"), TEXT(R"({"s":1})"), Cb); },
			"asyncMatch", "CREATE",
			R"({"players":["p2"],"matchState":{"b":1},"status":{"currentPlayer":"p2"},"summary":{"s":1},"pushContent":"msg"})"},
		{"submit turn, required keys", [M](C Cb) {
			// An empty next player drops the whole status object; it does not send a status with
			// an empty currentPlayer. The owner, the match and the version are what remains.
			M->submitTurn(TEXT("o1"), TEXT("m1"), 3, TEXT(""), TEXT(""), TEXT(""), TEXT(""), TEXT(""), Cb); },
			"asyncMatch", "SUBMIT_TURN", R"({"ownerId":"o1","matchId":"m1","version":3})"},
		{"submit turn, every key, largest version", [M, Largest](C Cb) {
			// The statistics text is valid JSON but an array, and here only an object is accepted,
			// so the key is written with null. That differs from the row above, where an empty
			// text leaves the key out altogether.
			M->submitTurn(TEXT("o1"), TEXT("m1"), Largest, TEXT(R"({"b":1})"), TEXT("msg"), TEXT("p2"), TEXT(R"({"s":1})"), TEXT("[1]"), Cb); },
			"asyncMatch", "SUBMIT_TURN",
			R"({"ownerId":"o1","matchId":"m1","version":1.8446744073709552e+19,"matchState":{"b":1},"status":{"currentPlayer":"p2"},"summary":{"s":1},"statistics":null,"pushContent":"msg"})"},
		{"submit turn, empty statistics object", [M](C Cb) {
			// An empty object is still an object, so {} is sent as such and is not treated like an
			// empty text. Version 0 is likewise written as a number, not taken as a missing
			// version.
			M->submitTurn(TEXT("o1"), TEXT("m1"), 0, TEXT(""), TEXT(""), TEXT(""), TEXT(""), TEXT("{}"), Cb); },
			"asyncMatch", "SUBMIT_TURN", R"({"ownerId":"o1","matchId":"m1","version":0,"statistics":{}})"},
		{"update summary, none", [M](C Cb) { M->updateMatchSummaryData(TEXT("o1"), TEXT("m1"), 0, TEXT(""), Cb); },
			"asyncMatch", "UPDATE_SUMMARY", R"({"ownerId":"o1","matchId":"m1","version":0})"},
		{"update summary", [M](C Cb) { M->updateMatchSummaryData(TEXT("o1"), TEXT("m1"), 1, TEXT(R"({"s":2})"), Cb); },
			"asyncMatch", "UPDATE_SUMMARY", R"({"ownerId":"o1","matchId":"m1","version":1,"summary":{"s":2}})"},
		{"update state of the turn", [M](C Cb) {
			// This call has no parameters for a next player, a summary or a message, so its data
			// can hold just the match state and the statistics besides the three required keys.
			M->updateMatchStateCurrentTurn(TEXT("o1"), TEXT("m1"), 2, TEXT(R"({"b":2})"), TEXT(R"({"st":1})"), Cb); },
			"asyncMatch", "UPDATE_MATCH_STATE_CURRENT_TURN",
			R"({"ownerId":"o1","matchId":"m1","version":2,"matchState":{"b":2},"statistics":{"st":1}})"},
		{"complete", [M](C Cb) { M->completeMatch(TEXT("o1"), TEXT("m1"), Cb); }, "asyncMatch", "COMPLETE", R"({"ownerId":"o1","matchId":"m1"})"},
		{"read", [M](C Cb) { M->readMatch(TEXT("o1"), TEXT("m1"), Cb); }, "asyncMatch", "READ_MATCH", R"({"ownerId":"o1","matchId":"m1"})"},
		{"history", [M](C Cb) { M->readMatchHistory(TEXT("o1"), TEXT("m1"), Cb); },
			"asyncMatch", "READ_MATCH_HISTORY", R"({"ownerId":"o1","matchId":"m1"})"},
		{"find", [M](C Cb) { M->findMatches(Cb); }, "asyncMatch", "FIND_MATCHES", "{}"},
		{"find completed", [M](C Cb) { M->findCompleteMatches(Cb); }, "asyncMatch", "FIND_MATCHES_COMPLETED", "{}"},
		{"abandon", [M](C Cb) { M->abandonMatch(TEXT("o1"), TEXT("m1"), Cb); }, "asyncMatch", "ABANDON", R"({"ownerId":"o1","matchId":"m1"})"},
		{"delete", [M](C Cb) { M->deleteMatch(TEXT("o1"), TEXT("m1"), Cb); }, "asyncMatch", "DELETE_MATCH", R"({"ownerId":"o1","matchId":"m1"})"},
		{"abandon with summary, both empty", [M](C Cb) { M->abandonMatchWithSummaryData(TEXT("o1"), TEXT("m1"), TEXT(""), TEXT(""), Cb); },
			"asyncMatch", "ABANDON_MATCH_WITH_SUMMARY_DATA", R"({"ownerId":"o1","matchId":"m1","summary":null})"},
		{"complete with summary", [M](C Cb) { M->completeMatchWithSummaryData(TEXT("o1"), TEXT("m1"), TEXT("bye"), TEXT(R"({"w":1})"), Cb); },
			"asyncMatch", "COMPLETE_MATCH_WITH_SUMMARY_DATA", R"({"ownerId":"o1","matchId":"m1","pushContent":"bye","summary":{"w":1}})"},
	});
}

// The content object always has both text and rich when a message is posted or updated. Unlike
// most optional match keys, rich is never left out in these rows: an empty text and an array both
// give null, and just an object is embedded. An empty message text stays an empty text.
TEST_F(ServiceWireTest, ChatRequests)
{
	// Captured by value, so the rows share the one chat service of the client.
	QuarrowChat* Chat = Client->getChatService();
	// Numbers are passed on without clamping: the delete row sends version -1 and the recent row
	// sends maxReturn 0. postChatMessageSimple puts its text directly in the data, with no content
	// object around it, while updateChatMessage does use the content object but sends no history
	// flag.
	ExpectWire({
		{"connect", [Chat](C Cb) { Chat->channelConnect(TEXT("c1"), 10, Cb); }, "chat", "CHANNEL_CONNECT", R"({"channelId":"c1","maxReturn":10})"},
		{"disconnect", [Chat](C Cb) { Chat->channelDisconnect(TEXT("c1"), Cb); }, "chat", "CHANNEL_DISCONNECT", R"({"channelId":"c1"})"},
		{"delete", [Chat](C Cb) { Chat->deleteChatMessage(TEXT("c1"), TEXT("m1"), -1, Cb); },
			"chat", "DELETE_CHAT_MESSAGE", R"({"channelId":"c1","msgId":"m1","version":-1})"},
		{"channel id", [Chat](C Cb) { Chat->getChannelId(TEXT("gl"), TEXT("valid"), Cb); },
			"chat", "GET_CHANNEL_ID", R"({"channelType":"gl","channelSubId":"valid"})"},
		{"channel info", [Chat](C Cb) { Chat->getChannelInfo(TEXT("c1"), Cb); }, "chat", "GET_CHANNEL_INFO", R"({"channelId":"c1"})"},
		{"message", [Chat](C Cb) { Chat->getChatMessage(TEXT("c1"), TEXT("m1"), Cb); },
			"chat", "GET_CHAT_MESSAGE", R"({"channelId":"c1","msgId":"m1"})"},
		{"recent", [Chat](C Cb) { Chat->getRecentChatMessages(TEXT("c1"), 0, Cb); },
			"chat", "GET_RECENT_CHAT_MESSAGES", R"({"channelId":"c1","maxReturn":0})"},
		{"subscribed", [Chat](C Cb) { Chat->getSubscribedChannels(TEXT("gl"), Cb); },
			"chat", "GET_SUBSCRIBED_CHANNELS", R"({"channelType":"gl"})"},
		{"post, no rich content", [Chat](C Cb) { Chat->postChatMessage(TEXT("c1"), TEXT("hi"), TEXT(""), true, Cb); },
			"chat", "POST_CHAT_MESSAGE", R"({"channelId":"c1","content":{"text":"hi","rich":null},"recordInHisory":true})"},
		{"post, empty text, rich object", [Chat](C Cb) { Chat->postChatMessage(TEXT("c1"), TEXT(""), TEXT(R"({"r":1})"), false, Cb); },
			"chat", "POST_CHAT_MESSAGE", R"({"channelId":"c1","content":{"text":"","rich":{"r":1}},"recordInHisory":false})"},
		{"post, rich array", [Chat](C Cb) { Chat->postChatMessage(TEXT("c1"), TEXT("hi"), TEXT("[1]"), true, Cb); },
			"chat", "POST_CHAT_MESSAGE", R"({"channelId":"c1","content":{"text":"hi","rich":null},"recordInHisory":true})"},
		{"post simple", [Chat](C Cb) { Chat->postChatMessageSimple(TEXT("c1"), TEXT("hi"), false, Cb); },
			"chat", "POST_CHAT_MESSAGE_SIMPLE", R"({"channelId":"c1","text":"hi","recordInHisory":false})"},
		{"update", [Chat](C Cb) { Chat->updateChatMessage(TEXT("c1"), TEXT("m1"), 2, TEXT("new"), TEXT(R"({"r":2})"), Cb); },
			"chat", "UPDATE_CHAT_MESSAGE", R"({"channelId":"c1","msgId":"m1","version":2,"content":{"text":"new","rich":{"r":2}}})"},
	});
}
