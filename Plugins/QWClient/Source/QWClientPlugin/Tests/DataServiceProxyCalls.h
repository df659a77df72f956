/*
 * Builds the expected-message table for these services. Calls makes the rows, each pairing a
 * reflected function and its pin values with the service, operation and JSON data the call must
 * produce, and some carry a closing note on the case covered. Classes and ImmediateFunctions
 * describe the same set of nodes from the other side, so a new node needs a row in Calls or an
 * entry in ImmediateFunctions. EndsSession tells a runner which rows leave it without a session.
 * The caller supplies the ACL object and the upload file, and both must match the values written
 * into the expected texts.
 */
#pragma once

// One table of calls of the proxies of the data, economy and content services, each node at least
// once, the irregular ones more often: the function, its pins without the wrapper pin, and the
// message it must send, written from the services' wire format (rows: ServiceProxyCalls.h). The
// unit tests run it without a wrapper; the integration tests run it against the local backend. The
// functions that answer at once (the upload queries, the time conversions) have tests of their own.

#include "CoreMinimal.h"
#include "BlueprintProxies/QWAppStoreProxy.h"
#include "BlueprintProxies/QWBlockchainProxy.h"
#include "BlueprintProxies/QWCampaignProxy.h"
#include "BlueprintProxies/QWCustomEntityProxy.h"
#include "BlueprintProxies/QWDataStreamProxy.h"
#include "BlueprintProxies/QWEntityProxy.h"
#include "BlueprintProxies/QWEventProxy.h"
#include "BlueprintProxies/QWFileProxy.h"
#include "BlueprintProxies/QWGamificationProxy.h"
#include "BlueprintProxies/QWGlobalAppProxy.h"
#include "BlueprintProxies/QWGlobalEntityProxy.h"
#include "BlueprintProxies/QWGlobalFileProxy.h"
#include "BlueprintProxies/QWGlobalStatisticsProxy.h"
#include "BlueprintProxies/QWItemCatalogProxy.h"
#include "BlueprintProxies/QWMailProxy.h"
#include "BlueprintProxies/QWPlaybackStreamProxy.h"
#include "BlueprintProxies/QWPlayerStateProxy.h"
#include "BlueprintProxies/QWPlayerStatisticsEventProxy.h"
#include "BlueprintProxies/QWPlayerStatisticsProxy.h"
#include "BlueprintProxies/QWProfanityProxy.h"
#include "BlueprintProxies/QWRedemptionCodeProxy.h"
#include "BlueprintProxies/QWS3HandlingProxy.h"
#include "BlueprintProxies/QWScriptProxy.h"
#include "BlueprintProxies/QWTimeProxy.h"
#include "BlueprintProxies/QWTimeUtilsProxy.h"
#include "BlueprintProxies/QWUserItemsProxy.h"
#include "BlueprintProxies/QWVirtualCurrencyProxy.h"
#include "Misc/DateTime.h"
#include "ServiceProxyCalls.h"

#include <string>
#include <utility>
#include <vector>

namespace QWDataProxyCalls
{
	using QWServiceProxyCalls::FProxyCall;
	using QWServiceProxyCalls::Ids;
	using QWServiceProxyCalls::Pins;
	using QWServiceProxyCalls::PinsWithWrapper;

	// The classes whose functions are nodes.
	inline std::vector<UClass*> Classes()
	{
		// The list holds the same classes, in the same order, as the blocks of rows in Calls, so
		// adding a proxy class means extending both. UQWTimeUtilsProxy is left out on purpose: it
		// has no row, and its functions are listed in ImmediateFunctions instead.
		return { UQWTimeProxy::StaticClass(), UQWEventProxy::StaticClass(), UQWMailProxy::StaticClass(), UQWGlobalAppProxy::StaticClass(),
			UQWGlobalStatisticsProxy::StaticClass(), UQWPlayerStatisticsEventProxy::StaticClass(), UQWCampaignProxy::StaticClass(),
			UQWScriptProxy::StaticClass(), UQWDataStreamProxy::StaticClass(), UQWPlaybackStreamProxy::StaticClass(), UQWEntityProxy::StaticClass(),
			UQWCustomEntityProxy::StaticClass(), UQWGlobalEntityProxy::StaticClass(), UQWFileProxy::StaticClass(), UQWGlobalFileProxy::StaticClass(),
			UQWS3HandlingProxy::StaticClass(), UQWProfanityProxy::StaticClass(), UQWAppStoreProxy::StaticClass(), UQWBlockchainProxy::StaticClass(),
			UQWRedemptionCodeProxy::StaticClass(), UQWItemCatalogProxy::StaticClass(), UQWUserItemsProxy::StaticClass(),
			UQWVirtualCurrencyProxy::StaticClass(), UQWPlayerStateProxy::StaticClass(), UQWPlayerStatisticsProxy::StaticClass(),
			UQWGamificationProxy::StaticClass() };
	}

	// The functions of these classes and of UQWTimeUtilsProxy that answer at once: no proxy, no row.
	inline std::vector<std::pair<UClass*, std::string>> ImmediateFunctions()
	{
		// UQWFileProxy has both kinds of function: its upload queries go in this list, while
		// UploadFile and the file listing, deletion and URL calls send messages and have rows in
		// Calls.
		UClass* const File = UQWFileProxy::StaticClass();
		UClass* const Time = UQWTimeUtilsProxy::StaticClass();
		// Functions are named by text, so renaming one of them in its proxy class does not break
		// the build here; the entry has to be changed by hand.
		return { { File, "CancelUpload" }, { File, "GetUploadProgress" }, { File, "GetUploadBytesTransferred" },
			{ File, "GetUploadTotalBytesToTransfer" }, { Time, "UTCDateTimeToUTCMillisBP" }, { Time, "UTCMillisToUTCDateTime" },
			{ Time, "LocalTimeToUTCTimeBP" }, { Time, "UTCTimeToLocalTimeBP" } };
	}

	// The size of the local file that the UploadFile row names.
	constexpr int32 UploadFileBytes = 1234;

	// The calls that end the backend's session of the wrapper that makes them.
	inline bool EndsSession(const FProxyCall& Call)
	{
		// The test looks at the message rather than the function name, so the DeleteUser row is
		// caught through its operation FULL_PLAYER_RESET. GAME_DATA_RESET, which ResetUserState
		// sends to the same service, is not counted. The service is compared too, so an operation
		// of the same name in another service would not match.
		return Call.Service == "playerState" && (Call.Operation == "LOGOUT" || Call.Operation == "FULL_PLAYER_RESET");
	}

	// Acl is connected to the ACL pins of the rows that need an ACL object: an entity ACL with
	// "other" READ_ONLY (1). UploadPath names an existing file of UploadFileBytes bytes.
	inline std::vector<FProxyCall> Calls(UObject* Acl, const FString& UploadPath)
	{
		// 2023-11-14 22:13:20.123 UTC, that is 1700000000123 ms.
		const FDateTime Date(2023, 11, 14, 22, 13, 20, 123);
		// An empty list with a real element type. The rows that use it expect an empty JSON array,
		// so a list pin left empty must still put its key in the message.
		const TArray<FString> None;
		// Two different ids in a fixed order, so the expected array shows both that the whole list
		// is sent and that its order is kept.
		const TArray<FString> Two = Ids({ "p1", "p2" });
		// A null with the type UObject*, so that Pins gets the same argument type as it does for
		// Acl; a bare nullptr would have a type of its own. Rows that use it expect a message with
		// no "acl" key at all, rather than a null one.
		UObject* const NoAcl = nullptr;
		// A fragment without outer braces, spliced into the expected texts of the rows that pass
		// Acl. It must say the same as the object the caller hands in: if the caller's ACL had
		// another "other" value, those rows would expect the wrong message.
		const std::string AclJson = R"("acl":{"other":1})";

		// A row is written as class, function name, pins, service, operation, expected data and,
		// where the case needs explaining, a note. Pins follow the order of the function's
		// parameters, while the expected text follows the order of the message, and the two differ
		// in several rows below.
		std::vector<FProxyCall> C;

		// A call without parameters still has a data object, an empty one, so the expected text is
		// "{}" and not an empty string.
		C.push_back({ UQWTimeProxy::StaticClass(), TEXT("ReadServerTime"), Pins(), "time", "READ", "{}" });

		UClass* const EV = UQWEventProxy::StaticClass();
		// JSON typed into a text pin arrives as a nested object: the pin text {"g":1} becomes the
		// value of eventData itself and is not sent as a quoted string. The raw string literals
		// keep the quotes readable without escapes.
		C.push_back({ EV, TEXT("SendEvent"), Pins("p2", "gift", R"({"g":1})"), "event", "SEND", R"({"toId":"p2","eventType":"gift","eventData":{"g":1}})" });
		// Read this with the next row: the text "{}" gives an empty object and empty text gives
		// null. The two inputs are different messages, and neither drops the eventData key.
		C.push_back({ EV, TEXT("SendEventToProfiles"), Pins(None, "gift", "{}"), "event", "SEND_EVENT_TO_PROFILES",
			R"({"toIds":[],"eventType":"gift","eventData":{}})", "no profiles" });
		C.push_back({ EV, TEXT("SendEventToProfiles"), Pins(Two, "gift", ""), "event", "SEND_EVENT_TO_PROFILES",
			R"({"toIds":["p1","p2"],"eventType":"gift","eventData":null})", "empty data" });
		// The two update functions take the same pins and send the same keys; only the operation
		// tells them apart. The data differs, 1 here and 2 in the next row, so that the messages
		// are also distinct.
		C.push_back({ EV, TEXT("UpdateIncomingEventData"), Pins("ev", R"({"d":1})"), "event", "UPDATE_EVENT_DATA", R"({"evId":"ev","eventData":{"d":1}})" });
		C.push_back({ EV, TEXT("UpdateIncomingEventDataIfExists"), Pins("ev", R"({"d":2})"), "event", "UPDATE_EVENT_DATA_IF_EXISTS",
			R"({"evId":"ev","eventData":{"d":2}})" });
		C.push_back({ EV, TEXT("DeleteIncomingEvent"), Pins("ev"), "event", "DELETE_INCOMING", R"({"evId":"ev"})" });
		C.push_back({ EV, TEXT("DeleteIncomingEvents"), Pins(None), "event", "DELETE_INCOMING_EVENTS", R"({"evIds":[]})", "no ids" });
		// The cast makes the argument 64 bits wide. A date in milliseconds such as 1700000000000
		// is far above the 32-bit limit of 2147483647, so a pin or message field of 32 bits could
		// not carry it.
		C.push_back({ EV, TEXT("DeleteIncomingEventsOlderThan"), Pins(int64(1700000000000)), "event", "DELETE_INCOMING_EVENTS_OLDER_THAN",
			R"({"dateMillis":1700000000000})" });
		// A negative date is passed on as it stands, without being clamped to 0 or left out. The
		// cast is needed here because a plain -1 would be a 32-bit int.
		C.push_back({ EV, TEXT("DeleteIncomingEventsByTypeOlderThan"), Pins("gift", int64(-1)), "event", "DELETE_INCOMING_EVENTS_BY_TYPE_OLDER_THAN",
			R"({"eventType":"gift","dateMillis":-1})" });
		C.push_back({ EV, TEXT("GetEvents"), Pins(), "event", "GET_EVENTS", "{}" });

		UClass* const ML = UQWMailProxy::StaticClass();
		C.push_back({ ML, TEXT("SendBasicEmail"), Pins("p1", "Hi", "Body"), "mail", "SEND_BASIC_EMAIL", R"({"profileId":"p1","subject":"Hi","body":"Body"})" });
		// Empty serviceParams become null and the key stays, the same rule as for event data. The
		// row for one address below covers filled parameters, and the row for several addresses
		// covers an empty object.
		C.push_back({ ML, TEXT("SendAdvancedEmail"), Pins("p1", ""), "mail", "SEND_ADVANCED_EMAIL", R"({"profileId":"p1","serviceParams":null})",
			"empty parameters" });
		C.push_back({ ML, TEXT("SendAdvancedEmailByAddress"), Pins("a@b.c", R"({"t":1})"), "mail", "SEND_ADVANCED_EMAIL_BY_ADDRESS",
			R"({"emailAddress":"a@b.c","serviceParams":{"t":1}})" });
		C.push_back({ ML, TEXT("SendAdvancedEmailByAddresses"), Pins(Ids({ "a@b.c", "d@e.f" }), "{}"), "mail", "SEND_ADVANCED_EMAIL_BY_ADDRESSES",
			R"({"emailAddresses":["a@b.c","d@e.f"],"serviceParams":{}})" });

		UClass* const GA = UQWGlobalAppProxy::StaticClass();
		C.push_back({ GA, TEXT("ReadProperties"), Pins(), "globalApp", "READ_PROPERTIES", "{}" });
		C.push_back({ GA, TEXT("ReadSelectedProperties"), Pins(None), "globalApp", "READ_SELECTED_PROPERTIES", R"({"propertyNames":[]})",
			"no names; the wrapper second" });
		// The names are given out of alphabetical order, so a node that sorted them would send
		// ["a","b"] and fail the row.
		C.push_back({ GA, TEXT("ReadPropertiesInCategories"), Pins(Ids({ "b", "a" })), "globalApp", "READ_PROPERTIES_IN_CATEGORIES",
			R"({"categories":["b","a"]})", "the wrapper second" });

		UClass* const GS = UQWGlobalStatisticsProxy::StaticClass();
		C.push_back({ GS, TEXT("ReadAllGlobalStats"), Pins(), "globalGameStatistics", "READ", "{}" });
		C.push_back({ GS, TEXT("ReadGlobalStatsSubset"), Pins(Ids({ "wins", "losses" })), "globalGameStatistics", "READ_SUBSET",
			R"({"statistics":["wins","losses"]})" });
		// The function belongs to the global statistics proxy, but its message goes to another
		// service under a longer operation name. A runner therefore cannot derive the service from
		// the class of the row.
		C.push_back({ GS, TEXT("ReadGlobalStatsForCategory"), Pins("c"), "gamification", "READ_GAME_STATISTICS_BY_CATEGORY", R"({"category":"c"})",
			"sent to gamification" });
		C.push_back({ GS, TEXT("IncrementGlobalGameStat"), Pins(R"({"s":1})"), "globalGameStatistics", "UPDATE_INCREMENT", R"({"statistics":{"s":1}})" });
		// Empty statistics keep their key with a null value, while the row above sends filled
		// statistics as an object under the same key.
		C.push_back({ GS, TEXT("ProcessStatistics"), Pins(""), "globalGameStatistics", "PROCESS_STATISTICS", R"({"statistics":null})", "empty" });

		UClass* const SE = UQWPlayerStatisticsEventProxy::StaticClass();
		// Zero is a value like any other here: the key must be present with 0, so a node that
		// treated 0 as "not set" would fail.
		C.push_back({ SE, TEXT("TriggerStatsEvent"), Pins("e", 0), "playerStatisticsEvent", "TRIGGER", R"({"eventName":"e","eventMultiplier":0})",
			"multiplier 0" });
		// The pin text is a JSON array, not an object, and has to come through as an array under
		// "events".
		C.push_back({ SE, TEXT("TriggerStatsEvents"), Pins(R"([{"eventName":"e"}])"), "playerStatisticsEvent", "TRIGGER_MULTIPLE",
			R"({"events":[{"eventName":"e"}]})" });

		UClass* const CA = UQWCampaignProxy::StaticClass();
		// Optional JSON follows another rule than event data: empty text removes the key, so the
		// whole message is "{}". The next row shows the same function with options, where the key
		// is optionsJson.
		C.push_back({ CA, TEXT("GetMyCampaigns"), Pins(""), "campaign", "GET_MY_CAMPAIGNS", "{}", "no options" });
		C.push_back({ CA, TEXT("GetMyCampaigns"), Pins(R"({"o":1})"), "campaign", "GET_MY_CAMPAIGNS", R"({"optionsJson":{"o":1}})" });

		UClass* const SC = UQWScriptProxy::StaticClass();
		// Empty script data leaves scriptData out instead of sending null. The scheduling by
		// minutes and the asynchronous peer call below follow the same rule.
		C.push_back({ SC, TEXT("RunScript"), Pins("s", ""), "script", "RUN", R"({"scriptName":"s"})", "no data" });
		C.push_back({ SC, TEXT("RunScript"), Pins("s", R"({"a":1})"), "script", "RUN", R"({"scriptName":"s","scriptData":{"a":1}})" });
		// The milliseconds pass through unchanged, including the last three digits 123. Compare
		// GetScheduledCloudScripts below, which takes a date instead of a number and loses them.
		C.push_back({ SC, TEXT("ScheduleRunScriptMillisUTC"), Pins("s", R"({"a":1})", int64(1700000000123)), "script", "SCHEDULE_CLOUD_SCRIPT",
			R"({"scriptName":"s","scriptData":{"a":1},"startDateUTC":1700000000123})" });
		// Both scheduling functions send the same operation; the key tells them apart,
		// minutesFromNow here and startDateUTC in the row above.
		C.push_back({ SC, TEXT("ScheduleRunScriptMinutes"), Pins("s", "", 5), "script", "SCHEDULE_CLOUD_SCRIPT", R"({"scriptName":"s","minutesFromNow":5})" });
		C.push_back({ SC, TEXT("RunParentScript"), Pins("s", R"({"a":1})", "Parent"), "script", "RUN_PARENT_SCRIPT",
			R"({"scriptName":"s","scriptData":{"a":1},"parentLevel":"Parent"})" });
		C.push_back({ SC, TEXT("CancelScheduledScript"), Pins("j1"), "script", "CANCEL_SCHEDULED_SCRIPT", R"({"jobId":"j1"})" });
		// The peer is the last pin but stands before scriptData in the expected text. The pins are
		// listed in the order of the function, so the two orders must not be aligned by mistake
		// when the row is edited.
		C.push_back({ SC, TEXT("RunPeerScript"), Pins("s", R"({"a":1})", "peer"), "script", "RUN_PEER_SCRIPT",
			R"({"scriptName":"s","peer":"peer","scriptData":{"a":1}})" });
		C.push_back({ SC, TEXT("RunPeerScriptAsync"), Pins("s", "", "peer"), "script", "RUN_PEER_SCRIPT_ASYNC", R"({"scriptName":"s","peer":"peer"})" });
		C.push_back({ SC, TEXT("GetRunningOrQueuedCloudScripts"), Pins(), "script", "GET_RUNNING_OR_QUEUED_CLOUD_SCRIPTS", "{}" });
		// The date pin is turned into milliseconds since 1970 in whole seconds: 22:13:20.123
		// becomes 1700000000 seconds, times 1000 gives 1700000000000, and the .123 is gone. The
		// date has a fraction exactly so that this step shows.
		C.push_back({ SC, TEXT("GetScheduledCloudScripts"), Pins(Date), "script", "GET_SCHEDULED_CLOUD_SCRIPTS", R"({"startDateUTC":1700000000000})",
			"whole seconds: the milliseconds dropped" });

		UClass* const DS = UQWDataStreamProxy::StaticClass();
		// Empty properties leave eventProperties out. The page, screen and track functions take
		// the same two pins, so between them the three rows cover the case without properties and
		// the case with them.
		C.push_back({ DS, TEXT("CustomPageEvent"), Pins("e", ""), "dataStream", "CUSTOM_PAGE_EVENT", R"({"eventName":"e"})", "no properties" });
		C.push_back({ DS, TEXT("CustomScreenEvent"), Pins("e", R"({"p":1})"), "dataStream", "CUSTOM_SCREEN_EVENT", R"({"eventName":"e","eventProperties":{"p":1}})" });
		C.push_back({ DS, TEXT("CustomTrackEvent"), Pins("e", R"({"p":2})"), "dataStream", "CUSTOM_TRACK_EVENT", R"({"eventName":"e","eventProperties":{"p":2}})" });
		// Eight pins in the order of their keys. Each text value is different, so two swapped
		// pins, for example the user name "u" and the email "u@e", would give a visibly wrong
		// message.
		C.push_back({ DS, TEXT("SubmitCrashReport"), Pins("t", "m", R"({"c":1})", "log", "u", "u@e", "n", true), "dataStream", "SEND_CRASH_REPORT",
			R"({"crashType":"t","errorMsg":"m","crashJson":{"c":1},"crashLog":"log","userName":"u","userEmail":"u@e","userNotes":"n","userSubmitted":true})" });

		UClass* const PS = UQWPlaybackStreamProxy::StaticClass();
		C.push_back({ PS, TEXT("StartStream"), Pins("p2", true), "playbackStream", "START_STREAM", R"({"targetPlayerId":"p2","includeSharedData":true})" });
		C.push_back({ PS, TEXT("ReadStream"), Pins("ps"), "playbackStream", "READ_STREAM", R"({"playbackStreamId":"ps"})" });
		C.push_back({ PS, TEXT("EndStream"), Pins("ps"), "playbackStream", "END_STREAM", R"({"playbackStreamId":"ps"})" });
		C.push_back({ PS, TEXT("DeleteStream"), Pins("ps"), "playbackStream", "DELETE_STREAM", R"({"playbackStreamId":"ps"})" });
		// Two JSON pins side by side, each with its own key inside, so that an exchange of
		// eventData and summary would show.
		C.push_back({ PS, TEXT("AddEvent"), Pins("ps", R"({"e":1})", R"({"s":1})"), "playbackStream", "ADD_EVENT",
			R"({"playbackStreamId":"ps","eventData":{"e":1},"summary":{"s":1}})" });
		// This row and the next differ in the key for the player and use different ids and limits,
		// p1 with 5 and p2 with 3, so a mix-up of initiating and target player cannot pass unseen.
		C.push_back({ PS, TEXT("GetRecentStreamsForInitiatingPlayer"), Pins("p1", 5), "playbackStream", "GET_RECENT_STREAMS_FOR_INITIATING_PLAYER",
			R"({"initiatingPlayerId":"p1","maxNumStreams":5})" });
		C.push_back({ PS, TEXT("GetRecentStreamsForTargetPlayer"), Pins("p2", 3), "playbackStream", "GET_RECENT_STREAMS_FOR_TARGET_PLAYER",
			R"({"targetPlayerId":"p2","maxNumStreams":3})" });
		C.push_back({ PS, TEXT("ProtectStreamUntil"), Pins("ps", 7), "playbackStream", "PROTECT_STREAM_UNTIL", R"({"playbackStreamId":"ps","numDays":7})" });

		UClass* const EN = UQWEntityProxy::StaticClass();
		// The raw literal ends with a comma, then the ACL fragment and the closing brace follow,
		// which gives {"entityType":"t","data":{"a":1},"acl":{"other":1}}. Because AclJson is a
		// std::string, the joins around it are string concatenations.
		C.push_back({ EN, TEXT("CreateEntity"), Pins("t", R"({"a":1})", Acl), "entity", "CREATE", R"({"entityType":"t","data":{"a":1},)" + AclJson + "}" });
		C.push_back({ EN, TEXT("CreateEntity"), Pins("t", R"({"a":1})", NoAcl), "entity", "CREATE", R"({"entityType":"t","data":{"a":1}})", "no ACL" });
		// A version of -1 is sent like any other number. Here the ACL sits in the middle of the
		// text, so the literal after the fragment has to begin with a comma.
		C.push_back({ EN, TEXT("UpdateEntity"), Pins("e1", "t", R"({"a":1})", Acl, -1), "entity", "UPDATE",
			R"({"entityId":"e1","entityType":"t","data":{"a":1},)" + AclJson + R"(,"version":-1})", "version -1 is sent" });
		C.push_back({ EN, TEXT("GetEntity"), Pins("e1"), "entity", "READ", R"({"entityId":"e1"})" });
		C.push_back({ EN, TEXT("GetSingleton"), Pins("t"), "entity", "READ_SINGLETON", R"({"entityType":"t"})" });
		C.push_back({ EN, TEXT("UpdateSingleton"), Pins("t", R"({"b":true})"), "entity", "UPDATE_SINGLETON", R"({"entityType":"t","data":{"b":true}})" });
		C.push_back({ EN, TEXT("DeleteEntity"), Pins("e1"), "entity", "DELETE", R"({"entityId":"e1"})" });
		C.push_back({ EN, TEXT("DeleteSingleton"), Pins("t"), "entity", "DELETE_SINGLETON", R"({"entityType":"t"})" });
		C.push_back({ EN, TEXT("GetEntitiesByType"), Pins("t"), "entity", "READ_BY_TYPE", R"({"entityType":"t"})" });
		C.push_back({ EN, TEXT("UpdateSharedEntity"), Pins("e1", "p1", "t", "{}"), "entity", "UPDATE_SHARED",
			R"({"entityId":"e1","targetPlayerId":"p1","entityType":"t","data":{}})" });
		// Both query texts are empty and both keys disappear, leaving only the limit. GetListCount
		// of the global entities, further down, keeps its where key with null for the same input.
		C.push_back({ EN, TEXT("GetList"), Pins("", "", 5), "entity", "GET_LIST", R"({"maxReturn":5})", "no query" });
		C.push_back({ EN, TEXT("GetListCount"), Pins(R"({"x":1})"), "entity", "GET_LIST_COUNT", R"({"where":{"x":1}})" });
		C.push_back({ EN, TEXT("GetPage"), Pins(R"({"c":1})"), "entity", "GET_PAGE", R"({"context":{"c":1}})" });
		// GetPage sends its context as an object, but the offset variant sends it as a JSON
		// string. Inside the raw literal the backslashes are literal characters, so the expected
		// value is the text {"c":1} with its quotes escaped.
		C.push_back({ EN, TEXT("GetPageOffset"), Pins(R"({"c":1})", 2), "entity", "GET_PAGE_BY_OFFSET", R"({"context":"{\"c\":1}","pageOffset":2})",
			"the context as text" });
		C.push_back({ EN, TEXT("IncrementUserEntityData"), Pins("e1", R"({"n":1})"), "entity", "INCREMENT_USER_ENTITY_DATA", R"({"entityId":"e1","data":{"n":1}})" });
		C.push_back({ EN, TEXT("IncrementSharedUserEntityData"), Pins("e1", "p1", R"({"n":1})"), "entity", "INCREMENT_SHARED_USER_ENTITY_DATA",
			R"({"entityId":"e1","targetPlayerId":"p1","data":{"n":1}})" });
		// The pins come as entity and then profile, while the message starts with targetPlayerId.
		// The shared increment above takes the same first two pins but sends entityId first, so
		// the order cannot be copied from one row to the other.
		C.push_back({ EN, TEXT("GetSharedEntityForProfileId"), Pins("e1", "p1"), "entity", "READ_SHARED_ENTITY", R"({"targetPlayerId":"p1","entityId":"e1"})",
			"the profile goes first" });
		C.push_back({ EN, TEXT("GetSharedEntitiesForProfileId"), Pins("p1"), "entity", "READ_SHARED", R"({"targetPlayerId":"p1"})" });
		// where and orderBy are both JSON pins, with different field names and signs, so swapping
		// them would change the message.
		C.push_back({ EN, TEXT("GetSharedEntitiesListForProfileId"), Pins("p1", R"({"x":1})", R"({"y":-1})", 10), "entity", "READ_SHARED_ENTITIES_LIST",
			R"({"targetPlayerId":"p1","where":{"x":1},"orderBy":{"y":-1},"maxReturn":10})" });

		UClass* const CE = UQWCustomEntityProxy::StaticClass();
		// Custom entities use the key dataJson where plain entities use data. The time to live is
		// typed as text, "3600", and must arrive as the number 3600 without quotes.
		C.push_back({ CE, TEXT("CreateEntity"), Pins("t", R"({"a":1})", Acl, "3600", true), "customEntity", "CREATE_ENTITY",
			R"({"entityType":"t","dataJson":{"a":1},)" + AclJson + R"(,"timeToLive":3600,"isOwned":true})" });
		// Three kinds of empty input in one row, each with its own result: empty data gives null,
		// a missing ACL leaves its key out, and an empty time to live gives the number 0.
		C.push_back({ CE, TEXT("CreateEntity"), Pins("t", "", NoAcl, "", false), "customEntity", "CREATE_ENTITY",
			R"({"entityType":"t","dataJson":null,"timeToLive":0,"isOwned":false})", "no ACL, no time to live" });
		C.push_back({ CE, TEXT("DeleteEntity"), Pins("t", "e1", 2), "customEntity", "DELETE_ENTITY", R"({"entityType":"t","entityId":"e1","version":2})" });
		C.push_back({ CE, TEXT("GetCount"), Pins("t", R"({"x":1})"), "customEntity", "GET_COUNT", R"({"entityType":"t","whereJson":{"x":1}})" });
		C.push_back({ CE, TEXT("GetEntityPage"), Pins("t", R"({"c":1})"), "customEntity", "GET_ENTITY_PAGE", R"({"entityType":"t","context":{"c":1}})" });
		// The same rule as for plain entities: the page call sends the context as an object, the
		// offset call as escaped text.
		C.push_back({ CE, TEXT("GetEntityPageOffset"), Pins("t", R"({"a":1})", 3), "customEntity", "GET_ENTITY_PAGE_OFFSET",
			R"({"entityType":"t","context":"{\"a\":1}","pageOffset":3})", "the context as text" });
		// 5000000000 is above 4294967296, so even an unsigned 32-bit value would wrap. The row
		// holds the limit to 64 bits from the pin to the message.
		C.push_back({ CE, TEXT("GetRandomEntitiesMatching"), Pins("t", R"({"x":1})", int64(5000000000)), "customEntity", "GET_RANDOM_ENTITIES_MATCHING",
			R"({"entityType":"t","whereJson":{"x":1},"maxReturn":5000000000})", "beyond 32 bits" });
		C.push_back({ CE, TEXT("ReadEntity"), Pins("t", "e1"), "customEntity", "READ_ENTITY", R"({"entityType":"t","entityId":"e1"})" });
		C.push_back({ CE, TEXT("IncrementData"), Pins("t", "e1", R"({"n":2})"), "customEntity", "INCREMENT_DATA",
			R"({"entityType":"t","entityId":"e1","fieldsJson":{"n":2}})" });
		C.push_back({ CE, TEXT("IncrementSingletonData"), Pins("t", R"({"n":2})"), "customEntity", "INCREMENT_SINGLETON_DATA",
			R"({"entityType":"t","fieldsJson":{"n":2}})" });
		// The time to live is read up to the first character that is not a digit, so "42s" gives
		// 42. The unit is not interpreted; it is just where reading stops.
		C.push_back({ CE, TEXT("UpdateEntity"), Pins("t", "e1", 4, R"({"a":1})", Acl, "42s"), "customEntity", "UPDATE_ENTITY",
			R"({"entityType":"t","entityId":"e1","version":4,"dataJson":{"a":1},)" + AclJson + R"(,"timeToLive":42})", "the digits before the letter" });
		C.push_back({ CE, TEXT("UpdateEntityFields"), Pins("t", "e1", 4, R"({"f":1})"), "customEntity", "UPDATE_ENTITY_FIELDS",
			R"({"entityType":"t","entityId":"e1","version":4,"fieldsJson":{"f":1}})" });
		C.push_back({ CE, TEXT("DeleteEntities"), Pins("t", R"({"d":1})"), "customEntity", "DELETE_ENTITIES", R"({"entityType":"t","deleteCriteria":{"d":1}})" });
		C.push_back({ CE, TEXT("ReadSingleton"), Pins("t"), "customEntity", "READ_SINGLETON", R"({"entityType":"t"})" });
		// Deleting a custom singleton takes a version and sends it, unlike DeleteSingleton of the
		// plain entities above, which sends the type alone.
		C.push_back({ CE, TEXT("DeleteSingleton"), Pins("t", 3), "customEntity", "DELETE_SINGLETON", R"({"entityType":"t","version":3})" });
		// The text "-1" keeps its sign and becomes the number -1. It is distinct from empty text,
		// which the CreateEntity row above expects as 0.
		C.push_back({ CE, TEXT("UpdateSingleton"), Pins("t", 3, R"({"a":1})", NoAcl, "-1"), "customEntity", "UPDATE_SINGLETON",
			R"({"entityType":"t","version":3,"dataJson":{"a":1},"timeToLive":-1})", "no ACL" });
		C.push_back({ CE, TEXT("UpdateSingletonFields"), Pins("t", 3, R"({"f":1})"), "customEntity", "UPDATE_SINGLETON_FIELDS",
			R"({"entityType":"t","version":3,"fieldsJson":{"f":1}})" });
		// The shard key is a JSON pin of its own and is sent as an object next to fieldsJson, not
		// merged into it.
		C.push_back({ CE, TEXT("UpdateEntityFieldsSharded"), Pins("t", "e1", 4, R"({"f":1})", R"({"k":"s"})"), "customEntity", "UPDATE_ENTITY_FIELDS_SHARDED",
			R"({"entityType":"t","entityId":"e1","version":4,"fieldsJson":{"f":1},"shardKeyJson":{"k":"s"}})" });

		UClass* const GE = UQWGlobalEntityProxy::StaticClass();
		// The pins run time to live, ACL, data, while the message has data before the ACL. The key
		// for the data is plain "data" here, not dataJson as for custom entities.
		C.push_back({ GE, TEXT("CreateEntity"), Pins("t", "60", Acl, R"({"a":1})"), "globalEntity", "CREATE",
			R"({"entityType":"t","timeToLive":60,"data":{"a":1},)" + AclJson + "}" });
		// An empty time to live becomes 0 and keeps its key, while the missing ACL loses its key.
		// The data "{}" stays an empty object.
		C.push_back({ GE, TEXT("CreateEntity"), Pins("t", "", NoAcl, "{}"), "globalEntity", "CREATE", R"({"entityType":"t","timeToLive":0,"data":{}})",
			"no ACL, no time to live" });
		C.push_back({ GE, TEXT("CreateEntityWithIndexedId"), Pins("t", "idx", "-1", Acl, "{}"), "globalEntity", "CREATE_WITH_INDEXED_ID",
			R"({"entityType":"t","entityIndexedId":"idx","timeToLive":-1,"data":{},)" + AclJson + "}" });
		C.push_back({ GE, TEXT("UpdateEntity"), Pins("g1", 2, R"({"a":1})"), "globalEntity", "UPDATE", R"({"entityId":"g1","version":2,"data":{"a":1}})" });
		C.push_back({ GE, TEXT("UpdateEntityAcl"), Pins("g1", 2, Acl), "globalEntity", "UPDATE_ACL", R"({"entityId":"g1","version":2,)" + AclJson + "}" });
		// Without an ACL object the update still goes out, with only the id and the version; the
		// function does not refuse the call.
		C.push_back({ GE, TEXT("UpdateEntityAcl"), Pins("g1", 2, NoAcl), "globalEntity", "UPDATE_ACL", R"({"entityId":"g1","version":2})", "no ACL" });
		// The time to live typed as text: the leading decimal number, 0 without one, the limits beyond.
		const std::vector<std::pair<const char*, const char*>> TimesToLive = {
			{ "3600", "3600" }, { "  42", "42" }, { "\t5", "5" }, { "+7", "7" }, { "-1", "-1" }, { "abc", "0" }, { "0x10", "0" }, { "   ", "0" },
			{ "99999999999999999999", "9.223372036854776e+18" }, { "-99999999999999999999", "-9.223372036854776e+18" },
			{ "-", "0" }, { "12 34", "12" },
		};
		// One row per text, all through the same function. Leading spaces and tabs are skipped and
		// one sign is accepted, so "+7" gives 7. Reading stops at the first other character: "12
		// 34" gives 12 and "0x10" gives 0, since hexadecimal is not read. Twenty nines exceed the
		// 64-bit range and end at its limit, 9223372036854775807, which the expected text writes
		// as a rounded floating-point number.
		for (const auto& [Text, Sent] : TimesToLive)
		{
			// Each first literal is wrapped in std::string because two character pointers cannot
			// be added in C++. The input text becomes part of the note, so a failing row can be
			// told from the others that call the same function.
			C.push_back({ GE, TEXT("UpdateEntityTimeToLive"), Pins("g1", 2, Text), "globalEntity", "UPDATE_TIME_TO_LIVE",
				std::string(R"({"entityId":"g1","version":2,"timeToLive":)") + Sent + "}", std::string("time to live \"") + Text + "\"" });
		}
		C.push_back({ GE, TEXT("DeleteEntity"), Pins("g1", 2), "globalEntity", "DELETE", R"({"entityId":"g1","version":2})" });
		C.push_back({ GE, TEXT("ReadEntity"), Pins("g1"), "globalEntity", "READ", R"({"entityId":"g1"})" });
		// An empty where leaves its key out while the filled orderBy is sent, the opposite of the
		// count below, where an empty where is sent as null.
		C.push_back({ GE, TEXT("GetList"), Pins("", R"({"o":1})", 7), "globalEntity", "GET_LIST", R"({"orderBy":{"o":1},"maxReturn":7})", "no where" });
		C.push_back({ GE, TEXT("GetListByIndexedId"), Pins("idx", 3), "globalEntity", "GET_LIST_BY_INDEXED_ID", R"({"entityIndexedId":"idx","maxReturn":3})" });
		C.push_back({ GE, TEXT("GetListCount"), Pins(""), "globalEntity", "GET_LIST_COUNT", R"({"where":null})", "empty" });
		C.push_back({ GE, TEXT("GetPage"), Pins(R"({"c":1})"), "globalEntity", "GET_PAGE", R"({"context":{"c":1}})" });
		C.push_back({ GE, TEXT("GetPageOffset"), Pins(R"({"c":1})", 1), "globalEntity", "GET_PAGE_BY_OFFSET", R"({"context":"{\"c\":1}","pageOffset":1})",
			"the context as text" });
		C.push_back({ GE, TEXT("IncrementGlobalEntityData"), Pins("g1", R"({"n":1})"), "globalEntity", "INCREMENT_GLOBAL_ENTITY_DATA",
			R"({"entityId":"g1","data":{"n":1}})" });
		C.push_back({ GE, TEXT("GetRandomEntitiesMatching"), Pins(R"({"x":1})", 2), "globalEntity", "GET_RANDOM_ENTITIES_MATCHING",
			R"({"where":{"x":1},"maxReturn":2})" });
		C.push_back({ GE, TEXT("UpdateEntityIndexedId"), Pins("g1", 2, "idx2"), "globalEntity", "UPDATE_INDEXED_ID",
			R"({"entityId":"g1","version":2,"entityIndexedId":"idx2"})" });
		// The owner is the third pin but comes before the version in the message. The version is a
		// number and the owner a text, so a row edited in the wrong order would also give a pin
		// the wrong type.
		C.push_back({ GE, TEXT("UpdateEntityOwnerAndAcl"), Pins("g1", 2, "p9", Acl), "globalEntity", "UPDATE_ENTITY_OWNER_AND_ACL",
			R"({"entityId":"g1","ownerId":"p9","version":2,)" + AclJson + "}" });
		C.push_back({ GE, TEXT("MakeSystemEntity"), Pins("g1", 2, Acl), "globalEntity", "MAKE_SYSTEM_ENTITY", R"({"entityId":"g1","version":2,)" + AclJson + "}" });

		UClass* const FI = UQWFileProxy::StaticClass();
		// Two keys have no plain pin value behind them. fileSize comes from the local file, so the
		// file at UploadPath must be exactly UploadFileBytes long, and the expected number is
		// built from the same constant. The path is inserted into the JSON as it stands, so it
		// must hold no quote or backslash that would need an escape.
		C.push_back({ FI, TEXT("UploadFile"), Pins("saves", "one.bin", true, false, UploadPath), "file", "PREPARE_USER_UPLOAD",
			R"({"cloudPath":"saves","cloudFilename":"one.bin","shareable":true,"replaceIfExists":false,"fileSize":)" + std::to_string(UploadFileBytes) +
				R"(,"localPath":")" + ToUtf8(UploadPath) + R"("})" });
		// An empty path leaves cloudPath out, but recurse is sent even though it is false.
		C.push_back({ FI, TEXT("ListUserFiles"), Pins("", false), "file", "LIST_USER_FILES", R"({"recurse":false})", "no path" });
		// Deleting one file and deleting a folder share an operation. The message for one file
		// carries cloudFilename and no recurse, and the message in the next row carries recurse
		// and no cloudFilename.
		C.push_back({ FI, TEXT("DeleteUserFile"), Pins("p", "f.txt"), "file", "DELETE_USER_FILES", R"({"cloudPath":"p","cloudFilename":"f.txt"})" });
		C.push_back({ FI, TEXT("DeleteUserFiles"), Pins("p", true), "file", "DELETE_USER_FILES", R"({"cloudPath":"p","recurse":true})" });
		C.push_back({ FI, TEXT("GetCDNUrl"), Pins("p", "f.txt"), "file", "GET_CDN_URL", R"({"cloudPath":"p","cloudFilename":"f.txt"})" });

		UClass* const GF = UQWGlobalFileProxy::StaticClass();
		C.push_back({ GF, TEXT("GetFileInfo"), Pins("f1"), "globalFileV3", "GET_FILE_INFO", R"({"fileId":"f1"})" });
		C.push_back({ GF, TEXT("GetFileInfoSimple"), Pins("a.png", "img"), "globalFileV3", "GET_FILE_INFO_SIMPLE", R"({"filename":"a.png","folderPath":"img"})" });
		C.push_back({ GF, TEXT("GetGlobalCDNUrl"), Pins("f1"), "globalFileV3", "GET_GLOBAL_CDN_URL", R"({"fileId":"f1"})" });
		C.push_back({ GF, TEXT("GetGlobalFileList"), Pins("img", true), "globalFileV3", "GET_GLOBAL_FILE_LIST", R"({"folderPath":"img","recurse":true})" });

		UClass* const S3 = UQWS3HandlingProxy::StaticClass();
		// The two pins are empty in different ways: the empty category loses its key, while the
		// file details "{}" are sent as an empty object.
		C.push_back({ S3, TEXT("GetUpdatedFiles"), Pins("", "{}"), "s3Handling", "GET_UPDATED_FILES", R"({"fileDetails":{}})", "no category" });
		C.push_back({ S3, TEXT("GetFileList"), Pins("c"), "s3Handling", "GET_FILE_LIST", R"({"category":"c"})" });
		C.push_back({ S3, TEXT("GetCDNUrl"), Pins("f1"), "s3Handling", "GET_CDN_URL", R"({"fileId":"f1"})" });

		UClass* const PR = UQWProfanityProxy::StaticClass();
		// The three flags are true, false, true here and the reverse in the next row. Together the
		// two rows catch a flag that is fixed or exchanged with its neighbour.
		C.push_back({ PR, TEXT("ProfanityCheck"), Pins("txt", "en,fr", true, false, true), "profanity", "PROFANITY_CHECK",
			R"({"text":"txt","languages":"en,fr","flagEmail":true,"flagPhone":false,"flagUrls":true})" });
		C.push_back({ PR, TEXT("ProfanityReplaceText"), Pins("txt", "*", "en", false, true, false), "profanity", "PROFANITY_REPLACE_TEXT",
			R"({"text":"txt","replaceSymbol":"*","languages":"en","flagEmail":false,"flagPhone":true,"flagUrls":false})", "the symbol before the languages" });
		// An empty language list leaves languages out of the message, while the flags that are
		// false are still sent.
		C.push_back({ PR, TEXT("ProfanityIdentifyBadWords"), Pins("txt", "", false, false, true), "profanity", "PROFANITY_IDENTIFY_BAD_WORDS",
			R"({"text":"txt","flagEmail":false,"flagPhone":false,"flagUrls":true})" });

		UClass* const AS = UQWAppStoreProxy::StaticClass();
		C.push_back({ AS, TEXT("VerifyPurchase"), Pins("s", R"({"r":1})"), "appStore", "VERIFY_PURCHASE", R"({"storeId":"s","receiptData":{"r":1}})" });
		C.push_back({ AS, TEXT("GetEligiblePromotions"), Pins(), "appStore", "ELIGIBLE_PROMOTIONS", "{}" });
		// The currency is not sent at the top level but nested in priceInfoCriteria. This call and
		// the one by category share the operation GET_INVENTORY, and only the category key
		// separates them.
		C.push_back({ AS, TEXT("GetSalesInventory"), Pins("s", "USD"), "appStore", "GET_INVENTORY", R"({"storeId":"s","priceInfoCriteria":{"userCurrency":"USD"}})",
			"no category" });
		C.push_back({ AS, TEXT("GetSalesInventoryByCategory"), Pins("s", "USD", "gems"), "appStore", "GET_INVENTORY",
			R"({"storeId":"s","category":"gems","priceInfoCriteria":{"userCurrency":"USD"}})" });
		C.push_back({ AS, TEXT("StartPurchase"), Pins("s", R"({"p":1})"), "appStore", "START_PURCHASE", R"({"storeId":"s","purchaseData":{"p":1}})" });
		C.push_back({ AS, TEXT("CachePurchasePayloadContext"), Pins("s", "iap", R"({"x":1})"), "appStore", "CACHE_PURCHASE_PAYLOAD_CONTEXT",
			R"({"storeId":"s","iapId":"iap","payload":{"x":1}})" });
		C.push_back({ AS, TEXT("FinalizePurchase"), Pins("s", "t1", R"({"t":1})"), "appStore", "FINALIZE_PURCHASE",
			R"({"storeId":"s","transactionId":"t1","transactionData":{"t":1}})" });
		C.push_back({ AS, TEXT("RefreshPromotions"), Pins(), "appStore", "REFRESH_PROMOTIONS", "{}" });
		C.push_back({ AS, TEXT("GetStoreInfo"), Pins("s"), "appStore", "GET_STORE_INFO", R"({"storeId":"s"})" });
		C.push_back({ AS, TEXT("GetUserToken"), Pins("s"), "appStore", "GET_USER_TOKEN", R"({"storeId":"s"})" });

		UClass* const BC = UQWBlockchainProxy::StaticClass();
		// An empty context is sent as null with its key kept, so the service still receives
		// contextJson. The next row covers a filled one.
		C.push_back({ BC, TEXT("GetBlockchainItems"), Pins("int", ""), "blockchain", "GET_BLOCKCHAIN_ITEMS", R"({"integrationId":"int","contextJson":null})",
			"empty context" });
		C.push_back({ BC, TEXT("GetUniqs"), Pins("int", R"({"c":1})"), "blockchain", "GET_UNIQS", R"({"integrationId":"int","contextJson":{"c":1}})" });

		UClass* const RC = UQWRedemptionCodeProxy::StaticClass();
		// Empty redemption info leaves its key out, and the next row does the same with the code
		// type, which leaves an empty message.
		C.push_back({ RC, TEXT("RedeemCode"), Pins("SC", "t", ""), "redemptionCode", "REDEEM_CODE", R"({"scanCode":"SC","codeType":"t"})", "no info" });
		C.push_back({ RC, TEXT("GetRedeemedCodes"), Pins(""), "redemptionCode", "GET_REDEEMED_CODES", "{}", "every type" });

		UClass* const IC = UQWItemCatalogProxy::StaticClass();
		C.push_back({ IC, TEXT("GetCatalogItemDefinition"), Pins("d1"), "itemCatalog", "GET_CATALOG_ITEM_DEFINITION", R"({"defId":"d1"})" });
		C.push_back({ IC, TEXT("GetCatalogItemsPage"), Pins(R"({"c":1})"), "itemCatalog", "GET_CATALOG_ITEMS_PAGE", R"({"context":{"c":1}})" });
		// The offset is sent even when negative, so -1 reaches the message unchanged. The context
		// is escaped text, as in the other offset calls.
		C.push_back({ IC, TEXT("GetCatalogItemsPageOffset"), Pins(R"({"c":1})", -1), "itemCatalog", "GET_CATALOG_ITEMS_PAGE_OFFSET",
			R"({"context":"{\"c\":1}","pageOffset":-1})", "the context as text" });

		UClass* const UI = UQWUserItemsProxy::StaticClass();
		C.push_back({ UI, TEXT("AwardUserItem"), Pins("d1", 2, true), "userItems", "AWARD_USER_ITEM", R"({"defId":"d1","quantity":2,"includeDef":true})" });
		// The plain award above and this variant share an operation. The variant keeps optionsJson
		// even when it is empty, as null, whereas the plain one has no such key; that is the only
		// difference between the two messages.
		C.push_back({ UI, TEXT("AwardUserItemWithOptions"), Pins("d1", 2, true, ""), "userItems", "AWARD_USER_ITEM",
			R"({"defId":"d1","quantity":2,"includeDef":true,"optionsJson":null})", "empty options" });
		C.push_back({ UI, TEXT("DropUserItem"), Pins("i1", 1, false), "userItems", "DROP_USER_ITEM", R"({"itemId":"i1","quantity":1,"includeDef":false})" });
		// Here empty options leave the key out, unlike in AwardUserItemWithOptions and OpenBundle,
		// where they become null. The rule belongs to the single function and cannot be assumed
		// for the whole service.
		C.push_back({ UI, TEXT("GetItemsOnPromotion"), Pins("s1", true, false, ""), "userItems", "GET_ITEMS_ON_PROMOTION",
			R"({"shopId":"s1","includeDef":true,"includePromotionDetails":false})", "no options" });
		C.push_back({ UI, TEXT("GetItemPromotionDetails"), Pins("d1", "s1", false, true), "userItems", "GET_ITEM_PROMOTION_DETAILS",
			R"({"defId":"d1","shopId":"s1","includeDef":false,"includePromotionDetails":true})" });
		C.push_back({ UI, TEXT("GetUserItemsPage"), Pins(R"({"p":1})", true), "userItems", "GET_USER_ITEMS_PAGE", R"({"context":{"p":1},"includeDef":true})" });
		C.push_back({ UI, TEXT("GetUserItemsPageOffset"), Pins(R"({"p":1})", 2, false), "userItems", "GET_USER_ITEMS_PAGE_OFFSET",
			R"({"context":"{\"p\":1}","pageOffset":2,"includeDef":false})", "the context as text" });
		C.push_back({ UI, TEXT("GetUserItem"), Pins("i1", true), "userItems", "GET_USER_ITEM", R"({"itemId":"i1","includeDef":true})" });
		// The version 4 and the quantity 3 are neighbouring integers, so they have different
		// values to show a swap.
		C.push_back({ UI, TEXT("GiveUserItemTo"), Pins("p1", "i1", 4, 3, true), "userItems", "GIVE_USER_ITEM_TO",
			R"({"profileId":"p1","itemId":"i1","version":4,"quantity":3,"immediate":true})" });
		C.push_back({ UI, TEXT("PurchaseUserItem"), Pins("d1", 1, "s1", false), "userItems", "PURCHASE_USER_ITEM",
			R"({"defId":"d1","quantity":1,"shopId":"s1","includeDef":false})" });
		// The same message as PurchaseUserItem with optionsJson added. The quantity and the shop
		// keep their places, and the options come last.
		C.push_back({ UI, TEXT("PurchaseUserItemsWithOptions"), Pins("d1", 1, "s1", false, R"({"o":1})"), "userItems", "PURCHASE_USER_ITEM",
			R"({"defId":"d1","quantity":1,"shopId":"s1","includeDef":false,"optionsJson":{"o":1}})" });
		C.push_back({ UI, TEXT("ReceiveUserItemFrom"), Pins("p1", "i1"), "userItems", "RECEIVE_USER_ITEM_FROM", R"({"profileId":"p1","itemId":"i1"})" });
		C.push_back({ UI, TEXT("OpenBundle"), Pins("i1", 4, 1, true, ""), "userItems", "OPEN_BUNDLE",
			R"({"itemId":"i1","version":4,"quantity":1,"includeDef":true,"optionsJson":null})", "empty options" });
		C.push_back({ UI, TEXT("SellUserItem"), Pins("i1", 4, 2, "s1", true), "userItems", "SELL_USER_ITEM",
			R"({"itemId":"i1","version":4,"quantity":2,"shopId":"s1","includeDef":true})" });
		C.push_back({ UI, TEXT("UpdateUserItemData"), Pins("i1", 4, R"({"d":1})"), "userItems", "UPDATE_USER_ITEM_DATA",
			R"({"itemId":"i1","version":4,"newItemData":{"d":1}})" });
		// Empty item data becomes null and the key stays. The includeDef flag follows it both in
		// the pins and in the message.
		C.push_back({ UI, TEXT("UseUserItem"), Pins("i1", 4, "", true), "userItems", "USE_USER_ITEM",
			R"({"itemId":"i1","version":4,"newItemData":null,"includeDef":true})", "empty data" });
		C.push_back({ UI, TEXT("PublishUserItemToBlockchain"), Pins("i1", 4), "userItems", "PUBLISH_USER_ITEM_TO_BLOCKCHAIN", R"({"itemId":"i1","version":4})" });
		C.push_back({ UI, TEXT("RefreshBlockchainUserItems"), Pins(), "userItems", "REFRESH_BLOCKCHAIN_USER_ITEMS", "{}" });
		C.push_back({ UI, TEXT("RemoveUserItemFromBlockchain"), Pins("i1", 4), "userItems", "REMOVE_USER_ITEM_FROM_BLOCKCHAIN", R"({"itemId":"i1","version":4})" });

		UClass* const VC = UQWVirtualCurrencyProxy::StaticClass();
		// An empty currency id is left out, which turns the request for one currency into a
		// request for all of them. GetParentCurrency treats its id the same way but still sends
		// the level.
		C.push_back({ VC, TEXT("GetCurrency"), Pins(""), "virtualCurrency", "GET_PLAYER_VC", "{}", "every currency" });
		C.push_back({ VC, TEXT("GetParentCurrency"), Pins("", "lvl"), "virtualCurrency", "GET_PARENT_VC", R"({"levelName":"lvl"})", "no id" });
		C.push_back({ VC, TEXT("GetPeerCurrency"), Pins("gems", "peer"), "virtualCurrency", "GET_PEER_VC", R"({"vcId":"gems","peerCode":"peer"})" });
		C.push_back({ VC, TEXT("ResetCurrency"), Pins(), "virtualCurrency", "RESET_PLAYER_VC", "{}" });
		// Amounts are passed on without a check: 0 is sent here and -3 in the next row, so neither
		// is dropped, clamped or made positive.
		C.push_back({ VC, TEXT("AwardCurrency"), Pins("gems", 0), "virtualCurrency", "AWARD_VC", R"({"vcId":"gems","vcAmount":0})", "amount 0" });
		C.push_back({ VC, TEXT("ConsumeCurrency"), Pins("gems", -3), "virtualCurrency", "CONSUME_VC", R"({"vcId":"gems","vcAmount":-3})" });

		UClass* const ST = UQWPlayerStateProxy::StaticClass();
		C.push_back({ ST, TEXT("ReadUserState"), Pins(), "playerState", "READ", "{}" });
		C.push_back({ ST, TEXT("ResetUserState"), Pins(), "playerState", "GAME_DATA_RESET", "{}" });
		C.push_back({ ST, TEXT("UpdateUserName"), Pins("Ann"), "playerState", "UPDATE_NAME", R"({"playerName":"Ann"})" });
		// Two functions with one and the same request. Both have a row, since a change to one of
		// them would otherwise go unnoticed.
		C.push_back({ ST, TEXT("UpdateName"), Pins("Ann"), "playerState", "UPDATE_NAME", R"({"playerName":"Ann"})", "the same request" });
		// An empty name leaves playerName out, so the message is "{}" and not a name of zero
		// length.
		C.push_back({ ST, TEXT("UpdateUserName"), Pins(""), "playerState", "UPDATE_NAME", "{}", "an empty name" });
		C.push_back({ ST, TEXT("UpdateSummaryFriendData"), Pins(R"({"a":1})"), "playerState", "UPDATE_SUMMARY", R"({"summaryFriendData":{"a":1}})" });
		C.push_back({ ST, TEXT("GetAttributes"), Pins(), "playerState", "GET_ATTRIBUTES", "{}" });
		// Attributes may be any JSON value in the text pin; an array must stay an array and not be
		// forced into an object.
		C.push_back({ ST, TEXT("UpdateAttributes"), Pins("[1,2]", true), "playerState", "UPDATE_ATTRIBUTES", R"({"attributes":[1,2],"wipeExisting":true})",
			"an array" });
		C.push_back({ ST, TEXT("UpdateAttributes"), Pins("", false), "playerState", "UPDATE_ATTRIBUTES", R"({"attributes":null,"wipeExisting":false})",
			"empty" });
		// An empty list of names is sent as [], not as null and not left out, which differs from
		// the empty text pin in the row above.
		C.push_back({ ST, TEXT("RemoveAttributes"), Pins(None), "playerState", "REMOVE_ATTRIBUTES", R"({"attributes":[]})", "no names" });
		C.push_back({ ST, TEXT("UpdateUserPictureUrl"), Pins("pic.png"), "playerState", "UPDATE_PICTURE_URL", R"({"playerPictureUrl":"pic.png"})" });
		C.push_back({ ST, TEXT("UpdateContactEmail"), Pins("a@b.c"), "playerState", "UPDATE_CONTACT_EMAIL", R"({"contactEmail":"a@b.c"})" });
		C.push_back({ ST, TEXT("ClearUserStatus"), Pins("vip"), "playerState", "CLEAR_USER_STATUS", R"({"statusName":"vip"})" });
		C.push_back({ ST, TEXT("ExtendUserStatus"), Pins("vip", 30, R"({"d":1})"), "playerState", "EXTEND_USER_STATUS",
			R"({"statusName":"vip","additionalSecs":30,"details":{"d":1}})" });
		C.push_back({ ST, TEXT("GetUserStatus"), Pins("vip"), "playerState", "GET_USER_STATUS", R"({"statusName":"vip"})" });
		// Text that is not JSON is treated like empty text in the other rows: the key stays and
		// its value is null. The call still goes out, so the failure to parse does not stop the
		// request.
		C.push_back({ ST, TEXT("SetUserStatus"), Pins("vip", 60, "nope"), "playerState", "SET_USER_STATUS",
			R"({"statusName":"vip","durationSecs":60,"details":null})", "details not JSON" });
		C.push_back({ ST, TEXT("UpdateTimeZoneOffset"), Pins(-5), "playerState", "UPDATE_TIMEZONE_OFFSET", R"({"timeZoneOffset":-5})" });
		C.push_back({ ST, TEXT("UpdateLanguageCode"), Pins("fr"), "playerState", "UPDATE_LANGUAGE_CODE", R"({"languageCode":"fr"})" });
		// This row and Logout are the two for which EndsSession answers true. More rows follow
		// them in the table, so a runner with a real session has to take a fresh one, or run these
		// two apart, before it goes on.
		C.push_back({ ST, TEXT("DeleteUser"), Pins(), "playerState", "FULL_PLAYER_RESET", "{}", "ends the session" });
		C.push_back({ ST, TEXT("Logout"), Pins(), "playerState", "LOGOUT", "{}", "ends the session" });

		UClass* const PT = UQWPlayerStatisticsProxy::StaticClass();
		C.push_back({ PT, TEXT("ReadAllUserStats"), Pins(), "playerStatistics", "READ", "{}" });
		C.push_back({ PT, TEXT("ReadUserStatsSubset"), Pins(Ids({ "a", "b" })), "playerStatistics", "READ_SUBSET", R"({"statistics":["a","b"]})" });
		// As with the global statistics, the category query of this proxy goes to the gamification
		// service.
		C.push_back({ PT, TEXT("ReadUserStatisticsByCategory"), Pins("c"), "gamification", "READ_PLAYER_STATISTICS_BY_CATEGORY", R"({"category":"c"})",
			"sent to gamification" });
		C.push_back({ PT, TEXT("ResetAllUserStats"), Pins(), "playerStatistics", "RESET", "{}" });
		// The operation UPDATE serves two functions: this one sends statistics, and
		// IncrementExperiencePoints below sends xp_points. SetExperiencePoints has its own
		// operation, and its row shows that a negative value is sent as it is.
		C.push_back({ PT, TEXT("IncrementUserStats"), Pins(R"({"s":1})"), "playerStatistics", "UPDATE", R"({"statistics":{"s":1}})" });
		C.push_back({ PT, TEXT("GetNextExperienceLevel"), Pins(), "playerStatistics", "READ_NEXT_XPLEVEL", "{}" });
		C.push_back({ PT, TEXT("IncrementExperiencePoints"), Pins(10), "playerStatistics", "UPDATE", R"({"xp_points":10})" });
		C.push_back({ PT, TEXT("SetExperiencePoints"), Pins(-10), "playerStatistics", "SET_XPPOINTS", R"({"xp_points":-10})" });
		C.push_back({ PT, TEXT("ProcessStatistics"), Pins(R"({"s":1})"), "playerStatistics", "PROCESS_STATISTICS", R"({"statistics":{"s":1}})" });

		UClass* const GM = UQWGamificationProxy::StaticClass();
		// These functions share one shape, a single flag sent as includeMetaData, so the table
		// needs only the function and its operation. Readers with other pins, such as those by
		// category, have their own rows below the loop.
		const std::vector<std::pair<const TCHAR*, const char*>> Reads = {
			{ TEXT("ReadAllGamification"), "READ" }, { TEXT("ReadMilestones"), "READ_MILESTONES" }, { TEXT("ReadAchievements"), "READ_ACHIEVEMENTS" },
			{ TEXT("ReadAchievedAchievements"), "READ_ACHIEVED_ACHIEVEMENTS" }, { TEXT("ReadCompletedMilestones"), "READ_COMPLETED_MILESTONES" },
			{ TEXT("ReadInProgressMilestones"), "READ_IN_PROGRESS_MILESTONES" }, { TEXT("ReadQuests"), "READ_QUESTS" },
			{ TEXT("ReadCompletedQuests"), "READ_COMPLETED_QUESTS" }, { TEXT("ReadInProgressQuests"), "READ_IN_PROGRESS_QUESTS" },
			{ TEXT("ReadNotStartedQuests"), "READ_NOT_STARTED_QUESTS" }, { TEXT("ReadQuestsWithStatus"), "READ_QUESTS_WITH_STATUS" },
			{ TEXT("ReadQuestsWithBasicPercentage"), "READ_QUESTS_WITH_BASIC_PERCENTAGE" },
			{ TEXT("ReadQuestsWithComplexPercentage"), "READ_QUESTS_WITH_COMPLEX_PERCENTAGE" },
		};
		// The flag alternates, so that a node that dropped it or sent a fixed value fails.
		bool Flag = true;
		for (const auto& [Function, Operation] : Reads)
		{
			// The flag goes into the pin and into the expected text from the same variable, so the
			// two agree. The words true and false are written out because JSON wants them, not 1
			// and 0.
			C.push_back({ GM, Function, Pins(Flag), "gamification", Operation, std::string(R"({"includeMetaData":)") + (Flag ? "true" : "false") + "}" });
			// Flipping after each row gives true for ReadAllGamification, false for
			// ReadMilestones, and so on. Inserting an entry changes the flag of all those after
			// it, which is harmless because the expected text changes along with it.
			Flag = !Flag;
		}
		C.push_back({ GM, TEXT("ReadXpLevelsMetaData"), Pins(), "gamification", "READ_XP_LEVELS", "{}" });
		C.push_back({ GM, TEXT("ReadMilestonesByCategory"), Pins("m", true), "gamification", "READ_MILESTONES_BY_CATEGORY",
			R"({"category":"m","includeMetaData":true})" });
		// An empty category is sent as an empty string, unlike the empty ids and paths in other
		// services, whose keys are left out.
		C.push_back({ GM, TEXT("ReadQuestsByCategory"), Pins("", false), "gamification", "READ_QUESTS_BY_CATEGORY", R"({"category":"","includeMetaData":false})",
			"an empty category" });
		// The ids are given in reverse order, so that sorting them on the way to the message would
		// show.
		C.push_back({ GM, TEXT("AwardAchievements"), Pins(Ids({ "a2", "a1" })), "gamification", "AWARD_ACHIEVEMENTS", R"({"achievements":["a2","a1"]})" });
		return C;
	}
}
