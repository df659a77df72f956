// The request pipeline against the local backend on loopback, through the engine's HTTP module:
// signing, the session gate, gzip, the retry schedule against held, refused, dropped and 503
// answers, answers without entries, and automatic re-authentication. Time-outs run on the manual
// clock; only the loopback I/O is waited for, frame by frame.

#include "CommsTestSupport.h"
#include "LocalBackendFixture.h"
#include "Misc/Base64.h"
#include "Misc/EngineLoop.h"
#include "Misc/Guid.h"
#include "QuarrowAuthentication.h"
#include "QuarrowWrapper.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	const TCHAR* const MainSecret = TEXT("local-main-secret");
	const TCHAR* const ChildSecret = TEXT("local-child-secret");

	// One request that the backend recorded.
	struct FRecorded
	{
		TSharedPtr<FJsonObject> Json;

		// Headers are an array of [name, value] pairs. The first pair with the name wins, and
		// pairs of another length are passed over before Items[1] is touched. A missing header
		// gives an empty string, just like one with an empty value; HasHeader tells the two apart.
		FString Header(const FString& Name) const
		{
			for (const TSharedPtr<FJsonValue>& Pair : Json->GetArrayField(TEXT("headers")))
			{
				const TArray<TSharedPtr<FJsonValue>>& Items = Pair->AsArray();
				if (Items.Num() == 2 && Items[0]->AsString() == Name) return Items[1]->AsString();
			}
			return FString();
		}
		bool HasHeader(const FString& Name) const
		{
			for (const TSharedPtr<FJsonValue>& Pair : Json->GetArrayField(TEXT("headers")))
			{
				const TArray<TSharedPtr<FJsonValue>>& Items = Pair->AsArray();
				if (Items.Num() == 2 && Items[0]->AsString() == Name) return true;
			}
			return false;
		}
		FString BodyBase64() const { return Json->GetStringField(TEXT("body_b64")); }
		TSharedPtr<FJsonObject> Packet() const { return Json->GetObjectField(TEXT("packet")); }
		TArray<FString> Operations() const
		{
			TArray<FString> Result;
			const TSharedPtr<FJsonObject> P = Packet();
			for (const TSharedPtr<FJsonValue>& Message : P->GetArrayField(TEXT("messages")))
			{
				Result.Add(Message->AsObject()->GetStringField(TEXT("operation")));
			}
			return Result;
		}
	};

	// A loopback port on which nothing listens.
	int ClosedPort()
	{
		const int Socket = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		// Port 0 lets the system pick a free port, which getsockname then reads back. The socket
		// is bound but never listens, and once it is closed a connection to that port is refused.
		Address.sin_port = 0;
		bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
		socklen_t Length = sizeof(Address);
		getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
		const int Port = ntohs(Address.sin_port);
		close(Socket);
		return Port;
	}
}

// Drives one client against the backend with time under the test's control. A test queues calls,
// FramesUntil ticks the engine and pumps the client, and the answers arrive as entries in Reports,
// while Recorded asks the backend what reached it. Waiting for I/O takes real time, but the
// client's time-outs pass when a test advances Clock.
class PipelineIntegrationTest : public QWLocalBackend::LocalBackendTest
{
protected:
	// The base class goes first because ServerUrl needs the backend, and the manual clock exists
	// before the client so that the client doesn't start on real time. A new GUID as anonymous id
	// gives each test a user of its own.
	void SetUp() override
	{
		LocalBackendTest::SetUp();
		Clock = std::make_unique<FManualClock>(1000.0);
		Client = std::make_unique<QuarrowClient>();
		Client->initialize(ServerUrl(), MainSecret, TEXT("10001"), TEXT("1.0.0"));
		Client->initializeIdentity(FString(), FGuid::NewGuid().ToString(EGuidFormats::DigitsWithHyphens));
		// Tests compare exact request counts, and a heartbeat packet among them would upset those;
		// the interval is far longer than the clock is advanced.
		Client->getComms()->SetHeartbeatInterval(1000000);
	}

	// The client goes first, while the callbacks and the report log it may still call exist. Left
	// to the destructor, members would go in reverse order of declaration, so the callbacks would
	// vanish before the client. The clock outlives the last frames.
	void TearDown() override
	{
		Client.reset();
		// Let the HTTP module deliver what the dropped requests still had in flight.
		for (int32 Frame = 0; Frame < 3; ++Frame) FEngineLoop::Tick();
		Clock.reset();
	}

	FString ServerUrl() const { return FString(backend().dispatcherUrl()); }
	QuarrowComms& Comms() { return *Client->getComms(); }
	FQuarrowCommsTestPeer Peer() { return FQuarrowCommsTestPeer(Comms()); }

	// Engine frames, each followed by the client's pump, until Done holds (or 10 s of real time).
	bool FramesUntil(const std::function<bool()>& Done, double Seconds = 10.0)
	{
		return FEngineLoop::TickUntil([&]() { Client->runCallbacks(); return Done(); }, Seconds);
	}

	FRecordingCallback& NewCallback(const FString& Tag)
	{
		// Calls hold plain pointers to their callbacks, so these live until the end of the test.
		// Storing them by unique_ptr keeps the references valid when the vector grows.
		Callbacks.push_back(std::make_unique<FRecordingCallback>(Reports, Tag));
		return *Callbacks.back();
	}

	void Queue(const FString& Service, const FString& Operation, IServerCallback* Callback, const FString& DataJson = TEXT("{}"))
	{
		// Calls queued without a pump in between can share a packet, which the tests use to put
		// two calls into one request.
		Client->sendRequest(new ServerCall(ServiceName(Service), ServiceOperation(Operation), ObjectOf(DataJson), Callback));
	}

	void Login()
	{
		FRecordingCallback& Callback = NewCallback(TEXT("login"));
		Client->getAuthenticationService()->authenticateAnonymous(true, &Callback);
		// A failed ASSERT leaves this helper but not the calling test. On success the log is
		// emptied, so tests count reports from zero; the backend's record is not, so the login
		// stays request 0 and a test's first packet after it is request 1.
		ASSERT_TRUE(FramesUntil([&]() { return Client->isAuthenticated(); })) << "login";
		Reports.clear();
	}

	// The dispatcher requests that the backend recorded, oldest first.
	std::vector<FRecorded> Recorded() const
	{
		std::vector<FRecorded> Result;
		// Asks the backend anew on each call, limited to its dispatcher listener. An answer that
		// can't be parsed gives an empty list, the same result as no requests at all.
		const QWLocalBackend::HttpResult Answer = backend().control("GET", "/requests?listener=dispatcher");
		const TSharedPtr<FJsonObject> Root = ParseObject(FString(Answer.body));
		if (!Root) return Result;
		for (const TSharedPtr<FJsonValue>& Request : Root->GetArrayField(TEXT("requests")))
		{
			Result.push_back({ Request->AsObject() });
		}
		return Result;
	}

	bool WaitForRecorded(size_t Count)
	{
		// Count is a total since the test began, login included: with 2 it waits for the first
		// packet after the login. More than Count also satisfies it.
		return FramesUntil([&]() { return Recorded().size() >= Count; });
	}

	size_t ReportsOf(const FString& Kind) const
	{
		size_t N = 0;
		for (const FReport& Report : Reports) N += Report.Kind.Equals(Kind, ESearchCase::CaseSensitive) ? 1 : 0;
		return N;
	}

	std::unique_ptr<FManualClock> Clock;
	std::unique_ptr<QuarrowClient> Client;
	FReportLog Reports;
	std::vector<std::unique_ptr<FRecordingCallback>> Callbacks;
};

// Packet ids count up from 0 here, so the login carries 0 and the read 1, matching the index in
// the record. The read's packet must carry the session id that the client holds since the login.
TEST_F(PipelineIntegrationTest, SignedLoginOpensASessionThatLaterCallsUse)
{
	Login();
	FRecordingCallback& Read = NewCallback(TEXT("read"));
	Queue(TEXT("playerState"), TEXT("READ"), &Read);
	ASSERT_TRUE(FramesUntil([&]() { return !Reports.empty(); }));
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_TRUE(Reports[0].Kind.Equals(TEXT("success"), ESearchCase::CaseSensitive)) << ToUtf8(Reports[0].Json);
	EXPECT_FALSE(ObjectOf(Reports[0].Json)->GetObjectField(TEXT("data"))->GetStringField(TEXT("profileId")).IsEmpty());

	const std::vector<FRecorded> Requests = Recorded();
	ASSERT_EQ(Requests.size(), 2u);
	for (size_t Index = 0; Index < Requests.size(); ++Index)
	{
		EXPECT_EQ(Requests[Index].Header(TEXT("X-Quarrow-PacketId")), FString::FromInt(static_cast<int32>(Index)));
		EXPECT_EQ(Requests[Index].Header(TEXT("X-APPID")), FString(TEXT("10001")));
		EXPECT_EQ(Requests[Index].Header(TEXT("X-SIG")).Len(), 32);
		EXPECT_FALSE(Requests[Index].HasHeader(TEXT("Expect")));
	}
	EXPECT_EQ(Requests[1].Packet()->GetStringField(TEXT("sessionId")), Client->getSessionId());
}

TEST_F(PipelineIntegrationTest, WrongSecretIsRefusedByTheBackendAndReportedOnce)
{
	Client->initialize(ServerUrl(), TEXT("not-the-secret"), TEXT("10001"), TEXT("1.0.0"));
	FRecordingCallback& Callback = NewCallback(TEXT("login"));
	Client->getAuthenticationService()->authenticateAnonymous(true, &Callback);
	ASSERT_TRUE(FramesUntil([&]() { return !Reports.empty(); }));
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_EQ(Reports[0].Status, 403);
	EXPECT_EQ(Reports[0].Reason, 0);
	const TSharedRef<FJsonObject> Error = ObjectOf(Reports[0].Json);
	// The backend's own body is passed on as text inside statusMessage, so it has to be parsed a
	// second time to reach its reason_code, 40301. The outer reason stays 0.
	EXPECT_EQ(ObjectOf(Error->GetStringField(TEXT("statusMessage")))->GetIntegerField(TEXT("reason_code")), 40301);
	EXPECT_EQ(Recorded().size(), 1u) << "a login is not resent";
	EXPECT_FALSE(Client->isAuthenticated());
}

// Reason 40304 comes from two places here: first the client itself, which rejects the read without
// sending anything, then the backend, which receives the read in a packet and finds no session.
TEST_F(PipelineIntegrationTest, SessionGateSendsOnlyWhatMayGoWithoutASession)
{
	FRecordingCallback& Read = NewCallback(TEXT("read"));
	Queue(TEXT("playerState"), TEXT("READ"), &Read);
	ASSERT_TRUE(FramesUntil([&]() { return !Reports.empty(); }));
	EXPECT_EQ(Reports[0].Status, 403);
	EXPECT_EQ(Reports[0].Reason, 40304);
	EXPECT_TRUE(Recorded().empty()) << "nothing reached the backend";

	// A call that needs a session, then a reset request: the reset opens the gate for both, and
	// the backend answers the first with its own session error.
	Reports.clear();
	FRecordingCallback& Reset = NewCallback(TEXT("reset"));
	// Both calls are queued before the next pump, so they leave in one packet and the read passes
	// along with the reset. Pumped separately, the read would be refused by the client as above.
	Queue(TEXT("playerState"), TEXT("READ"), &Read);
	Queue(TEXT("authenticationV2"), TEXT("RESET_EMAIL_PASSWORD"), &Reset, TEXT("{\"externalId\":\"a@b.c\",\"gameId\":\"10001\"}"));
	ASSERT_TRUE(FramesUntil([&]() { return Reports.size() == 2; }));
	ASSERT_EQ(Recorded().size(), 1u);
	EXPECT_EQ(Recorded()[0].Operations(), (TArray<FString>{ TEXT("READ"), TEXT("RESET_EMAIL_PASSWORD") }));
	EXPECT_EQ(Reports[0].Reason, 40304);
	EXPECT_TRUE(Reports[1].Kind.Equals(TEXT("success"), ESearchCase::CaseSensitive));
}

TEST_F(PipelineIntegrationTest, LargePacketsGoGzippedAndTheBackendChecksTheSignatureOfThePlainBody)
{
	// The limit must be set before the login, since that is when the client learns it.
	ASSERT_TRUE(backend().setLimits("{\"compressIfLarger\":300}"));
	Login();
	EXPECT_EQ(Peer().CompressionThreshold(), 300);

	FRecordingCallback& Big = NewCallback(TEXT("big"));
	// 2000 equal characters exceed the threshold of 300 with ease and shrink well, so a body below
	// 2000 proves that the compressed form was sent, not merely announced in the header.
	const FString Padding = FString::ChrN(2000, TEXT('q'));
	Queue(TEXT("playerState"), TEXT("UPDATE_NAME"), &Big, FString(TEXT("{\"playerName\":\"")) + Padding + TEXT("\"}"));
	ASSERT_TRUE(FramesUntil([&]() { return !Reports.empty(); }));
	ASSERT_TRUE(Reports[0].Kind.Equals(TEXT("success"), ESearchCase::CaseSensitive)) << ToUtf8(Reports[0].Json);
	EXPECT_EQ(ObjectOf(Reports[0].Json)->GetObjectField(TEXT("data"))->GetStringField(TEXT("playerName")), Padding);

	const std::vector<FRecorded> Requests = Recorded();
	ASSERT_EQ(Requests.size(), 2u);
	EXPECT_FALSE(Requests[0].HasHeader(TEXT("Content-Encoding"))) << "the login went before the threshold was known";
	EXPECT_EQ(Requests[1].Header(TEXT("Content-Encoding")), FString(TEXT("gzip")));
	EXPECT_EQ(Requests[1].Header(TEXT("Accept-Encoding")), FString(TEXT("gzip")));
	EXPECT_LT(Requests[1].Json->GetIntegerField(TEXT("body_size")), 2000);
	EXPECT_FALSE(Requests[1].Json->HasTypedField<EJson::Object>(TEXT("refusal"))) << "the backend accepted signature and body";
}

TEST_F(PipelineIntegrationTest, ChildAppSwitchSignsWithTheChildSecret)
{
	TMap<FString, FString> Secrets;
	Secrets.Add(TEXT("10001"), MainSecret);
	Secrets.Add(TEXT("10002"), ChildSecret);
	// Replaces the single secret with one for each app id. The switch changes app id and session
	// together, and the next packet has to be signed with the secret of 10002, or the backend
	// would refuse it.
	Client->initializeWithApps(ServerUrl(), TEXT("10001"), Secrets, TEXT("1.0.0"));
	Client->initializeIdentity(FString(), FGuid::NewGuid().ToString(EGuidFormats::DigitsWithHyphens));
	Login();

	FRecordingCallback& Switch = NewCallback(TEXT("switch"));
	Queue(TEXT("identity"), TEXT("SWITCH_TO_CHILD_PROFILE"), &Switch, TEXT("{\"gameId\":\"10002\",\"forceCreate\":true}"));
	ASSERT_TRUE(FramesUntil([&]() { return !Reports.empty(); }));
	ASSERT_TRUE(Reports[0].Kind.Equals(TEXT("success"), ESearchCase::CaseSensitive)) << ToUtf8(Reports[0].Json);
	const FString ChildSession = ObjectOf(Reports[0].Json)->GetObjectField(TEXT("data"))->GetStringField(TEXT("sessionId"));
	EXPECT_EQ(Client->getSessionId(), ChildSession);

	FRecordingCallback& Read = NewCallback(TEXT("read"));
	Queue(TEXT("playerState"), TEXT("READ"), &Read);
	ASSERT_TRUE(FramesUntil([&]() { return Reports.size() == 2; }));
	EXPECT_TRUE(Reports[1].Kind.Equals(TEXT("success"), ESearchCase::CaseSensitive)) << ToUtf8(Reports[1].Json);
	EXPECT_EQ(Recorded().back().Header(TEXT("X-APPID")), FString(TEXT("10002")));
}

// The time windows grow from 15 s to 20 s to 35 s over the first three attempts, and neither a 503
// nor a lost connection shortens the window it falls in. With the login as request 0, the four
// attempts are requests 1 to 4.
TEST_F(PipelineIntegrationTest, RetryScheduleThroughHeld503AndDroppedAnswers)
{
	Login();
	// The script comes after Login so that the login doesn't use up the hold. Actions are taken
	// one per request; the fourth attempt finds none left and is answered normally.
	ASSERT_TRUE(backend().script("{\"actions\":[{\"action\":\"hold\"},{\"action\":\"status\",\"status\":503,\"body\":\"busy\",\"headers\":[[\"Connection\",\"close\"]]},{\"action\":\"drop\"}]}"));
	// The 503 closes its connection, so that the dropped attempt is on a fresh one (libcurl resends
	// a request by itself once when a reused connection turns out to be closed).
	Client->enableLogging(true);
	FLogCapture Log;
	FRecordingCallback& Read = NewCallback(TEXT("read"));
	Queue(TEXT("playerState"), TEXT("READ"), &Read);

	// Attempt 1 is held: the 15 s time-out ends it.
	ASSERT_TRUE(WaitForRecorded(2));
	Clock->Advance(15.001);
	ASSERT_TRUE(FramesUntil([&]() { return Peer().RetryCount() == 1; }));
	// Attempt 2 gets 503 at once; the resend waits for the rest of its 20 s.
	ASSERT_TRUE(WaitForRecorded(3));
	ASSERT_TRUE(FramesUntil([&]() { return Peer().IsWaitingForRetry(); }));
	Clock->Advance(19.0);
	// A few extra frames give a resend that comes too early the chance to show up: 19.0 s is short
	// of 20, and 19.0 + 1.01 = 20.01 is past it.
	for (int32 Frame = 0; Frame < 5; ++Frame) { FEngineLoop::Tick(); Client->runCallbacks(); }
	EXPECT_EQ(Recorded().size(), 3u) << "not before 20 s";
	Clock->Advance(1.01);
	// Attempt 3 is dropped: a connection error; then attempt 4 is answered.
	ASSERT_TRUE(WaitForRecorded(4));
	ASSERT_TRUE(FramesUntil([&]() { return Peer().IsWaitingForRetry() && Peer().RetryCount() == 2; }));
	Clock->Advance(35.001);
	ASSERT_TRUE(FramesUntil([&]() { return !Reports.empty(); }));

	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_TRUE(Reports[0].Kind.Equals(TEXT("success"), ESearchCase::CaseSensitive)) << ToUtf8(Reports[0].Json);
	const std::vector<FRecorded> Requests = Recorded();
	ASSERT_EQ(Requests.size(), 5u);
	for (size_t Index = 2; Index < 5; ++Index)
	{
		EXPECT_EQ(Requests[Index].BodyBase64(), Requests[1].BodyBase64()) << "byte-identical resend " << Index;
		EXPECT_EQ(Requests[Index].Header(TEXT("X-SIG")), Requests[1].Header(TEXT("X-SIG")));
		EXPECT_EQ(Requests[Index].Header(TEXT("X-Quarrow-PacketId")), Requests[1].Header(TEXT("X-Quarrow-PacketId")));
	}
	TArray<FString> Warnings;
	for (const FLogMessage& Line : Log.Lines)
	{
		if (Line.Category == TEXT("LogQuarrowComms") && Line.Verbosity == ELogVerbosity::Warning) Warnings.Add(Line.Message);
	}
	const TArray<FString> Expected = { TEXT("Request timed out"), TEXT("Retrying...#1 of 4"), TEXT("Retrying...#2 of 4"),
		TEXT("Request failed due to a connection error"), TEXT("Retrying...#3 of 4") };
	EXPECT_EQ(Warnings, Expected);
}

TEST_F(PipelineIntegrationTest, ServerThatKeepsAnswering503FailsTheCallsWithThatStatus)
{
	Login();
	ASSERT_TRUE(backend().script("{\"actions\":[{\"action\":\"status\",\"status\":503,\"body\":\"later\"},{\"action\":\"status\",\"status\":503,\"body\":\"later\"},{\"action\":\"status\",\"status\":503,\"body\":\"later\"},{\"action\":\"status\",\"status\":503,\"body\":\"later\"}]}"));
	FRecordingCallback& Read = NewCallback(TEXT("read"));
	Queue(TEXT("playerState"), TEXT("READ"), &Read);
	// Attempt n makes n + 1 records because of the login. 60 s is longer than the windows of 15,
	// 20 and 35 s in the retry test, so one advance ends the wait. After the fourth answer the
	// report may already be there, so the inner wait accepts either state.
	for (int32 Attempt = 1; Attempt <= 4 && Reports.empty(); ++Attempt)
	{
		ASSERT_TRUE(WaitForRecorded(static_cast<size_t>(Attempt) + 1));
		ASSERT_TRUE(FramesUntil([&]() { return Peer().IsWaitingForRetry() || !Reports.empty(); }));
		Clock->Advance(60.0);
	}
	ASSERT_TRUE(FramesUntil([&]() { return !Reports.empty(); }));
	EXPECT_EQ(Reports[0].Status, 503);
	EXPECT_EQ(Reports[0].Reason, 0);
	EXPECT_EQ(ObjectOf(Reports[0].Json)->GetStringField(TEXT("statusMessage")), FString(TEXT("later")));
	EXPECT_EQ(Recorded().size(), 5u);
}

TEST_F(PipelineIntegrationTest, RefusedConnectionsRunTheScheduleAndEndInATimeout)
{
	Client->initialize(FString::Printf(TEXT("http://127.0.0.1:%d/dispatcherv2"), ClosedPort()), MainSecret, TEXT("10001"), TEXT("1.0.0"));
	FRecordingCallback& Version = NewCallback(TEXT("version"));
	Queue(TEXT("authenticationV2"), TEXT("GET_SERVER_VERSION"), &Version, TEXT("{\"gameId\":\"10001\"}"));
	// Each pass waits for the failed attempt to settle before moving the clock, with RetryCount at
	// 0, 1 and 2 in turn. The third advance starts the last retry, which brings the count to 3,
	// and its failure ends the call without a further wait.
	for (int32 Retry = 1; Retry <= 3; ++Retry)
	{
		ASSERT_TRUE(FramesUntil([&]() { return Peer().IsWaitingForRetry() && Peer().RetryCount() == Retry - 1; })) << Retry;
		Clock->Advance(50.0);
	}
	ASSERT_TRUE(FramesUntil([&]() { return !Reports.empty(); }));
	EXPECT_EQ(Reports[0].Status, 900);
	EXPECT_EQ(Reports[0].Reason, 90001);
	EXPECT_EQ(Peer().RetryCount(), 3);
}

TEST_F(PipelineIntegrationTest, AnswersWithoutEntriesForEveryCallStillReportEachCall)
{
	Login();
	struct FCase { const TCHAR* Action; size_t Successes; };
	// Two calls go out in one packet with the same callback. With "fewer" and a count of 1, one
	// call succeeds and the other gets error 900 with reason 40408; the other two cases leave both
	// calls with that error.
	const FCase Cases[] = {
		{ TEXT("{\"action\":\"no_responses\"}"), 0 },
		{ TEXT("{\"action\":\"fewer\",\"count\":1}"), 1 },
		{ TEXT("{\"action\":\"malformed\"}"), 0 },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(FString(Case.Action)));
		Reports.clear();
		ASSERT_TRUE(backend().script(ToUtf8(FString(Case.Action))));
		FRecordingCallback& Callback = NewCallback(Case.Action);
		Queue(TEXT("playerState"), TEXT("READ"), &Callback);
		Queue(TEXT("playerState"), TEXT("UPDATE_NAME"), &Callback, TEXT("{\"playerName\":\"x\"}"));
		ASSERT_TRUE(FramesUntil([&]() { return Reports.size() >= 2; }));
		for (int32 Frame = 0; Frame < 3; ++Frame) { FEngineLoop::Tick(); Client->runCallbacks(); }
		ASSERT_EQ(Reports.size(), 2u);
		EXPECT_EQ(ReportsOf(TEXT("success")), Case.Successes);
		for (const FReport& Report : Reports)
		{
			if (Report.Kind.Equals(TEXT("error"), ESearchCase::CaseSensitive))
			{
				EXPECT_EQ(Report.Status, 900);
				EXPECT_EQ(Report.Reason, 40408);
			}
		}
	}
}

// The expected traffic is four requests: login, the packet with the expired session, a new
// AUTHENTICATE, and a packet with both calls again. The last one is not a byte-for-byte resend, as
// it has to carry the new session id. The callbacks hear nothing of the first refusal.
TEST_F(PipelineIntegrationTest, ExpiredSessionIsRenewedAndTheCallsGoAgainOnce)
{
	Comms().SetAutoReconnectEnabled(true);
	Login();
	const FString FirstSession = Client->getSessionId();
	ASSERT_GE(backend().expireSessions(), 1);

	FRecordingCallback& A = NewCallback(TEXT("A"));
	FRecordingCallback& B = NewCallback(TEXT("B"));
	Queue(TEXT("playerState"), TEXT("READ"), &A);
	Queue(TEXT("playerState"), TEXT("UPDATE_NAME"), &B, TEXT("{\"playerName\":\"Renewed\"}"));
	ASSERT_TRUE(FramesUntil([&]() { return Reports.size() >= 2; }));
	for (int32 Frame = 0; Frame < 3; ++Frame) { FEngineLoop::Tick(); Client->runCallbacks(); }

	ASSERT_EQ(Reports.size(), 2u);
	EXPECT_EQ(ReportsOf(TEXT("success")), 2u);
	EXPECT_TRUE(Client->isAuthenticated());
	EXPECT_NE(Client->getSessionId(), FirstSession);
	const std::vector<FRecorded> Requests = Recorded();
	ASSERT_EQ(Requests.size(), 4u);
	EXPECT_EQ(Requests[1].Operations(), (TArray<FString>{ TEXT("READ"), TEXT("UPDATE_NAME") }));
	EXPECT_EQ(Requests[2].Operations(), TArray<FString>{ TEXT("AUTHENTICATE") });
	EXPECT_EQ(Requests[3].Operations(), (TArray<FString>{ TEXT("READ"), TEXT("UPDATE_NAME") }));
	EXPECT_EQ(Requests[3].Packet()->GetStringField(TEXT("sessionId")), Client->getSessionId());
	EXPECT_EQ(Peer().PendingReconnects(), 0);
}

TEST_F(PipelineIntegrationTest, FailedRenewalReportsTheLoginsErrorToTheWaitingCalls)
{
	Comms().SetAutoReconnectEnabled(true);
	Login();
	ASSERT_GE(backend().expireSessions(), 1);
	// Scripted after the first login, which would otherwise take this refusal itself. It applies
	// to the AUTHENTICATE that the client sends on its own.
	ASSERT_TRUE(backend().scriptEntry("authenticationV2", "AUTHENTICATE", "{\"status\":403,\"reason_code\":40207,\"status_message\":\"login refused\"}"));

	FRecordingCallback& A = NewCallback(TEXT("A"));
	FRecordingCallback& B = NewCallback(TEXT("B"));
	Queue(TEXT("playerState"), TEXT("READ"), &A);
	Queue(TEXT("playerState"), TEXT("READ"), &B);
	ASSERT_TRUE(FramesUntil([&]() { return Reports.size() >= 2; }));
	for (int32 Frame = 0; Frame < 3; ++Frame) { FEngineLoop::Tick(); Client->runCallbacks(); }

	ASSERT_EQ(Reports.size(), 2u);
	for (const FReport& Report : Reports)
	{
		EXPECT_EQ(Report.Status, 403);
		EXPECT_EQ(Report.Reason, 40207);
		EXPECT_EQ(ObjectOf(Report.Json)->GetStringField(TEXT("status_message")), FString(TEXT("login refused")));
	}
	// A refused login turns automatic renewal off, so the client doesn't keep trying to log in.
	EXPECT_FALSE(Peer().IsAutoReconnectEnabled());
	EXPECT_EQ(Recorded().size(), 3u) << "login, the expired packet, the refused renewal";
}
