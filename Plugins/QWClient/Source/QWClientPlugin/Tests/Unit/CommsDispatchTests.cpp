// Answers: results and errors in order, the session and the settings that answers change,
// missing entries, the kill switch and the heartbeat.

#include "CommsTestSupport.h"
#include "QuarrowAuthentication.h"
#include "QuarrowWrapper.h"

// Adds one helper to the shared fixture for the usual round trip of send, answer and dispatch.
// Tests that need to look between these steps call Pump and Answer themselves.
class CommsDispatchTest : public CommsTest
{
protected:
	// Sends the queued calls as one packet and answers it.
	void AnswerNext(const FString& Body, int32 Code = 200)
	{
		Pump();
		Http.Last().Answer(Code, Body);
		// The first pump sends the packet; this one takes in the answer and runs the callbacks, so
		// Reports is filled when the helper returns. Http.Last() is the right request only if the
		// first pump really sent one, so no other packet may be in flight.
		Pump();
	}
};

TEST_F(CommsDispatchTest, ResultsAndErrorsReachTheirCallbacksInOrder)
{
	Authenticate();
	FRecordingCallback& First = NewCallback(TEXT("first"));
	FRecordingCallback& Second = NewCallback(TEXT("second"));
	Queue(TEXT("entity"), TEXT("READ"), &First);
	Queue(TEXT("entity"), TEXT("UPDATE"), &Second);
	// Entries are matched to calls by position: the first entry belongs to READ and the second to
	// UPDATE. An error in one entry does not affect its neighbour.
	AnswerNext(AnswerOf(TEXT("[{\"status\":200,\"data\":{\"x\":1}},{\"status\":400,\"reason_code\":40001,\"status_message\":\"bad\"}]")));

	ASSERT_EQ(Reports.size(), 2u);
	EXPECT_TRUE(Reports[0].Kind.Equals(TEXT("success"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Reports[0].Tag.Equals(TEXT("first"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Reports[0].Service.Equals(TEXT("entity"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Reports[0].Operation.Equals(TEXT("READ"), ESearchCase::CaseSensitive));
	// The whole entry, pretty-printed.
	EXPECT_TRUE(Reports[0].Json.Equals(TEXT("{\n\t\"status\": 200,\n\t\"data\": {\n\t\t\"x\": 1\n\t}\n}"), ESearchCase::CaseSensitive)) << ToUtf8(Reports[0].Json);

	EXPECT_TRUE(Reports[1].Kind.Equals(TEXT("error"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Reports[1].Status, 400);
	EXPECT_EQ(Reports[1].Reason, 40001);
	// The expected text is made by running the same entry through the wrapper's own formatter, so
	// this line checks that the whole entry is passed on, not how it is laid out.
	EXPECT_TRUE(Reports[1].Json.Equals(UQuarrowWrapper::GetJsonString(ObjectOf(TEXT("{\"status\":400,\"reason_code\":40001,\"status_message\":\"bad\"}"))), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Client->isAuthenticated()) << "a reason code outside the session table leaves the session";
}

// The text each callback receives, character for character, for an answer that holds what
// answers hold: nested objects and arrays, empty ones, numbers in every form (rewritten in the
// shortest form), escapes of every kind, text beyond ASCII raw and escaped, surrogate pairs and a
// lone surrogate, a member repeated in another letter case (first place and spelling, last
// value), an error entry, and an entry that is not an object.
TEST_F(CommsDispatchTest, CallbacksReceiveEachEntryAsItsPrettyText)
{
	const FString Answer = FString(TEXT("{\"responses\": [\n"
		" {\"status\":200,\"data\":{\"entityId\":\"0f6a3c2e-0001-4b1e\",\"entityType\":\"playerInventory\",\"version\":17,\"createdAt\":1717171717123,\"timeToLive\":-1,\n"
		"  \"xp\":0.625,\"ratio\":1.0e-3,\"big\":1e21,\"huge\":12345678901234567890,\"tiny\":-7.5e-7,\"negZero\":-0,\"zero\":0.0,\n"
		"  \"title\":\"Keeper of the \\\"Quarrow\\\" Gate\",\"path\":\"a\\/b\\\\c\",\"motto\":\"\u00dcber \\u2014 na\u00efve \\u00e9\\n\\ttab \\r\\b\\f\",\"ctrl\":\"\\u0001\\u001F\","
		"\"emoji\":\"\\uD83D\\uDE00 \U0001F409\",\"lone\":\"\\uD800x\\uDC00\",\n"
		"  \"premium\":true,\"guild\":null,\"items\":[{\"id\":\"sword\",\"count\":1,\"quality\":0.93,\"tags\":[\"melee\",\"rare\"]},{\"id\":\"shield\",\"count\":2,\"tags\":[]}],\n"
		"  \"stats\":{}, \"Version\":18, \"nested\":[[1,[2,[3]]],{},[]] } },\n"
		" {\"status\":400,\"reason_code\":40001,\"status_message\":\"bad \\\"input\\\"\\n\",\"data\":null},\n"
		" 7\n"
		"], \"events\": []}"));
	// Some values to follow through: version 17 and the later Version 18 become one member,
	// version, with 18. The number 1.0e-3 becomes 0.001, and the twenty-digit integer becomes
	// 1.2345678901234567e+19, as a double holds no more. An escaped slash loses its backslash, and
	// each lone surrogate becomes U+FFFD.
	const TCHAR* const Expected[] = {
		TEXT("{\n\t\"status\": 200,\n\t\"data\": {\n\t\t\"entityId\": \"0f6a3c2e-0001-4b1e\",\n\t\t\"entityType\": \"playerInventory\",\n\t\t\"version\": 18,\n"
			"\t\t\"createdAt\": 1717171717123,\n\t\t\"timeToLive\": -1,\n\t\t\"xp\": 0.625,\n\t\t\"ratio\": 0.001,\n\t\t\"big\": 1e+21,\n"
			"\t\t\"huge\": 1.2345678901234567e+19,\n\t\t\"tiny\": -7.5e-07,\n\t\t\"negZero\": -0,\n\t\t\"zero\": 0,\n"
			"\t\t\"title\": \"Keeper of the \\\"Quarrow\\\" Gate\",\n\t\t\"path\": \"a/b\\\\c\",\n\t\t\"motto\": \"\u00dcber \u2014 na\u00efve \u00e9\\n\\ttab \\r\\b\\f\",\n"
			"\t\t\"ctrl\": \"\\u0001\\u001f\",\n\t\t\"emoji\": \"\U0001F600 \U0001F409\",\n\t\t\"lone\": \"\uFFFDx\uFFFD\",\n\t\t\"premium\": true,\n\t\t\"guild\": null,\n"
			"\t\t\"items\": [\n\t\t\t{\n\t\t\t\t\"id\": \"sword\",\n\t\t\t\t\"count\": 1,\n\t\t\t\t\"quality\": 0.93,\n\t\t\t\t\"tags\": [\n\t\t\t\t\t\"melee\",\n\t\t\t\t\t\"rare\"\n"
			"\t\t\t\t]\n\t\t\t},\n\t\t\t{\n\t\t\t\t\"id\": \"shield\",\n\t\t\t\t\"count\": 2,\n\t\t\t\t\"tags\": []\n\t\t\t}\n\t\t],\n\t\t\"stats\": {},\n"
			"\t\t\"nested\": [\n\t\t\t[\n\t\t\t\t1,\n\t\t\t\t[\n\t\t\t\t\t2,\n\t\t\t\t\t[\n\t\t\t\t\t\t3\n\t\t\t\t\t]\n\t\t\t\t]\n\t\t\t],\n\t\t\t{},\n\t\t\t[]\n\t\t]\n\t}\n}"),
		TEXT("{\n\t\"status\": 400,\n\t\"reason_code\": 40001,\n\t\"status_message\": \"bad \\\"input\\\"\\n\",\n\t\"data\": null\n}"),
		TEXT("{}"),
	};
	Authenticate();
	// Three calls for three entries, as entries without a call would be ignored and their text
	// would not be seen.
	for (int32 Index = 0; Index < 3; ++Index) Queue(TEXT("entity"), TEXT("READ"), &NewCallback(FString::Printf(TEXT("call %d"), Index)));
	AnswerNext(Answer);

	ASSERT_EQ(Reports.size(), 3u);
	// The bare number 7 is not an object, so it has no status and is reported as an error with an
	// empty object as its text.
	const TCHAR* const Kinds[] = { TEXT("success"), TEXT("error"), TEXT("error") };
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_TRUE(Reports[Index].Kind.Equals(Kinds[Index], ESearchCase::CaseSensitive)) << Index;
		EXPECT_TRUE(Reports[Index].Json.Equals(Expected[Index], ESearchCase::CaseSensitive)) << Index << ":\n" << ToUtf8(Reports[Index].Json);
	}
}

TEST_F(CommsDispatchTest, ErrorFormsFollowTheSwitches)
{
	Authenticate();
	struct FCase { const TCHAR* Name; bool OldStyle; bool ErrorOn202; const TCHAR* Entry; const TCHAR* Kind; const TCHAR* Json; };
	// In the last column, null means that the callback gets the whole entry pretty-printed. An
	// empty text is a real expectation of its own: the old style without a message must yield
	// exactly that.
	const FCase Cases[] = {
		{ TEXT("202 is an error by default"), false, true, TEXT("{\"status\":202,\"reason_code\":7}"), TEXT("error"), nullptr },
		{ TEXT("202 is a success with the switch off"), false, false, TEXT("{\"status\":202}"), TEXT("success"), nullptr },
		{ TEXT("old style gives the bare message"), true, true, TEXT("{\"status\":500,\"reason_code\":1,\"status_message\":\"boom\"}"), TEXT("error"), TEXT("boom") },
		{ TEXT("old style without a message gives an empty text"), true, true, TEXT("{\"status\":500,\"reason_code\":1}"), TEXT("error"), TEXT("") },
		{ TEXT("an entry without status is an error of status 0"), false, true, TEXT("{\"data\":{}}"), TEXT("error"), nullptr },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(FString(Case.Name)));
		Reports.clear();
		// Both switches are set for every row, since they stay on the comms object and would
		// otherwise carry over from the row before.
		Comms().SetOldStyleStatusMessageErrorCallback(Case.OldStyle);
		Comms().SetErrorCallbackOn202Status(Case.ErrorOn202);
		Queue(TEXT("entity"), TEXT("READ"), &NewCallback(Case.Name));
		AnswerNext(AnswerOf(FString(TEXT("[")) + Case.Entry + TEXT("]")));
		ASSERT_EQ(Reports.size(), 1u);
		EXPECT_TRUE(Reports[0].Kind.Equals(Case.Kind, ESearchCase::CaseSensitive));
		const FString ExpectedJson = Case.Json ? FString(Case.Json) : UQuarrowWrapper::GetJsonString(ObjectOf(Case.Entry));
		EXPECT_TRUE(Reports[0].Json.Equals(ExpectedJson, ESearchCase::CaseSensitive)) << ToUtf8(Reports[0].Json);
	}
}

TEST_F(CommsDispatchTest, AnswersWithoutUsableEntriesFailTheCallsThatHaveNone)
{
	Authenticate();
	struct FCase { const TCHAR* Name; int32 Code; const TCHAR* Body; int32 Succeeded; int32 Status; int32 Reason; const TCHAR* Message; };
	// The number after the body says how many of the two calls with a callback succeed. With one
	// entry for three calls, the first succeeds and the second gets 900 with 40408. The HTTP error
	// row keeps the server's status and body, with reason 0.
	const FCase Cases[] = {
		{ TEXT("no responses key"), 200, TEXT("{\"other\":1}"), 0, 900, 40408, TEXT("Unable to parse response") },
		{ TEXT("responses is not an array"), 200, TEXT("{\"responses\":{}}"), 0, 900, 40408, TEXT("Unable to parse response") },
		{ TEXT("fewer entries than calls"), 200, TEXT("{\"responses\":[{\"status\":200}]}"), 1, 900, 40408, TEXT("Unable to parse response") },
		{ TEXT("not JSON"), 200, TEXT("<html>oops"), 0, 900, 40408, TEXT("Unable to parse response") },
		{ TEXT("JSON that is not an object"), 200, TEXT("[1,2]"), 0, 900, 40408, TEXT("Unable to parse response") },
		{ TEXT("an HTTP error status"), 500, TEXT("server trouble"), 0, 500, 0, TEXT("server trouble") },
	};
	// With a single timeout in the schedule, the 500 becomes a final failure within AnswerNext,
	// without moving the clock. The flush test further down does not set this and has to step
	// through the retries.
	Comms().SetPacketTimeouts({ 15 });
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(FString(Case.Name)));
		Reports.clear();
		FRecordingCallback& Callback = NewCallback(Case.Name);
		Queue(TEXT("entity"), TEXT("READ"), &Callback);
		Queue(TEXT("entity"), TEXT("UPDATE"), &Callback);
		// A call without a callback travels in the same packet. It must neither add a report nor
		// disturb the two before it.
		Queue(TEXT("entity"), TEXT("DELETE"), nullptr);
		AnswerNext(Case.Body, Case.Code);

		ASSERT_EQ(Reports.size(), 2u) << "each call with a callback hears once; the one without hears nothing";
		int32 Succeeded = 0;
		for (const FReport& Report : Reports)
		{
			if (Report.Kind.Equals(TEXT("success"), ESearchCase::CaseSensitive))
			{
				++Succeeded;
				continue;
			}
			EXPECT_EQ(Report.Status, Case.Status);
			EXPECT_EQ(Report.Reason, Case.Reason);
			EXPECT_TRUE(Report.Json.Equals(UQuarrowWrapper::buildErrorJson(Case.Status, Case.Reason, Case.Message), ESearchCase::CaseSensitive));
		}
		EXPECT_EQ(Succeeded, Case.Succeeded);
		// The failed packet has to be released, or the next row's calls would stay queued behind
		// it.
		EXPECT_FALSE(Peer().HasActivePacket());
		EXPECT_FALSE(Client->isKillSwitchEngaged());
	}
}

TEST_F(CommsDispatchTest, EntriesBeyondThePacketAreIgnored)
{
	Authenticate();
	Queue(TEXT("entity"), TEXT("READ"), &NewCallback(TEXT("only")));
	// One call and three entries: had the surplus been dispatched, the 500 would show up as a
	// second report.
	AnswerNext(AnswerOf(TEXT("[{\"status\":200},{\"status\":500,\"reason_code\":1},{\"status\":200}]")));
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_TRUE(Reports[0].Kind.Equals(TEXT("success"), ESearchCase::CaseSensitive));
}

TEST_F(CommsDispatchTest, CallbackAlreadySeesTheNewSession)
{
	FString SeenSession;
	bool bSeenAuthenticated = false;
	FRecordingCallback& Callback = NewCallback(TEXT("auth"));
	// Runs inside the report, so it records what the client says at that moment. The session must
	// be stored before the callback is called, because a callback that sends a follow-up call
	// right away depends on it.
	Callback.OnReport = [&]()
	{
		SeenSession = Client->getSessionId();
		bSeenAuthenticated = Client->isAuthenticated();
	};
	Authenticate(TEXT("{\"sessionId\":\"NEW\",\"profileId\":\"PX\"}"), &Callback);
	EXPECT_TRUE(SeenSession.Equals(TEXT("NEW"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(bSeenAuthenticated);
	EXPECT_TRUE(Client->getAuthenticationService()->getProfileId().Equals(TEXT("PX"), ESearchCase::CaseSensitive));
}

TEST_F(CommsDispatchTest, AuthenticateAnswerSetsTheSessionAndTheServersLimits)
{
	Authenticate(TEXT("{\"sessionId\":\"S7\",\"playerSessionExpiry\":1200,\"maxBundleMsgs\":5,\"maxKillCount\":3,\"compressIfLarger\":1024,\"playerName\":\"Ann\"}"));
	EXPECT_TRUE(Client->getSessionId().Equals(TEXT("S7"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Client->isAuthenticated());
	// An expiry of 1200 seconds gives an interval of 1020, which is 85 percent of it, so the
	// heartbeat comes before the session runs out.
	EXPECT_EQ(Peer().HeartbeatInterval(), 1020);
	EXPECT_EQ(Peer().MaxBundleMessages(), 5);
	EXPECT_EQ(Peer().KillSwitchThreshold(), 3);
	EXPECT_EQ(Peer().CompressionThreshold(), 1024);
	// Logging in also puts the stored session error back to 403 with 40304. This is the error that
	// SessionErrorsEndTheSessionAndFailLaterCallsWithTheStoredError replaces with the server's
	// own.
	EXPECT_EQ(Peer().SessionErrorStatus(), 403u);
	EXPECT_EQ(Peer().SessionErrorReason(), 40304u);

	// A later login keeps the interval; absent limits stay; a bundle limit below 1 is ignored.
	Authenticate(TEXT("{\"sessionId\":\"S8\",\"playerSessionExpiry\":60,\"maxBundleMsgs\":0}"));
	EXPECT_EQ(Peer().HeartbeatInterval(), 1020);
	EXPECT_EQ(Peer().MaxBundleMessages(), 5);
	EXPECT_EQ(Peer().KillSwitchThreshold(), 3);
	EXPECT_EQ(Peer().CompressionThreshold(), 1024);
	// This answer is valid in every other way, so a bundle limit still at 5 shows that the
	// negative number alone was passed over.
	Authenticate(TEXT("{\"sessionId\":\"S9\",\"maxBundleMsgs\":-4}"));
	EXPECT_EQ(Peer().MaxBundleMessages(), 5);

	// The limit applies: seven calls go out as five and two.
	for (int32 Index = 0; Index < 7; ++Index) Queue(TEXT("entity"), TEXT("READ"), nullptr);
	Pump();
	EXPECT_EQ(MessageOperations(Http.Last().BodyText()).Num(), 5);
}

TEST_F(CommsDispatchTest, SuccessfulRepliesMoveTheSession)
{
	Authenticate(TEXT("{\"sessionId\":\"S1\",\"profileId\":\"P1\"}"));
	QuarrowAuthentication* Authentication = Client->getAuthenticationService();

	struct FCase { const TCHAR* Name; const TCHAR* Service; const TCHAR* Operation; const TCHAR* Data; bool Authenticated; const TCHAR* Session; const TCHAR* Profile; };
	// The rows run in order on one client, and each starts from the state the last one left. S2
	// and P2 from the first row are therefore still expected in the next two, and P2 even after
	// the logout.
	const FCase Cases[] = {
		{ TEXT("identity replaces the session and the profile"), TEXT("identity"), TEXT("SWITCH_TO_CHILD_PROFILE"), TEXT("{\"sessionId\":\"S2\",\"profileId\":\"P2\"}"), true, TEXT("S2"), TEXT("P2") },
		{ TEXT("an empty profile id changes nothing"), TEXT("identity"), TEXT("X"), TEXT("{\"profileId\":\"\"}"), true, TEXT("S2"), TEXT("P2") },
		{ TEXT("other services do not touch the session"), TEXT("entity"), TEXT("READ"), TEXT("{\"sessionId\":\"S3\"}"), true, TEXT("S2"), TEXT("P2") },
		{ TEXT("logout ends the session and keeps the profile"), TEXT("playerState"), TEXT("LOGOUT"), TEXT("{}"), false, TEXT(""), TEXT("P2") },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(FString(Case.Name)));
		Queue(Case.Service, Case.Operation, nullptr);
		AnswerNext(AnswerOf(FString(TEXT("[{\"status\":200,\"data\":")) + Case.Data + TEXT("}]")));
		EXPECT_EQ(Client->isAuthenticated(), Case.Authenticated);
		EXPECT_TRUE(Client->getSessionId().Equals(Case.Session, ESearchCase::CaseSensitive)) << ToUtf8(Client->getSessionId());
		EXPECT_TRUE(Authentication->getProfileId().Equals(Case.Profile, ESearchCase::CaseSensitive));
	}

	// A full reset ends the session and forgets the profile; it needs no data.
	Authenticate(TEXT("{\"sessionId\":\"S4\",\"profileId\":\"P4\"}"));
	Queue(TEXT("playerState"), TEXT("FULL_PLAYER_RESET"), nullptr);
	AnswerNext(AnswerOf(TEXT("[{\"status\":200}]")));
	EXPECT_FALSE(Client->isAuthenticated());
	EXPECT_TRUE(Authentication->getProfileId().IsEmpty());
}

TEST_F(CommsDispatchTest, SessionErrorsEndTheSessionAndFailLaterCallsWithTheStoredError)
{
	struct FCase { const TCHAR* Name; const TCHAR* Operation; bool AutoReconnect; const TCHAR* Entry; bool Ends; };
	// The last column says whether the session ends. Reasons 40304 and 40356 end it for a plain
	// READ, and so does 40303 with auto-reconnect off. Reason 12345 ends it for LOGOUT but not for
	// READ, and a LOGOUT error with no reason code leaves it alone.
	const FCase Cases[] = {
		{ TEXT("40304"), TEXT("READ"), false, TEXT("{\"status\":403,\"reason_code\":40304,\"status_message\":\"gone\"}"), true },
		{ TEXT("40356"), TEXT("READ"), false, TEXT("{\"status\":403,\"reason_code\":40356,\"status_message\":\"other device\"}"), true },
		{ TEXT("40303 without auto-reconnect"), TEXT("READ"), false, TEXT("{\"status\":403,\"reason_code\":40303,\"status_message\":\"expired\"}"), true },
		{ TEXT("40303 of an authenticate call with auto-reconnect"), TEXT("AUTHENTICATE"), true, TEXT("{\"status\":403,\"reason_code\":40303,\"status_message\":\"expired\"}"), false },
		{ TEXT("a failed logout ends it whatever the reason"), TEXT("LOGOUT"), false, TEXT("{\"status\":500,\"reason_code\":12345,\"status_message\":\"no\"}"), true },
		{ TEXT("the same error of another call leaves it"), TEXT("READ"), false, TEXT("{\"status\":500,\"reason_code\":12345,\"status_message\":\"no\"}"), false },
		{ TEXT("no reason code, no session step"), TEXT("LOGOUT"), false, TEXT("{\"status\":500}"), false },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(FString(Case.Name)));
		// Logs in again for each row, because the row before may have ended the session.
		Authenticate();
		Comms().SetAutoReconnectEnabled(Case.AutoReconnect);
		Reports.clear();
		Queue(TEXT("playerState"), Case.Operation, &NewCallback(TEXT("failing")));
		AnswerNext(AnswerOf(FString(TEXT("[")) + Case.Entry + TEXT("]")));
		ASSERT_EQ(Reports.size(), 1u);
		EXPECT_TRUE(Reports[0].Kind.Equals(TEXT("error"), ESearchCase::CaseSensitive));
		EXPECT_EQ(Client->isAuthenticated(), !Case.Ends);
		if (!Case.Ends)
		{
			continue;
		}
		EXPECT_TRUE(Client->getSessionId().IsEmpty());
		const TSharedRef<FJsonObject> Entry = ObjectOf(Case.Entry);
		Reports.clear();
		// Taken before the later call is queued, so that the comparison after the pump shows
		// whether that call reached the network or was failed locally.
		const int32 Requests = Http.Num();
		Queue(TEXT("entity"), TEXT("READ"), &NewCallback(TEXT("later")));
		Pump();
		EXPECT_EQ(Http.Num(), Requests) << "not sent";
		ASSERT_EQ(Reports.size(), 1u);
		EXPECT_EQ(Reports[0].Status, Entry->GetIntegerField(TEXT("status")));
		EXPECT_EQ(Reports[0].Reason, Entry->GetIntegerField(TEXT("reason_code")));
		// The two sides use different member names: the server's entry has status_message, while
		// the error text built by the client has statusMessage. The wording itself must be carried
		// over unchanged.
		EXPECT_EQ(ObjectOf(Reports[0].Json)->GetStringField(TEXT("statusMessage")), Entry->GetStringField(TEXT("status_message")));
	}
}

TEST_F(CommsDispatchTest, CallbackThatResetsTheCommsDoesNotCutThePacketShort)
{
	Authenticate();
	FRecordingCallback& First = NewCallback(TEXT("first"));
	FRecordingCallback& Second = NewCallback(TEXT("second"));
	// The reset comes before the new call on purpose, since a reset discards what is queued. It
	// happens while the packet is being dispatched, and the second call must still be reported
	// from that packet.
	First.OnReport = [&]()
	{
		Client->resetCommunication();
		Queue(TEXT("authenticationV2"), TEXT("AUTHENTICATE"), nullptr);
	};
	Queue(TEXT("entity"), TEXT("READ"), &First);
	Queue(TEXT("entity"), TEXT("READ"), &Second);
	AnswerNext(AnswerOf(TEXT("[{\"status\":200},{\"status\":200}]")));
	ASSERT_EQ(Reports.size(), 2u);
	EXPECT_TRUE(Reports[1].Tag.Equals(TEXT("second"), ESearchCase::CaseSensitive));
	// The call queued by the callback waits for the next tick.
	EXPECT_EQ(Peer().QueuedOperations(), TArray<FString>{ TEXT("AUTHENTICATE") });
	Pump();
	EXPECT_EQ(MessageOperations(Http.Last().BodyText()), TArray<FString>{ TEXT("AUTHENTICATE") });
}

TEST_F(CommsDispatchTest, CallbackThatFlushesReportsEachCallOnce)
{
	// A flush from inside a report must not report the packet's calls a second time, whether the
	// packet was answered with results or failed as a whole.
	for (const TCHAR* Answer : { TEXT("[{\"status\":200},{\"status\":200}]"), TEXT("") })
	{
		Reports.clear();
		Authenticate();
		FRecordingCallback& First = NewCallback(TEXT("first"));
		FRecordingCallback& Second = NewCallback(TEXT("second"));
		// When this runs, the second call has not been reported yet. The flush must leave it to
		// the dispatch already under way, or it would be reported twice.
		First.OnReport = [&]() { Client->flushCachedMessages(true); };
		Queue(TEXT("entity"), TEXT("READ"), &First);
		Queue(TEXT("entity"), TEXT("READ"), &Second);
		Pump();
		if (FString(Answer).IsEmpty()) Http.Last().Answer(503, TEXT("busy"));
		else Http.Last().Answer(200, AnswerOf(Answer));
		// A 503 is retried on the schedule; let every attempt time out into the final failure.
		for (int32 Tick = 0; Tick < 400 && Reports.size() < 2; ++Tick)
		{
			Clock->Advance(1.0);
			Pump();
			// Answers just a request that is still being processed, which means a new attempt. The
			// last one may already have its answer while the client waits for the next attempt.
			if (Http.Num() > 0 && Http.Last().GetStatus() == EHttpRequestStatus::Processing) Http.Last().Answer(503, TEXT("busy"));
		}
		ASSERT_EQ(Reports.size(), 2u) << ToUtf8(FString(Answer));
		EXPECT_TRUE(Reports[0].Tag.Equals(TEXT("first"), ESearchCase::CaseSensitive));
		EXPECT_TRUE(Reports[1].Tag.Equals(TEXT("second"), ESearchCase::CaseSensitive));
		// A few idle ticks more, so that a duplicate report arriving late would be noticed as
		// well.
		for (int32 Tick = 0; Tick < 3; ++Tick) Pump();
		EXPECT_EQ(Reports.size(), 2u);
	}
}

TEST_F(CommsDispatchTest, NoHeartbeatWhileTheKillSwitchIsEngaged)
{
	// A limit of 1 lets the single error below engage the switch.
	Authenticate(TEXT("{\"sessionId\":\"S\",\"maxKillCount\":1}"));
	Queue(TEXT("entity"), TEXT("READ"), nullptr);
	AnswerNext(AnswerOf(TEXT("[{\"status\":500,\"reason_code\":1}]")));
	ASSERT_TRUE(Client->isKillSwitchEngaged());
	Comms().SetHeartbeatInterval(5);
	FLogCapture Logs;
	// Logging has to be on, or the missing line about sending a request would prove nothing. Each
	// step of 6 seconds exceeds the interval of 5, so a heartbeat would be due on every one of the
	// 20 ticks.
	Client->enableLogging(true);
	for (int32 Tick = 0; Tick < 20; ++Tick)
	{
		Clock->Advance(6.0);
		Pump();
	}
	EXPECT_EQ(Peer().QueueNum(), 0);
	EXPECT_FALSE(Logs.AnyContains(TEXT("Sending request:")));
}

TEST_F(CommsDispatchTest, KillSwitchCountsTheErrorsOfOneCallUntilASuccess)
{
	Authenticate();
	const FString Error = TEXT("{\"status\":500,\"reason_code\":1}");
	// Sends each failing call in a packet of its own, so that the errors reach the count one at a
	// time.
	auto Fail = [&](const TCHAR* Service, const TCHAR* Operation, const FString& Entry)
	{
		Queue(Service, Operation, nullptr);
		AnswerNext(AnswerOf(FString(TEXT("[")) + Entry + TEXT("]")));
	};

	// Ten errors of the same pair leave the switch off and the eleventh engages it. If the UPDATE
	// error or the one with status 900 had counted, the switch would already be on at the check
	// before the eleventh.
	for (int32 Index = 0; Index < 10; ++Index) Fail(TEXT("entity"), TEXT("READ"), Error);
	Fail(TEXT("entity"), TEXT("UPDATE"), Error);                                   // another pair: not counted
	Fail(TEXT("entity"), TEXT("READ"), TEXT("{\"status\":900,\"reason_code\":1}")); // status 900: not counted
	EXPECT_FALSE(Client->isKillSwitchEngaged());
	Fail(TEXT("Entity"), TEXT("read"), Error);                                     // the same pair in other case
	EXPECT_TRUE(Client->isKillSwitchEngaged());

	// Engaged: every bundle fails locally, one per tick, also after a reset and a new login.
	Client->resetCommunication();
	// The request count is taken after the reset and compared at the end, which shows that even
	// the login call is failed without going out.
	const int32 Requests = Http.Num();
	Reports.clear();
	FRecordingCallback& Callback = NewCallback(TEXT("after"));
	Queue(TEXT("authenticationV2"), TEXT("AUTHENTICATE"), &Callback);
	Queue(TEXT("entity"), TEXT("READ"), &Callback);
	Pump();
	ASSERT_EQ(Reports.size(), 1u);
	Pump();
	ASSERT_EQ(Reports.size(), 2u);
	for (const FReport& Report : Reports)
	{
		EXPECT_EQ(Report.Status, 900);
		EXPECT_EQ(Report.Reason, 90200);
		EXPECT_EQ(ObjectOf(Report.Json)->GetStringField(TEXT("statusMessage")), FString(TEXT("Client disabled due to repeated errors from a single API call")));
	}
	EXPECT_EQ(Http.Num(), Requests);
}

TEST_F(CommsDispatchTest, SuccessEmptiesTheKillSwitchCount)
{
	Authenticate(TEXT("{\"sessionId\":\"S\",\"maxKillCount\":3}"));
	const TCHAR* Error = TEXT("{\"status\":500,\"reason_code\":1}");
	// Each round makes two errors and then a success. The four errors together exceed the limit of
	// 3, but no three of them come without a success in between, so the switch stays off.
	for (int32 Round = 0; Round < 2; ++Round)
	{
		for (int32 Index = 0; Index < 2; ++Index)
		{
			Queue(TEXT("entity"), TEXT("READ"), nullptr);
			AnswerNext(AnswerOf(FString(TEXT("[")) + Error + TEXT("]")));
		}
		// The success belongs to another service. It clears the count all the same, so the count
		// covers errors since the last success of whichever call.
		Queue(TEXT("time"), TEXT("READ"), nullptr);
		AnswerNext(AnswerOf(TEXT("[{\"status\":200}]")));
	}
	EXPECT_FALSE(Client->isKillSwitchEngaged());
	for (int32 Index = 0; Index < 3; ++Index)
	{
		Queue(TEXT("entity"), TEXT("READ"), nullptr);
		AnswerNext(AnswerOf(FString(TEXT("[")) + Error + TEXT("]")));
	}
	EXPECT_TRUE(Client->isKillSwitchEngaged()) << "the third counted error with the server's threshold of 3";
}

TEST_F(CommsDispatchTest, HeartbeatKeepsAnIdleSessionAliveOncePerGap)
{
	Authenticate();
	Comms().SetHeartbeatInterval(30);
	const int32 Requests = Http.Num();

	// Elapsed time is compared in whole seconds and must exceed the interval: 30.5 counts as 30
	// and is not enough, while the further half second makes 31. The two pumps here leave room for
	// a heartbeat to be both queued and sent.
	Clock->Advance(30.5);
	Pump();
	Pump();
	EXPECT_EQ(Http.Num(), Requests) << "30 whole seconds are not more than 30";
	Clock->Advance(0.5);
	// A heartbeat takes two ticks: this pump puts it into the queue, where it can be seen, and the
	// next one sends it.
	Pump();
	EXPECT_EQ(Peer().QueuedOperations(), TArray<FString>{ TEXT("READ") });
	Pump();
	ASSERT_EQ(Http.Num(), Requests + 1);
	const TSharedRef<FJsonObject> Packet = ObjectOf(Http.Last().BodyText());
	const TSharedPtr<FJsonObject> Message = Packet->GetArrayField(TEXT("messages"))[0]->AsObject();
	EXPECT_EQ(Message->GetStringField(TEXT("service")), FString(TEXT("heartbeat")));
	EXPECT_EQ(Message->GetStringField(TEXT("operation")), FString(TEXT("READ")));

	// While that packet is in flight no heartbeat piles up behind it, even past a short interval.
	Comms().SetHeartbeatInterval(5);
	// Two steps of 6 seconds pass the interval of 5 twice, yet nothing may be queued while the
	// packet is unanswered.
	for (int32 Tick = 0; Tick < 2; ++Tick)
	{
		Clock->Advance(6.0);
		Pump();
		EXPECT_EQ(Peer().QueueNum(), 0) << Tick;
	}
	const int32 Sent = Http.Num();
	Http.Last().Answer(200, AnswerOf(TEXT("[{\"status\":200}]")));
	// The same tick takes in the answer and notices the idle time. The missed intervals are not
	// made up for: one heartbeat is queued, not two.
	Pump();
	EXPECT_EQ(Peer().QueueNum(), 1) << "idle for 12 s: one heartbeat";
	Pump();
	EXPECT_EQ(Peer().QueueNum(), 0);
	EXPECT_EQ(Http.Num(), Sent + 1);
}

TEST_F(CommsDispatchTest, NoHeartbeatWithoutASession)
{
	Comms().SetHeartbeatInterval(1);
	// Far beyond the interval of 1 second, so a missing session is the one thing left to hold the
	// heartbeat back. Two pumps are needed because a heartbeat queued by the first would be sent
	// by the second.
	Clock->Advance(5000.0);
	Pump();
	Pump();
	EXPECT_EQ(Http.Num(), 0);
	EXPECT_EQ(Peer().QueueNum(), 0);
}
