// The cloud script, time, blockchain, campaign, redemption code, profanity, global app, data
// stream, playback stream, event, mail, user file, global file and downloadable file requests as
// the local backend receives them: one row per call, with the optional keys, dates sent with
// their milliseconds dropped, 64-bit numbers beyond 2^53, texts sent unparsed, and a call made
// without a callback.

#include "HttpModule.h"
#include "QuarrowBlockchain.h"
#include "QuarrowCampaign.h"
#include "QuarrowDataStream.h"
#include "QuarrowEvent.h"
#include "QuarrowFile.h"
#include "QuarrowGlobalApp.h"
#include "QuarrowGlobalFile.h"
#include "QuarrowMail.h"
#include "QuarrowPlaybackStream.h"
#include "QuarrowProfanity.h"
#include "QuarrowRedemptionCode.h"
#include "QuarrowS3Handling.h"
#include "QuarrowScript.h"
#include "QuarrowTime.h"
#include "ServiceWireTestSupport.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

// The script data has three outcomes here: empty text leaves scriptData out, the array "[1]" goes
// out as null, and an object such as {"a":1} is nested as JSON. The date rows pin how an FDateTime
// becomes milliseconds: it is cut to whole seconds first, so 2000-01-01 00:00:01.999 is sent as
// 946684801000, not 946684801999.
TEST_F(ServiceWireTest, ScriptAndTimeRequests)
{
	// The service pointers are borrowed from Client and not deleted here. The row lambdas copy
	// them, so Client has to stay alive until the table has run.
	QuarrowScript* S = Client->getScriptService();
	QuarrowTime* T = Client->getTimeService();
	// 9007199254740993 is the smallest positive integer that a double cannot hold. It lies halfway
	// between two doubles and rounds to the even one, 9007199254740992, which is the number its
	// row expects. A date such as 1700000000123 is far below that limit and arrives digit for
	// digit. The int64 cast is needed because a 32-bit 1 cannot be shifted by 53.
	const int64 PastExactDoubles = (int64(1) << 53) + 1;
	// FDateTime counts ticks of 100 ns, 10,000,000 to the second, so Epoch - 5000000 is half a
	// second before 1970 and Epoch - 15000000 is 1.5 seconds before it. Cutting toward zero gives
	// 0 and -1000 ms for them; rounding down would give -1000 and -2000, so these two rows tell
	// the two roundings apart.
	const int64 Epoch = FDateTime(1970, 1, 1).GetTicks();
	// A row holds its label, the call to make with the callback it is handed, then the expected
	// service, operation and data. The two schedule calls share SCHEDULE_CLOUD_SCRIPT and differ
	// only by key: startDateUTC for an absolute time, minutesFromNow for a relative one. The -5
	// row shows that a negative delay is passed on unclamped.
	ExpectWire({
		{ "runScript, no data", [=](IServerCallback* C) { S->runScript(TEXT("s"), TEXT(""), C); }, "script", "RUN", R"({"scriptName":"s"})" },
		{ "runScript, an array", [=](IServerCallback* C) { S->runScript(TEXT("s"), TEXT("[1]"), C); }, "script", "RUN", R"({"scriptName":"s","scriptData":null})" },
		{ "runScript", [=](IServerCallback* C) { S->runScript(TEXT("s"), TEXT("{\"a\":1}"), C); }, "script", "RUN", R"({"scriptName":"s","scriptData":{"a":1}})" },
		{ "scheduleRunScriptMillisUTC", [=](IServerCallback* C) { S->scheduleRunScriptMillisUTC(TEXT("s"), TEXT("{\"a\":1}"), 1700000000123, C); }, "script",
			"SCHEDULE_CLOUD_SCRIPT", R"({"scriptName":"s","scriptData":{"a":1},"startDateUTC":1700000000123})" },
		{ "scheduleRunScriptMillisUTC, 2^53 + 1 arrives as 2^53", [=](IServerCallback* C) { S->scheduleRunScriptMillisUTC(TEXT("s"), TEXT(""), PastExactDoubles, C); },
			"script", "SCHEDULE_CLOUD_SCRIPT", R"({"scriptName":"s","startDateUTC":9007199254740992})" },
		{ "scheduleRunScriptMinutes: same operation", [=](IServerCallback* C) { S->scheduleRunScriptMinutes(TEXT("s"), TEXT(""), -5, C); }, "script",
			"SCHEDULE_CLOUD_SCRIPT", R"({"scriptName":"s","minutesFromNow":-5})" },
		{ "runParentScript", [=](IServerCallback* C) { S->runParentScript(TEXT("s"), TEXT("{\"a\":1}"), TEXT("Parent"), C); }, "script", "RUN_PARENT_SCRIPT",
			R"({"scriptName":"s","scriptData":{"a":1},"parentLevel":"Parent"})" },
		{ "cancelScheduledScript", [=](IServerCallback* C) { S->cancelScheduledScript(TEXT("j1"), C); }, "script", "CANCEL_SCHEDULED_SCRIPT", R"({"jobId":"j1"})" },
		{ "runPeerScript: peer before the data", [=](IServerCallback* C) { S->runPeerScript(TEXT("s"), TEXT("{\"a\":1}"), TEXT("peer"), C); }, "script",
			"RUN_PEER_SCRIPT", R"({"scriptName":"s","peer":"peer","scriptData":{"a":1}})" },
		{ "runPeerScriptAsync, no data", [=](IServerCallback* C) { S->runPeerScriptAsync(TEXT("s"), TEXT(""), TEXT("peer"), C); }, "script",
			"RUN_PEER_SCRIPT_ASYNC", R"({"scriptName":"s","peer":"peer"})" },
		{ "getRunningOrQueuedCloudScripts", [=](IServerCallback* C) { S->getRunningOrQueuedCloudScripts(C); }, "script", "GET_RUNNING_OR_QUEUED_CLOUD_SCRIPTS", "{}" },
		{ "getScheduledCloudScripts, 2000-01-01", [=](IServerCallback* C) { S->getScheduledCloudScripts(FDateTime(2000, 1, 1), C); }, "script",
			"GET_SCHEDULED_CLOUD_SCRIPTS", R"({"startDateUTC":946684800000})" },
		{ "getScheduledCloudScripts drops the milliseconds", [=](IServerCallback* C) { S->getScheduledCloudScripts(FDateTime(2000, 1, 1, 0, 0, 1, 999), C); },
			"script", "GET_SCHEDULED_CLOUD_SCRIPTS", R"({"startDateUTC":946684801000})" },
		{ "getScheduledCloudScripts, 1970-01-01 00:00:00.999", [=](IServerCallback* C) { S->getScheduledCloudScripts(FDateTime(1970, 1, 1, 0, 0, 0, 999), C); },
			"script", "GET_SCHEDULED_CLOUD_SCRIPTS", R"({"startDateUTC":0})" },
		{ "getScheduledCloudScripts, half a second before 1970", [=](IServerCallback* C) { S->getScheduledCloudScripts(FDateTime(Epoch - 5000000), C); },
			"script", "GET_SCHEDULED_CLOUD_SCRIPTS", R"({"startDateUTC":0})" },
		{ "getScheduledCloudScripts, 1.5 s before 1970: toward zero", [=](IServerCallback* C) { S->getScheduledCloudScripts(FDateTime(Epoch - 15000000), C); },
			"script", "GET_SCHEDULED_CLOUD_SCRIPTS", R"({"startDateUTC":-1000})" },

		{ "readServerTime", [=](IServerCallback* C) { T->readServerTime(C); }, "time", "READ", "{}" },
	});
}

// What an empty text turns into depends on the method and the parameter: a key left out, an empty
// string or null. The rows pin each choice separately, so a helper shared between these services
// must not level the differences out.
TEST_F(ServiceWireTest, CodesCampaignsProfanityAndPropertiesRequests)
{
	// The context key is present even for an empty context, which is sent as null. Campaign
	// options behave otherwise: empty options drop their key.
	QuarrowBlockchain* B = Client->getBlockchainService();
	// Empty options and unusable options can be told apart on the wire: "" gives {} with no key at
	// all, while the array "[1]" keeps optionsJson with the value null.
	QuarrowCampaign* Campaigns = Client->getCampaignService();
	// redeemCode sends an empty codeType as "" but drops empty info, whereas getRedeemedCodes
	// drops an empty codeType, which widens the query to every type. The redemption info is not
	// parsed: {"a":1} travels as a quoted string with its inner quotes escaped, unlike the nested
	// objects of the other services.
	QuarrowRedemptionCode* R = Client->getRedemptionCodeService();
	// An empty language list drops the languages key, but an empty replacement symbol is still
	// sent as "". The three flags are written when false as well as when true, and the rows mix
	// their values so that two swapped flags would show up.
	QuarrowProfanity* P = Client->getProfanityService();
	// An empty name list is sent as [] and not left out. The categories are given as b, a to show
	// that they are neither sorted nor otherwise rearranged.
	QuarrowGlobalApp* G = Client->getGlobalAppService();
	ExpectWire({
		{ "GetBlockchainItems, empty context", [=](IServerCallback* C) { B->GetBlockchainItems(TEXT("int"), TEXT(""), C); }, "blockchain",
			"GET_BLOCKCHAIN_ITEMS", R"({"integrationId":"int","contextJson":null})" },
		{ "GetUniqs", [=](IServerCallback* C) { B->GetUniqs(TEXT("int"), TEXT("{\"c\":1}"), C); }, "blockchain", "GET_UNIQS",
			R"({"integrationId":"int","contextJson":{"c":1}})" },

		{ "getMyCampaigns, no options", [=](IServerCallback* C) { Campaigns->getMyCampaigns(TEXT(""), C); }, "campaign", "GET_MY_CAMPAIGNS", "{}" },
		{ "getMyCampaigns, an array", [=](IServerCallback* C) { Campaigns->getMyCampaigns(TEXT("[1]"), C); }, "campaign", "GET_MY_CAMPAIGNS",
			R"({"optionsJson":null})" },
		{ "getMyCampaigns", [=](IServerCallback* C) { Campaigns->getMyCampaigns(TEXT("{\"o\":1}"), C); }, "campaign", "GET_MY_CAMPAIGNS",
			R"({"optionsJson":{"o":1}})" },

		{ "redeemCode, no info", [=](IServerCallback* C) { R->redeemCode(TEXT("SC"), TEXT(""), TEXT(""), C); }, "redemptionCode", "REDEEM_CODE",
			R"({"scanCode":"SC","codeType":""})" },
		{ "redeemCode: the info as text", [=](IServerCallback* C) { R->redeemCode(TEXT("SC"), TEXT("t"), TEXT("{\"a\":1}"), C); }, "redemptionCode", "REDEEM_CODE",
			R"({"scanCode":"SC","codeType":"t","customRedemptionInfo":"{\"a\":1}"})" },
		{ "getRedeemedCodes, every type", [=](IServerCallback* C) { R->getRedeemedCodes(TEXT(""), C); }, "redemptionCode", "GET_REDEEMED_CODES", "{}" },
		{ "getRedeemedCodes", [=](IServerCallback* C) { R->getRedeemedCodes(TEXT("t"), C); }, "redemptionCode", "GET_REDEEMED_CODES", R"({"codeType":"t"})" },

		{ "profanityCheck, no languages", [=](IServerCallback* C) { P->profanityCheck(TEXT("txt"), TEXT(""), true, false, true, C); }, "profanity",
			"PROFANITY_CHECK", R"({"text":"txt","flagEmail":true,"flagPhone":false,"flagUrls":true})" },
		{ "profanityCheck", [=](IServerCallback* C) { P->profanityCheck(TEXT("txt"), TEXT("en,fr"), false, false, false, C); }, "profanity", "PROFANITY_CHECK",
			R"({"text":"txt","languages":"en,fr","flagEmail":false,"flagPhone":false,"flagUrls":false})" },
		{ "profanityReplaceText, empty symbol", [=](IServerCallback* C) { P->profanityReplaceText(TEXT("txt"), TEXT(""), TEXT("en"), true, true, true, C); },
			"profanity", "PROFANITY_REPLACE_TEXT", R"({"text":"txt","replaceSymbol":"","languages":"en","flagEmail":true,"flagPhone":true,"flagUrls":true})" },
		{ "profanityIdentifyBadWords", [=](IServerCallback* C) { P->profanityIdentifyBadWords(TEXT("txt"), TEXT(""), false, true, false, C); }, "profanity",
			"PROFANITY_IDENTIFY_BAD_WORDS", R"({"text":"txt","flagEmail":false,"flagPhone":true,"flagUrls":false})" },

		{ "readProperties", [=](IServerCallback* C) { G->readProperties(C); }, "globalApp", "READ_PROPERTIES", "{}" },
		{ "readSelectedProperties, none", [=](IServerCallback* C) { G->readSelectedProperties({}, C); }, "globalApp", "READ_SELECTED_PROPERTIES",
			R"({"propertyNames":[]})" },
		{ "readPropertiesInCategories, in order", [=](IServerCallback* C) { G->readPropertiesInCategories({ TEXT("b"), TEXT("a") }, C); }, "globalApp",
			"READ_PROPERTIES_IN_CATEGORIES", R"({"categories":["b","a"]})" },
	});
}

// The JSON parameters of these four services differ in how they treat empty text: event properties
// lose their key, while crash data, event data, the playback summary and the mail parameters
// become null. Lists of recipients stay in the message even when they are empty.
TEST_F(ServiceWireTest, StreamEventAndMailRequests)
{
	// In the crash report with nothing filled in, the six plain texts arrive as "" and only
	// crashJson, the one parameter that is parsed, becomes null. The filled row gives each text a
	// different value, so that two swapped arguments cannot go unnoticed.
	QuarrowDataStream* D = Client->getDataStreamService();
	// The summary is parsed as JSON like the event data, which is why an empty one arrives as null
	// and not as "". A stream limit of 0 is sent as it is, neither dropped nor replaced by a
	// default.
	QuarrowPlaybackStream* P = Client->getPlaybackStreamService();
	// Event ids use the keys evId and evIds, and the recipients toId and toIds. The dates are
	// 64-bit milliseconds sent without a range check: -1 goes out as -1 and 1700000000000 keeps
	// all its digits, but INT64_MAX, 2^63 - 1, has no double of its own and is rounded up by one.
	QuarrowEvent* E = Client->getEventService();
	// An empty body is plain text and stays "", while empty service parameters are parsed as JSON
	// and become null. The text "{}" is a valid object and arrives as {}, so it is not the same as
	// passing nothing.
	QuarrowMail* M = Client->getMailService();
	ExpectWire({
		{ "customPageEvent, no properties", [=](IServerCallback* C) { D->customPageEvent(TEXT("e"), TEXT(""), C); }, "dataStream", "CUSTOM_PAGE_EVENT",
			R"({"eventName":"e"})" },
		{ "customPageEvent, an array", [=](IServerCallback* C) { D->customPageEvent(TEXT("e"), TEXT("[1]"), C); }, "dataStream", "CUSTOM_PAGE_EVENT",
			R"({"eventName":"e","eventProperties":null})" },
		{ "customScreenEvent", [=](IServerCallback* C) { D->customScreenEvent(TEXT("e"), TEXT("{\"p\":1}"), C); }, "dataStream", "CUSTOM_SCREEN_EVENT",
			R"({"eventName":"e","eventProperties":{"p":1}})" },
		{ "customTrackEvent", [=](IServerCallback* C) { D->customTrackEvent(TEXT("e"), TEXT("{\"p\":1}"), C); }, "dataStream", "CUSTOM_TRACK_EVENT",
			R"({"eventName":"e","eventProperties":{"p":1}})" },
		{ "submitCrashReport, all empty", [=](IServerCallback* C) { D->submitCrashReport(TEXT(""), TEXT(""), TEXT(""), TEXT(""), TEXT(""), TEXT(""), TEXT(""), false, C); },
			"dataStream", "SEND_CRASH_REPORT",
			R"({"crashType":"","errorMsg":"","crashJson":null,"crashLog":"","userName":"","userEmail":"","userNotes":"","userSubmitted":false})" },
		{ "submitCrashReport", [=](IServerCallback* C) { D->submitCrashReport(TEXT("t"), TEXT("m"), TEXT("{\"c\":1}"), TEXT("log"), TEXT("u"), TEXT("u@e"), TEXT("n"), true, C); },
			"dataStream", "SEND_CRASH_REPORT",
			R"({"crashType":"t","errorMsg":"m","crashJson":{"c":1},"crashLog":"log","userName":"u","userEmail":"u@e","userNotes":"n","userSubmitted":true})" },

		{ "startStream", [=](IServerCallback* C) { P->startStream(TEXT("p2"), false, C); }, "playbackStream", "START_STREAM",
			R"({"targetPlayerId":"p2","includeSharedData":false})" },
		{ "readStream", [=](IServerCallback* C) { P->readStream(TEXT("ps"), C); }, "playbackStream", "READ_STREAM", R"({"playbackStreamId":"ps"})" },
		{ "endStream", [=](IServerCallback* C) { P->endStream(TEXT("ps"), C); }, "playbackStream", "END_STREAM", R"({"playbackStreamId":"ps"})" },
		{ "deleteStream", [=](IServerCallback* C) { P->deleteStream(TEXT("ps"), C); }, "playbackStream", "DELETE_STREAM", R"({"playbackStreamId":"ps"})" },
		{ "addEvent, empty summary", [=](IServerCallback* C) { P->addEvent(TEXT("ps"), TEXT("{\"e\":1}"), TEXT(""), C); }, "playbackStream", "ADD_EVENT",
			R"({"playbackStreamId":"ps","eventData":{"e":1},"summary":null})" },
		{ "getRecentStreamsForInitiatingPlayer", [=](IServerCallback* C) { P->getRecentStreamsForInitiatingPlayer(TEXT("p1"), 5, C); }, "playbackStream",
			"GET_RECENT_STREAMS_FOR_INITIATING_PLAYER", R"({"initiatingPlayerId":"p1","maxNumStreams":5})" },
		{ "getRecentStreamsForTargetPlayer, zero", [=](IServerCallback* C) { P->getRecentStreamsForTargetPlayer(TEXT("p2"), 0, C); }, "playbackStream",
			"GET_RECENT_STREAMS_FOR_TARGET_PLAYER", R"({"targetPlayerId":"p2","maxNumStreams":0})" },
		{ "protectStreamUntil", [=](IServerCallback* C) { P->protectStreamUntil(TEXT("ps"), 7, C); }, "playbackStream", "PROTECT_STREAM_UNTIL",
			R"({"playbackStreamId":"ps","numDays":7})" },

		{ "sendEvent, empty data", [=](IServerCallback* C) { E->sendEvent(TEXT("p2"), TEXT("gift"), TEXT(""), C); }, "event", "SEND",
			R"({"toId":"p2","eventType":"gift","eventData":null})" },
		{ "sendEvent", [=](IServerCallback* C) { E->sendEvent(TEXT("p2"), TEXT("gift"), TEXT("{\"g\":1}"), C); }, "event", "SEND",
			R"({"toId":"p2","eventType":"gift","eventData":{"g":1}})" },
		{ "sendEventToProfiles, nobody", [=](IServerCallback* C) { E->sendEventToProfiles({}, TEXT("gift"), TEXT("{}"), C); }, "event", "SEND_EVENT_TO_PROFILES",
			R"({"toIds":[],"eventType":"gift","eventData":{}})" },
		{ "sendEventToProfiles", [=](IServerCallback* C) { E->sendEventToProfiles({ TEXT("a"), TEXT("b") }, TEXT("gift"), TEXT("{}"), C); }, "event",
			"SEND_EVENT_TO_PROFILES", R"({"toIds":["a","b"],"eventType":"gift","eventData":{}})" },
		{ "updateIncomingEventData", [=](IServerCallback* C) { E->updateIncomingEventData(TEXT("ev"), TEXT("{\"d\":1}"), C); }, "event", "UPDATE_EVENT_DATA",
			R"({"evId":"ev","eventData":{"d":1}})" },
		{ "updateIncomingEventDataIfExists", [=](IServerCallback* C) { E->updateIncomingEventDataIfExists(TEXT("ev"), TEXT("{\"d\":1}"), C); }, "event",
			"UPDATE_EVENT_DATA_IF_EXISTS", R"({"evId":"ev","eventData":{"d":1}})" },
		{ "deleteIncomingEvent", [=](IServerCallback* C) { E->deleteIncomingEvent(TEXT("ev"), C); }, "event", "DELETE_INCOMING", R"({"evId":"ev"})" },
		{ "deleteIncomingEvents", [=](IServerCallback* C) { E->deleteIncomingEvents({ TEXT("a"), TEXT("b") }, C); }, "event", "DELETE_INCOMING_EVENTS",
			R"({"evIds":["a","b"]})" },
		// 2^63, the double nearest INT64_MAX, in the JSON writer's shortest form; %.17g would spell
		// the same double 9.2233720368547758e+18.
		{ "deleteIncomingEventsOlderThan, beyond 2^53 to the nearest double", [=](IServerCallback* C) { E->deleteIncomingEventsOlderThan(INT64_MAX, C); },
			"event", "DELETE_INCOMING_EVENTS_OLDER_THAN", R"({"dateMillis":9.223372036854776e+18})" },
		{ "deleteIncomingEventsOlderThan, negative", [=](IServerCallback* C) { E->deleteIncomingEventsOlderThan(-1, C); }, "event",
			"DELETE_INCOMING_EVENTS_OLDER_THAN", R"({"dateMillis":-1})" },
		{ "deleteIncomingEventsByTypeOlderThan", [=](IServerCallback* C) { E->deleteIncomingEventsByTypeOlderThan(TEXT("gift"), 1700000000000, C); }, "event",
			"DELETE_INCOMING_EVENTS_BY_TYPE_OLDER_THAN", R"({"eventType":"gift","dateMillis":1700000000000})" },
		{ "getEvents", [=](IServerCallback* C) { E->getEvents(C); }, "event", "GET_EVENTS", "{}" },

		{ "sendBasicEmail, empty body", [=](IServerCallback* C) { M->sendBasicEmail(TEXT("p1"), TEXT("Hi"), TEXT(""), C); }, "mail", "SEND_BASIC_EMAIL",
			R"({"profileId":"p1","subject":"Hi","body":""})" },
		{ "sendAdvancedEmail", [=](IServerCallback* C) { M->sendAdvancedEmail(TEXT("p1"), TEXT("{}"), C); }, "mail", "SEND_ADVANCED_EMAIL",
			R"({"profileId":"p1","serviceParams":{}})" },
		{ "sendAdvancedEmailByAddress, empty parameters", [=](IServerCallback* C) { M->sendAdvancedEmailByAddress(TEXT("a@b.c"), TEXT(""), C); }, "mail",
			"SEND_ADVANCED_EMAIL_BY_ADDRESS", R"({"emailAddress":"a@b.c","serviceParams":null})" },
		{ "sendAdvancedEmailByAddresses, nobody", [=](IServerCallback* C) { M->sendAdvancedEmailByAddresses({}, TEXT("{\"t\":1}"), C); }, "mail",
			"SEND_ADVANCED_EMAIL_BY_ADDRESSES", R"({"emailAddresses":[],"serviceParams":{"t":1}})" },
	});
}

// The uploads need real files, because the prepare request carries the size found on disk. The
// files are therefore written before the table runs and removed only once no HTTP request is
// active.
TEST_F(ServiceWireTest, FileRequests)
{
	// The process id keeps test processes that run side by side on one machine from writing or
	// deleting each other's files.
	const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("qw-wire-" + std::to_string(::getpid()));
	std::filesystem::create_directories(Dir);
	// The stream is a temporary, so it is flushed and closed at the end of this statement. All
	// 1234 bytes are on disk before an upload asks for the size.
	std::ofstream(Dir / "one.bin", std::ios::binary) << std::string(1234, 'z');
	// Opening the stream is enough to create the file, or to cut an old one to zero bytes. It
	// stands for the smallest upload, which is still accepted and announced with fileSize 0.
	std::ofstream(Dir / "empty.bin", std::ios::binary);
	const FString One((Dir / "one.bin").string());
	const FString Empty((Dir / "empty.bin").string());

	// The fileSize has to match the number of bytes written to one.bin above. The path is pasted
	// in without JSON escaping, so the text only matches while the temporary path holds no quote
	// or backslash. The rows take c_str() of this string and the next, so neither may change
	// before the table has run.
	const std::string OneData =
		R"({"cloudPath":"saves","cloudFilename":"one.bin","shareable":true,"replaceIfExists":false,"fileSize":1234,"localPath":")" + ToUtf8(One) + R"("})";
	// Empty cloud path and name are sent as "" here. The two flags are the reverse of those in the
	// first upload, so shareable and replaceIfExists cannot be mixed up unseen.
	const std::string EmptyData =
		R"({"cloudPath":"","cloudFilename":"","shareable":false,"replaceIfExists":true,"fileSize":0,"localPath":")" + ToUtf8(Empty) + R"("})";

	// Deleting one file and deleting a folder share DELETE_USER_FILES: the first sends
	// cloudFilename, the second recurse. An empty path is kept as "" when deleting but left out
	// when listing.
	QuarrowFile* F = Client->getFileService();
	QuarrowGlobalFile* G = Client->getGlobalFileService();
	// An empty category drops its key, while file details that are an array become null. Its
	// getCDNUrl uses the same operation name as the user file service, so only the service name
	// and the fileId key separate the two requests.
	QuarrowS3Handling* S = Client->getS3HandlingService();
	// The upload rows also check that uploadFile returns true. EXPECT_TRUE is not fatal, so the
	// remaining rows still run after a refused upload.
	ExpectWire({
		{ "uploadFile", [=](IServerCallback* C) { EXPECT_TRUE(F->uploadFile(TEXT("saves"), TEXT("one.bin"), true, false, One, C)); }, "file",
			"PREPARE_USER_UPLOAD", OneData.c_str() },
		{ "uploadFile, an empty file", [=](IServerCallback* C) { EXPECT_TRUE(F->uploadFile(TEXT(""), TEXT(""), false, true, Empty, C)); }, "file",
			"PREPARE_USER_UPLOAD", EmptyData.c_str() },
		{ "listUserFiles, no path", [=](IServerCallback* C) { F->listUserFiles(TEXT(""), false, C); }, "file", "LIST_USER_FILES", R"({"recurse":false})" },
		{ "listUserFiles", [=](IServerCallback* C) { F->listUserFiles(TEXT("a/b"), true, C); }, "file", "LIST_USER_FILES", R"({"cloudPath":"a/b","recurse":true})" },
		{ "deleteUserFile", [=](IServerCallback* C) { F->deleteUserFile(TEXT("p"), TEXT("f.txt"), C); }, "file", "DELETE_USER_FILES",
			R"({"cloudPath":"p","cloudFilename":"f.txt"})" },
		{ "deleteUserFiles, no path", [=](IServerCallback* C) { F->deleteUserFiles(TEXT(""), true, C); }, "file", "DELETE_USER_FILES",
			R"({"cloudPath":"","recurse":true})" },
		{ "getCDNUrl", [=](IServerCallback* C) { F->getCDNUrl(TEXT("p"), TEXT("f.txt"), C); }, "file", "GET_CDN_URL", R"({"cloudPath":"p","cloudFilename":"f.txt"})" },

		{ "getFileInfo", [=](IServerCallback* C) { G->getFileInfo(TEXT("f1"), C); }, "globalFileV3", "GET_FILE_INFO", R"({"fileId":"f1"})" },
		{ "getFileInfoSimple: \"filename\" in lower case", [=](IServerCallback* C) { G->getFileInfoSimple(TEXT("a.png"), TEXT("img"), C); }, "globalFileV3",
			"GET_FILE_INFO_SIMPLE", R"({"filename":"a.png","folderPath":"img"})" },
		{ "getGlobalCDNUrl", [=](IServerCallback* C) { G->getGlobalCDNUrl(TEXT("f1"), C); }, "globalFileV3", "GET_GLOBAL_CDN_URL", R"({"fileId":"f1"})" },
		{ "getGlobalFileList", [=](IServerCallback* C) { G->getGlobalFileList(TEXT("img"), true, C); }, "globalFileV3", "GET_GLOBAL_FILE_LIST",
			R"({"folderPath":"img","recurse":true})" },

		{ "getUpdatedFiles, no category", [=](IServerCallback* C) { S->getUpdatedFiles(TEXT(""), TEXT("{}"), C); }, "s3Handling", "GET_UPDATED_FILES",
			R"({"fileDetails":{}})" },
		{ "getUpdatedFiles, an array", [=](IServerCallback* C) { S->getUpdatedFiles(TEXT("c"), TEXT("[1]"), C); }, "s3Handling", "GET_UPDATED_FILES",
			R"({"category":"c","fileDetails":null})" },
		{ "getFileList, no category", [=](IServerCallback* C) { S->getFileList(TEXT(""), C); }, "s3Handling", "GET_FILE_LIST", "{}" },
		{ "getFileList", [=](IServerCallback* C) { S->getFileList(TEXT("c"), C); }, "s3Handling", "GET_FILE_LIST", R"({"category":"c"})" },
		{ "getCDNUrl of s3Handling", [=](IServerCallback* C) { S->getCDNUrl(TEXT("f1"), C); }, "s3Handling", "GET_CDN_URL", R"({"fileId":"f1"})" },
	});
	// The two uploads the preparations started end before their files go.
	EXPECT_TRUE(FramesUntil([]() { return FHttpModule::Get().GetNumActiveRequests() == 0; }));
	// The wait above is an EXPECT and not an ASSERT, so the directory is removed even when the
	// transfers do not finish in time.
	std::filesystem::remove_all(Dir);
}

// A call without a callback is sent all the same, and its answer goes to nobody.
TEST_F(ServiceWireTest, CallWithoutACallbackIsSent)
{
	// The count below must cover this one call only, so requests recorded earlier are dropped
	// first.
	ASSERT_TRUE(backend().clearRequests());
	FQuarrowCommsTestPeer Peer(*Client->getComms());
	// Read before the call, so that a packet sent at once still counts as new.
	const uint64 PacketsBefore = Peer.PacketId();
	Client->getEventService()->getEvents(nullptr);
	// With no callback to report the end, the test watches the comms state instead. The higher
	// packet id shows that something was sent; the empty queue and the missing active packet show
	// that it was also dealt with. Those last two alone would hold for an idle client too.
	ASSERT_TRUE(FramesUntil([&]() { return Peer.PacketId() > PacketsBefore && Peer.QueueNum() == 0 && !Peer.HasActivePacket(); }));
	const std::vector<std::pair<std::string, int32>> Bodies = QWRecordedRequests::DispatcherBodies(backend());
	// Exactly one body means the call was neither lost nor sent twice. The check is fatal because
	// Bodies[0] is read next.
	ASSERT_EQ(Bodies.size(), 1u);
	// Only the end of the body is compared, which leaves out whatever precedes the messages. Since
	// the text starts at the opening of the array and runs to the last brace, it also proves that
	// getEvents is the only message in the packet.
	const std::string Tail = R"("messages":[{"service":"event","operation":"GET_EVENTS","data":{}}]})";
	// With a shorter body the unsigned subtraction below would wrap around and substr would throw,
	// so the length is checked first.
	ASSERT_GE(Bodies[0].first.size(), Tail.size());
	// The tail is 68 characters long, so a body of 100 characters would be compared from position
	// 32 on.
	EXPECT_EQ(Bodies[0].first.substr(Bodies[0].first.size() - Tail.size()), Tail);
}
