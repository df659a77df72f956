// The application listeners as the pipeline drives them: events and rewards after the results,
// global errors, the network error of message caching, the auto-reconnect listener, and the
// registration rules.

#include "BlueprintProxies/QWBlueprintRestCallProxyBase.h"
#include "CommsTestSupport.h"
#include "ListenerProbe.h"
#include "QuarrowWrapper.h"
#include "UObject/UObjectGlobals.h"

// Every listener a test makes reports into the one Probe, so Probe->Received is a single list in
// order of arrival across all kinds. The tests tell an event from a reward or an error by its
// place in that list and by its content.
class CommsListenerTest : public CommsTest
{
protected:
	void SetUp() override
	{
		CommsTest::SetUp();
		Probe = UQWListenerProbe::Make();
	}

	void TearDown() override
	{
		// The probe outlives the base teardown, so a report made while that runs still has a live
		// receiver.
		CommsTest::TearDown();
		Probe->Release();
		// Proxies that nothing roots or references any more are freed here and do not pile up from
		// test to test.
		CollectGarbage();
	}

	UQWBlueprintRestCallProxyBase* MakeListener()
	{
		// The fixture keeps no reference to the proxy. Registration is what roots it, so a
		// listener that is made but not yet registered would not survive a garbage collection.
		UQWBlueprintRestCallProxyBase* Listener = NewObject<UQWBlueprintRestCallProxyBase>(GetTransientPackage());
		Listener->OnCallback.AddDynamic(Probe, &UQWListenerProbe::Receive);
		return Listener;
	}

	void AnswerNext(const FString& Body)
	{
		// The first pump sends what is queued, the second handles the answer. The call must be
		// queued and no other request may be waiting, or Last() would still be an older request.
		Pump();
		Http.Last().Answer(200, Body);
		Pump();
	}

	UQWListenerProbe* Probe = nullptr;
};

TEST_F(CommsListenerTest, EventsAndRewardsArriveOnceAfterEveryResultOfThePacket)
{
	Authenticate();
	Comms().RegisterEventCallback(MakeListener());
	Comms().RegisterRewardCallback(MakeListener());

	// Each callback notes how many listener reports had arrived when it ran.
	std::vector<int32> SeenByCallbacks;
	FRecordingCallback& First = NewCallback(TEXT("first"));
	FRecordingCallback& Second = NewCallback(TEXT("second"));
	First.OnReport = [&]() { SeenByCallbacks.push_back(Probe->Received.Num()); };
	// Both callbacks share the counter, so the vector gets one entry per result in the order of
	// the results.
	Second.OnReport = First.OnReport;
	Queue(TEXT("playerStatistics"), TEXT("UPDATE"), &First);
	Queue(TEXT("entity"), TEXT("READ"), &Second);
	// Both results carry rewards, but only playerStatistics UPDATE counts for the reward report;
	// the xp of 9 that entity READ brings must not show up in it.
	AnswerNext(AnswerOf(TEXT("[{\"status\":200,\"data\":{\"rewards\":{\"xp\":5},\"statistics\":{}}},{\"status\":200,\"data\":{\"rewards\":{\"xp\":9}}}]"),
		TEXT(",\"events\":[{\"eventId\":1},{\"eventId\":2}]")));

	// Two zeros mean that the second callback, too, ran before any listener did. Had the first
	// result's rewards been reported at once, the second entry would be 1.
	EXPECT_EQ(SeenByCallbacks, (std::vector<int32>{ 0, 0 }));
	ASSERT_EQ(Probe->Received.Num(), 2);
	// Rewards first (they close the results), then the events.
	const TSharedRef<FJsonObject> Rewards = ObjectOf(Probe->Received[0].JsonData);
	const TArray<TSharedPtr<FJsonValue>>& Entries = Rewards->GetArrayField(TEXT("apiRewards"));
	ASSERT_EQ(Entries.Num(), 1) << "only the calls of the reward table earn rewards";
	const TSharedPtr<FJsonObject> Entry = Entries[0]->AsObject();
	TArray<FString> Keys;
	for (const auto& Pair : Entry->Values) Keys.Add(Pair.Key);
	EXPECT_EQ(Keys, (TArray<FString>{ TEXT("service"), TEXT("operation"), TEXT("rewards") }));
	EXPECT_EQ(Entry->GetStringField(TEXT("service")), FString(TEXT("playerStatistics")));
	EXPECT_TRUE(Entry->GetObjectField(TEXT("rewards"))->HasField(TEXT("statistics"))) << "the whole data object";

	const TSharedRef<FJsonObject> Events = ObjectOf(Probe->Received[1].JsonData);
	EXPECT_EQ(Events->GetArrayField(TEXT("events")).Num(), 2);
	// The report is the bare events array wrapped in an object of its own, without the responses
	// or anything else of the packet.
	EXPECT_TRUE(Probe->Received[1].JsonData.Equals(UQuarrowWrapper::GetJsonString(ObjectOf(TEXT("{\"events\":[{\"eventId\":1},{\"eventId\":2}]}"))), ESearchCase::CaseSensitive));

	// An empty events array and a login whose inner rewards are empty give no report.
	Probe->Received.Reset();
	Queue(TEXT("authenticationV2"), TEXT("AUTHENTICATE"), nullptr);
	AnswerNext(AnswerOf(TEXT("[{\"status\":200,\"data\":{\"sessionId\":\"S\",\"rewards\":{\"rewards\":{},\"other\":1}}}]"), TEXT(",\"events\":[]")));
	EXPECT_EQ(Probe->Received.Num(), 0);

	// A login with inner rewards does; its entry carries data.rewards.
	Queue(TEXT("authenticationV2"), TEXT("AUTHENTICATE"), nullptr);
	AnswerNext(AnswerOf(TEXT("[{\"status\":200,\"data\":{\"sessionId\":\"S\",\"rewards\":{\"rewards\":{\"badge\":1}}}}]")));
	ASSERT_EQ(Probe->Received.Num(), 1);
	const TSharedPtr<FJsonObject> LoginReward = ObjectOf(Probe->Received[0].JsonData)->GetArrayField(TEXT("apiRewards"))[0]->AsObject();
	// There are two levels of the same name: the outer one is the field of the report's entry, the
	// inner one comes from the login's data.rewards and holds the badge.
	EXPECT_TRUE(LoginReward->GetObjectField(TEXT("rewards"))->GetObjectField(TEXT("rewards"))->HasField(TEXT("badge")));
}

TEST_F(CommsListenerTest, WithoutListenersEventsAndRewardsAreDropped)
{
	Authenticate();
	UQWBlueprintRestCallProxyBase* Listener = MakeListener();
	Comms().RegisterEventCallback(Listener);
	Comms().DeregisterEventCallback();
	EXPECT_FALSE(Listener->IsRooted());
	Comms().DeregisterRewardCallback(); // nothing registered: nothing happens
	Queue(TEXT("playerStatistics"), TEXT("UPDATE"), &NewCallback(TEXT("stats")));
	AnswerNext(AnswerOf(TEXT("[{\"status\":200,\"data\":{\"rewards\":{\"xp\":5}}}]"), TEXT(",\"events\":[{\"a\":1}]")));
	// Dropping the rewards and events leaves the call's own result alone: its callback is still
	// told once.
	EXPECT_EQ(Reports.size(), 1u);
	EXPECT_EQ(Probe->Received.Num(), 0);
}

TEST_F(CommsListenerTest, GlobalErrorHearsEveryFailedCall)
{
	Authenticate();
	Comms().RegisterGlobalErrorCallback(MakeListener());

	// An error entry reaches the listener also for a call without a callback.
	Queue(TEXT("entity"), TEXT("READ"), nullptr);
	Queue(TEXT("entity"), TEXT("UPDATE"), &NewCallback(TEXT("update")));
	AnswerNext(AnswerOf(TEXT("[{\"status\":400,\"reason_code\":40001,\"status_message\":\"a\"},{\"status\":200}]")));
	// One report for two calls: the READ failed with 400, the UPDATE succeeded and is no global
	// error.
	ASSERT_EQ(Probe->Received.Num(), 1);
	EXPECT_TRUE(Probe->Received[0].AdditionalData.ServiceName.Equals(TEXT("entity"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Probe->Received[0].AdditionalData.ServiceOperation.Equals(TEXT("READ"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Probe->Received[0].AdditionalData.StatusCode, 400);
	EXPECT_EQ(Probe->Received[0].AdditionalData.ReasonCode, 40001);

	// A client-side failure reaches it only for calls that have a callback, with the same text.
	Probe->Received.Reset();
	Reports.clear();
	// One timeout of 1 second means no resend, so the jump of 2 seconds below fails the whole
	// packet on the client side.
	Comms().SetPacketTimeouts({ 1 });
	Queue(TEXT("entity"), TEXT("READ"), nullptr);
	Queue(TEXT("entity"), TEXT("DELETE"), &NewCallback(TEXT("delete")));
	Pump();
	Clock->Advance(2.0);
	Pump();
	// The packet held READ and DELETE, but only DELETE has a callback, so both lists get exactly
	// one entry.
	ASSERT_EQ(Reports.size(), 1u);
	ASSERT_EQ(Probe->Received.Num(), 1);
	EXPECT_TRUE(Probe->Received[0].AdditionalData.ServiceOperation.Equals(TEXT("DELETE"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Probe->Received[0].JsonData.Equals(Reports[0].Json, ESearchCase::CaseSensitive));
	EXPECT_EQ(Probe->Received[0].AdditionalData.ReasonCode, 90001);
}

TEST_F(CommsListenerTest, CachingHoldsThePacketUntilTheGameRetriesOrFlushes)
{
	Authenticate();
	// The interval is far beyond the 512 seconds this test lets pass, so no heartbeat disturbs the
	// request counts.
	Comms().SetHeartbeatInterval(1000000);
	Comms().EnableNetworkErrorMessageCaching(true);
	Comms().RegisterNetworkErrorCallback(MakeListener());
	// Two timeouts allow the first send and one resend. Each round below advances 6 seconds
	// against a limit of 5: the first round leads to the resend, the second uses up the schedule
	// and blocks.
	Comms().SetPacketTimeouts({ 5, 5 });
	FRecordingCallback& Callback = NewCallback(TEXT("read"));
	Queue(TEXT("entity"), TEXT("READ"), &Callback);
	Pump();
	const int32 First = Http.Num() - 1;
	for (int32 Attempt = 0; Attempt < 2; ++Attempt)
	{
		Clock->Advance(6.0);
		// Two pumps for each timeout, so the test does not depend on whether noticing it and
		// acting on it share a pump.
		Pump();
		Pump();
	}
	ASSERT_EQ(Probe->Received.Num(), 1) << "the network error, once";
	EXPECT_TRUE(Probe->Received[0].JsonData.IsEmpty());
	EXPECT_TRUE(Peer().IsBlocked());
	EXPECT_TRUE(Reports.empty());

	// Blocked: nothing at all happens, however long.
	Queue(TEXT("entity"), TEXT("UPDATE"), nullptr);
	Clock->Advance(500.0);
	for (int32 Tick = 0; Tick < 5; ++Tick) Pump();
	// First is the index of the original request and First + 1 that of the resend, which makes
	// First + 2 requests in all; the UPDATE queued while blocked has added none.
	EXPECT_EQ(Http.Num(), First + 2);
	EXPECT_EQ(Probe->Received.Num(), 1);

	// A retry sends the same packet again on a fresh schedule; nothing changes when not blocked.
	Comms().RetryCachedMessages();
	EXPECT_FALSE(Peer().IsBlocked());
	ASSERT_EQ(Http.Num(), First + 3);
	// The bytes are equal, so the packet keeps its id and the UPDATE queued meanwhile is not
	// slipped into it.
	EXPECT_EQ(Http.Last().Content, Http[First].Content);
	// The packet is in flight again and no longer blocked, so a second retry must not send it
	// twice.
	Comms().RetryCachedMessages();
	EXPECT_EQ(Http.Num(), First + 3);
	Http.Last().Answer(200, AnswerOf(TEXT("[{\"status\":200}]")));
	Pump();
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_TRUE(Reports[0].Kind.Equals(TEXT("success"), ESearchCase::CaseSensitive));
}

TEST_F(CommsListenerTest, CachingWithoutANetworkListenerFailsLikeWithoutCaching)
{
	Authenticate();
	Comms().EnableNetworkErrorMessageCaching(true);
	Comms().SetPacketTimeouts({ 5 });
	Queue(TEXT("entity"), TEXT("READ"), &NewCallback(TEXT("read")));
	Pump();
	Clock->Advance(6.0);
	Pump();
	// The 6 seconds exceed the only timeout of 5. With no listener to ask the game for a retry or
	// a flush, the call fails with 90001 instead of being held.
	ASSERT_EQ(Reports.size(), 1u);
	EXPECT_EQ(Reports[0].Reason, 90001);
	EXPECT_FALSE(Peer().IsBlocked());
}

TEST_F(CommsListenerTest, AutoReconnectListenerIsTheOneRegisteredWhenTheLoginAnswers)
{
	struct FCase { const char* Name; bool bSucceeds; };
	// Each case runs two rounds, one with the listener removed before the login answers and one
	// with it added after the session expired.
	for (const FCase Case : { FCase{ "success", true }, FCase{ "failure", false } })
	{
		SCOPED_TRACE(Case.Name);
		Authenticate();
		Comms().SetAutoReconnectEnabled(true);
		Probe->Received.Reset();
		UQWBlueprintRestCallProxyBase* Early = MakeListener();
		Comms().RegisterAutoReconnectCallback(Early);

		Queue(TEXT("entity"), TEXT("READ"), &NewCallback(TEXT("read")));
		Pump();
		Http.Last().Answer(200, AnswerOf(TEXT("[{\"status\":403,\"reason_code\":40303}]")));
		// This pump handles the expiry and the one after the deregistration sends the login, so
		// Http.Last() below is the login and no longer the READ.
		Pump();
		// Deregistered while the login is on its way; nobody listens when it answers.
		Comms().DeregisterAutoReconnectCallback();
		Pump();
		Http.Last().Answer(200, AnswerOf(Case.bSucceeds ? TEXT("[{\"status\":200,\"data\":{\"sessionId\":\"N\"}}]") : TEXT("[{\"status\":403,\"reason_code\":40207}]")));
		Pump();
		EXPECT_EQ(Probe->Received.Num(), 0);

		// Registered after the expiry: it is told.
		Authenticate();
		// The round before may have ended with a refused login, which turns auto-reconnect off, so
		// it is enabled again.
		Comms().SetAutoReconnectEnabled(true);
		Queue(TEXT("entity"), TEXT("READ"), &NewCallback(TEXT("read")));
		Pump();
		Http.Last().Answer(200, AnswerOf(TEXT("[{\"status\":403,\"reason_code\":40303}]")));
		Pump();
		UQWBlueprintRestCallProxyBase* Late = MakeListener();
		Comms().RegisterAutoReconnectCallback(Late);
		Pump();
		// Kept as a bare entry, because the listener receives just this entry and not the packet
		// around it; the comparison below needs it without the brackets.
		const FString LoginAnswer = Case.bSucceeds ? TEXT("{\"status\":200,\"data\":{\"sessionId\":\"M\"}}") : TEXT("{\"status\":403,\"reason_code\":40207}");
		Http.Last().Answer(200, AnswerOf(FString(TEXT("[")) + LoginAnswer + TEXT("]")));
		Pump();
		ASSERT_EQ(Probe->Received.Num(), 1);
		EXPECT_TRUE(Probe->Received[0].JsonData.Equals(UQuarrowWrapper::GetJsonString(ObjectOf(LoginAnswer)), ESearchCase::CaseSensitive));
		EXPECT_EQ(Peer().IsAutoReconnectEnabled(), Case.bSucceeds);
		Comms().DeregisterAutoReconnectCallback();
		// The expired READ may still be waiting to be sent again; the reset keeps it out of the
		// next case.
		Client->resetCommunication();
	}
}

TEST_F(CommsListenerTest, ReplacedListenerIsReleasedUnlessItStillListensForAnotherKind)
{
	Authenticate();
	UQWBlueprintRestCallProxyBase* A = MakeListener();
	UQWBlueprintRestCallProxyBase* B = MakeListener();
	Comms().RegisterEventCallback(A);
	Comms().RegisterEventCallback(B);
	EXPECT_FALSE(A->IsRooted()) << "nobody calls A any more";
	EXPECT_TRUE(B->IsRooted());

	// One proxy for two kinds: dropping one kind keeps it rooted for the other.
	Comms().RegisterGlobalErrorCallback(B);
	Comms().DeregisterEventCallback();
	EXPECT_TRUE(B->IsRooted());
	// The event kind was dropped above, so this was B's last use and the root goes with it.
	Comms().DeregisterGlobalErrorCallback();
	EXPECT_FALSE(B->IsRooted());

	// Registering the same proxy again for its own kind keeps it rooted.
	Comms().RegisterEventCallback(B);
	// Replacing a listener releases the old one. Here old and new are the same object, which must
	// not lose its root in the exchange.
	Comms().RegisterEventCallback(B);
	EXPECT_TRUE(B->IsRooted());
	Queue(TEXT("entity"), TEXT("READ"), nullptr);
	AnswerNext(AnswerOf(TEXT("[{\"status\":200}]"), TEXT(",\"events\":[{\"a\":1}]")));
	// Registered twice but called once: the second registration takes the place of the first and
	// does not add to it.
	EXPECT_EQ(Probe->Received.Num(), 1);
	Comms().DeregisterEventCallback();
}

TEST_F(CommsListenerTest, FileListenerHearsOfUploadsThatEndedAndTheyAreDropped)
{
	Authenticate(TEXT("{\"sessionId\":\"S-up\"}"));
	Comms().RegisterFileUploadCallback(MakeListener());
	struct FCase { const TCHAR* Name; const TCHAR* AnsweredPath; };
	const FCase Cases[] = {
		{ TEXT("the requested file is missing"), TEXT("/nonexistent/qw-upload-a") },
		{ TEXT("the answer names another file"), TEXT("/etc/hostname") },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(FString(Case.Name)));
		Probe->Received.Reset();
		// Both cases request the same path; only the path in the answer differs, and each ends
		// with the same error 90102.
		Queue(TEXT("file"), TEXT("PREPARE_USER_UPLOAD"), &NewCallback(Case.Name), TEXT("{\"localPath\":\"/nonexistent/qw-upload-a\"}"));
		AnswerNext(AnswerOf(FString::Printf(TEXT("[{\"status\":200,\"data\":{\"fileDetails\":{\"uploadId\":\"UP-1\",\"localPath\":\"%s\"}}}]"), Case.AnsweredPath)));
		// The answer's pump starts the upload and reports its end at once; it is then dropped.
		EXPECT_EQ(Peer().FileUploads(), 0);
		ASSERT_EQ(Probe->Received.Num(), 1);
		EXPECT_TRUE(Probe->Received[0].AdditionalData.ServiceName.Equals(TEXT("UP-1"), ESearchCase::CaseSensitive));
		EXPECT_EQ(Probe->Received[0].AdditionalData.StatusCode, 900);
		EXPECT_EQ(Probe->Received[0].AdditionalData.ReasonCode, 90102);
		// An upload that has been dropped is unknown, and the three queries say so with -1, which
		// no real progress or byte count can be.
		EXPECT_EQ(Comms().GetUploadProgress(TEXT("UP-1")), -1.0f);
		EXPECT_EQ(Comms().GetUploadBytesTransferred(TEXT("up-1")), -1);
		EXPECT_EQ(Comms().GetUploadTotalBytesToTransfer(TEXT("UP-1")), -1);
		Comms().CancelUpload(TEXT("UP-1"));
	}
	// One success for each of the two cases. The failed upload itself goes to the file listener
	// only and adds no report here.
	EXPECT_EQ(Reports.size(), 2u) << "the preparation's own callbacks";
	Comms().DeregisterFileUploadCallback();
}
