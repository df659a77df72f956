// Time-outs, the retry schedule, resends, flush and reset, on the manual clock.

#include "CommsTestSupport.h"
#include "QuarrowWrapper.h"

namespace
{
	const FString CommsCategory(TEXT("LogQuarrowComms"));

	// The warning lines of the pipeline, in order.
	TArray<FString> Warnings(const FLogCapture& Log)
	{
		TArray<FString> Result;
		for (const FLogMessage& Line : Log.Lines)
		{
			// Other categories and verbosities are dropped, so tests can compare the complete list
			// even though logging is switched on.
			if (Line.Category == CommsCategory && Line.Verbosity == ELogVerbosity::Warning) Result.Add(Line.Message);
		}
		return Result;
	}
}

// Drives single packets through time-out, failure, resend, flush and reset. Time moves only
// through Clock and work happens only in Pump, so each test can stop just before and just after a
// limit. Requests stay in Http after they finish, which lets tests compare a resend with its first
// sending.
class CommsRetryTest : public CommsTest
{
protected:
	void SetUp() override
	{
		CommsTest::SetUp();
		Authenticate();
		Client->enableLogging(true);
		// Keep heartbeats out of the request counts.
		Comms().SetHeartbeatInterval(1000000);
	}

	// Sends one retryable call and returns the index of its first request.
	int32 SendRead(IServerCallback* Callback)
	{
		Queue(TEXT("entity"), TEXT("READ"), Callback);
		Pump();
		// Requests pile up over a test, so callers count from this index rather than from zero.
		return Http.Num() - 1;
	}
};

TEST_F(CommsRetryTest, UnansweredPacketFollowsTheWholeScheduleThenFails)
{
	FLogCapture Log;
	FRecordingCallback& Callback = NewCallback(TEXT("read"));
	const int32 First = SendRead(&Callback);
	const double SentAt = Clock->Now();

	// Attempt time-outs 15, 20, 35, 50: a time-out fires once strictly more than the attempt's
	// time-out has passed since its send, and the resend follows on the next tick.
	const double Timeouts[] = { 15.0, 20.0, 35.0, 50.0 };
	for (int32 Attempt = 0; Attempt < 4; ++Attempt)
	{
		SCOPED_TRACE(Attempt);
		ASSERT_EQ(Http.Num(), First + Attempt + 1);
		// The limit runs from this attempt's own send, not from the first one. The resend below
		// happens without moving the clock, so each round starts again at zero.
		Clock->Advance(Timeouts[Attempt]);
		Pump();
		EXPECT_EQ(Http[First + Attempt].CancelCount, 0) << "exactly at the time-out nothing happens";
		Clock->Advance(0.001);
		Pump();
		EXPECT_EQ(Http[First + Attempt].CancelCount, 1);
		// Four table entries mean one send and three resends; the fourth time-out has no entry
		// left and ends in the report checked below.
		if (Attempt < 3)
		{
			EXPECT_TRUE(Peer().IsWaitingForRetry());
			EXPECT_EQ(Http.Num(), First + Attempt + 1);
			Pump();
			EXPECT_EQ(Http.Num(), First + Attempt + 2);
			EXPECT_EQ(Peer().RetryCount(), Attempt + 1);
			EXPECT_TRUE(Reports.empty());
		}
	}

	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_EQ(Reports[0].Status, 900);
	EXPECT_EQ(Reports[0].Reason, 90001);
	EXPECT_TRUE(Reports[0].Json.Equals(UQuarrowWrapper::buildErrorJson(900, 90001, TEXT("Timeout trying to reach quarrow server")), ESearchCase::CaseSensitive));
	// 15 + 20 + 35 + 50 is 120 s, plus four steps of 0.001 s past each limit.
	EXPECT_NEAR(Clock->Now() - SentAt, 120.004, 1e-6);
	EXPECT_FALSE(Peer().HasActiveRequest());

	const TArray<FString> Expected = {
		TEXT("Request timed out"), TEXT("Retrying...#1 of 4"),
		TEXT("Request timed out"), TEXT("Retrying...#2 of 4"),
		TEXT("Request timed out"), TEXT("Retrying...#3 of 4"),
		TEXT("Request timed out"), TEXT("Reached max retry limit #4 of 4"),
	};
	EXPECT_EQ(Warnings(Log), Expected);

	// Every resend carries the same bytes, id and signature.
	for (int32 Index = First + 1; Index < First + 4; ++Index)
	{
		EXPECT_EQ(Http[Index].Content, Http[First].Content);
		EXPECT_EQ(Http[Index].GetAllHeaders(), Http[First].GetAllHeaders());
		EXPECT_TRUE(Http[Index].GetURL().Equals(Http[First].GetURL(), ESearchCase::CaseSensitive));
		EXPECT_TRUE(Http[Index].GetVerb().Equals(TEXT("POST"), ESearchCase::CaseSensitive));
	}
}

TEST_F(CommsRetryTest, EarlyFailureWaitsOutTheAttemptsTimeOut)
{
	struct FCase { const TCHAR* Name; EHttpFailureReason Reason; const TCHAR* Line; };
	const FCase Cases[] = {
		{ TEXT("connection error"), EHttpFailureReason::ConnectionError, TEXT("Request failed due to a connection error") },
		{ TEXT("other failure"), EHttpFailureReason::Other, TEXT("Request failed") },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(FString(Case.Name)));
		FLogCapture Log;
		const int32 First = SendRead(nullptr);
		Clock->Advance(2.0);
		Http[First].Fail(Case.Reason);
		Pump();
		// The retry is announced as soon as the failure is seen, although the resend itself still
		// has to wait.
		EXPECT_EQ(Warnings(Log), (TArray<FString>{ Case.Line, TEXT("Retrying...#1 of 4") }));

		Clock->Advance(12.9);
		Pump();
		EXPECT_EQ(Http.Num(), First + 1) << "13 s remain of the first attempt's 15";
		// 2.0 + 12.9 + 0.2 makes 15.1 s since the send, just past the limit, so the resend goes
		// out.
		Clock->Advance(0.2);
		Pump();
		EXPECT_EQ(Http.Num(), First + 2);
		// Finishes the packet, so the next case starts with an idle pipeline.
		Http.Last().Answer(200, AnswerOf(TEXT("[{\"status\":200}]")));
		Pump();
		EXPECT_FALSE(Peer().HasActiveRequest());
	}
}

TEST_F(CommsRetryTest, StatusOtherThan200IsRetriedAndFinallyReportedWithThatStatus)
{
	FRecordingCallback& Callback = NewCallback(TEXT("read"));
	const int32 First = SendRead(&Callback);
	for (int32 Attempt = 0; Attempt < 4; ++Attempt)
	{
		// An answer other than 200 ends the attempt at once, but the resend still waits for the
		// attempt's time-out.
		Http.Last().Answer(503, TEXT("busy, come back later"));
		Pump();
		if (Attempt < 3)
		{
			EXPECT_TRUE(Reports.empty());
			// 60 s exceeds the longest entry, 50, so one step is enough for whichever attempt is
			// waiting. After the fourth answer no wait is needed: the report comes with the same
			// Pump.
			Clock->Advance(60.0);
			Pump();
		}
	}
	EXPECT_EQ(Http.Num(), First + 4);
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_EQ(Reports[0].Status, 503);
	EXPECT_EQ(Reports[0].Reason, 0);
	// The plain body text becomes the error message, with reason 0 because the answer carries no
	// reason code.
	EXPECT_TRUE(Reports[0].Json.Equals(UQuarrowWrapper::buildErrorJson(503, 0, TEXT("busy, come back later")), ESearchCase::CaseSensitive));
}

TEST_F(CommsRetryTest, AuthenticationPacketGetsOneAttempt)
{
	FLogCapture Log;
	FRecordingCallback& Callback = NewCallback(TEXT("auth"));
	// Entries of 5 s would have fired by the check at 15 s, so the silence there shows that they
	// do not shorten this packet's wait.
	Comms().SetPacketTimeouts({ 5, 5, 5 });
	Queue(TEXT("authenticationV2"), TEXT("AUTHENTICATE"), &Callback);
	Pump();
	const int32 Sent = Http.Num();
	Clock->Advance(15.0);
	Pump();
	EXPECT_TRUE(Reports.empty());
	Clock->Advance(0.5);
	Pump();
	// Three entries would allow two resends for an ordinary packet; here the first time-out is
	// final.
	EXPECT_EQ(Http.Num(), Sent);
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_EQ(Reports[0].Reason, 90001);
	EXPECT_EQ(Warnings(Log), (TArray<FString>{ TEXT("Request timed out"), TEXT("Reached max retry limit #1 of 1") }));
}

TEST_F(CommsRetryTest, TimeoutTableOfOneEntryGivesNoResendAndAnEmptyTableIsRefused)
{
	Comms().SetPacketTimeouts({ 7 });
	// The empty table is ignored and the previous one, { 7 }, stays in force.
	Comms().SetPacketTimeouts({});
	EXPECT_EQ(Comms().GetPacketTimeouts(), TArray<int32>{ 7 });

	FRecordingCallback& Callback = NewCallback(TEXT("read"));
	const int32 First = SendRead(&Callback);
	Clock->Advance(7.5);
	Pump();
	// A resend would follow on the tick after the time-out, so this second Pump is what proves
	// there is none.
	Pump();
	EXPECT_EQ(Http.Num(), First + 1);
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_EQ(Reports[0].Reason, 90001);

	Comms().SetPacketTimeoutsToDefault();
	EXPECT_EQ(Comms().GetPacketTimeouts(), (TArray<int32>{ 15, 20, 35, 50 }));
}

TEST_F(CommsRetryTest, ResendOfACompressedPacketKeepsItsHeadersAndBytes)
{
	// A threshold of 0 makes even this small packet compressed; the header check below confirms it
	// before the resend is compared.
	Peer().SetCompressionThreshold(0);
	const int32 First = SendRead(nullptr);
	ASSERT_TRUE(Http[First].HasHeader(TEXT("Content-Encoding")));
	Http[First].Fail(EHttpFailureReason::ConnectionError);
	Pump();
	Clock->Advance(16.0);
	Pump();
	ASSERT_EQ(Http.Num(), First + 2);
	EXPECT_EQ(Http[First + 1].GetAllHeaders(), Http[First].GetAllHeaders());
	EXPECT_EQ(Http[First + 1].Content, Http[First].Content);
}

TEST_F(CommsRetryTest, FlushReportsTheActivePacketOnlyWhenAskedAndDropsTheQueue)
{
	for (const bool bReport : { true, false })
	{
		SCOPED_TRACE(bReport);
		Reports.clear();
		FRecordingCallback& Active = NewCallback(TEXT("active"));
		FRecordingCallback& Queued = NewCallback(TEXT("queued"));
		SendRead(&Active);
		// The first packet is still unanswered, so this call stays in the queue. Flush drops it
		// without a report in both rounds, which is why at most one report is expected.
		Queue(TEXT("entity"), TEXT("UPDATE"), &Queued);
		Client->flushCachedMessages(bReport);

		if (bReport)
		{
			ASSERT_EQ(Reports.size(), 1u);
			EXPECT_TRUE(Reports[0].Tag.Equals(TEXT("active"), ESearchCase::CaseSensitive));
			// A reported flush uses the same status and reason as a time-out.
			EXPECT_EQ(Reports[0].Status, 900);
			EXPECT_EQ(Reports[0].Reason, 90001);
		}
		else
		{
			EXPECT_TRUE(Reports.empty());
		}
		EXPECT_FALSE(Peer().HasActiveRequest());
		EXPECT_EQ(Peer().QueueNum(), 0);
		// The pipeline is idle again: the next call goes out.
		const int32 Before = Http.Num();
		SendRead(nullptr);
		EXPECT_EQ(Http.Num(), Before + 1);
		// An empty answer list still completes the packet, leaving nothing active for the next
		// round.
		Http.Last().Answer(200, AnswerOf(TEXT("[]")));
		Pump();
	}
}

TEST_F(CommsRetryTest, ResetDuringTheWaitForARetryCancelsAndLeavesThePipelineIdle)
{
	FRecordingCallback& Callback = NewCallback(TEXT("read"));
	const int32 First = SendRead(&Callback);
	Http[First].Fail(EHttpFailureReason::ConnectionError);
	// Handles the failure but sends nothing, which leaves the packet waiting out the rest of its
	// 15 s.
	Pump();
	ASSERT_TRUE(Peer().IsWaitingForRetry());

	Client->resetCommunication();
	EXPECT_GE(Http[First].CancelCount, 1);
	EXPECT_FALSE(Peer().HasActiveRequest());
	EXPECT_FALSE(Peer().IsWaitingForRetry());
	EXPECT_EQ(Peer().PacketId(), 0u);
	EXPECT_FALSE(Client->isAuthenticated());
	// Far beyond the 15 s wait, so a retry that survived the reset would be sent by the next Pump.
	Clock->Advance(100.0);
	Pump();
	EXPECT_EQ(Http.Num(), First + 1);
	EXPECT_TRUE(Reports.empty());
}

TEST_F(CommsRetryTest, TimeoutChangesApplyToThePacketInFlight)
{
	const int32 First = SendRead(nullptr);
	Comms().SetPacketTimeouts({ 3, 4 });
	// The packet left under a 15 s limit. At 3.5 s it is past the new first entry, 3, so the
	// cancel shows that the table is read while waiting, not fixed at the send.
	Clock->Advance(3.5);
	Pump();
	EXPECT_EQ(Http[First].CancelCount, 1);
}
