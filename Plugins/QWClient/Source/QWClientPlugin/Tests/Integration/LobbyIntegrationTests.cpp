// The lobby service against the local backend: every request's keys on the wire, with and
// without ping data; the ping-data requests refused before any measurement; region pings to
// targets with set delays and one that refuses; overlapping regions requests.

#include "QuarrowLobby.h"
#include "ServiceWireTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace
{
	using C = IServerCallback*;

	// Reads a flat JSON object into a map from field name to number. Text that does not parse
	// leaves the map empty, just as "{}" does, so an empty result alone does not tell the two
	// apart.
	std::map<std::string, double> Numbers(const FString& Json)
	{
		std::map<std::string, double> Values;
		if (const TSharedPtr<FJsonObject> Object = JsonUtil::jsonStringToValue(Json))
		{
			for (const auto& Pair : Object->Values) Values[ToUtf8(Pair.Key)] = Pair.Value->AsNumber();
		}
		return Values;
	}
}

// Gives each test a client and a Lobby pointer, plus Measure(), which takes the lobby service
// through a regions request and the pings that depend on it.
class LobbyIntegrationTest : public ServiceWireTest
{
protected:
	// The base SetUp has to come first, since both the backend and Client are used right after it.
	// If the settings call fails, the ASSERT leaves Lobby null, and the test framework then does
	// not run the test body.
	void SetUp() override
	{
		ServiceWireTest::SetUp();
		ASSERT_TRUE(backend().lobbySettings(R"({"requireRtt": false})"));
		Lobby = Client->getLobbyService();
	}

	// Regions from the backend, then one measurement; its report.
	FReport Measure()
	{
		// Both callbacks write to this local log and are locals themselves, so each report has to
		// arrive before Measure returns. That is why each request is followed by a wait. The
		// checks are EXPECT rather than ASSERT because ASSERT cannot be used in a function that
		// returns a value.
		FReportLog Reports;
		FRecordingCallback Regions(Reports, TEXT("regions"));
		Lobby->getRegionsForLobbies({ TEXT("4v4") }, &Regions);
		EXPECT_TRUE(FramesUntil([&]() { return !Reports.empty(); }));
		EXPECT_EQ(ToUtf8(Reports.at(0).Kind), "success") << ToUtf8(Reports.at(0).Json);
		// Without this, the regions report would satisfy the next wait at once and be returned as
		// the ping result.
		Reports.clear();
		FRecordingCallback Ping(Reports, TEXT("ping"));
		Lobby->pingRegions(&Ping);
		EXPECT_TRUE(FramesUntil([&]() { return !Reports.empty(); }, 20.0));
		// One more frame gives a second report of the same measurement the chance to arrive before
		// the count is checked.
		FEngineLoop::Tick();
		Client->runCallbacks();
		EXPECT_EQ(Reports.size(), 1u);
		// With no report, the empty FReport lets the caller's own checks fail instead of reading
		// past the end of the log.
		return Reports.empty() ? FReport() : Reports[0];
	}

	// Borrowed from Client in SetUp; the fixture never deletes it.
	QuarrowLobby* Lobby = nullptr;
};

TEST_F(LobbyIntegrationTest, EveryRequestSendsItsKeysInOrder)
{
	// A local copy, so that the lambdas can capture the pointer by value; a member cannot be
	// captured by its own name.
	QuarrowLobby* L = Lobby;
	const TArray<FString> None;
	const TArray<FString> Two = { TEXT("cx1"), TEXT("cx2") };
	// Each case holds a name, the call, the service, the operation and the expected data. In the
	// expected data an empty JSON argument becomes null, as does text that is not JSON ("nope" in
	// the settings case), while "{}" stays an empty object. Plain strings such as toTeamCode stay
	// "" when empty. None and Two are captured by reference and so must outlive this call.
	ExpectWire({
		{"find", [L, &Two](C Cb) { L->findLobby(TEXT("4v4"), 10, 3, TEXT(R"({"a":1})"), TEXT(""), true, TEXT("[1]"), TEXT(""), Two, Cb); },
			"lobby", "FIND_LOBBY",
			R"({"lobbyType":"4v4","rating":10,"maxSteps":3,"algo":{"a":1},"filterJson":null,"isReady":true,"extraJson":null,"toTeamCode":"","otherUserCxIds":["cx1","cx2"]})"},
		{"create", [L, &None](C Cb) { L->createLobby(TEXT("4v4"), 5, 2, false, TEXT(R"({"e":2})"), TEXT("red"), TEXT(R"({"s":3})"), None, Cb); },
			"lobby", "CREATE_LOBBY",
			R"({"lobbyType":"4v4","rating":5,"maxSteps":2,"isReady":false,"extraJson":{"e":2},"toTeamCode":"red","settings":{"s":3},"otherUserCxIds":[]})"},
		{"create with config", [L, &Two](C Cb) { L->createLobbyWithConfig(TEXT("4v4"), 1, Two, true, TEXT(""), TEXT("t"), TEXT("{}"), TEXT(R"({"o":1})"), Cb); },
			"lobby", "CREATE_LOBBY_WITH_CONFIG",
			R"({"lobbyType":"4v4","rating":1,"otherUserCxIds":["cx1","cx2"],"isReady":true,"extraJson":null,"toTeamCode":"t","settings":{},"configOverrides":{"o":1}})"},
		{"find or create", [L, &None](C Cb) { L->findOrCreateLobby(TEXT("4v4"), 7, 4, TEXT(""), TEXT(R"({"f":1})"), 30, false, TEXT(""), TEXT(""), TEXT(""), None, Cb); },
			"lobby", "FIND_OR_CREATE_LOBBY",
			R"({"lobbyType":"4v4","rating":7,"maxSteps":4,"algo":null,"filterJson":{"f":1},"timeoutSecs":30,"isReady":false,"extraJson":null,"toTeamCode":"","settings":null,"otherUserCxIds":[]})"},
		{"data", [L](C Cb) { L->getLobbyData(TEXT("L1"), Cb); }, "lobby", "GET_LOBBY_DATA", R"({"lobbyId":"L1"})"},
		{"ready", [L](C Cb) { L->updateReady(TEXT("L1"), true, TEXT(R"({"x":1})"), Cb); }, "lobby", "UPDATE_READY",
			R"({"lobbyId":"L1","isReady":true,"extraJson":{"x":1}})"},
		{"settings", [L](C Cb) { L->updateSettings(TEXT("L1"), TEXT("nope"), Cb); }, "lobby", "UPDATE_SETTINGS", R"({"lobbyId":"L1","settings":null})"},
		{"team", [L](C Cb) { L->switchTeam(TEXT("L1"), TEXT("blue"), Cb); }, "lobby", "SWITCH_TEAM", R"({"lobbyId":"L1","toTeamCode":"blue"})"},
		{"signal", [L](C Cb) { L->sendSignal(TEXT("L1"), TEXT(R"({"go":true})"), Cb); }, "lobby", "SEND_SIGNAL", R"({"lobbyId":"L1","signalData":{"go":true}})"},
		{"join", [L, &Two](C Cb) { L->joinLobby(TEXT("L1"), false, TEXT(""), TEXT("red"), Two, Cb); }, "lobby", "JOIN_LOBBY",
			R"({"lobbyId":"L1","isReady":false,"extraJson":null,"toTeamCode":"red","otherUserCxIds":["cx1","cx2"]})"},
		{"leave", [L](C Cb) { L->leaveLobby(TEXT("L1"), Cb); }, "lobby", "LEAVE_LOBBY", R"({"lobbyId":"L1"})"},
		{"remove", [L](C Cb) { L->removeMember(TEXT("L1"), TEXT("cx9"), Cb); }, "lobby", "REMOVE_MEMBER", R"({"lobbyId":"L1","cxId":"cx9"})"},
		{"cancel", [L](C Cb) { L->cancelFindRequest(TEXT("4v4"), TEXT("e1"), Cb); }, "lobby", "CANCEL_FIND_REQUEST", R"({"lobbyType":"4v4","entryId":"e1"})"},
		{"regions", [L, &Two](C Cb) { L->getRegionsForLobbies(Two, Cb); }, "lobby", "GET_REGIONS_FOR_LOBBIES", R"({"lobbyTypes":["cx1","cx2"]})"},
		{"instances", [L](C Cb) { L->getLobbyInstances(TEXT("4v4"), TEXT(R"({"c":1})"), Cb); }, "lobby", "GET_LOBBY_INSTANCES",
			R"({"lobbyType":"4v4","criteriaJson":{"c":1}})"},
	}, true);
}

TEST_F(LobbyIntegrationTest, PingDataRequestsAreRefusedAtOnceBeforeAMeasurementAndCarryItAfter)
{
	QuarrowLobby* L = Lobby;
	const TArray<FString> One = { TEXT("cx1") };
	// The table serves twice: the loop below uses only the name, call and operation to check the
	// refusals, and ExpectWire later checks the full data. The expected pingData is {} because the
	// measurement between the two runs over an empty region list.
	const std::vector<FWireCase> Cases = {
		{"find", [L, &One](C Cb) { L->findLobbyWithPingData(TEXT("4v4"), 10, 3, TEXT(""), TEXT(""), 5, true, TEXT(""), TEXT(""), One, Cb); },
			"lobby", "FIND_LOBBY_WITH_PING_DATA",
			R"({"lobbyType":"4v4","rating":10,"maxSteps":3,"algo":null,"filterJson":null,"timeoutSecs":5,"isReady":true,"extraJson":null,"toTeamCode":"","otherUserCxIds":["cx1"],"pingData":{}})"},
		{"create", [L, &One](C Cb) { L->createLobbyWithPingData(TEXT("4v4"), 5, 2, false, TEXT(""), TEXT(""), TEXT(""), One, Cb); },
			"lobby", "CREATE_LOBBY_WITH_PING_DATA",
			R"({"lobbyType":"4v4","rating":5,"maxSteps":2,"isReady":false,"extraJson":null,"toTeamCode":"","settings":null,"otherUserCxIds":["cx1"],"pingData":{}})"},
		{"create with config", [L, &One](C Cb) { L->createLobbyWithConfigAndPingData(TEXT("4v4"), 1, One, true, TEXT(""), TEXT(""), TEXT(""), TEXT(""), Cb); },
			"lobby", "CREATE_LOBBY_WITH_CONFIG_AND_PING_DATA",
			R"({"lobbyType":"4v4","rating":1,"otherUserCxIds":["cx1"],"isReady":true,"extraJson":null,"toTeamCode":"","settings":null,"configOverrides":null,"pingData":{}})"},
		{"find or create", [L, &One](C Cb) { L->findOrCreateLobbyWithPingData(TEXT("4v4"), 7, 4, TEXT(""), TEXT(""), 30, false, TEXT(""), TEXT(""), TEXT(""), One, Cb); },
			"lobby", "FIND_OR_CREATE_LOBBY_WITH_PING_DATA",
			R"({"lobbyType":"4v4","rating":7,"maxSteps":4,"algo":null,"filterJson":null,"timeoutSecs":30,"isReady":false,"extraJson":null,"toTeamCode":"","settings":null,"otherUserCxIds":["cx1"],"pingData":{}})"},
		{"join", [L, &One](C Cb) { L->joinLobbyWithPingData(TEXT("L1"), true, TEXT(""), TEXT(""), One, Cb); },
			"lobby", "JOIN_LOBBY_WITH_PING_DATA",
			R"({"lobbyId":"L1","isReady":true,"extraJson":null,"toTeamCode":"","otherUserCxIds":["cx1"],"pingData":{}})"},
		{"instances", [L](C Cb) { L->getLobbyInstancesWithPingData(TEXT("4v4"), TEXT(""), Cb); },
			"lobby", "GET_LOBBY_INSTANCES_WITH_PING_DATA", R"({"lobbyType":"4v4","criteriaJson":null,"pingData":{}})"},
	};

	// No measurement yet: each is refused before it returns, and nothing goes out.
	ASSERT_TRUE(backend().clearRequests());
	for (const FWireCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A fresh log for each case, so that the count of one below covers this call alone.
		FReportLog Reports;
		FRecordingCallback Callback(Reports, TEXT("case"));
		Case.Call(&Callback);
		// No frame has run since the call, so a report that waited for runCallbacks would not be
		// here yet.
		ASSERT_EQ(Reports.size(), 1u) << "reported before the method returns";
		EXPECT_EQ(ToUtf8(Reports[0].Kind), "error");
		EXPECT_EQ(ToUtf8(Reports[0].Service), "lobby");
		EXPECT_EQ(ToUtf8(Reports[0].Operation), Case.Operation);
		EXPECT_EQ(Reports[0].Status, 400);
		EXPECT_EQ(Reports[0].Reason, 40358);
		const TSharedPtr<FJsonObject> Error = JsonUtil::jsonStringToValue(Reports[0].Json);
		ASSERT_TRUE(Error);
		EXPECT_EQ(ToUtf8(Error->GetStringField(TEXT("statusMessage"))),
			"Processing exception (message): Required message parameter 'pingData' is missing.  Please ensure PingData exists by first "
			"calling GetRegionsForLobbies and PingRegions, and waiting for response before proceeding.");
		// The same refusal with no callback to report to must get through without a crash, and
		// must send nothing either.
		Case.Call(nullptr);
	}
	// A request that was only queued would go out in these frames, so the empty list below also
	// rules that out. The check has to stay ahead of Measure, which sends a regions request of its
	// own.
	for (int32 Frame = 0; Frame < 5; ++Frame) { FEngineLoop::Tick(); Client->runCallbacks(); }
	EXPECT_TRUE(QWRecordedRequests::DispatcherBodies(backend()).empty()) << "nothing was sent";

	// A measurement over no regions: the ping data is an empty object, and the requests go.
	ASSERT_TRUE(backend().setRegions("[]"));
	const FReport Report = Measure();
	EXPECT_EQ(ToUtf8(Report.Operation), "PING_DATA");
	EXPECT_TRUE(Numbers(Report.Json).empty());
	ExpectWire(Cases, true);
}

TEST_F(LobbyIntegrationTest, RegionPingsFollowEachRegionsDelayAndARefusingRegionIsUnreachable)
{
	Clock.reset();   // real time from here on: the pings measure it
	// The delays are in seconds and the results in milliseconds, so 0.05 here is the 50 checked
	// below. The FIXED region gets no value: five regions go in and four results come out.
	ASSERT_TRUE(backend().setRegions(R"([{"name": "near", "delay": 0}, {"name": "far", "delay": 0.05},
		{"name": "farther", "delay": 0.12}, {"name": "closed", "refuse": true}, {"name": "other", "type": "FIXED"}])"));
	const FReport Report = Measure();
	ASSERT_EQ(ToUtf8(Report.Kind), "success") << ToUtf8(Report.Json);
	const auto Values = Numbers(Report.Json);
	ASSERT_EQ(Values.size(), 4u) << ToUtf8(Report.Json);
	// This region adds no delay, so its value is the cost of the round trip itself and widens the
	// upper limits of the others.
	const double Loopback = Values.at("near");
	std::printf("region pings (ms): near %.2f, far %.2f, farther %.2f, closed %.0f\n", Values.at("near"), Values.at("far"),
		Values.at("farther"), Values.at("closed"));
	EXPECT_GE(Loopback, 0.0);
	EXPECT_LT(Loopback, 25.0);
	// A measurement that counted another ping's wait or another region's delay would be off by 50 ms
	// or more; the slack only covers a machine loaded by parallel tests (seen: 17 ms over the delay).
	const double Slack = 25.0;
	// With near at 2 ms, for example, far must lie between 50 and 77 and farther between 120 and
	// 147. As near is held under 25, far's limit stays under 100, which is what two of its delays
	// in a row would take.
	EXPECT_GE(Values.at("far"), 50.0);
	EXPECT_LE(Values.at("far"), 50.0 + Loopback + Slack);
	EXPECT_GE(Values.at("farther"), 120.0);
	EXPECT_LE(Values.at("farther"), 120.0 + Loopback + Slack);
	EXPECT_EQ(Values.at("closed"), QuarrowLobby::UnreachableRegionMs) << "a region no ping reached is not the fastest";

	// Four pings per reachable region reached the targets, each with its region and index.
	const QWLocalBackend::HttpResult Answer = backend().control("GET", "/requests?listener=ping");
	const TSharedPtr<FJsonObject> Root = JsonUtil::jsonStringToValue(FString(Answer.body));
	ASSERT_TRUE(Root);
	// Ping indices by region, taken from the recorded request headers. A request without a region
	// header would land under the empty name and break the count of three below.
	std::map<std::string, std::vector<std::string>> Indices;
	for (const TSharedPtr<FJsonValue>& Request : Root->GetArrayField(TEXT("requests")))
	{
		std::string Region, Index;
		for (const TSharedPtr<FJsonValue>& Header : Request->AsObject()->GetArrayField(TEXT("headers")))
		{
			const auto& Pair = Header->AsArray();
			// Equals is case-sensitive by default, so this matches only header names recorded in
			// lower case.
			if (Pair[0]->AsString().Equals(TEXT("region"))) Region = ToUtf8(Pair[1]->AsString());
			if (Pair[0]->AsString().Equals(TEXT("index"))) Index = ToUtf8(Pair[1]->AsString());
		}
		Indices[Region].push_back(Index);
	}
	// Three, not four: the closed region refused its connections, so no request of its own was
	// recorded.
	ASSERT_EQ(Indices.size(), 3u);
	for (const char* Region : { "near", "far", "farther" })
	{
		std::vector<std::string> Seen = Indices[Region];
		// Sorted because the order of arrival is not what is tested. Comparing as text is enough
		// for single digits.
		std::sort(Seen.begin(), Seen.end());
		EXPECT_EQ(Seen, (std::vector<std::string>{ "0", "1", "2", "3" })) << Region;
	}

	// A ping-data request carries these results.
	ASSERT_TRUE(backend().clearRequests());
	FReportLog Reports;
	FRecordingCallback Create(Reports, TEXT("create"));
	Lobby->createLobbyWithPingData(TEXT("4v4"), 0, 1, true, TEXT(""), TEXT(""), TEXT(""), {}, &Create);
	ASSERT_TRUE(FramesUntil([&]() { return !Reports.empty(); }));
	EXPECT_EQ(ToUtf8(Reports[0].Kind), "success") << ToUtf8(Reports[0].Json);
	const auto Bodies = QWRecordedRequests::DispatcherBodies(backend());
	ASSERT_EQ(Bodies.size(), 1u);
	// Only the start of the object is compared, because the measured number differs from run to
	// run.
	EXPECT_NE(Bodies[0].first.find("\"pingData\":{\"near\":"), std::string::npos) << Bodies[0].first;
}

TEST_F(LobbyIntegrationTest, OverlappingRegionsRequestsEachGetTheirOwnAnswer)
{
	FReportLog Reports;
	FRecordingCallback First(Reports, TEXT("first"));
	FRecordingCallback Second(Reports, TEXT("second"));
	// No frame runs between the two calls, so the second is made before the first has reported.
	Lobby->getRegionsForLobbies({ TEXT("a") }, &First);
	Lobby->getRegionsForLobbies({ TEXT("b") }, &Second);
	ASSERT_TRUE(FramesUntil([&]() { return Reports.size() >= 2; }));
	// The wait ends at two reports; these frames would bring in a surplus one, which the exact
	// count then catches.
	for (int32 Frame = 0; Frame < 5; ++Frame) { FEngineLoop::Tick(); Client->runCallbacks(); }
	ASSERT_EQ(Reports.size(), 2u);
	EXPECT_EQ(ToUtf8(Reports[0].Tag), "first");
	EXPECT_EQ(ToUtf8(Reports[1].Tag), "second");
	// Each answer must name the lobby type its own request asked for, so swapped answers would
	// fail even with the tags in order.
	EXPECT_NE(Reports[0].Json.Find(TEXT("\"a\"")), INDEX_NONE);
	EXPECT_NE(Reports[1].Json.Find(TEXT("\"b\"")), INDEX_NONE);
	// Stops the test here if no region data was kept, since the next line dereferences it.
	ASSERT_TRUE(Lobby->getRegionData());
	EXPECT_TRUE(Lobby->getRegionData()->HasField(TEXT("local-near")));
}
