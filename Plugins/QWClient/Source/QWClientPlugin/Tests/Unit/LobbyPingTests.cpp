// Region pings of the lobby on the manual clock, with scripted ping requests that the test
// answers in any order: the value of a region, which replies count, when the one report comes,
// and what happens to replies of a measurement that is gone.

#include "CommsTestSupport.h"
#include "Engine/World.h"
#include "Misc/EngineLoop.h"
#include "QuarrowLobby.h"
#include "TimerManager.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{
	const TCHAR* const RegionsOp = TEXT("GET_REGIONS_FOR_LOBBIES");

	// Wraps region data in the shape of a server reply. The argument is inserted as it is, so it
	// must be complete JSON: "{}" gives {"status":200,"data":{"regionPingData":{}}}.
	FString RegionsReply(const FString& RegionPingData)
	{
		return FString(TEXT("{\"status\":200,\"data\":{\"regionPingData\":")) + RegionPingData + TEXT("}}");
	}

	// Text that is no object gives an empty map. Tests then fail on the size check, or on at(),
	// which throws for a region that is missing.
	std::map<std::string, double> ParseResults(const FString& Json)
	{
		std::map<std::string, double> Values;
		const TSharedPtr<FJsonObject> Object = JsonUtil::jsonStringToValue(Json);
		if (Object)
		{
			for (const auto& Pair : Object->Values) Values[ToUtf8(Pair.Key)] = Pair.Value->AsNumber();
		}
		return Values;
	}
}

// Ping times here are differences on the manual clock, between the start of a scripted request and
// its completion, so no test waits or touches the network. A test that uses Reply must call
// TrackStarts before pingRegions, because Reply reads the start times by request number.
class LobbyPingTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// At this many seconds a float can only step by whole seconds, while a double still
		// resolves a few nanoseconds. Ping times survive only if the arithmetic stays in doubles,
		// and the tolerance of 1e-4 ms leaves room for the remaining rounding.
		Clock = std::make_unique<FManualClock>(16777216.0);
		Client = std::make_unique<QuarrowClient>();
		Lobby = Client->getLobbyService();
		Lobby->SetHttpRequestFactory(Http.Factory());
	}

	void TearDown() override
	{
		// The client goes first, while the manual clock is still in place for whatever its
		// destruction does.
		Client.reset();
		Clock.reset();
	}

	void SetRegions(const FString& RegionPingData)
	{
		Lobby->serverCallback(ServiceName::Lobby, ServiceOperation(RegionsOp), RegionsReply(RegionPingData));
	}

	// Completes ping request I after the given milliseconds, with the given HTTP status (0: the
	// transfer failed).
	void Reply(int32 I, double Milliseconds, int32 Status = 200)
	{
		// The time counts from this request's own start, so answering out of order can move the
		// clock back. With the order 1, 3, 0, 2 and delays of 20, 100, 10 and 30 ms, requests 2
		// and 3 start at 20, and the clock reads 20, 120, 10 and 50.
		Clock->Set(SentAt[I] + Milliseconds / 1000.0);
		FScriptedHttpRequest& Request = Http[I];
		if (Status > 0) Request.Answer(Status, TEXT("pong"));
		else Request.Fail(EHttpFailureReason::ConnectionError);
		// The last argument tells whether the transfer completed, not whether the server was
		// content: a 404 passes true, so the lobby has to look at the status itself.
		Request.CompleteDelegate.ExecuteIfBound(Http.Requests[I], Request.Response, Status > 0);
	}

	// Records when each request started, on the manual clock.
	void TrackStarts()
	{
		Http.OnStarted = [this](FScriptedHttpRequest&) { SentAt.push_back(FPlatformTime::Seconds()); };
	}

	FScriptedHttp Http;
	std::vector<double> SentAt;
	std::unique_ptr<FManualClock> Clock;
	std::unique_ptr<QuarrowClient> Client;
	QuarrowLobby* Lobby = nullptr;
	FReportLog Reports;
};

TEST_F(LobbyPingTest, PingsGoTwoAtATimeWithRegionAndIndexHeadersAndOneReportComesWhenEveryRegionHasItsValue)
{
	TrackStarts();
	SetRegions(TEXT(R"({"a": {"type": "PING", "target": "127.0.0.1:9/ping/a"},
		"b": {"type": "ping", "target": "127.0.0.1:9/ping/b"},
		"c": {"type": "PING", "target": "127.0.0.1:9/ping/c"}})"));
	FRecordingCallback Callback(Reports, TEXT("ping"));
	Lobby->pingRegions(&Callback);
	ASSERT_EQ(Http.Num(), 2) << "two pings before pingRegions returns";

	// Each reply starts at most two more; answering in order drives all twelve.
	for (int32 I = 0; I < 12; ++I)
	{
		ASSERT_LT(I, Http.Num());
		EXPECT_EQ(ToUtf8(Http[I].Verb), "GET");
		// Requests come region by region, four each: request 6 is the third ping of "b" and
		// carries index 2.
		const char* Region = I < 4 ? "a" : I < 8 ? "b" : "c";
		EXPECT_EQ(ToUtf8(Http[I].Url), std::string("http://127.0.0.1:9/ping/") + Region);
		EXPECT_EQ(ToUtf8(Http[I].GetHeader(TEXT("region"))), Region);
		EXPECT_EQ(ToUtf8(Http[I].GetHeader(TEXT("index"))), std::to_string(I % 4));
		EXPECT_TRUE(Reports.empty()) << "no report before the last region's value";
		// Each region gets 10, 20, 30 and 40 ms. The slowest is left out, so its value is (10 + 20
		// + 30) / 3 = 20.
		Reply(I, 10.0 * (I % 4 + 1));
	}
	EXPECT_EQ(Http.Num(), 12);
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_EQ(ToUtf8(Reports[0].Kind), "success");
	EXPECT_EQ(ToUtf8(Reports[0].Service), "lobby");
	EXPECT_EQ(ToUtf8(Reports[0].Operation), "PING_DATA");
	const auto Values = ParseResults(Reports[0].Json);
	ASSERT_EQ(Values.size(), 3u);
	for (const char* Region : { "a", "b", "c" }) EXPECT_NEAR(Values.at(Region), 20.0, 1e-4) << Region;
	EXPECT_EQ(Lobby->getPingData()->Values.Num(), 3) << "later ping-data requests carry the results";
}

TEST_F(LobbyPingTest, ARegionsValueComesFromItsSuccessfulRepliesOnceAllFourAreIn)
{
	struct FCase
	{
		const char* Name;
		int32 Order[4];         // the order in which the four pings are answered
		double Ms[4];           // per ping index
		int32 Status[4];        // 0: the transfer failed
		double Expected;
	};
	// Failures are removed first, then the slowest of what is left, then the mean is taken: 40, 60
	// and 80 after a 404 give (40 + 60) / 2 = 50. A lone success is kept although it is also the
	// slowest. With none left the region gets UnreachableRegionMs, so it still has a value and
	// cannot hold up the report.
	const FCase Cases[] = {
		{ "mean without the slowest", {0, 1, 2, 3}, {10, 20, 30, 100}, {200, 200, 200, 200}, 20.0 },
		{ "answered out of order", {1, 3, 0, 2}, {10, 20, 30, 100}, {200, 200, 200, 200}, 20.0 },
		{ "a refused ping is no sample", {0, 1, 2, 3}, {1, 20, 30, 100}, {0, 200, 200, 200}, 25.0 },
		{ "an HTTP error is no sample", {0, 1, 2, 3}, {40, 1, 60, 80}, {200, 404, 200, 200}, 50.0 },
		{ "one success is the value", {0, 1, 2, 3}, {1, 2, 33, 4}, {0, 500, 200, 0}, 33.0 },
		{ "no success: unreachable", {0, 1, 2, 3}, {1, 1, 1, 1}, {0, 0, 503, 0}, QuarrowLobby::UnreachableRegionMs },
	};
	TrackStarts();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Requests and start times are cleared together, since both are indexed by the same
		// request number.
		Http.Requests.Empty();
		SentAt.clear();
		Reports.clear();
		SetRegions(TEXT(R"({"r": {"type": "PING", "target": "h/r"}})"));
		FRecordingCallback Callback(Reports, TEXT("ping"));
		Lobby->pingRegions(&Callback);
		ASSERT_EQ(Http.Num(), 2);
		for (int32 Step = 0; Step < 4; ++Step)
		{
			const int32 Index = Case.Order[Step];
			ASSERT_LT(Index, Http.Num()) << "the first reply starts the other two";
			// From the second case on, this also shows that a new measurement discards the value
			// of the previous one.
			EXPECT_FALSE(Lobby->getPingData()->HasField(TEXT("r"))) << "no value before the fourth reply";
			EXPECT_TRUE(Reports.empty());
			Reply(Index, Case.Ms[Index], Case.Status[Index]);
		}
		ASSERT_EQ(Reports.size(), 1u);
		EXPECT_NEAR(ParseResults(Reports[0].Json).at("r"), Case.Expected, 1e-4);
	}
}

TEST_F(LobbyPingTest, OnlyRegionsOfTypePingAreMeasuredAndAwaited)
{
	TrackStarts();
	// Besides another type, the list holds an entry without a type and one that is no object at
	// all; both must be passed over without harm.
	SetRegions(TEXT(R"({"near": {"type": "PING", "target": "h/near"}, "other": {"type": "CLOSEST", "target": "h/other"},
		"untyped": {"target": "h/untyped"}, "bad": 7})"));
	FRecordingCallback Callback(Reports, TEXT("ping"));
	Lobby->pingRegions(&Callback);
	for (int32 I = 0; I < 4; ++I) Reply(I, 5.0);
	EXPECT_EQ(Http.Num(), 4) << "only the PING region is pinged";
	ASSERT_EQ(Reports.size(), 1u) << "the regions of other types do not hold the report back";
	const auto Values = ParseResults(Reports[0].Json);
	ASSERT_EQ(Values.size(), 1u);
	EXPECT_NEAR(Values.at("near"), 5.0, 1e-4);
}

TEST_F(LobbyPingTest, EachMeasurementReportsOnceAndRepliesOfAReplacedOneAreDropped)
{
	TrackStarts();
	SetRegions(TEXT(R"({"a": {"type": "PING", "target": "h/a"}, "b": {"type": "PING", "target": "h/b"}})"));
	FReportLog FirstReports;
	FRecordingCallback First(FirstReports, TEXT("first"));
	Lobby->pingRegions(&First);
	Reply(0, 1.0);
	ASSERT_EQ(Http.Num(), 4);

	// A new measurement while the first runs: its queue is dropped, its late replies ignored.
	FRecordingCallback Second(Reports, TEXT("second"));
	// The new measurement starts its own two pings at once, although three of the old one are
	// still open: those do not count against it.
	Lobby->pingRegions(&Second);
	ASSERT_EQ(Http.Num(), 6);
	for (int32 I = 1; I < 4; ++I) Reply(I, 500.0);
	EXPECT_EQ(Http.Num(), 6) << "a stale reply starts nothing";
	EXPECT_EQ(Lobby->getPingData()->Values.Num(), 0) << "a stale reply sets nothing";
	// Http.Num() is read anew on each pass because replies start further pings; the loop ends
	// after requests 4 to 11, the eight of the second measurement.
	for (int32 I = 4; I < Http.Num(); ++I) Reply(I, 7.0);
	EXPECT_EQ(Http.Num(), 4 + 8);
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_TRUE(FirstReports.empty()) << "the replaced measurement never reports";
	const auto Values = ParseResults(Reports[0].Json);
	EXPECT_NEAR(Values.at("a"), 7.0, 1e-4);
	EXPECT_NEAR(Values.at("b"), 7.0, 1e-4);

	// A reply delivered twice, and replies after the report, change nothing and report nothing.
	Reply(11, 900.0);
	Reply(4, 900.0);
	EXPECT_EQ(Reports.size(), 1u);
	EXPECT_NEAR(Lobby->getPingData()->GetNumberField(TEXT("a")), 7.0, 1e-4);
}

TEST_F(LobbyPingTest, AnEmptyRegionListReportsAtOnceAndNoListReportsFromTheWorldTimer)
{
	SetRegions(TEXT("{}"));
	FRecordingCallback Callback(Reports, TEXT("ping"));
	Lobby->pingRegions(&Callback);
	ASSERT_EQ(Reports.size(), 1u) << "nothing to ping: the report comes before pingRegions returns";
	EXPECT_EQ(ToUtf8(Reports[0].Operation), "PING_DATA");
	EXPECT_EQ(ParseResults(Reports[0].Json).size(), 0u);
	EXPECT_EQ(Http.Num(), 0);

	// No region list at all: the error waits for the world's one-shot timer of 0.01 s.
	Reports.clear();
	// A lobby of its own that never received a region list, which is a different case from the
	// empty list above.
	QuarrowLobby* Fresh = new QuarrowLobby(Client.get());
	UWorld* World = UWorld::CreateWorld(EWorldType::Game, true);
	FEngineLoop::Tick();
	Fresh->pingRegions(&Callback);
	EXPECT_TRUE(Reports.empty());
	EXPECT_EQ(Fresh->getPingData()->Values.Num(), 0) << "the results are an empty object from now on";
	// 0.009 s is just short of the timer's 0.01 s; the next step brings the total to 0.011 s and
	// past it.
	Clock->Advance(0.009);
	FEngineLoop::Tick();
	EXPECT_TRUE(Reports.empty());
	Clock->Advance(0.002);
	FEngineLoop::Tick();
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_EQ(ToUtf8(Reports[0].Kind), "error");
	EXPECT_EQ(ToUtf8(Reports[0].Operation), "GET_REGIONS_FOR_LOBBIES");
	EXPECT_EQ(Reports[0].Status, 400);
	EXPECT_EQ(Reports[0].Reason, 40358);
	const TSharedPtr<FJsonObject> Error = JsonUtil::jsonStringToValue(Reports[0].Json);
	ASSERT_TRUE(Error);
	EXPECT_EQ(ToUtf8(Error->GetStringField(TEXT("statusMessage"))),
		"No Regions to Ping. Please call GetRegionsForLobbies and await the response before calling PingRegions.");

	// A lobby that is gone by the time the timer fires reports nothing.
	Reports.clear();
	Fresh->pingRegions(&Callback);
	// Deleted with the timer still pending, so the timer must not reach into the lobby when the
	// clock passes its time.
	delete Fresh;
	Clock->Advance(0.02);
	FEngineLoop::Tick();
	EXPECT_TRUE(Reports.empty());
	World->DestroyWorld(true);
	CollectGarbage();

	// Without a world, the error arrives at the next pump.
	QuarrowLobby Worldless(Client.get());
	Worldless.pingRegions(&Callback);
	EXPECT_TRUE(Reports.empty());
	// The error is queued with the client, so it takes runCallbacks, not an engine tick, to
	// deliver it.
	Client->runCallbacks();
	EXPECT_EQ(Reports.size(), 1u);
}

TEST_F(LobbyPingTest, RepliesThatArriveAfterTheLobbyIsGoneTouchNothing)
{
	TrackStarts();
	SetRegions(TEXT(R"({"a": {"type": "PING", "target": "h/a"}})"));
	FRecordingCallback Callback(Reports, TEXT("ping"));
	Lobby->pingRegions(&Callback);
	ASSERT_EQ(Http.Num(), 2);
	// The copy holds shared references, which keep the requests alive for late completion after
	// the client is gone.
	TArray<TSharedRef<FScriptedHttpRequest, ESPMode::ThreadSafe>> Outstanding = Http.Requests;
	// The lobby goes with the client, so the Lobby pointer must not be used from here on. The
	// reset in TearDown then finds nothing to do.
	Client.reset();
	for (const auto& Request : Outstanding)
	{
		EXPECT_EQ(Request->CancelCount, 1) << "the lobby cancels its pings when it goes";
		Request->Answer(200, TEXT("pong"));
		Request->CompleteDelegate.ExecuteIfBound(Request, Request->Response, true);
	}
	EXPECT_TRUE(Reports.empty());
}
