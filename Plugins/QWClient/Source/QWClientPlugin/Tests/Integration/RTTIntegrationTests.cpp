// The RTT link against the local backend's RTT server over wss: enabling before and after
// authentication, the handshake and CONNECT as the server saw them, heartbeats on the manual
// clock, a lost heartbeat, a server DISCONNECT (also one to a listened service), a dropped
// connection and a disable (each reported once with its error JSON), refused TLS and an answer
// without a usable endpoint, routing by service and a fragmented push.

// Built with the engine's WebSockets module only.
#if __has_include("WebSocketsModule.h")

#include "CommsTestSupport.h"
#include "ConvertUtilities.h"
#include "LocalBackendFixture.h"
#include "Misc/EngineLoop.h"
#include "Misc/Guid.h"
#include "QuarrowAuthentication.h"
#include "QuarrowRTT.h"
#include "QuarrowRTTComms.h"
#include "QuarrowWrapper.h"
#include "RTTTestDoubles.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "WebSocketsModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
	// The link's reports to one proxy, split by kind.
	struct FProxyLog
	{
		// Null until Enable fills it in. Both counters below read through it without a check, so a
		// log has to go through Enable or Connect first.
		URecordingRTTProxy* Proxy = nullptr;
		int32 Successes() const
		{
			int32 N = 0;
			for (const FRTTReport& Report : Proxy->Reports) N += Report.bSuccess ? 1 : 0;
			return N;
		}
		// Returns a copy: reports that arrive later do not show in an array already taken, so the
		// tests settle first and take it afterwards.
		TArray<FRTTReport> Failures() const
		{
			TArray<FRTTReport> Result;
			for (const FRTTReport& Report : Proxy->Reports) if (!Report.bSuccess) Result.Add(Report);
			return Result;
		}
	};

	// Built by the wrapper's own error builder, so tests can compare the whole string without
	// fixing key order or spacing themselves.
	FString CouldNotConnectJson() { return UQuarrowWrapper::buildErrorJson(403, 90300, TEXT("Could not connect at this time")); }
}

// Each test drives one client by hand, since nothing reaches a proxy or listener unless the client
// is pumped. The usual path is SignIn, Connect, an action on the backend or the link, then Frames
// to wait for its effect and Settle before counting. Settle is what gives meaning to the "once"
// checks: a second report would have those extra frames to turn up in.
class RTTIntegrationTest : public QWLocalBackend::LocalBackendTlsTest
{
protected:
	// The base comes first because backend() supplies both the CA file and the dispatcher address.
	// The CA path must be in place before a wss socket opens, or the local backend's certificate
	// would be refused.
	void SetUp() override
	{
		LocalBackendTlsTest::SetUp();
		FWebSocketsModule::Get().SetCaFilePath(FString(backend().caFile()));
		// At this size a double still holds quarter seconds exactly, so the 0.25 steps of the
		// heartbeat test add up without rounding; a float could not hold 16777216.25.
		Clock = std::make_unique<FManualClock>(16777216.0);
		Client = std::make_unique<QuarrowClient>();
		Client->initialize(FString(backend().dispatcherUrl()), TEXT("local-main-secret"), TEXT("10001"), TEXT("1.0.0"));
		// A new GUID for each test keeps an identity from being carried over from the test before.
		Client->initializeIdentity(FString(), FGuid::NewGuid().ToString(EGuidFormats::DigitsWithHyphens));
		// This interval belongs to the request side; the link's own one is set through
		// setRTTHeartBeatSeconds. The tests advance the clock by tens of seconds at most, far
		// below this value.
		Client->getComms()->SetHeartbeatInterval(1000000);
		RTT = Client->getRTTService();
		Link = Client->getRTTComms();
	}

	// The order matters: the client goes while the clock still exists, then a few frames run
	// without it, and only then are the clock and the unreferenced proxies and listeners let go.
	void TearDown() override
	{
		Client.reset();
		for (int32 Frame = 0; Frame < 5; ++Frame) FEngineLoop::Tick();
		Clock.reset();
		CollectGarbage();
	}

	// With RestOnly, the pumps serve the request pipeline alone: the RTT link is not pumped.
	void SignIn(bool RestOnly = false)
	{
		FReportLog Reports;
		FRecordingCallback Login(Reports, TEXT("login"));
		Client->getAuthenticationService()->authenticateAnonymous(true, &Login);
		// A time-out here ends SignIn alone, not the calling test, because a gtest assertion
		// returns from the function it stands in. The wait stops on any report, success or error;
		// the check after it tells the two apart.
		ASSERT_TRUE(FEngineLoop::TickUntil([&]() {
			Client->runCallbacks(RestOnly ? eQWUpdateType::REST : eQWUpdateType::ALL);
			return !Reports.empty();
		}, 10.0));
		ASSERT_TRUE(Client->isAuthenticated());
	}

	// Callbacks run before Done is asked, so Done sees what the same round delivered. Callers take
	// false as a time-out.
	bool Frames(const std::function<bool()>& Done, double Seconds = 10.0)
	{
		return FEngineLoop::TickUntil([&]() { Client->runCallbacks(); return Done(); }, Seconds);
	}

	// Starts an attempt and returns without pumping, so a test can look at the state before any
	// report. Each call makes a new proxy, which keeps the reports of separate attempts in
	// separate logs.
	UQWRTTProxy* Enable(FProxyLog& Log)
	{
		Log.Proxy = NewObject<URecordingRTTProxy>(GetTransientPackage());
		RTT->enableRTT(QWRTTConnectionType::WEBSOCKET, Log.Proxy);
		return Log.Proxy;
	}

	// Waits for either outcome, so a refused connection fails at the success count and not after
	// the full time-out. It uses EXPECT because gtest's fatal assertions cannot be used in a
	// function that returns a value.
	UQWRTTProxy* Connect(FProxyLog& Log)
	{
		UQWRTTProxy* Proxy = Enable(Log);
		EXPECT_TRUE(Frames([&]() { return RTT->isRTTEnabled() || !Log.Failures().IsEmpty(); }));
		EXPECT_EQ(Log.Successes(), 1);
		return Proxy;
	}

	// A few more frames, for whatever is still on its way.
	void Settle(int32 Count = 20)
	{
		for (int32 Frame = 0; Frame < Count; ++Frame)
		{
			FEngineLoop::Tick();
			Client->runCallbacks();
		}
	}

	// -1 marks an answer that did not parse, so it cannot pass for the 0 that tests wait for after
	// a teardown.
	int32 ServerConnections() const
	{
		const TSharedPtr<FJsonObject> Root = ParseObject(FString(backend().rttConnections()));
		return Root ? Root->GetArrayField(TEXT("connections")).Num() : -1;
	}

	// Gives a count only when the server holds exactly one connection, and -1 otherwise. A
	// connection left over from an earlier case would therefore fail the comparison and not lend
	// its heartbeats to the current one.
	int32 ServerHeartbeats() const
	{
		const TSharedPtr<FJsonObject> Root = ParseObject(FString(backend().rttConnections()));
		if (!Root || Root->GetArrayField(TEXT("connections")).Num() != 1) return -1;
		return Root->GetArrayField(TEXT("connections"))[0]->AsObject()->GetIntegerField(TEXT("heartbeats"));
	}

	// The report's own codes are 400 and -1 whatever the JSON says: a JSON built with 403 and
	// 90300 still arrives under status 400. The count is asserted first because the lines after it
	// index the array.
	void ExpectOneFailure(const FProxyLog& Log, const FString& Json)
	{
		const TArray<FRTTReport> Failures = Log.Failures();
		ASSERT_EQ(Failures.Num(), 1);
		EXPECT_EQ(ToUtf8(Failures[0].Json), ToUtf8(Json));
		EXPECT_EQ(ToUtf8(Failures[0].Service), "rttRegistration");
		EXPECT_EQ(ToUtf8(Failures[0].Operation), "CONNECT");
		EXPECT_EQ(Failures[0].Status, 400);
		EXPECT_EQ(Failures[0].Reason, -1);
	}

	// An unrooted proxy means the link has let go of it. The pointer is still read here, so no
	// garbage collection may run between the teardown and this check.
	void ExpectTornDown(UQWRTTProxy* Proxy)
	{
		EXPECT_EQ(RTT->getConnectionStatus(), QWRTTConnectionStatus::DISCONNECTED);
		EXPECT_TRUE(RTT->getRTTConnectionId().IsEmpty());
		EXPECT_FALSE(Proxy->IsRooted());
	}

	// Declared before the client, so that the client is also destroyed first when the members go
	// in reverse order.
	std::unique_ptr<FManualClock> Clock;
	std::unique_ptr<QuarrowClient> Client;
	// Both pointers are borrowed from the client and dangle once it is reset.
	QuarrowRTT* RTT = nullptr;
	QuarrowRTTComms* Link = nullptr;
};

// Checks one connection from both ends: the client's state and log lines first, then the handshake
// and CONNECT as the server recorded them.
TEST_F(RTTIntegrationTest, AfterSignInTheLinkConnectsWithTheQueryAndConnectTheServerExpects)
{
	SignIn();
	// Logging starts after the sign-in, which keeps the login's own traffic out of the lines
	// searched below.
	Client->enableLogging(true);
	FLogCapture Captured;
	FProxyLog Log;
	Connect(Log);
	ASSERT_TRUE(RTT->isRTTEnabled());
	// The traffic log shows the connection, but neither the session id nor the auth token.
	EXPECT_TRUE(Captured.AnyContains(TEXT("RTT SEND:  ")));
	for (const FLogMessage& Line : Captured.Lines)
	{
		EXPECT_FALSE(Line.Message.Contains(Client->getSessionId())) << ToUtf8(Line.Message);
	}
	const std::string CxId = ToUtf8(RTT->getRTTConnectionId());
	// rfind with position 0 can match only at the start, so this is a prefix test: the id must
	// begin with the app id, the profile id and a colon each. What follows is left open.
	EXPECT_EQ(CxId.rfind("10001:" + ToUtf8(Client->getAuthenticationService()->getProfileId()) + ":", 0), 0u) << CxId;
	EXPECT_FALSE(Link->getEventServer().IsEmpty());
	EXPECT_EQ(ServerConnections(), 1);

	// The server's log: the handshake's query and the CONNECT, keys in order.
	const TSharedPtr<FJsonObject> Entries = ParseObject(FString(backend().rttLog()));
	ASSERT_TRUE(Entries);
	FString Path;
	FString ConnectText;
	// Directions are the server's, so "in" is what the client sent. The quotes around CONNECT in
	// the search keep a DISCONNECT from matching.
	for (const TSharedPtr<FJsonValue>& Value : Entries->GetArrayField(TEXT("entries")))
	{
		const TSharedPtr<FJsonObject> Entry = Value->AsObject();
		if (Entry->HasField(TEXT("path"))) Path = Entry->GetStringField(TEXT("path"));
		if (Entry->GetStringField(TEXT("direction")) == TEXT("in") && Entry->GetStringField(TEXT("text")).Contains(TEXT("\"CONNECT\"")))
			ConnectText = Entry->GetStringField(TEXT("text"));
	}
	EXPECT_TRUE(Path.StartsWith(FString(TEXT("/?sessionId=")) + Client->getSessionId() + TEXT("&token="))) << ToUtf8(Path);
	// 7 is the length of "&token=", so the token is the rest of the path. It is known only from
	// the server's record, which is why the log lines are searched a second time here.
	const FString Token = Path.Mid(Path.Find(TEXT("&token=")) + 7);
	ASSERT_FALSE(Token.IsEmpty());
	for (const FLogMessage& Line : Captured.Lines)
	{
		EXPECT_FALSE(Line.Message.Contains(Token)) << ToUtf8(Line.Message);
	}
	const std::string Connect = ToUtf8(ConvertUtilities::MinifyJson(ConnectText));
	// Minifying removes spacing from the comparison but keeps key order, so the order is part of
	// what is checked. The prefix stops where the auth values begin; the rest of the message is
	// not compared.
	const std::string Prefix = "{\"service\":\"rtt\",\"operation\":\"CONNECT\",\"data\":{\"appId\":\"10001\",\"sessionId\":\"" +
		ToUtf8(Client->getSessionId()) + "\",\"profileId\":\"" + ToUtf8(Client->getAuthenticationService()->getProfileId()) +
		"\",\"system\":{\"platform\":\"" + ToUtf8(Client->getReleasePlatform()) + "\",\"protocol\":\"ws\"},\"auth\":{\"sessionId\":";
	EXPECT_EQ(Connect.substr(0, Prefix.size()), Prefix) << Connect;
}

// Two enables without a session: the first is pumped and refused, the second is not pumped until
// the login has gone through.
TEST_F(RTTIntegrationTest, AnEnableBeforeSignInIsRefusedOnceOrGoesAheadWhenTheSignInCameFirst)
{
	FProxyLog Early;
	UQWRTTProxy* First = Enable(Early);
	Settle(3);
	ASSERT_EQ(Early.Failures().Num(), 1);
	EXPECT_EQ(Early.Failures()[0].Status, 403);
	EXPECT_EQ(Early.Failures()[0].Reason, 90600);
	// A refusal does not release the proxy. The link holds it until the next enable replaces it,
	// which happens inside enableRTT, before any pump.
	EXPECT_TRUE(First->IsRooted());

	FProxyLog Log;
	Enable(Log);
	EXPECT_FALSE(First->IsRooted()) << "the replaced proxy is released";
	// Pumping everything here would let the link look for a session before the login was answered,
	// and refuse this proxy like the first.
	SignIn(true);   // the link's next pump finds the session: the registration goes then
	ASSERT_TRUE(Frames([&]() { return RTT->isRTTEnabled(); }));
	Settle();
	EXPECT_EQ(Log.Successes(), 1);
	EXPECT_TRUE(Log.Failures().IsEmpty());
	EXPECT_EQ(Early.Failures().Num(), 1);
}

// Each case connects anew with another server interval and checks three beats from just before and
// exactly at their due time.
TEST_F(RTTIntegrationTest, HeartbeatsGoOutAtTheServersIntervalOnTheManualClock)
{
	SignIn();
	struct FCase { const char* Name; const char* Seconds; double Interval; };
	const FCase Cases[] = { { "one second", "1", 1.0 }, { "cut to whole seconds", "2.7", 2.0 }, { "zero keeps the default", "0", 10.0 } };
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_TRUE(backend().rttSettings(std::string("{\"heartbeatSeconds\": ") + Case.Seconds + "}"));
		FProxyLog Log;
		UQWRTTProxy* Proxy = Connect(Log);
		EXPECT_EQ(Link->getHeartbeatSeconds(), Case.Interval);
		for (int32 Beat = 1; Beat <= 3; ++Beat)
		{
			// With an interval of 2, the clock moves 1.75 and the server must still show the old
			// count; the next 0.25 makes 2.0 and the beat must arrive. The two steps add up to one
			// interval, so no drift builds up over the beats.
			Clock->Advance(Case.Interval - 0.25);
			Settle(3);
			EXPECT_EQ(ServerHeartbeats(), Beat - 1) << "not yet";
			Clock->Advance(0.25);
			ASSERT_TRUE(Frames([&]() { return ServerHeartbeats() == Beat; }));
		}
		Settle();
		EXPECT_TRUE(RTT->isRTTEnabled()) << "every heartbeat was answered";
		EXPECT_TRUE(Log.Failures().IsEmpty());
		RTT->disableRTT();
		Settle();
		ExpectTornDown(Proxy);
		// Puts the interval back by hand, so the case whose server sends 0 starts from 10 and not
		// from the 2 of the case before.
		RTT->setRTTHeartBeatSeconds(10);
	}
}

// Runs five endings on one client, so each case also shows that the link can connect again after
// the previous ending.
TEST_F(RTTIntegrationTest, EachWayTheConnectionEndsIsReportedOnceWithItsErrorJson)
{
	SignIn();
	struct FCase
	{
		const char* Name;
		std::function<void()> End;
		std::function<bool(const FString&)> IsExpected;
	};
	const FCase Cases[] = {
		{ "lost heartbeat",
			[this]() {
				ASSERT_TRUE(backend().rttSettings(R"({"answerHeartbeats": false})"));
				Clock->Advance(30.0);   // the server's interval: a heartbeat goes and no reply comes
				// These frames let the heartbeat leave before the clock moves on. The further 2
				// seconds then count as waiting for its reply, which is what ends the link.
				Settle();
				Clock->Advance(2.0);
			},
			[](const FString& Json) { return Json == CouldNotConnectJson(); } },
		{ "server disconnect",
			[this]() { ASSERT_EQ(backend().rttAct(R"({"action": "disconnect", "reason": "maintenance", "reasonCode": 40612})"), 1); },
			[](const FString& Json) {
				// The server's own message is passed on as the error here, not one built by the
				// client, so it is parsed and checked by field.
				const TSharedPtr<FJsonObject> Message = ParseObject(Json);
				return Message && Message->GetStringField(TEXT("operation")) == TEXT("DISCONNECT") &&
					Message->GetObjectField(TEXT("data"))->GetIntegerField(TEXT("reasonCode")) == 40612;
			} },
		{ "dropped connection",
			[this]() { ASSERT_EQ(backend().rttAct(R"({"action": "drop"})"), 1); },
			[](const FString& Json) { return Json == CouldNotConnectJson(); } },
		{ "closed by the server",
			[this]() { ASSERT_EQ(backend().rttAct(R"({"action": "close", "code": 1001})"), 1); },
			[](const FString& Json) { return Json == CouldNotConnectJson(); } },
		{ "disable",
			[this]() { RTT->disableRTT(); },
			[](const FString& Json) { return Json == UQuarrowWrapper::buildErrorJson(403, 80300, TEXT("DisableRTT Called")); } },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The setting stays with the backend between cases, and the lost-heartbeat case turns it
		// off.
		ASSERT_TRUE(backend().rttSettings(R"({"answerHeartbeats": true})"));
		FProxyLog Log;
		UQWRTTProxy* Proxy = Connect(Log);
		Case.End();
		ASSERT_TRUE(Frames([&]() { return !Log.Failures().IsEmpty(); }));
		Settle();
		const TArray<FRTTReport> Failures = Log.Failures();
		ASSERT_EQ(Failures.Num(), 1) << "reported once";
		EXPECT_TRUE(Case.IsExpected(Failures[0].Json)) << ToUtf8(Failures[0].Json);
		EXPECT_EQ(Failures[0].Status, 400);
		EXPECT_EQ(Failures[0].Reason, -1);
		ExpectTornDown(Proxy);
		// The client is torn down before the server has seen the close; waiting here lets the next
		// case begin with no old connection.
		ASSERT_TRUE(Frames([&]() { return ServerConnections() == 0; }));
	}
}

TEST_F(RTTIntegrationTest, AServerDisconnectOfAListenedServiceReachesTheListenerAndEndsTheLinkOnce)
{
	SignIn();
	FProxyLog Log;
	UQWRTTProxy* Proxy = Connect(Log);
	URecordingRTTListener* Lobby = NewObject<URecordingRTTListener>(GetTransientPackage());
	TArray<FString>& LobbyMessages = Lobby->Messages;
	RTT->registerRTTLobbyCallback(Lobby);

	// The server leaves its socket open: the teardown comes first, and then it sees the close.
	ASSERT_EQ(backend().rttPush(R"({"service": "lobby", "operation": "DISCONNECT", "data": {"reason": "gone", "reasonCode": 40612}})"), 1);
	ASSERT_TRUE(Frames([&]() { return !Log.Failures().IsEmpty(); }));
	Settle();
	ASSERT_EQ(LobbyMessages.Num(), 1);
	// The failure must carry the very text that the listener received: one message serves both.
	ExpectOneFailure(Log, LobbyMessages[0]);
	ExpectTornDown(Proxy);
	ASSERT_TRUE(Frames([&]() { return ServerConnections() == 0; }));
	RTT->deregisterAllRTTCallbacks();
}

// Three attempts on one client: no usable endpoint, a refused certificate, then a success that
// shows the failures left nothing behind that blocks a connection.
TEST_F(RTTIntegrationTest, AFailedAttemptEndsDisconnectedAndTheNextOneConnects)
{
	SignIn();
	// No "ws" endpoint over TLS in the answer.
	ASSERT_TRUE(backend().rttSettings(R"({"endpoints": ["ws"]})"));
	FProxyLog NoEndpoint;
	UQWRTTProxy* First = Enable(NoEndpoint);
	ASSERT_TRUE(Frames([&]() { return !NoEndpoint.Failures().IsEmpty(); }));
	Settle();
	ExpectOneFailure(NoEndpoint, UQuarrowWrapper::buildErrorJson(403, 90300, TEXT("No RTT endpoint with protocol ws and ssl true in the connection answer")));
	ExpectTornDown(First);

	// A certificate the client does not trust.
	ASSERT_TRUE(backend().rttSettings(R"({"endpoints": null})"));
	// The system's bundle of public authorities does not vouch for the local backend's
	// certificate, so the TLS handshake fails.
	FWebSocketsModule::Get().SetCaFilePath(TEXT("/etc/ssl/certs/ca-certificates.crt"));
	FProxyLog Untrusted;
	UQWRTTProxy* Second = Enable(Untrusted);
	ASSERT_TRUE(Frames([&]() { return !Untrusted.Failures().IsEmpty(); }));
	Settle();
	ASSERT_EQ(Untrusted.Failures().Num(), 1);
	EXPECT_EQ(Untrusted.Failures()[0].Status, 400);
	// Only the code is compared; the message text of a TLS failure is left open.
	EXPECT_EQ(ParseObject(Untrusted.Failures()[0].Json)->GetIntegerField(TEXT("reason_code")), 90300);
	ExpectTornDown(Second);

	// The path is held by the module and not by the link, so it has to be put back before the next
	// attempt.
	FWebSocketsModule::Get().SetCaFilePath(FString(backend().caFile()));
	FProxyLog Log;
	Connect(Log);
	EXPECT_TRUE(RTT->isRTTEnabled());
}

TEST_F(RTTIntegrationTest, PushesReachTheListenerOfTheirServiceWholeAndOnce)
{
	SignIn();
	FProxyLog Log;
	Connect(Log);
	URecordingRTTListener* Lobby = NewObject<URecordingRTTListener>(GetTransientPackage());
	URecordingRTTListener* Event = NewObject<URecordingRTTListener>(GetTransientPackage());
	TArray<FString>& LobbyMessages = Lobby->Messages;
	TArray<FString>& EventMessages = Event->Messages;
	RTT->registerRTTLobbyCallback(Lobby);
	RTT->registerRTTEventCallback(Event);

	// The service is written with a capital here and still has to reach the lobby listener, so
	// routing ignores case.
	ASSERT_EQ(backend().rttPush(R"({"service": "Lobby", "operation": "MEMBER_JOIN", "data": {"lobbyId": "L1"}})"), 1);
	ASSERT_EQ(backend().rttPush(R"({"service": "event", "operation": "E", "data": {"n": 1}, "fragmentSize": 100, "size": 5000})"), 1);
	ASSERT_TRUE(Frames([&]() { return LobbyMessages.Num() == 1 && EventMessages.Num() == 1; }));
	Settle();
	ASSERT_EQ(LobbyMessages.Num(), 1);
	EXPECT_EQ(ParseObject(LobbyMessages[0])->GetStringField(TEXT("operation")), TEXT("MEMBER_JOIN"));
	ASSERT_EQ(EventMessages.Num(), 1) << "fifty fragments, one message";
	EXPECT_EQ(EventMessages[0].Len(), 5000);
	EXPECT_TRUE(ParseObject(EventMessages[0]).IsValid());

	RTT->deregisterRTTLobbyCallback();
	ASSERT_EQ(backend().rttPush(R"({"service": "lobby", "operation": "MEMBER_LEFT", "data": {}})"), 1);
	ASSERT_EQ(backend().rttPush(R"({"service": "event", "operation": "E", "data": {"n": 2}})"), 1);
	// The lobby push was sent first, and one WebSocket connection keeps its order. Once the second
	// event is here, the lobby message has already been received, so the unchanged count is real
	// and not just early.
	ASSERT_TRUE(Frames([&]() { return EventMessages.Num() == 2; }));
	EXPECT_EQ(LobbyMessages.Num(), 1) << "a deregistered listener hears nothing";
	EXPECT_TRUE(RTT->isRTTEnabled());
	EXPECT_TRUE(Log.Failures().IsEmpty());
	Lobby->ConditionalBeginDestroy();
	RTT->deregisterAllRTTCallbacks();
}

#endif
