// Automatic re-authentication after an expired session.

#include "CommsTestSupport.h"
#include "QuarrowWrapper.h"

// Checks what happens to calls caught by an expired session while auto-reconnect is on: they are
// held back, an anonymous login is sent, and they are then resent or failed with the login's
// error. The tests share one starting point, a packet of A, B and C that expires at B, with D
// queued behind it. Pump steps the client by hand, so a request must be pumped out before it can
// be answered and pumped again before the answer takes effect. Outcomes are read from Reports, in
// the order the callbacks fired.
class CommsReconnectTest : public CommsTest
{
protected:
	void SetUp() override
	{
		CommsTest::SetUp();
		Authenticate();
		Comms().SetAutoReconnectEnabled(true);
		A = &NewCallback(TEXT("A"));
		B = &NewCallback(TEXT("B"));
		C = &NewCallback(TEXT("C"));
		D = &NewCallback(TEXT("D"));
	}

	// Sends A, B and C as one packet, answers B with "session expired", and queues D.
	void ExpireInTheMiddle()
	{
		Queue(TEXT("entity"), TEXT("OP_A"), A);
		Queue(TEXT("entity"), TEXT("OP_B"), B);
		Queue(TEXT("entity"), TEXT("OP_C"), C);
		Pump();
		ASSERT_EQ(MessageOperations(Http.Last().BodyText()), (TArray<FString>{ TEXT("OP_A"), TEXT("OP_B"), TEXT("OP_C") }));
		// Answers match the calls by position. C has status 200 here, yet it stands behind the
		// expired B and therefore waits with it instead of being reported.
		Http.Last().Answer(200, AnswerOf(TEXT("[{\"status\":200},{\"status\":403,\"reason_code\":40303,\"status_message\":\"expired\"},{\"status\":200}]")));
		Pump();
		// Queued after the expiry was handled, so D is newer than the waiting calls and shows
		// whether they keep their place ahead of it.
		Queue(TEXT("entity"), TEXT("OP_D"), D);
	}

	TArray<FString> Tags() const
	{
		TArray<FString> Result;
		// Gives entries such as "A:success" or "B:error", so one comparison covers who was called,
		// with what outcome and in what order.
		for (const FReport& Report : Reports) Result.Add(Report.Tag + TEXT(":") + Report.Kind);
		return Result;
	}

	FRecordingCallback* A = nullptr;
	FRecordingCallback* B = nullptr;
	FRecordingCallback* C = nullptr;
	FRecordingCallback* D = nullptr;
};

TEST_F(CommsReconnectTest, RenewedSessionResendsOnlyTheUnreportedCallsAheadOfNewerOnes)
{
	FLogCapture Log;
	ExpireInTheMiddle();

	EXPECT_EQ(Tags(), TArray<FString>{ TEXT("A:success") }) << "B and C wait; A was answered";
	EXPECT_FALSE(Client->isAuthenticated());
	EXPECT_EQ(Log.Count(TEXT("LogQuarrowComms"), ELogVerbosity::Log,
		TEXT("Session expired, will attempt auto-reconnect re-authentication., will attempt re-authentication.")), 1);

	// The anonymous login goes first and alone.
	Pump();
	const TSharedRef<FJsonObject> Login = ObjectOf(Http.Last().BodyText());
	const TSharedPtr<FJsonObject> Message = Login->GetArrayField(TEXT("messages"))[0]->AsObject();
	ASSERT_EQ(Login->GetArrayField(TEXT("messages")).Num(), 1);
	EXPECT_EQ(Message->GetStringField(TEXT("operation")), FString(TEXT("AUTHENTICATE")));
	EXPECT_EQ(Message->GetObjectField(TEXT("data"))->GetStringField(TEXT("authenticationType")), FString(TEXT("Anonymous")));
	Http.Last().Answer(200, AnswerOf(TEXT("[{\"status\":200,\"data\":{\"sessionId\":\"RENEWED\"}}]")));
	Pump();
	EXPECT_EQ(Log.Count(TEXT("LogQuarrowComms"), ELogVerbosity::Log, TEXT("Auto-reconnect re-authentication success. Retrying cached messages...")), 1);
	// The login's answer puts B and C back in front of D but sends nothing yet; the resend takes
	// another Pump.
	EXPECT_EQ(Peer().QueuedOperations(), (TArray<FString>{ TEXT("OP_B"), TEXT("OP_C"), TEXT("OP_D") }));
	EXPECT_TRUE(Peer().IsAutoReconnectEnabled());

	Pump();
	const TSharedRef<FJsonObject> Resent = ObjectOf(Http.Last().BodyText());
	// The resent packet must carry the session from the login's answer, not the expired one.
	EXPECT_EQ(Resent->GetStringField(TEXT("sessionId")), FString(TEXT("RENEWED")));
	EXPECT_EQ(MessageOperations(Http.Last().BodyText()), (TArray<FString>{ TEXT("OP_B"), TEXT("OP_C"), TEXT("OP_D") }));
	Http.Last().Answer(200, AnswerOf(TEXT("[{\"status\":200},{\"status\":200},{\"status\":200}]")));
	Pump();

	EXPECT_EQ(Tags(), (TArray<FString>{ TEXT("A:success"), TEXT("B:success"), TEXT("C:success"), TEXT("D:success") }));
	EXPECT_EQ(Peer().PendingReconnects(), 0);
	EXPECT_EQ(Peer().QueueNum(), 0);
}

TEST_F(CommsReconnectTest, FailedRenewalGivesTheWaitingCallsItsError)
{
	struct FCase { const TCHAR* Name; const TCHAR* Answer; int32 Status; int32 Reason; };
	const FCase Cases[] = {
		{ TEXT("the login is refused"), TEXT("[{\"status\":403,\"reason_code\":40207,\"status_message\":\"no such player\"}]"), 403, 40207 },
		{ TEXT("the login times out"), nullptr, 900, 90001 },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(FString(Case.Name)));
		// Each case ends without a session and with auto-reconnect switched off by the failed
		// login, so both are set up again before the next one.
		Authenticate();
		Comms().SetAutoReconnectEnabled(true);
		Reports.clear();
		FLogCapture Log;
		ExpireInTheMiddle();
		// Puts the login in flight; without this there would be no login request to answer or to
		// time out.
		Pump();
		if (Case.Answer)
		{
			Http.Last().Answer(200, AnswerOf(Case.Answer));
		}
		else
		{
			// 16 s is past the login's 15 s limit. A login gets a single attempt, so the next Pump
			// already fails it.
			Clock->Advance(16.0);
		}
		Pump();

		EXPECT_EQ(Log.Count(TEXT("LogQuarrowComms"), ELogVerbosity::Error, TEXT("Auto-reconnect re-authentication failed.")), 1);
		EXPECT_FALSE(Peer().IsAutoReconnectEnabled());
		EXPECT_EQ(Tags(), (TArray<FString>{ TEXT("A:success"), TEXT("B:error"), TEXT("C:error") }));
		// The waiting calls receive the login's own error: the server's object when it refused, or
		// the client's 900/90001 time-out error when it never answered.
		const FString ExpectedJson = Case.Answer
			? UQuarrowWrapper::GetJsonString(ObjectOf(TEXT("{\"status\":403,\"reason_code\":40207,\"status_message\":\"no such player\"}")))
			: UQuarrowWrapper::buildErrorJson(900, 90001, TEXT("Timeout trying to reach quarrow server"));
		// Starts at 1 because Reports[0] is A's success. The error is the login's, but each report
		// still names its own operation: index 1 is OP_B and index 2 is OP_C.
		for (size_t Index = 1; Index < Reports.size(); ++Index)
		{
			EXPECT_EQ(Reports[Index].Status, Case.Status);
			EXPECT_EQ(Reports[Index].Reason, Case.Reason);
			EXPECT_TRUE(Reports[Index].Json.Equals(ExpectedJson, ESearchCase::CaseSensitive)) << ToUtf8(Reports[Index].Json);
			EXPECT_TRUE(Reports[Index].Operation.Equals(Index == 1 ? TEXT("OP_B") : TEXT("OP_C"), ESearchCase::CaseSensitive));
		}
		EXPECT_EQ(Peer().PendingReconnects(), 0);
		// D is still queued and meets the session gate like any call.
		EXPECT_EQ(Peer().QueuedOperations(), TArray<FString>{ TEXT("OP_D") });
		Pump();
		ASSERT_EQ(Reports.size(), 4u);
		// The test gives no answer after D is pumped, so 40304 comes from the client itself.
		EXPECT_EQ(Reports[3].Reason, 40304);
	}
}

TEST_F(CommsReconnectTest, RenewalDiscardedUnansweredIsFreed)
{
	// Reset while the login waits in the queue, flush while it is in flight, or destroy the
	// client: the waiting calls are dropped without callbacks and nothing leaks (the sanitizer
	// build checks the last part).
	for (const int32 Way : { 0, 1, 2 })
	{
		SCOPED_TRACE(Way);
		Authenticate();
		Comms().SetAutoReconnectEnabled(true);
		Reports.clear();
		ExpireInTheMiddle();
		// Counts renewals, not calls: B and C both wait, but on one login.
		ASSERT_EQ(Peer().PendingReconnects(), 1);
		if (Way == 0)
		{
			Client->resetCommunication();
		}
		else if (Way == 1)
		{
			// Moves the login from the queue into flight, which sets this case apart from the
			// reset above.
			Pump();
			Client->flushCachedMessages(false);
		}
		else
		{
			Client.reset();
			// The checks below need a client, so a new one takes the place of the destroyed one.
			Client = std::make_unique<QuarrowClient>();
			Comms().SetHttpRequestFactory(Http.Factory());
			Client->initialize(TestServerUrl, TestSecret, TestAppId, TEXT("1.0.0"));
		}
		EXPECT_EQ(Peer().PendingReconnects(), 0);
		// Two ticks give a leftover login or resend the chance to show itself. D must be gone too:
		// had it stayed queued, it would add an error report here.
		Pump();
		Pump();
		EXPECT_EQ(Tags(), TArray<FString>{ TEXT("A:success") });
	}
}
