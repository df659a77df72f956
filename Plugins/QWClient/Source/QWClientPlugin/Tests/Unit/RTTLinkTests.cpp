// The RTT link on the manual clock (origin 2^24 s), with a scripted WebSocket behind the adapter
// and scripted HTTP for the registration: enabling (and calling off an early one), the URL and
// CONNECT, heartbeats, every way the link fails (each reported once, then torn down from
// CONNECTING or CONNECTED), routing by service, fragmented messages and the masked receive log.

#include "CommsTestSupport.h"
#include "ConvertUtilities.h"
#include "QuarrowWrapper.h"
#include "QuarrowAuthentication.h"
#include "QuarrowRTT.h"
#include "QuarrowRTTComms.h"
#include "RTTTestDoubles.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
	// A double still holds quarter seconds exactly here, while a float would round 16777216.25
	// back to 16777216 and a timer kept in one would stand still.
	const double ClockOrigin = 16777216.0; // 2^24: a float of this clock moves in steps of 1 or 2 s
	const TCHAR* const Session = TEXT("SESSION-SECRET-1");
	const TCHAR* const Token = TEXT("TOKEN-SECRET-2");
	// The port has a fraction that the link cuts: 4433.9 becomes 4433 in the URL that the first
	// link test expects.
	const FString WssEndpoint = TEXT(R"([{"protocol": "ws", "ssl": true, "host": "127.0.0.1", "port": 4433.9}])");

	// The token ends in a space and "x&y", which must be percent-encoded in the URL's query but
	// stay as they are in the CONNECT message.
	FString AuthJson() { return FString::Printf(TEXT(R"({"sessionId": "%s", "token": "%s x&y"})"), Session, Token); }

	// The 403 is the status inside the JSON text. The report that carries this text has its own
	// status, which is 400 in the cases compared with it.
	FString ErrorJson(int32 Reason, const FString& Message) { return UQuarrowWrapper::buildErrorJson(403, Reason, Message); }
}

// The helpers follow the link's own order: SignIn, Enable, AnswerRegistration, then the socket's
// Open and the server's CONNECT, which Connect does in one go. A test that needs to stop halfway
// calls the single steps instead.
class RTTLinkTest : public CommsTest
{
protected:
	void SetUp() override
	{
		CommsTest::SetUp();
		Clock->Set(ClockOrigin);
		// AnswerRegistration accepts exactly one new HTTP request per pump, so a comms heartbeat
		// falling due in between would upset its count. The large interval keeps that from
		// happening.
		Comms().SetHeartbeatInterval(1000000);
		// This has to be in place before a registration is answered, because the link then creates
		// its socket from this class.
		QuarrowRTTComms::SetWebSocketClassForTests(UScriptedWebSocket::StaticClass());
		GScriptedWebSocket = nullptr;
		RTT = Client->getRTTService();
		Link = Client->getRTTComms();
	}

	void TearDown() override
	{
		// The base is torn down while the scripted class is still set. The override is then
		// cleared so it does not outlast the test, and the collection comes last to sweep up
		// objects that are no longer rooted.
		CommsTest::TearDown();
		QuarrowRTTComms::SetWebSocketClassForTests(nullptr);
		CollectGarbage();
	}

	// The session id is the one the masking checks search for, and profile P1 comes back in the
	// CONNECT message. A failed ASSERT here leaves only this helper, so the calling test would run
	// on.
	void SignIn()
	{
		Authenticate(FString::Printf(TEXT(R"({"sessionId": "%s", "profileId": "P1"})"), Session));
		ASSERT_TRUE(Client->isAuthenticated());
	}

	// The new proxy is not rooted here. The service roots the one it keeps, and a proxy passed
	// while the link is already connecting is not kept and hears nothing.
	URecordingRTTProxy* Enable()
	{
		URecordingRTTProxy* Proxy = NewObject<URecordingRTTProxy>(GetTransientPackage());
		RTT->enableRTT(QWRTTConnectionType::WEBSOCKET, Proxy);
		return Proxy;
	}

	// Sends the queued registration and answers it with the endpoints and auth given.
	void AnswerRegistration(const FString& Endpoints = WssEndpoint, const FString& Auth = AuthJson())
	{
		// Counting from here lets the helper run after other requests, such as the sign-in. The
		// first pump must send exactly one request; the second hands its answer to the link, so
		// with a usable endpoint the socket exists on return.
		const int32 Before = Http.Num();
		Pump();
		ASSERT_EQ(Http.Num(), Before + 1);
		ASSERT_EQ(MessageOperations(Http.Last().BodyText()), TArray<FString>{ TEXT("REQUEST_CLIENT_CONNECTION") });
		// Both arguments are pasted in unquoted, so they must be complete JSON values: an array
		// for the endpoints and an object for the auth.
		Http.Last().Answer(200, AnswerOf(FString::Printf(TEXT(R"([{"status": 200, "data": {"endpoints": %s, "auth": %s}}])"), *Endpoints, *Auth)));
		Pump();
	}

	// Enabled, opened and connected with the server's CONNECT reply.
	URecordingRTTProxy* Connect(const FString& ConnectData = TEXT(R"({"cxId": "10001:P1:1", "evs": "evs-1"})"))
	{
		URecordingRTTProxy* Proxy = Enable();
		AnswerRegistration();
		// A fatal ASSERT cannot be used in a function that returns a value, so the missing socket
		// is recorded as a failure and the next line returns before it is dereferenced.
		EXPECT_TRUE(GScriptedWebSocket);
		if (!GScriptedWebSocket) return Proxy;
		GScriptedWebSocket->Open();
		// ConnectData must be a whole JSON object, since it becomes the value of "data" and only
		// the outer brace is added after it. The status turns CONNECTED on this reply, not on the
		// socket's opening.
		GScriptedWebSocket->ServerSends(FString(TEXT(R"({"service": "rtt", "operation": "CONNECT", "data": )")) + ConnectData + TEXT("}"));
		EXPECT_EQ(Link->getConnectionStatus(), QWRTTConnectionStatus::CONNECTED);
		return Proxy;
	}

	// Heartbeats are sent and the end of a link is taken up in this pump. The registration's HTTP
	// request and answer are moved by Pump instead.
	void PumpRTT() { Client->runCallbacks(eQWUpdateType::RTT); }

	// Counts over everything the current socket has sent, CONNECT included, so callers compare the
	// number before and after a pump. The socket must exist; a sent text that does not parse is
	// passed over.
	int32 HeartbeatsSent() const
	{
		int32 N = 0;
		for (const FString& Text : GScriptedWebSocket->Sent)
		{
			const TSharedPtr<FJsonObject> Message = ParseObject(Text);
			if (Message && Message->GetStringField(TEXT("operation")) == TEXT("HEARTBEAT")) ++N;
		}
		return N;
	}

	// Call this before any garbage collection, because it reads objects that are already unrooted
	// and being destroyed. Socket is null when the link failed before one was created. The close
	// count must be one even if the server closed the connection first.
	void ExpectTornDown(URecordingRTTProxy* Proxy, UScriptedWebSocket* Socket)
	{
		EXPECT_EQ(Link->getConnectionStatus(), QWRTTConnectionStatus::DISCONNECTED);
		EXPECT_TRUE(Link->getConnectionId().IsEmpty());
		EXPECT_FALSE(Proxy->IsRooted());
		EXPECT_TRUE(Proxy->HasBegunDestroy());
		if (Socket)
		{
			EXPECT_FALSE(Socket->IsRooted());
			EXPECT_TRUE(Socket->HasBegunDestroy());
			EXPECT_EQ(Socket->CloseCount, 1);
		}
	}

	// Both are plain pointers fetched once in SetUp. The test that resets Client uses neither of
	// them afterwards.
	QuarrowRTT* RTT = nullptr;
	QuarrowRTTComms* Link = nullptr;
};

TEST_F(RTTLinkTest, EnableOpensTheEncodedUrlSendsConnectAndReportsTheServersReplyOnce)
{
	SignIn();
	// Logging is switched on before the capture begins, so the captured lines start with the
	// enabling and take in the registration, the URL and both CONNECT messages.
	Client->enableLogging(true);
	FLogCapture Log;
	URecordingRTTProxy* Proxy = Enable();
	EXPECT_EQ(RTT->getConnectionStatus(), QWRTTConnectionStatus::CONNECTING);
	EXPECT_FALSE(RTT->isRTTEnabled());
	URecordingRTTProxy* Ignored = Enable();
	AnswerRegistration();
	ASSERT_TRUE(GScriptedWebSocket);
	UScriptedWebSocket* Socket = GScriptedWebSocket;
	// The space becomes %20 and the ampersand %26; unencoded, the ampersand would end the token
	// and begin another parameter. Comparing UTF-8 text also makes letter case count, which == on
	// FString ignores.
	EXPECT_EQ(ToUtf8(Socket->mUrl), "wss://127.0.0.1:4433/?sessionId=SESSION-SECRET-1&token=TOKEN-SECRET-2%20x%26y");
	EXPECT_EQ(Socket->ConnectCount, 1);

	Socket->Open();
	ASSERT_EQ(Socket->Sent.Num(), 1);
	const FString Expected = FString::Printf(TEXT(R"({"service":"rtt","operation":"CONNECT","data":{"appId":"10001","sessionId":"%s","profileId":"P1","system":{"platform":"%s","protocol":"ws"},"auth":{"sessionId":"%s","token":"%s x&y"}}})"),
		Session, *Client->getReleasePlatform(), Session, Token);
	// Minifying removes differences in white space only, so the order of the members is still part
	// of what is checked.
	EXPECT_EQ(ToUtf8(ConvertUtilities::MinifyJson(Socket->Sent[0])), ToUtf8(Expected));
	// Having sent CONNECT is not enough: the link keeps CONNECTING until the server's reply
	// arrives below.
	EXPECT_EQ(Link->getConnectionStatus(), QWRTTConnectionStatus::CONNECTING);

	const FString Reply = TEXT(R"({"service": "rtt", "operation": "CONNECT", "data": {"cxId": "10001:P1:7", "evs": "evs-9"}})");
	Socket->ServerSends(Reply);
	EXPECT_TRUE(RTT->isRTTEnabled());
	EXPECT_EQ(ToUtf8(RTT->getRTTConnectionId()), "10001:P1:7");
	EXPECT_EQ(ToUtf8(Link->getEventServer()), "evs-9");
	ASSERT_EQ(Proxy->Reports.Num(), 1);
	EXPECT_TRUE(Proxy->Reports[0].bSuccess);
	EXPECT_EQ(ToUtf8(Proxy->Reports[0].Service), "rttRegistration");
	EXPECT_EQ(ToUtf8(Proxy->Reports[0].Operation), "CONNECT");
	EXPECT_EQ(Proxy->Reports[0].Json, Reply);
	EXPECT_TRUE(Proxy->IsRooted()) << "the kept proxy reports again later";
	EXPECT_TRUE(Ignored->Reports.IsEmpty()) << "an enable while connecting is not kept";

	// Neither the session id nor the auth values reach the log.
	EXPECT_TRUE(Log.AnyContains(TEXT("Setting up web socket with url wss://127.0.0.1:4433/?sessionId=****&token=****")));
	EXPECT_TRUE(Log.AnyContains(TEXT("RTT SEND:  ")));
	// The session id passes through the URL and twice through the CONNECT message, so every
	// captured line is searched and not just the two matched above.
	for (const FLogMessage& Line : Log.Lines)
	{
		EXPECT_FALSE(Line.Message.Contains(Session)) << ToUtf8(Line.Message);
		EXPECT_FALSE(Line.Message.Contains(Token)) << ToUtf8(Line.Message);
	}
}

TEST_F(RTTLinkTest, HeartbeatsFollowTheIntervalOnAClockFarFromZero)
{
	SignIn();
	struct FCase
	{
		const char* Name;
		const TCHAR* ConnectData;
		int32 SetSeconds;       // then SetRTTHeartBeatSeconds, 0 and below included; -99: not called
		double Interval;
		// The expected reply wait is 2 s for intervals of 2 s and more, and 1 s for the interval
		// of 1 s.
		double Wait;
	};
	// All cases share one link, so what one leaves behind is seen by the next. The cases with an
	// ignored server value expect 10 because the end of each round puts the interval back to 10;
	// otherwise the zero case would find the 5 of the case before it.
	const FCase Cases[] = {
		{ "no key", TEXT("{}"), -99, 10.0, 2.0 },
		{ "cut to whole seconds", TEXT(R"({"heartbeatSeconds": 2.7})"), -99, 2.0, 2.0 },
		{ "the other key", TEXT(R"({"wsHeartbeatSecs": 5})"), -99, 5.0, 2.0 },
		{ "zero from the server is ignored", TEXT(R"({"heartbeatSeconds": 0})"), -99, 10.0, 2.0 },
		{ "below zero is ignored", TEXT(R"({"heartbeatSeconds": -4})"), -99, 10.0, 2.0 },
		{ "set to zero is ignored", TEXT(R"({"heartbeatSeconds": 3})"), 0, 3.0, 2.0 },
		{ "set later wins", TEXT(R"({"heartbeatSeconds": 30})"), 4, 4.0, 2.0 },
		// The reply wait only ever goes down: this case comes last.
		{ "one second", TEXT(R"({"heartbeatSeconds": 1})"), -99, 1.0, 1.0 },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		URecordingRTTProxy* Proxy = Connect(Case.ConnectData);
		ASSERT_TRUE(GScriptedWebSocket);
		if (Case.SetSeconds != -99) RTT->setRTTHeartBeatSeconds(Case.SetSeconds);
		EXPECT_EQ(Link->getHeartbeatSeconds(), Case.Interval);
		EXPECT_EQ(Link->getHeartbeatReplyWait(), Case.Wait);

		// Three intervals in quarter-second frames; every heartbeat is answered at once.
		const double Start = Clock->Now();
		std::vector<double> SentAt;
		// An interval of 10 s gives 10 * 3 * 4 = 120 frames, with heartbeats due in frames 40, 80
		// and 120. The last frame is therefore exactly the third heartbeat, and a late one would
		// be missing from the count.
		for (int32 Frame = 1; Frame <= static_cast<int32>(Case.Interval * 3 * 4); ++Frame)
		{
			// Each time is worked out from Start instead of being added up, and multiples of 0.25
			// are exact in a double at this size, so the sending times can be compared without a
			// tolerance.
			Clock->Set(Start + Frame * 0.25);
			const int32 Before = HeartbeatsSent();
			PumpRTT();
			if (HeartbeatsSent() > Before)
			{
				SentAt.push_back(Clock->Now() - Start);
				// The reply comes in the same frame, so the reply wait never runs out and the link
				// stays connected through all three intervals.
				GScriptedWebSocket->ServerSends(TEXT(R"({"service": "rtt", "operation": "HEARTBEAT", "data": {}})"));
			}
		}
		ASSERT_EQ(SentAt.size(), 3u);
		for (size_t I = 0; I < SentAt.size(); ++I) EXPECT_DOUBLE_EQ(SentAt[I], Case.Interval * (I + 1));
		EXPECT_EQ(Link->getConnectionStatus(), QWRTTConnectionStatus::CONNECTED);
		EXPECT_EQ(Proxy->Reports.Num(), 1) << "only the connection";
		const TSharedPtr<FJsonObject> Heartbeat = ParseObject(GScriptedWebSocket->Sent.Last());
		EXPECT_EQ(ToUtf8(ConvertUtilities::MinifyJson(GScriptedWebSocket->Sent.Last())), R"({"service":"rtt","operation":"HEARTBEAT","data":null})");

		// The next round calls Connect on the same link, so this one has to be fully down first;
		// the pump completes the teardown.
		RTT->disableRTT();
		PumpRTT();
		// Puts back the interval of 10 that later cases rely on when the server's value is missing
		// or ignored. The reply wait is not restored, which is why the case that lowers it stands
		// last.
		RTT->setRTTHeartBeatSeconds(10);
		Link->setHeartbeatSeconds(10.0);
	}
}

TEST_F(RTTLinkTest, EveryFailureOfAConnectedLinkIsReportedOnceAndTearsItDown)
{
	SignIn();
	struct FCase
	{
		const char* Name;
		// Fail only brings the failure about. The loop's own PumpRTT follows it and is what must
		// turn the failure into a report.
		std::function<void(UScriptedWebSocket&)> Fail;
		int32 Status;
		int32 Reason;
		std::function<FString()> Json;
	};
	const FString ServerDisconnect = TEXT(R"({"service": "rtt", "operation": "DISCONNECT", "data": {"reason": "bye", "reasonCode": 40612}})");
	// A DISCONNECT of a service with a listener goes to the listener, and the node hears it too.
	const FString ListenedDisconnect = TEXT(R"({"service": "lobby", "operation": "DISCONNECT", "data": {"reason": "r", "reasonCode": 1}})");
	// Lobby stays registered for all the cases, so a DISCONNECT of the lobby service takes the
	// listener's path while one of the rtt service does not.
	URecordingRTTListener* Lobby = NewObject<URecordingRTTListener>(GetTransientPackage());
	RTT->registerRTTLobbyCallback(Lobby);
	const FCase Cases[] = {
		{ "lost heartbeat",
			[this](UScriptedWebSocket&) {
				// The default CONNECT reply names no interval, so 10 s brings the heartbeat due.
				// After 1.5 s the 2 s wait still runs; the last 0.5 s completes it, and the loop's
				// pump then finds the reply missing.
				Clock->Advance(10.0);
				PumpRTT(); // the heartbeat goes, and no reply comes
				Clock->Advance(1.5);
				PumpRTT();
				EXPECT_EQ(Link->getConnectionStatus(), QWRTTConnectionStatus::CONNECTED) << "the wait is not over";
				Clock->Advance(0.5);
			},
			400, -1, [] { return ErrorJson(90300, TEXT("Could not connect at this time")); } },
		{ "server disconnect, then its close",
			[&ServerDisconnect](UScriptedWebSocket& S) { S.ServerSends(ServerDisconnect); S.ServerCloses(); },
			400, -1, [&ServerDisconnect] { return ServerDisconnect; } },
		{ "server disconnect to a listener, then its close",
			[&](UScriptedWebSocket& S) { S.ServerSends(ListenedDisconnect); S.ServerCloses(); },
			400, -1, [&ListenedDisconnect] { return ListenedDisconnect; } },
		{ "server disconnect to a listener, the pump before its close",
			[&](UScriptedWebSocket& S) { S.ServerSends(ListenedDisconnect); },
			400, -1, [&ListenedDisconnect] { return ListenedDisconnect; } },
		{ "dropped connection",
			[](UScriptedWebSocket& S) { S.ServerCloses(); },
			400, -1, [] { return ErrorJson(90300, TEXT("Could not connect at this time")); } },
		{ "socket error",
			[](UScriptedWebSocket& S) { S.Fails(TEXT("reset by peer")); S.ServerCloses(); },
			400, -1, [] { return ErrorJson(90300, TEXT("reset by peer")); } },
		{ "disable",
			[this](UScriptedWebSocket&) { RTT->disableRTT(); RTT->disableRTT(); },
			400, -1, [] { return ErrorJson(80300, TEXT("DisableRTT Called")); } },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		URecordingRTTProxy* Proxy = Connect();
		UScriptedWebSocket* Socket = GScriptedWebSocket;
		ASSERT_TRUE(Socket);
		Case.Fail(*Socket);
		PumpRTT();
		// Several cases raise two events, such as a DISCONNECT and then a close, an error and then
		// a close, or disable called twice. The first decides the text, so a server's DISCONNECT
		// is not replaced by the general connection error.
		ASSERT_EQ(Proxy->Reports.Num(), 2) << "the connection, then one failure";
		const FRTTReport& Failure = Proxy->Reports[1];
		EXPECT_FALSE(Failure.bSuccess);
		EXPECT_EQ(ToUtf8(Failure.Service), "rttRegistration");
		EXPECT_EQ(ToUtf8(Failure.Operation), "CONNECT");
		EXPECT_EQ(Failure.Status, Case.Status);
		EXPECT_EQ(Failure.Reason, Case.Reason);
		EXPECT_EQ(ToUtf8(Failure.Json), ToUtf8(Case.Json()));
		ExpectTornDown(Proxy, Socket);

		// Nothing that still arrives reaches the released objects.
		Socket->ServerCloses();
		// The late close above came from a socket the link had already let go, so this pump must
		// find nothing to report.
		PumpRTT();
		EXPECT_EQ(Proxy->Reports.Num(), 2);
		// Proxy and Socket are unrooted by now and the collection may free them, so it follows the
		// last use of both.
		CollectGarbage();
	}
	EXPECT_EQ(Lobby->Messages.Num(), 2) << "each listened DISCONNECT reached the listener";
	// This starts the destruction of the registered listener, so it comes after the message count
	// has been read.
	RTT->deregisterAllRTTCallbacks();
}

TEST_F(RTTLinkTest, AFailureWhileConnectingIsReportedOnceAndTheLinkCanBeEnabledAgain)
{
	SignIn();
	struct FCase
	{
		const char* Name;
		// It takes no socket, unlike in the test of connected links, because several of these
		// failures happen before one exists.
		std::function<void()> Fail;
		int32 Status;
		int32 Reason;
		const char* InnerMessage; // the statusMessage of the error JSON; null: the server's own text
	};
	const FCase Cases[] = {
		{ "registration refused",
			[this]() {
				// The first pump sends the registration so that there is a request to answer; the
				// second delivers the refusal. The server's own status and reason code, 500 and
				// 50001, must then appear in the report.
				Pump();
				Http.Last().Answer(200, AnswerOf(TEXT(R"([{"status": 500, "reason_code": 50001, "status_message": "RTT unavailable"}])")));
				Pump();
			},
			500, 50001, nullptr },
		{ "first ws endpoint without TLS",
			[this]() {
				// The first ws endpoint decides, and "WS" counts as one. If the capitals did not
				// match or the search went on past it, the second endpoint would be used and no
				// failure would come.
				AnswerRegistration(TEXT(R"([{"protocol": "WS", "ssl": false, "host": "h", "port": 1}, {"protocol": "ws", "ssl": true, "host": "h", "port": 2}])"));
			},
			400, -1, "No RTT endpoint with protocol ws and ssl true in the connection answer" },
		{ "no endpoints",
			[this]() { AnswerRegistration(TEXT("[]")); },
			400, -1, "No RTT endpoint with protocol ws and ssl true in the connection answer" },
		// A port that no integer holds, or none that a socket can use, is no endpoint either.
		{ "port beyond every integer",
			[this]() { AnswerRegistration(TEXT(R"([{"protocol": "ws", "ssl": true, "host": "h", "port": 1e300}])")); },
			400, -1, "No RTT endpoint with protocol ws and ssl true in the connection answer" },
		{ "port below zero",
			[this]() { AnswerRegistration(TEXT(R"([{"protocol": "ws", "ssl": true, "host": "h", "port": -443}])")); },
			400, -1, "No RTT endpoint with protocol ws and ssl true in the connection answer" },
		{ "port above 65535",
			[this]() { AnswerRegistration(TEXT(R"([{"protocol": "ws", "ssl": true, "host": "h", "port": 65536}])")); },
			400, -1, "No RTT endpoint with protocol ws and ssl true in the connection answer" },
		{ "no port",
			[this]() { AnswerRegistration(TEXT(R"([{"protocol": "ws", "ssl": true, "host": "h"}])")); },
			400, -1, "No RTT endpoint with protocol ws and ssl true in the connection answer" },
		{ "TLS refused",
			[this]() {
				AnswerRegistration();
				GScriptedWebSocket->Fails(TEXT("certificate verify failed"));
			},
			400, -1, "certificate verify failed" },
		{ "closed before the server's CONNECT",
			[this]() {
				AnswerRegistration();
				GScriptedWebSocket->Open();
				GScriptedWebSocket->ServerCloses();
				// This CONNECT comes after the close and must not revive the link: the report
				// stays the one failure and nothing is counted as a success.
				GScriptedWebSocket->ServerSends(TEXT(R"({"service": "rtt", "operation": "CONNECT", "data": {}})"));
			},
			400, -1, "Could not connect at this time" },
		{ "disabled while connecting",
			[this]() {
				// The disable comes before the registration is answered. The request still goes
				// out, and its good answer must not turn the reported failure into a connection.
				RTT->disableRTT();
				AnswerRegistration();
			},
			400, -1, "DisableRTT Called" },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Cases that fail during registration create no socket. Without this reset, Socket would
		// still point to the one from the round before, which may already have been collected.
		GScriptedWebSocket = nullptr;
		URecordingRTTProxy* Proxy = Enable();
		Case.Fail();
		UScriptedWebSocket* Socket = GScriptedWebSocket;
		PumpRTT();
		Pump();
		ASSERT_EQ(Proxy->Reports.Num(), 1);
		const FRTTReport& Failure = Proxy->Reports[0];
		EXPECT_FALSE(Failure.bSuccess);
		EXPECT_EQ(Failure.Status, Case.Status);
		EXPECT_EQ(Failure.Reason, Case.Reason);
		// The refused registration has no InnerMessage, so only its status and reason are
		// compared; its text is the server's and not built by the client.
		if (Case.InnerMessage)
		{
			const TSharedPtr<FJsonObject> Inner = ParseObject(Failure.Json);
			ASSERT_TRUE(Inner);
			EXPECT_EQ(Inner->GetIntegerField(TEXT("status")), 403);
			EXPECT_EQ(ToUtf8(Inner->GetStringField(TEXT("statusMessage"))), Case.InnerMessage);
		}
		ExpectTornDown(Proxy, Socket);

		// Enabled again, it connects.
		URecordingRTTProxy* Again = Connect();
		ASSERT_EQ(Again->Reports.Num(), 1);
		EXPECT_TRUE(Again->Reports[0].bSuccess);
		EXPECT_EQ(Proxy->Reports.Num(), 1) << "the released proxy hears nothing more";
		// The second link is taken down as well, so the next case starts from DISCONNECTED. Proxy
		// was read just before, as the collection below may free it.
		RTT->disableRTT();
		PumpRTT();
		CollectGarbage();
	}
}

TEST_F(RTTLinkTest, AnEnableBeforeAuthenticationGoesAheadOrIsRefusedAtTheNextPump)
{
	// Still without a session at the next pump: refused once with a plain text; the proxy stays.
	URecordingRTTProxy* Early = Enable();
	// Without a session the enable only waits: the status does not move to CONNECTING and no
	// registration is queued.
	EXPECT_EQ(Link->getConnectionStatus(), QWRTTConnectionStatus::DISCONNECTED);
	EXPECT_TRUE(Early->Reports.IsEmpty()) << "the refusal waits for the pump";
	// The first pump delivers the refusal and the second shows that it is not repeated.
	Client->runCallbacks();
	Client->runCallbacks();
	ASSERT_EQ(Early->Reports.Num(), 1);
	EXPECT_EQ(Early->Reports[0].Status, 403);
	EXPECT_EQ(Early->Reports[0].Reason, 90600);
	EXPECT_EQ(ToUtf8(Early->Reports[0].Json), "EnableRTT Called before calling Authenticate Request. Disabling RTT.");
	// A refusal differs from a teardown here: the proxy stays rooted and is released only when
	// another enable replaces it.
	EXPECT_TRUE(Early->IsRooted());

	// A new enable replaces and releases it. Authenticated before the next pump: the
	// registration goes then, and the node hears of the connection only.
	URecordingRTTProxy* Proxy = Enable();
	EXPECT_FALSE(Early->IsRooted());
	EXPECT_TRUE(Early->HasBegunDestroy());
	SignIn();
	// This pump finds the session and takes up the waiting enable. The registration request itself
	// leaves in the first Pump of AnswerRegistration.
	PumpRTT();
	EXPECT_EQ(Link->getConnectionStatus(), QWRTTConnectionStatus::CONNECTING);
	AnswerRegistration();
	ASSERT_TRUE(GScriptedWebSocket);
	GScriptedWebSocket->Open();
	GScriptedWebSocket->ServerSends(TEXT(R"({"service": "rtt", "operation": "connect", "data": {"cxId": "c"}})"));
	// The extra full pumps give a leftover refusal from the early enable the chance to show up;
	// the single report below proves there was none. The lower-case "connect" above was accepted
	// as well.
	for (int32 Frame = 0; Frame < 3; ++Frame) Client->runCallbacks();
	ASSERT_EQ(Proxy->Reports.Num(), 1);
	EXPECT_TRUE(Proxy->Reports[0].bSuccess);
	EXPECT_TRUE(RTT->isRTTEnabled());
}

TEST_F(RTTLinkTest, ADisableOrAResetCallsOffAnEnableThatWaitsForASession)
{
	struct FCase
	{
		const char* Name;
		std::function<void()> CallOff;
	};
	const FCase Cases[] = {
		{ "disable", [this]() { RTT->disableRTT(); } },
		{ "reset", [this]() { Client->resetCommunication(); } },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		URecordingRTTProxy* Proxy = Enable();
		// No pump lies between the call and the checks below, so the report and the release must
		// both happen inside the call itself.
		Case.CallOff();
		// The node hears the disable at once, as a live link's would, and is released.
		ASSERT_EQ(Proxy->Reports.Num(), 1);
		EXPECT_FALSE(Proxy->Reports[0].bSuccess);
		EXPECT_EQ(Proxy->Reports[0].Status, 400);
		EXPECT_EQ(Proxy->Reports[0].Reason, -1);
		EXPECT_EQ(ToUtf8(Proxy->Reports[0].Json), ToUtf8(ErrorJson(80300, TEXT("DisableRTT Called"))));
		EXPECT_FALSE(Proxy->IsRooted());
		EXPECT_TRUE(Proxy->HasBegunDestroy());

		// Signed in before the next pump: nothing goes, nothing more is heard.
		const int32 Before = Http.Num();
		// Signing in would let a waiting enable go ahead, as the test before this one shows. The
		// request count must therefore grow by the sign-in alone.
		SignIn();
		for (int32 Frame = 0; Frame < 3; ++Frame) Client->runCallbacks();
		EXPECT_EQ(Http.Num(), Before + 1) << "the sign-in only, no registration";
		EXPECT_EQ(Link->getConnectionStatus(), QWRTTConnectionStatus::DISCONNECTED);
		EXPECT_EQ(Proxy->Reports.Num(), 1);
		// Ends the session, so the next case's enable again has to wait for one.
		Client->resetCommunication();
		CollectGarbage();
	}
}

TEST_F(RTTLinkTest, MessagesGoToTheListenerOfTheirServiceWholeEvenInFragments)
{
	SignIn();
	Client->enableLogging(true);
	URecordingRTTProxy* Proxy = Connect();
	UScriptedWebSocket* Socket = GScriptedWebSocket;
	URecordingRTTListener* Lobby = NewObject<URecordingRTTListener>(GetTransientPackage());
	URecordingRTTListener* Chat = NewObject<URecordingRTTListener>(GetTransientPackage());
	URecordingRTTListener* Chat2 = NewObject<URecordingRTTListener>(GetTransientPackage());
	RTT->registerRTTLobbyCallback(Lobby);
	RTT->registerRTTChatCallback(Chat);
	// Chat2 takes the place of Chat, as a service has one listener at a time.
	RTT->registerRTTChatCallback(Chat2);

	FLogCapture Log;
	const FString Big = FString(TEXT(R"({"service": "Lobby", "operation": "MEMBER_JOIN", "data": {"lobbyId": "L1", "pad": ")"))
		+ FString::ChrN(5000, TEXT('x')) + TEXT("\u00e9\"}}");
	// The text is a little over 5000 characters, so pieces of 1000 make at least six fragments,
	// and the listener must still be called once. Its service is spelled "Lobby", which also shows
	// that routing ignores case.
	Socket->ServerSends(Big, 1000);
	ASSERT_EQ(Lobby->Messages.Num(), 1) << "the fragments are joined and parsed once";
	EXPECT_EQ(Lobby->Messages[0], Big);
	EXPECT_FALSE(Log.AnyContains(TEXT("Failed to parse"))) << "no fragment is parsed on its own";

	Socket->ServerSends(TEXT(R"({"service": "CHAT", "operation": "INCOMING", "data": {}})"));
	EXPECT_TRUE(Chat->Messages.IsEmpty()) << "a replaced listener receives nothing more";
	EXPECT_EQ(Chat2->Messages.Num(), 1);
	Socket->ServerSends(TEXT("not json"));
	Socket->ServerSends(TEXT(R"({"service": "event", "operation": "x", "data": {}})"));
	// The two are Big and the CHAT message. The text that is not JSON and the event message, which
	// has no listener, add nothing.
	EXPECT_EQ(Lobby->Messages.Num() + Chat2->Messages.Num(), 2);
	EXPECT_TRUE(Log.AnyContains(TEXT("Failed to parse incoming JSON message: not json")));

	RTT->deregisterRTTChatCallback();
	// The second call finds no chat listener and must do no harm.
	RTT->deregisterRTTChatCallback();
	EXPECT_FALSE(Chat2->IsRooted());
	EXPECT_FALSE(Chat2->HasBegunDestroy()) << "deregistering leaves the listener to the collector";
	// Chat2 is unrooted, but nothing has been collected since, so its messages can still be read
	// to show that this one did not arrive.
	Socket->ServerSends(TEXT(R"({"service": "chat", "operation": "INCOMING", "data": {}})"));
	EXPECT_EQ(Chat2->Messages.Num(), 1);

	// A DISCONNECT of a listened service goes to the listener and also ends the link.
	Socket->ServerSends(TEXT(R"({"service": "lobby", "operation": "DISCONNECT", "data": {"reason": "r", "reasonCode": 1}})"));
	EXPECT_EQ(Lobby->Messages.Num(), 2);
	// The listener got its message at once, while the link goes down only in this pump.
	PumpRTT();
	EXPECT_EQ(Link->getConnectionStatus(), QWRTTConnectionStatus::DISCONNECTED);
	EXPECT_EQ(Proxy->Reports.Num(), 2) << "the connection, and the end of the link";
	EXPECT_TRUE(Lobby->IsRooted()) << "registrations outlive the connection";

	// Unlike the single deregistration above, this one also starts the destruction of the
	// listeners it drops.
	RTT->deregisterAllRTTCallbacks();
	EXPECT_TRUE(Lobby->HasBegunDestroy());
	EXPECT_FALSE(Lobby->IsRooted());
	// Chat was replaced and Chat2 deregistered, so the call above no longer reaches them and the
	// test releases both itself. Removing an object from the root set is harmless if it is not
	// there.
	Chat->RemoveFromRoot();
	Chat->ConditionalBeginDestroy();
	Chat2->ConditionalBeginDestroy();
}

// Rooting is a flag and not a count, so one removal would undo it for both services. Before the
// link unroots a listener it has to see that no other service still uses it.
TEST_F(RTTLinkTest, AListenerOfTwoServicesStaysRootedWhileEitherRoutesToIt)
{
	SignIn();
	Connect();
	UScriptedWebSocket* Socket = GScriptedWebSocket;
	URecordingRTTListener* Both = NewObject<URecordingRTTListener>(GetTransientPackage());
	RTT->registerRTTEventCallback(Both);
	RTT->registerRTTChatCallback(Both);

	RTT->deregisterRTTEventCallback();
	EXPECT_TRUE(Both->IsRooted()) << "chat still routes to it";
	Socket->ServerSends(TEXT(R"({"service": "chat", "operation": "INCOMING", "data": {}})"));
	EXPECT_EQ(Both->Messages.Num(), 1);

	// Replaced for chat while it listens for event again: still rooted; then for neither: not.
	RTT->registerRTTEventCallback(Both);
	URecordingRTTListener* Chat = NewObject<URecordingRTTListener>(GetTransientPackage());
	RTT->registerRTTChatCallback(Chat);
	EXPECT_TRUE(Both->IsRooted()) << "event still routes to it";
	// Chat already went to the other listener, so event was the last service that held Both, and
	// only now may it lose its root.
	RTT->deregisterRTTEventCallback();
	EXPECT_FALSE(Both->IsRooted());
	EXPECT_FALSE(Both->HasBegunDestroy()) << "left to the collector";
	Both->ConditionalBeginDestroy();
	RTT->deregisterAllRTTCallbacks();
}

TEST_F(RTTLinkTest, TheReceiveLogShowsNoPasscodeSessionIdOrAuthValue)
{
	SignIn();
	Client->enableLogging(true);
	Connect();
	UScriptedWebSocket* Socket = GScriptedWebSocket;
	URecordingRTTListener* Lobby = NewObject<URecordingRTTListener>(GetTransientPackage());
	RTT->registerRTTLobbyCallback(Lobby);
	struct FCase
	{
		const char* Name;
		const TCHAR* Text;
		const TCHAR* Line;   // what the log line still shows
	};
	// Values under auth are masked whatever their kind: the number and the whole object each
	// become "****", while "evs" beside them stays readable. The last text breaks off inside an
	// object, so its masking cannot depend on a successful parse.
	const FCase Cases[] = {
		{ "room ready",
			TEXT(R"({"service": "lobby", "operation": "ROOM_READY", "data": {"lobbyId": "L1", "passcode": "PASS-SECRET-3", "connectData": {"address": "10.0.0.1", "ports": {"tcp": 9000}}}})"),
			TEXT(R"(RTT RECV:: {"service": "lobby", "operation": "ROOM_READY", "data": {"lobbyId": "L1", "passcode": "****", "connectData": {"address": "10.0.0.1", "ports": {"tcp": 9000}}}})") },
		{ "auth members of every kind, and the session id",
			TEXT(R"({"service":"rtt","operation":"echo","data":{"auth":{"k":"AUTH-SECRET-4","n":12345678,"o":{"x":["AUTH-SECRET-5"]}},"sessionId":"SESSION-SECRET-1","evs":"e"}})"),
			TEXT(R"(RTT RECV:: {"service":"rtt","operation":"echo","data":{"auth":{"k":"****","n":"****","o":"****"},"sessionId":"****","evs":"e"}})") },
		{ "a text that does not parse",
			TEXT(R"({"service": "lobby", "operation": "ROOM_READY", "data": {"passcode": "PASS-SECRET-3", "auth": {"k": "AUTH-SECRET-4")"),
			TEXT(R"(Failed to parse incoming JSON message: {"service": "lobby", "operation": "ROOM_READY", "data": {"passcode": "****", "auth": {"k": "****")") },
	};
	const TCHAR* const Secrets[] = { TEXT("PASS-SECRET-3"), TEXT("AUTH-SECRET-4"), TEXT("12345678"), TEXT("AUTH-SECRET-5"), Session };
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A fresh capture for each case keeps the count of one below to this message's own line.
		FLogCapture Log;
		Socket->ServerSends(Case.Text);
		EXPECT_EQ(Log.Count(TEXT("LogQuarrowComms"), ELogVerbosity::Log, Case.Line), 1);
		for (const FLogMessage& Line : Log.Lines)
		{
			for (const TCHAR* Secret : Secrets) EXPECT_FALSE(Line.Message.Contains(Secret)) << ToUtf8(Line.Message);
		}
	}
	// Only the first case reaches Lobby: the second belongs to the rtt service and the third does
	// not parse. Its passcode arrives unmasked, as the masking is for the log alone.
	ASSERT_EQ(Lobby->Messages.Num(), 1);
	EXPECT_EQ(Lobby->Messages[0], Cases[0].Text) << "the listener gets the message as it came";
	RTT->deregisterAllRTTCallbacks();
}

TEST_F(RTTLinkTest, AListenerGetsEachMessagesTextExactlyAsItCame)
{
	SignIn();
	Connect();
	UScriptedWebSocket* Socket = GScriptedWebSocket;
	URecordingRTTListener* Lobby = NewObject<URecordingRTTListener>(GetTransientPackage());
	RTT->registerRTTLobbyCallback(Lobby);

	// Characters of two, three and four bytes, escapes that stay as they are in the text, and
	// fragments cut inside characters; then shorter and longer messages over the room of earlier ones.
	const std::string Long = std::string("{\"service\":\"Lobby\",\"operation\":\"MEMBER_JOIN\",\"data\":{\"name\":\"Zo\xC3\xAB \xE7\xBE\x8E\xE5\x92\xB2 ") +
		"\xF0\x9F\x98\x80\",\"escaped\":\"\\u00e9\\uD83D\\uDE00\\n\\\"\",\"Lobby\":{\"Members\":[{\"Name\":\"\xC5\x81ucja\"}]}}}";
	const std::string Short = "{\"service\":\"lobby\",\"operation\":\"X\",\"data\":{\"n\":\"\xC3\xA9\"}}";
	// Cutting the last two characters removes the braces that close data and the message. The pad
	// thus becomes one more member of data, and the braces are put back after it.
	const std::string Longer = Long.substr(0, Long.size() - 2) + ",\"pad\":\"" + std::string(3000, 'y') + "\"}}";
	// The order matters, because each message follows one of another length on the same socket. A
	// short one after a long one would show any tail left over from before.
	const struct
	{
		const char* Name;
		std::string Utf8;
		int32 FragmentBytes;
	} Cases[] = {
		{ "whole", Long, 0 },
		{ "cut inside characters", Long, 7 },
		{ "shorter after it", Short, 0 },
		{ "longer, in fragments", Longer, 5 },
		{ "shorter again", Short, 3 },
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Lobby->Messages.Reset();
		// Sent as raw bytes, so that a cut can fall within a character: pieces of 7, 5 or 3 bytes
		// do not keep to character borders. Zero sends the text in one piece.
		Socket->ServerSendsBytes(Case.Utf8, Case.FragmentBytes);
		ASSERT_EQ(Lobby->Messages.Num(), 1);
		EXPECT_EQ(ToUtf8(Lobby->Messages[0]), Case.Utf8);
		EXPECT_TRUE(Lobby->Messages[0].Equals(FromUtf8(Case.Utf8.data(), Case.Utf8.size()), ESearchCase::CaseSensitive));
	}
	RTT->deregisterAllRTTCallbacks();
}

TEST_F(RTTLinkTest, AMessageThatArrivesWhileAListenerRunsLeavesTheListenersTextAsItWas)
{
	SignIn();
	Connect();
	UScriptedWebSocket* Socket = GScriptedWebSocket;
	URecordingRTTListener* Event = NewObject<URecordingRTTListener>(GetTransientPackage());
	RTT->registerRTTEventCallback(Event);

	// The listener of the first message makes the engine deliver the next one (as a handler that
	// ticks the engine would), then reads its own text again.
	const FString First = FString(TEXT(R"({"service": "event", "operation": "FIRST", "data": {"pad": ")")) + FString::ChrN(300, TEXT('f')) + TEXT("\"}}");
	const FString Second = TEXT(R"({"service": "event", "operation": "SECOND", "data": {"x": "\u00e9"}})");
	TArray<FString> SeenAfterNested;
	// This runs inside the delivery of First, and the nested delivery calls it again. By then two
	// messages are recorded, so the condition is false and Second is sent just once.
	Event->OnMessage = [&](const FString& Text) {
		if (Event->Messages.Num() == 1)
		{
			Socket->ServerSends(Second, 16);
			// Text is a reference and is read only after the nested message has been handled. If
			// both deliveries shared one buffer, it would now hold Second or a mix of the two.
			SeenAfterNested.Add(Text);
		}
	};
	Socket->ServerSends(First, 64);
	ASSERT_EQ(Event->Messages.Num(), 2);
	EXPECT_TRUE(Event->Messages[0].Equals(First, ESearchCase::CaseSensitive));
	EXPECT_TRUE(Event->Messages[1].Equals(Second, ESearchCase::CaseSensitive));
	ASSERT_EQ(SeenAfterNested.Num(), 1);
	EXPECT_TRUE(SeenAfterNested[0].Equals(First, ESearchCase::CaseSensitive)) << ToUtf8(SeenAfterNested[0]);

	// And the next message after both is whole too.
	Event->OnMessage = nullptr;
	// With the handler cleared, this is a plain delivery. It shows that the nested one left no
	// fragments or old text behind for the next message.
	Socket->ServerSends(First);
	ASSERT_EQ(Event->Messages.Num(), 3);
	EXPECT_TRUE(Event->Messages[2].Equals(First, ESearchCase::CaseSensitive));
	RTT->deregisterAllRTTCallbacks();
}

// The link builds only the members it reads into a message's tree (the rest is only checked):
// what it reads still has its effect, in any spelling of the names, and a message that is not
// valid JSON anywhere is refused.
TEST_F(RTTLinkTest, WhatTheLinkReadsOfAMessageTakesEffectAndTheRestIsStillChecked)
{
	SignIn();
	Client->enableLogging(true);
	URecordingRTTProxy* Proxy = Connect();
	UScriptedWebSocket* Socket = GScriptedWebSocket;
	URecordingRTTListener* Event = NewObject<URecordingRTTListener>(GetTransientPackage());
	RTT->registerRTTEventCallback(Event);
	FLogCapture Log;

	// The "evs" inside pad lies one level too deep and must not be taken for the data's own, so
	// the event server becomes "evs-2" and not "no".
	Socket->ServerSends(TEXT(R"({"SERVICE": "event", "Operation": "x", "pad": [1, {"a": 2}], "DATA": {"CXID": "cx-2", "pad": {"evs": "no"}, "Evs": "evs-2"}})"));
	EXPECT_EQ(Event->Messages.Num(), 1) << "routed by its service in another spelling";
	EXPECT_EQ(ToUtf8(Link->getConnectionId()), "cx-2");
	EXPECT_EQ(ToUtf8(Link->getEventServer()), "evs-2") << "only the data's own members count";

	Socket->ServerSends(TEXT(R"({"service": "event", "operation": "x", "data": {"cxId": "cx-3"}, "data": {"cxId": "cx-4", "more": [true]}})"));
	EXPECT_EQ(ToUtf8(Link->getConnectionId()), "cx-4") << "a repeated member takes the last value";

	// These hold, in turn, a trailing comma in an array, an escape with two of its four hex
	// digits, and a number too large for a double. Each fault lies in a member the link does not
	// use.
	for (const TCHAR* Invalid : {
			 TEXT(R"({"service": "event", "operation": "x", "data": {"pad": [1,]}})"),
			 TEXT(R"({"service": "event", "operation": "x", "data": {"pad": "a\u12"}, "cxId": "cx-5"})"),
			 TEXT(R"({"service": "event", "operation": "x", "extra": 1e400, "data": {"cxId": "cx-5"}})"),
		 })
	{
		Socket->ServerSends(Invalid);
		EXPECT_TRUE(Log.AnyContains(FString(TEXT("Failed to parse incoming JSON message: ")) + Invalid)) << ToUtf8(Invalid);
	}
	// The two are the valid messages above. None of the refused ones was routed, and the cx-5 they
	// carried did not become the connection id.
	EXPECT_EQ(Event->Messages.Num(), 2) << "an invalid member the link does not read still refuses the message";
	EXPECT_EQ(ToUtf8(Link->getConnectionId()), "cx-4");

	// The server's CONNECT interval and DISCONNECT record, with a record whose reason is an object.
	Socket->ServerSends(TEXT(R"({"service": "rtt", "operation": "connect", "data": {"pad": "p", "WsHeartbeatSecs": 7}})"));
	// The interval was read although the reply writes the key as "WsHeartbeatSecs" and the link
	// was already connected.
	EXPECT_EQ(Link->getHeartbeatSeconds(), 7.0);
	Socket->ServerSends(TEXT(R"({"service": "rtt", "operation": "DISCONNECT", "data": {"Reason": {"why": ["idle", 2]}, "pad": "p", "reasonCode": 40612}})"));
	Socket->ServerCloses();
	FString Record;
	for (const FLogMessage& Line : Log.Lines)
	{
		// "RTT: Disconnect " is 16 characters long, so the cut leaves just the JSON record. If
		// several lines matched, the last would be kept.
		if (Line.Message.StartsWith(TEXT("RTT: Disconnect "), ESearchCase::CaseSensitive)) Record = Line.Message.RightChop(16);
	}
	const TSharedPtr<FJsonObject> Disconnect = ParseObject(Record);
	ASSERT_TRUE(Disconnect.IsValid()) << ToUtf8(Record);
	// The record keeps the reason as a whole object and writes its name in lower case, drops the
	// pad, and gains a severity that the server did not send.
	EXPECT_EQ(ToUtf8(ConvertUtilities::MinifyJson(Record)), R"({"reason":{"why":["idle",2]},"reasonCode":40612,"severity":"ERROR"})");
	PumpRTT();
	EXPECT_EQ(Link->getConnectionStatus(), QWRTTConnectionStatus::DISCONNECTED);
	ASSERT_EQ(Proxy->Reports.Num(), 3) << "the connection, the second CONNECT reply, the server's DISCONNECT";
	EXPECT_FALSE(Proxy->Reports[2].bSuccess);
	RTT->deregisterAllRTTCallbacks();
}

TEST_F(RTTLinkTest, TheClientsEndReleasesAConnectedLink)
{
	SignIn();
	URecordingRTTProxy* Proxy = Connect();
	UScriptedWebSocket* Socket = GScriptedWebSocket;
	URecordingRTTListener* Listener = NewObject<URecordingRTTListener>(GetTransientPackage());
	RTT->registerRTTEventCallback(Listener);
	// No pump follows, so the proxy, the socket and the listener must all be released while the
	// client is being destroyed.
	Client.reset();
	EXPECT_FALSE(Proxy->IsRooted());
	EXPECT_FALSE(Socket->IsRooted());
	EXPECT_TRUE(Listener->HasBegunDestroy());
	// The one report is the connection: ending the client is not reported to the proxy as a
	// failure, unlike a call to disableRTT.
	EXPECT_EQ(Proxy->Reports.Num(), 1);
}
