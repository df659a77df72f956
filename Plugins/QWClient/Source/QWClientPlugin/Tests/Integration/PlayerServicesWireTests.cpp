// The player state, statistics, statistics event, global statistics, gamification, virtual
// currency and app store requests as the local backend receives them: one row per call, with
// the optional keys, texts that hold no object or array, the odd keys and operations ("xp_points",
// the two reads by category sent to "gamification") and the nested price criteria.

#include "QuarrowAppStore.h"
#include "QuarrowGamification.h"
#include "QuarrowGlobalStatistics.h"
#include "QuarrowPlayerState.h"
#include "QuarrowPlayerStatistics.h"
#include "QuarrowPlayerStatisticsEvent.h"
#include "QuarrowVirtualCurrency.h"
#include "ServiceWireTestSupport.h"

// Calls the methods of seven services against the local backend and holds what arrives against
// written-down rows: a label, the call, the service and operation it must carry, and the data it
// must send. The services come from the fixture's client, and each lambda gets its callback from
// ExpectWire. What varies most is how a method treats an empty or unsuitable text: left out,
// written as it is, or turned into null. Logout and deletion stand in tests of their own because
// they end the session that the rows of a table need.
TEST_F(ServiceWireTest, PlayerStateRequests)
{
	// The [=] lambdas copy this pointer and not the service, so it has to stay valid until
	// ExpectWire has made the calls.
	QuarrowPlayerState* S = Client->getPlayerStateService();
	// Two rows with an empty text differ: updateUserName leaves the key out and sends {}, whereas
	// updateUserPictureUrl sends "playerPictureUrl":"". JSON texts differ too: summaryFriendData
	// takes an object but no array, so "[1,2]" becomes null, while updateAttributes also takes an
	// array and sends [1,2] as it stands. A bare value is not enough for it: "7" gives
	// "attributes":null. Negative numbers, such as a duration of -1 or an offset of -5, pass
	// unchanged.
	ExpectWire({
		{ "readUserState, no subtype", [=](IServerCallback* C) { S->readUserState(C, TEXT("")); }, "playerState", "READ", "{}" },
		{ "readUserState, subtype", [=](IServerCallback* C) { S->readUserState(C, TEXT("x")); }, "playerState", "READ", R"({"entitySubType":"x"})" },
		{ "resetUserState", [=](IServerCallback* C) { S->resetUserState(C); }, "playerState", "GAME_DATA_RESET", "{}" },
		{ "updateUserName, empty", [=](IServerCallback* C) { S->updateUserName(TEXT(""), C); }, "playerState", "UPDATE_NAME", "{}" },
		{ "updateUserName", [=](IServerCallback* C) { S->updateUserName(TEXT("Ann"), C); }, "playerState", "UPDATE_NAME", R"({"playerName":"Ann"})" },
		{ "updateSummaryFriendData", [=](IServerCallback* C) { S->updateSummaryFriendData(TEXT("{\"a\":1}"), C); }, "playerState", "UPDATE_SUMMARY",
			R"({"summaryFriendData":{"a":1}})" },
		{ "updateSummaryFriendData, an array", [=](IServerCallback* C) { S->updateSummaryFriendData(TEXT("[1,2]"), C); }, "playerState", "UPDATE_SUMMARY",
			R"({"summaryFriendData":null})" },
		{ "getAttributes", [=](IServerCallback* C) { S->getAttributes(C); }, "playerState", "GET_ATTRIBUTES", "{}" },
		{ "updateAttributes, object", [=](IServerCallback* C) { S->updateAttributes(TEXT("{\"k\":\"v\"}"), false, C); }, "playerState", "UPDATE_ATTRIBUTES",
			R"({"attributes":{"k":"v"},"wipeExisting":false})" },
		{ "updateAttributes, array", [=](IServerCallback* C) { S->updateAttributes(TEXT("[1,2]"), true, C); }, "playerState", "UPDATE_ATTRIBUTES",
			R"({"attributes":[1,2],"wipeExisting":true})" },
		{ "updateAttributes, bare value", [=](IServerCallback* C) { S->updateAttributes(TEXT("7"), false, C); }, "playerState", "UPDATE_ATTRIBUTES",
			R"({"attributes":null,"wipeExisting":false})" },
		{ "removeAttributes", [=](IServerCallback* C) { S->removeAttributes({ TEXT("a"), TEXT("b") }, C); }, "playerState", "REMOVE_ATTRIBUTES",
			R"({"attributes":["a","b"]})" },
		{ "removeAttributes, none", [=](IServerCallback* C) { S->removeAttributes({}, C); }, "playerState", "REMOVE_ATTRIBUTES", R"({"attributes":[]})" },
		{ "updateUserPictureUrl, empty", [=](IServerCallback* C) { S->updateUserPictureUrl(TEXT(""), C); }, "playerState", "UPDATE_PICTURE_URL",
			R"({"playerPictureUrl":""})" },
		{ "updateContactEmail", [=](IServerCallback* C) { S->updateContactEmail(TEXT("a@b.c"), C); }, "playerState", "UPDATE_CONTACT_EMAIL",
			R"({"contactEmail":"a@b.c"})" },
		{ "clearUserStatus", [=](IServerCallback* C) { S->clearUserStatus(TEXT("vip"), C); }, "playerState", "CLEAR_USER_STATUS", R"({"statusName":"vip"})" },
		{ "extendUserStatus, details not JSON", [=](IServerCallback* C) { S->extendUserStatus(TEXT("vip"), 30, TEXT("nope"), C); }, "playerState",
			"EXTEND_USER_STATUS", R"({"statusName":"vip","additionalSecs":30,"details":null})" },
		{ "getUserStatus", [=](IServerCallback* C) { S->getUserStatus(TEXT("vip"), C); }, "playerState", "GET_USER_STATUS", R"({"statusName":"vip"})" },
		{ "setUserStatus", [=](IServerCallback* C) { S->setUserStatus(TEXT("vip"), -1, TEXT("{\"d\":true}"), C); }, "playerState", "SET_USER_STATUS",
			R"({"statusName":"vip","durationSecs":-1,"details":{"d":true}})" },
		{ "updateTimeZoneOffset", [=](IServerCallback* C) { S->updateTimeZoneOffset(-5, C); }, "playerState", "UPDATE_TIMEZONE_OFFSET",
			R"({"timeZoneOffset":-5})" },
		{ "updateLanguageCode", [=](IServerCallback* C) { S->updateLanguageCode(TEXT("fr"), C); }, "playerState", "UPDATE_LANGUAGE_CODE",
			R"({"languageCode":"fr"})" },
	});
}

// The two calls that end the session, each in a session of its own.
TEST_F(ServiceWireTest, LogoutRequest)
{
	QuarrowPlayerState* S = Client->getPlayerStateService();
	// The data is {} and not missing: a call without arguments still sends an empty object.
	ExpectWire({ { "logout", [=](IServerCallback* C) { S->logout(C); }, "playerState", "LOGOUT", "{}" } });
}

// deleteUser travels as FULL_PLAYER_RESET and resetUserState as GAME_DATA_RESET, two names that
// are easily taken for each other. The first ends the session and so can't be one row among
// others; resetUserState sits near the top of its table, with more calls after it.
TEST_F(ServiceWireTest, DeleteUserRequest)
{
	QuarrowPlayerState* S = Client->getPlayerStateService();
	ExpectWire({ { "deleteUser", [=](IServerCallback* C) { S->deleteUser(C); }, "playerState", "FULL_PLAYER_RESET", "{}" } });
}

// Requests of the three services overlap. READ, READ_SUBSET and PROCESS_STATISTICS exist in both
// playerStatistics and globalGameStatistics, so there the service name decides whose statistics
// are meant. The two reads by category leave their own service and go to gamification, each with
// an operation of its own.
TEST_F(ServiceWireTest, StatisticsRequests)
{
	QuarrowPlayerStatistics* P = Client->getPlayerStatisticsService();
	QuarrowPlayerStatisticsEvent* Events = Client->getPlayerStatisticsEventService();
	// incrementGlobalGameStat sends UPDATE_INCREMENT where the player's increment sends plain
	// UPDATE, so the operation can't be carried over from one service to the other. An empty text
	// for this service's processStatistics becomes null, and the key stays.
	QuarrowGlobalStatistics* G = Client->getGlobalStatisticsService();
	// incrementUserStats and incrementExperiencePoints both send UPDATE; the key, statistics or
	// xp_points, is what separates them. Zero points are sent as 0 and not dropped as if nothing
	// had been asked. incrementUserStats needs an object, so "[1]" becomes null, but
	// triggerStatsEvents takes an array or an object and sends either as it is. The quoted string
	// "x" is valid JSON and still becomes null, since it is neither.
	ExpectWire({
		{ "readAllUserStats", [=](IServerCallback* C) { P->readAllUserStats(C); }, "playerStatistics", "READ", "{}" },
		{ "readUserStatsSubset, none", [=](IServerCallback* C) { P->readUserStatsSubset({}, C); }, "playerStatistics", "READ_SUBSET", R"({"statistics":[]})" },
		{ "readUserStatsSubset", [=](IServerCallback* C) { P->readUserStatsSubset({ TEXT("a"), TEXT("b") }, C); }, "playerStatistics", "READ_SUBSET",
			R"({"statistics":["a","b"]})" },
		{ "readUserStatisticsByCategory goes to gamification", [=](IServerCallback* C) { P->readUserStatisticsByCategory(TEXT("c"), C); }, "gamification",
			"READ_PLAYER_STATISTICS_BY_CATEGORY", R"({"category":"c"})" },
		{ "resetAllUserStats", [=](IServerCallback* C) { P->resetAllUserStats(C); }, "playerStatistics", "RESET", "{}" },
		{ "incrementUserStats", [=](IServerCallback* C) { P->incrementUserStats(TEXT("{\"s\":1}"), C); }, "playerStatistics", "UPDATE", R"({"statistics":{"s":1}})" },
		{ "incrementUserStats, an array", [=](IServerCallback* C) { P->incrementUserStats(TEXT("[1]"), C); }, "playerStatistics", "UPDATE", R"({"statistics":null})" },
		{ "getNextExperienceLevel", [=](IServerCallback* C) { P->getNextExperienceLevel(C); }, "playerStatistics", "READ_NEXT_XPLEVEL", "{}" },
		{ "incrementExperiencePoints: UPDATE too", [=](IServerCallback* C) { P->incrementExperiencePoints(0, C); }, "playerStatistics", "UPDATE",
			R"({"xp_points":0})" },
		{ "setExperiencePoints", [=](IServerCallback* C) { P->setExperiencePoints(-10, C); }, "playerStatistics", "SET_XPPOINTS", R"({"xp_points":-10})" },
		{ "processStatistics", [=](IServerCallback* C) { P->processStatistics(TEXT("{\"s\":1}"), C); }, "playerStatistics", "PROCESS_STATISTICS",
			R"({"statistics":{"s":1}})" },

		{ "triggerStatsEvent", [=](IServerCallback* C) { Events->triggerStatsEvent(TEXT("e"), 3, C); }, "playerStatisticsEvent", "TRIGGER",
			R"({"eventName":"e","eventMultiplier":3})" },
		{ "triggerStatsEvents, array", [=](IServerCallback* C) { Events->triggerStatsEvents(TEXT("[{\"eventName\":\"e\"}]"), C); }, "playerStatisticsEvent",
			"TRIGGER_MULTIPLE", R"({"events":[{"eventName":"e"}]})" },
		{ "triggerStatsEvents, object", [=](IServerCallback* C) { Events->triggerStatsEvents(TEXT("{\"a\":1}"), C); }, "playerStatisticsEvent",
			"TRIGGER_MULTIPLE", R"({"events":{"a":1}})" },
		{ "triggerStatsEvents, bare string", [=](IServerCallback* C) { Events->triggerStatsEvents(TEXT("\"x\""), C); }, "playerStatisticsEvent",
			"TRIGGER_MULTIPLE", R"({"events":null})" },

		{ "readAllGlobalStats", [=](IServerCallback* C) { G->readAllGlobalStats(C); }, "globalGameStatistics", "READ", "{}" },
		{ "readGlobalStatsSubset, none", [=](IServerCallback* C) { G->readGlobalStatsSubset({}, C); }, "globalGameStatistics", "READ_SUBSET",
			R"({"statistics":[]})" },
		{ "readGlobalStatsForCategory goes to gamification", [=](IServerCallback* C) { G->readGlobalStatsForCategory(TEXT(""), C); }, "gamification",
			"READ_GAME_STATISTICS_BY_CATEGORY", R"({"category":""})" },
		{ "incrementGlobalGameStat", [=](IServerCallback* C) { G->incrementGlobalGameStat(TEXT("{\"s\":1}"), C); }, "globalGameStatistics", "UPDATE_INCREMENT",
			R"({"statistics":{"s":1}})" },
		{ "processStatistics, empty", [=](IServerCallback* C) { G->processStatistics(TEXT(""), C); }, "globalGameStatistics", "PROCESS_STATISTICS",
			R"({"statistics":null})" },
	});
}

// The reads take the callback before the includeMetaData flag, with a category, where there is
// one, in front of both; awardAchievements ends with the callback instead. The flag is sent with
// either value, so false arrives as false and isn't left for the backend to assume.
// readXpLevelsMetaData has no flag and sends {}.
TEST_F(ServiceWireTest, GamificationRequests)
{
	QuarrowGamification* G = Client->getGamificationService();
	// Each read has its own operation, and readQuestsWithStatus sends just the flag although its
	// name suggests a status. An empty category is kept as "" and not left out. awardAchievements
	// keeps the caller's order: a2, a1 arrives as ["a2","a1"], and an empty list as [].
	ExpectWire({
		{ "readAllGamification", [=](IServerCallback* C) { G->readAllGamification(C, true); }, "gamification", "READ", R"({"includeMetaData":true})" },
		{ "readQuests, flag false is still sent", [=](IServerCallback* C) { G->readQuests(C, false); }, "gamification", "READ_QUESTS", R"({"includeMetaData":false})" },
		{ "readMilestones", [=](IServerCallback* C) { G->readMilestones(C, true); }, "gamification", "READ_MILESTONES", R"({"includeMetaData":true})" },
		{ "readAchievements", [=](IServerCallback* C) { G->readAchievements(C, false); }, "gamification", "READ_ACHIEVEMENTS", R"({"includeMetaData":false})" },
		{ "readXpLevelsMetaData", [=](IServerCallback* C) { G->readXpLevelsMetaData(C); }, "gamification", "READ_XP_LEVELS", "{}" },
		{ "readAchievedAchievements", [=](IServerCallback* C) { G->readAchievedAchievements(C, true); }, "gamification", "READ_ACHIEVED_ACHIEVEMENTS",
			R"({"includeMetaData":true})" },
		{ "readCompletedQuests", [=](IServerCallback* C) { G->readCompletedQuests(C, false); }, "gamification", "READ_COMPLETED_QUESTS",
			R"({"includeMetaData":false})" },
		{ "readInProgressQuests", [=](IServerCallback* C) { G->readInProgressQuests(C, true); }, "gamification", "READ_IN_PROGRESS_QUESTS",
			R"({"includeMetaData":true})" },
		{ "readNotStartedQuests", [=](IServerCallback* C) { G->readNotStartedQuests(C, false); }, "gamification", "READ_NOT_STARTED_QUESTS",
			R"({"includeMetaData":false})" },
		{ "readQuestsWithStatus: no status of its own", [=](IServerCallback* C) { G->readQuestsWithStatus(C, true); }, "gamification", "READ_QUESTS_WITH_STATUS",
			R"({"includeMetaData":true})" },
		{ "readQuestsWithBasicPercentage", [=](IServerCallback* C) { G->readQuestsWithBasicPercentage(C, false); }, "gamification",
			"READ_QUESTS_WITH_BASIC_PERCENTAGE", R"({"includeMetaData":false})" },
		{ "readQuestsWithComplexPercentage", [=](IServerCallback* C) { G->readQuestsWithComplexPercentage(C, true); }, "gamification",
			"READ_QUESTS_WITH_COMPLEX_PERCENTAGE", R"({"includeMetaData":true})" },
		{ "readCompletedMilestones", [=](IServerCallback* C) { G->readCompletedMilestones(C, false); }, "gamification", "READ_COMPLETED_MILESTONES",
			R"({"includeMetaData":false})" },
		{ "readInProgressMilestones", [=](IServerCallback* C) { G->readInProgressMilestones(C, true); }, "gamification", "READ_IN_PROGRESS_MILESTONES",
			R"({"includeMetaData":true})" },
		{ "readQuestsByCategory, empty category", [=](IServerCallback* C) { G->readQuestsByCategory(TEXT(""), C, false); }, "gamification",
			"READ_QUESTS_BY_CATEGORY", R"({"category":"","includeMetaData":false})" },
		{ "readMilestonesByCategory", [=](IServerCallback* C) { G->readMilestonesByCategory(TEXT("m"), C, true); }, "gamification",
			"READ_MILESTONES_BY_CATEGORY", R"({"category":"m","includeMetaData":true})" },
		{ "awardAchievements, none", [=](IServerCallback* C) { G->awardAchievements({}, C); }, "gamification", "AWARD_ACHIEVEMENTS", R"({"achievements":[]})" },
		{ "awardAchievements, in order", [=](IServerCallback* C) { G->awardAchievements({ TEXT("a2"), TEXT("a1") }, C); }, "gamification", "AWARD_ACHIEVEMENTS",
			R"({"achievements":["a2","a1"]})" },
	});
}

// An empty currency id is treated differently by method. The three reads leave vcId out, which for
// getCurrency asks for every currency, while awardCurrency writes "vcId":"". The level of
// getParentCurrency is not optional in that way: an empty one is sent as "levelName":"". Amounts
// pass with their sign, so consuming -3 sends -3.
TEST_F(ServiceWireTest, CurrencyAndStoreRequests)
{
	QuarrowVirtualCurrency* V = Client->getVirtualCurrencyService();
	// Where an app store call takes a store id, it comes first and is sent even when empty, as
	// getStoreInfo shows with "storeId":"". getEligiblePromotions and refreshPromotions take none
	// and send {}.
	QuarrowAppStore* A = Client->getAppStoreService();
	// The criteria object is part of each inventory request, even when nothing goes into it: store
	// "s" alone gives "priceInfoCriteria":{}. Adding the currency USD puts userCurrency inside it,
	// and adding the category gems puts category beside it, not inside. Transaction data must be
	// an object: "[]" parses as JSON but still becomes null, and so does an empty receipt. In both
	// cases the request goes out with its key present.
	ExpectWire({
		{ "getCurrency, every currency", [=](IServerCallback* C) { V->getCurrency(TEXT(""), C); }, "virtualCurrency", "GET_PLAYER_VC", "{}" },
		{ "getCurrency", [=](IServerCallback* C) { V->getCurrency(TEXT("gems"), C); }, "virtualCurrency", "GET_PLAYER_VC", R"({"vcId":"gems"})" },
		{ "getParentCurrency, no id", [=](IServerCallback* C) { V->getParentCurrency(TEXT(""), TEXT("lvl"), C); }, "virtualCurrency", "GET_PARENT_VC",
			R"({"levelName":"lvl"})" },
		{ "getParentCurrency, empty level", [=](IServerCallback* C) { V->getParentCurrency(TEXT("gems"), TEXT(""), C); }, "virtualCurrency", "GET_PARENT_VC",
			R"({"vcId":"gems","levelName":""})" },
		{ "getPeerCurrency, no id", [=](IServerCallback* C) { V->getPeerCurrency(TEXT(""), TEXT("peer"), C); }, "virtualCurrency", "GET_PEER_VC",
			R"({"peerCode":"peer"})" },
		{ "awardCurrency, empty id", [=](IServerCallback* C) { V->awardCurrency(TEXT(""), 5, C); }, "virtualCurrency", "AWARD_VC", R"({"vcId":"","vcAmount":5})" },
		{ "consumeCurrency, negative", [=](IServerCallback* C) { V->consumeCurrency(TEXT("gems"), -3, C); }, "virtualCurrency", "CONSUME_VC",
			R"({"vcId":"gems","vcAmount":-3})" },
		{ "resetCurrency", [=](IServerCallback* C) { V->resetCurrency(C); }, "virtualCurrency", "RESET_PLAYER_VC", "{}" },

		{ "verifyPurchase, empty receipt", [=](IServerCallback* C) { A->verifyPurchase(TEXT("s"), TEXT(""), C); }, "appStore", "VERIFY_PURCHASE",
			R"({"storeId":"s","receiptData":null})" },
		{ "verifyPurchase", [=](IServerCallback* C) { A->verifyPurchase(TEXT("s"), TEXT("{\"r\":1}"), C); }, "appStore", "VERIFY_PURCHASE",
			R"({"storeId":"s","receiptData":{"r":1}})" },
		{ "getEligiblePromotions", [=](IServerCallback* C) { A->getEligiblePromotions(C); }, "appStore", "ELIGIBLE_PROMOTIONS", "{}" },
		{ "getSalesInventoryByCategory, nothing optional", [=](IServerCallback* C) { A->getSalesInventoryByCategory(TEXT("s"), TEXT(""), TEXT(""), C); },
			"appStore", "GET_INVENTORY", R"({"storeId":"s","priceInfoCriteria":{}})" },
		{ "getSalesInventoryByCategory, currency inside the criteria", [=](IServerCallback* C) { A->getSalesInventoryByCategory(TEXT("s"), TEXT("USD"), TEXT(""), C); },
			"appStore", "GET_INVENTORY", R"({"storeId":"s","priceInfoCriteria":{"userCurrency":"USD"}})" },
		{ "getSalesInventoryByCategory, category before the criteria", [=](IServerCallback* C) { A->getSalesInventoryByCategory(TEXT("s"), TEXT("USD"), TEXT("gems"), C); },
			"appStore", "GET_INVENTORY", R"({"storeId":"s","category":"gems","priceInfoCriteria":{"userCurrency":"USD"}})" },
		{ "startPurchase", [=](IServerCallback* C) { A->startPurchase(TEXT("s"), TEXT("{\"p\":1}"), C); }, "appStore", "START_PURCHASE",
			R"({"storeId":"s","purchaseData":{"p":1}})" },
		{ "cachePurchasePayloadContext", [=](IServerCallback* C) { A->cachePurchasePayloadContext(TEXT("s"), TEXT("iap"), TEXT("{\"x\":1}"), C); }, "appStore",
			"CACHE_PURCHASE_PAYLOAD_CONTEXT", R"({"storeId":"s","iapId":"iap","payload":{"x":1}})" },
		{ "finalizePurchase, an array", [=](IServerCallback* C) { A->finalizePurchase(TEXT("s"), TEXT("t1"), TEXT("[]"), C); }, "appStore", "FINALIZE_PURCHASE",
			R"({"storeId":"s","transactionId":"t1","transactionData":null})" },
		{ "refreshPromotions", [=](IServerCallback* C) { A->refreshPromotions(C); }, "appStore", "REFRESH_PROMOTIONS", "{}" },
		{ "getStoreInfo, empty store", [=](IServerCallback* C) { A->getStoreInfo(TEXT(""), C); }, "appStore", "GET_STORE_INFO", R"({"storeId":""})" },
		{ "getUserToken", [=](IServerCallback* C) { A->getUserToken(TEXT("s"), C); }, "appStore", "GET_USER_TOKEN", R"({"storeId":"s"})" },
	});
}
