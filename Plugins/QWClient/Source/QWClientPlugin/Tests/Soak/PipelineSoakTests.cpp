// A seeded fault soak of the request pipeline against the local backend. Rounds of service calls
// (every data service, through the client's accessors) meet answers that the backend is scripted,
// from the seed, to hold, drop, refuse with 503, garble, cut short, leave without entries or with
// fewer entries, or gzip, and sessions that it expires while automatic re-authentication is on.
// Every call carries its own id in its data, so each send can be traced to the calls inside it.
//
// Afterwards: each call was reported exactly once, in the order of the calls; no call went out
// after it was reported; every failed call reached the global error listener once; nothing is
// left queued, in flight, held for a retry or rooted; the pipeline's requests and the engine's
// objects are back to their counts before the run. The counts of the faults the backend applied
// and of the outcomes are printed.
//
// The manual clock stands for time: a packet waiting for its resend, or a request that gets no
// answer within a few milliseconds of real time (a held one), moves the clock past its time-out.
//
// The short run (CTest) makes 20000 calls from a fixed seed. QW_SOAK_LONG=1 makes 250000 calls from
// a new seed, QW_SOAK_CALLS=n sets the number of calls, and QW_SOAK_SEED=n repeats one run's calls
// and scripted faults (the seed is printed first).

#include "BlueprintProxies/QWBlueprintRestCallProxyBase.h"
#include "CommsTestSupport.h"
#include "HttpModule.h"
#include "ListenerProbe.h"
#include "LocalBackendFixture.h"
#include "Misc/EngineLoop.h"
#include "Misc/Guid.h"
#include "QuarrowACL.h"
#include "QuarrowAppStore.h"
#include "QuarrowAuthentication.h"
#include "QuarrowBlockchain.h"
#include "QuarrowCampaign.h"
#include "QuarrowCustomEntity.h"
#include "QuarrowDataStream.h"
#include "QuarrowEntity.h"
#include "QuarrowEvent.h"
#include "QuarrowFile.h"
#include "QuarrowGamification.h"
#include "QuarrowGlobalApp.h"
#include "QuarrowGlobalEntity.h"
#include "QuarrowGlobalFile.h"
#include "QuarrowGlobalStatistics.h"
#include "QuarrowItemCatalog.h"
#include "QuarrowMail.h"
#include "QuarrowPlaybackStream.h"
#include "QuarrowPlayerState.h"
#include "QuarrowPlayerStatistics.h"
#include "QuarrowPlayerStatisticsEvent.h"
#include "QuarrowProfanity.h"
#include "QuarrowRedemptionCode.h"
#include "QuarrowS3Handling.h"
#include "QuarrowScript.h"
#include "QuarrowTime.h"
#include "QuarrowUserItems.h"
#include "QuarrowVirtualCurrency.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace
{
	using FClockTime = std::chrono::steady_clock::time_point;

	// An unset or empty variable gives Default. Text is read as a decimal number up to its first
	// non-digit, so "500x" counts as 500 and "x" as 0.
	int64 EnvNumber(const char* Name, int64 Default)
	{
		const char* Text = std::getenv(Name);
		return (Text && *Text) ? std::strtoll(Text, nullptr, 10) : Default;
	}

	// Declared ahead because requests and callbacks hold a reference to the soak, while the soak
	// holds containers of them. The bodies that reach into it stand after its definition.
	class FSoak;

	// A request of the pipeline: the engine's request, watched. Its send is traced to the calls
	// whose ids its body carries.
	class FObservedRequest final : public IHttpRequest
	{
	public:
		// Raises LiveCount, which the destructor lowers again, so the count tells how many
		// wrappers still exist, whoever holds them.
		FObservedRequest(FSoak& InSoak, FHttpRequestRef InInner);
		~FObservedRequest() override { --LiveCount; }

		FString GetURL() const override { return Inner->GetURL(); }
		FString GetHeader(const FString& Name) const override { return Inner->GetHeader(Name); }
		TArray<FString> GetAllHeaders() const override { return Inner->GetAllHeaders(); }
		FString GetContentType() const override { return Inner->GetContentType(); }
		uint64 GetContentLength() const override { return Inner->GetContentLength(); }
		const TArray<uint8>& GetContent() const override { return Inner->GetContent(); }
		FString GetVerb() const override { return Inner->GetVerb(); }
		void SetVerb(const FString& Verb) override { Inner->SetVerb(Verb); }
		void SetURL(const FString& URL) override { Inner->SetURL(URL); }
		void SetHeader(const FString& Name, const FString& Value) override { Inner->SetHeader(Name, Value); }
		void AppendToHeader(const FString& Name, const FString& Value) override { Inner->AppendToHeader(Name, Value); }
		void SetContent(const TArray<uint8>& Payload) override { Inner->SetContent(Payload); }
		void SetContent(TArray<uint8>&& Payload) override { Inner->SetContent(std::move(Payload)); }
		void SetContentAsString(const FString& Text) override { Inner->SetContentAsString(Text); }
		bool SetContentAsStreamedFile(const FString& Filename) override { return Inner->SetContentAsStreamedFile(Filename); }
		void SetTimeout(float Seconds) override { Inner->SetTimeout(Seconds); }
		void ClearTimeout() override { Inner->ClearTimeout(); }
		TOptional<float> GetTimeout() const override { return Inner->GetTimeout(); }
		bool ProcessRequest() override;
		void CancelRequest() override { ++CancelCalls; Inner->CancelRequest(); }
		EHttpRequestStatus::Type GetStatus() const override { return Inner->GetStatus(); }
		EHttpFailureReason GetFailureReason() const override { return Inner->GetFailureReason(); }
		const FHttpResponsePtr GetResponse() const override { return Inner->GetResponse(); }
		float GetElapsedTime() const override { return Inner->GetElapsedTime(); }
		FHttpRequestCompleteDelegate& OnProcessRequestComplete() override { return Inner->OnProcessRequestComplete(); }
		FHttpRequestProgressDelegate64& OnRequestProgress64() override { return Inner->OnRequestProgress64(); }

		// Counts the living wrappers of the whole process. FramesUntilIdle waits for it to reach
		// zero, and the test checks that it did.
		static int32 LiveCount;
		// Real time of the send. MoveTimeWhenWaiting measures the patience for an answer from here
		// and sets it anew after each jump of the clock.
		FClockTime StartedAt;
		int32 CancelCalls = 0;

	private:
		// The soak has to outlive each request that refers to it, which is one reason why Finish
		// waits for LiveCount to reach zero.
		FSoak& Soak;
		// Completion and progress delegates are those of this inner request, so handlers bound
		// through the wrapper are run by the engine directly.
		FHttpRequestRef Inner;
	};

	int32 FObservedRequest::LiveCount = 0;

	// The life of one call. Its index in FSoak::Records is the number in its id, so "soak-42" in a
	// packet leads to Records[42].
	struct FCallRecord
	{
		// When not empty: a success must carry this text (the answer of this call, not another's).
		std::string ExpectedInAnswer;
		// 0 while the call is open and 1 once it is finished; a higher value is a double report
		// and fails the test.
		int32 Reports = 0;
		bool bSuccess = false;
		int32 Status = 0;
		int32 Reason = 0;
		// How often the id was seen in a packet on its way out. A resent packet raises it again,
		// so values above 1 are normal. It stays 0 for calls without an id and for calls that fail
		// before they are sent.
		int32 Sends = 0;
	};

	// Ties a report back to its call by index alone. The soak keeps these objects until its own
	// end, so a late or second report still finds a living callback and is counted instead of
	// touching freed memory.
	class FSoakCallback final : public IServerCallback
	{
	public:
		FSoakCallback(FSoak& InSoak, int32 InIndex) : Soak(InSoak), Index(InIndex) {}
		void serverCallback(ServiceName, ServiceOperation, const FString&) override;
		void serverError(ServiceName, ServiceOperation, int Status, int Reason, const FString&) override;

	private:
		FSoak& Soak;
		int32 Index;
	};

	using FRandom = std::mt19937_64;
	// One kind of service call: makes the call with the id in one of its plain string arguments.
	using FSoakCall = std::function<void(QuarrowClient&, const FString& Id, FRandom&, IAcl*, IServerCallback*)>;

	// Includes empty text and text that is not JSON, so the services' handling of unusable
	// arguments is part of the soak.
	const TCHAR* const JsonTexts[] = { TEXT(""), TEXT("{\"a\":1}"), TEXT("[1,2]"), TEXT("nope"), TEXT("{\"n\":{\"m\":[true,null]}}") };

	FString AnyJson(FRandom& R) { return JsonTexts[R() % (sizeof(JsonTexts) / sizeof(JsonTexts[0]))]; }
	// Gives -50 to 149. The cast comes before the subtraction: a draw of 10 has to become -40,
	// while unsigned arithmetic would wrap to a huge number.
	int32 AnyInt(FRandom& R) { return static_cast<int32>(R() % 200) - 50; }
	bool AnyBool(FRandom& R) { return (R() & 1) != 0; }

	// Every data service, with one or more of its methods.
	std::vector<std::pair<const char*, FSoakCall>> SoakCalls()
	{
		using C = QuarrowClient;
		// The id goes where it reaches the packet as readable text, because OnSend finds it by a
		// text search. QueueCall picks an entry by a random number modulo the size of this table,
		// so adding, removing or moving entries changes the run that a given seed produces. The
		// name "time" is compared in QueueCall to mark the call without an id.
		return {
			{ "entity get", [](C& Q, const FString& Id, FRandom&, IAcl*, IServerCallback* Cb) { Q.getEntityService()->getEntity(Id, Cb); } },
			{ "entity create", [](C& Q, const FString& Id, FRandom& R, IAcl* A, IServerCallback* Cb) { Q.getEntityService()->createEntity(Id, AnyJson(R), AnyBool(R) ? A : nullptr, Cb); } },
			{ "entity update", [](C& Q, const FString& Id, FRandom& R, IAcl* A, IServerCallback* Cb) { Q.getEntityService()->updateEntity(Id, TEXT("t"), AnyJson(R), A, AnyInt(R), Cb); } },
			{ "entity list", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getEntityService()->getSharedEntitiesListForProfileId(Id, AnyJson(R), AnyJson(R), AnyInt(R), Cb); } },
			{ "custom entity create", [](C& Q, const FString& Id, FRandom& R, IAcl* A, IServerCallback* Cb) { Q.getCustomEntityService()->createEntity(Id, AnyJson(R), A, R() % 100000, AnyBool(R), Cb); } },
			{ "custom entity random", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getCustomEntityService()->getRandomEntitiesMatching(Id, AnyJson(R), static_cast<int64>(R() >> 8), Cb); } },
			{ "custom entity fields", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getCustomEntityService()->updateEntityFieldsSharded(TEXT("t"), Id, AnyInt(R), AnyJson(R), AnyJson(R), Cb); } },
			{ "global entity create", [](C& Q, const FString& Id, FRandom& R, IAcl* A, IServerCallback* Cb) { Q.getGlobalEntityService()->createEntityWithIndexedId(TEXT("t"), Id, -1, A, AnyJson(R), Cb); } },
			{ "global entity owner", [](C& Q, const FString& Id, FRandom& R, IAcl* A, IServerCallback* Cb) { Q.getGlobalEntityService()->updateEntityOwnerAndAcl(Id, AnyInt(R), TEXT("o"), AnyBool(R) ? A : nullptr, Cb); } },
			{ "global entity page", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getGlobalEntityService()->getPageOffset(Id, AnyInt(R), Cb); } },
			{ "user items award", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getUserItemsService()->awardUserItemWithOptions(Id, AnyInt(R), AnyBool(R), AnyJson(R), Cb); } },
			{ "user items give", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getUserItemsService()->giveUserItemTo(TEXT("p"), Id, AnyInt(R), AnyInt(R), AnyBool(R), Cb); } },
			{ "user items promotion", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getUserItemsService()->getItemsOnPromotion(Id, AnyBool(R), AnyBool(R), AnyJson(R), Cb); } },
			{ "item catalog", [](C& Q, const FString& Id, FRandom&, IAcl*, IServerCallback* Cb) { Q.getItemCatalogService()->getCatalogItemDefinition(Id, Cb); } },
			{ "player state status", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getPlayerStateService()->setUserStatus(Id, AnyInt(R), AnyJson(R), Cb); } },
			{ "player state read", [](C& Q, const FString& Id, FRandom&, IAcl*, IServerCallback* Cb) { Q.getPlayerStateService()->readUserState(Cb, Id); } },
			{ "player state name", [](C& Q, const FString& Id, FRandom&, IAcl*, IServerCallback* Cb) { Q.getPlayerStateService()->updateUserName(Id, Cb); } },
			{ "player statistics", [](C& Q, const FString& Id, FRandom&, IAcl*, IServerCallback* Cb) { Q.getPlayerStatisticsService()->readUserStatisticsByCategory(Id, Cb); } },
			{ "player statistics subset", [](C& Q, const FString& Id, FRandom&, IAcl*, IServerCallback* Cb) { Q.getPlayerStatisticsService()->readUserStatsSubset({ Id, TEXT("b") }, Cb); } },
			{ "statistics event", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getPlayerStatisticsEventService()->triggerStatsEvent(Id, AnyInt(R), Cb); } },
			{ "global statistics", [](C& Q, const FString& Id, FRandom&, IAcl*, IServerCallback* Cb) { Q.getGlobalStatisticsService()->readGlobalStatsForCategory(Id, Cb); } },
			{ "gamification", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getGamificationService()->readQuestsByCategory(Id, Cb, AnyBool(R)); } },
			{ "gamification award", [](C& Q, const FString& Id, FRandom&, IAcl*, IServerCallback* Cb) { Q.getGamificationService()->awardAchievements({ Id }, Cb); } },
			{ "app store inventory", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getAppStoreService()->getSalesInventoryByCategory(Id, AnyBool(R) ? TEXT("USD") : TEXT(""), AnyBool(R) ? TEXT("c") : TEXT(""), Cb); } },
			{ "app store finalize", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getAppStoreService()->finalizePurchase(TEXT("s"), Id, AnyJson(R), Cb); } },
			{ "virtual currency", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getVirtualCurrencyService()->awardCurrency(Id, AnyInt(R), Cb); } },
			{ "virtual currency peer", [](C& Q, const FString& Id, FRandom&, IAcl*, IServerCallback* Cb) { Q.getVirtualCurrencyService()->getPeerCurrency(TEXT(""), Id, Cb); } },
			{ "script", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getScriptService()->runPeerScript(Id, AnyJson(R), TEXT("peer"), Cb); } },
			{ "script schedule", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getScriptService()->scheduleRunScriptMillisUTC(Id, AnyJson(R), static_cast<int64>(R()), Cb); } },
			{ "blockchain", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getBlockchainService()->GetUniqs(Id, AnyJson(R), Cb); } },
			{ "campaign", [](C& Q, const FString& Id, FRandom&, IAcl*, IServerCallback* Cb) { Q.getCampaignService()->getMyCampaigns(FString::Printf(TEXT("{\"id\":\"%s\"}"), *Id), Cb); } },
			{ "redemption code", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getRedemptionCodeService()->redeemCode(Id, TEXT("t"), AnyJson(R), Cb); } },
			{ "profanity", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getProfanityService()->profanityReplaceText(Id, TEXT("*"), AnyBool(R) ? TEXT("en") : TEXT(""), AnyBool(R), AnyBool(R), AnyBool(R), Cb); } },
			{ "global app", [](C& Q, const FString& Id, FRandom&, IAcl*, IServerCallback* Cb) { Q.getGlobalAppService()->readSelectedProperties({ Id }, Cb); } },
			{ "data stream", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getDataStreamService()->customTrackEvent(Id, AnyJson(R), Cb); } },
			{ "data stream crash", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getDataStreamService()->submitCrashReport(Id, TEXT("m"), AnyJson(R), TEXT("log"), TEXT("u"), TEXT("e"), TEXT("n"), AnyBool(R), Cb); } },
			{ "playback stream", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getPlaybackStreamService()->addEvent(Id, AnyJson(R), AnyJson(R), Cb); } },
			{ "event", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getEventService()->sendEventToProfiles({ Id }, TEXT("gift"), AnyJson(R), Cb); } },
			{ "event delete", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getEventService()->deleteIncomingEventsByTypeOlderThan(Id, static_cast<int64>(R()), Cb); } },
			{ "mail", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getMailService()->sendAdvancedEmailByAddress(Id, AnyJson(R), Cb); } },
			{ "file list", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getFileService()->listUserFiles(Id, AnyBool(R), Cb); } },
			{ "global file", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getGlobalFileService()->getGlobalFileList(Id, AnyBool(R), Cb); } },
			{ "s3 handling", [](C& Q, const FString& Id, FRandom& R, IAcl*, IServerCallback* Cb) { Q.getS3HandlingService()->getUpdatedFiles(Id, AnyJson(R), Cb); } },
			// The time service's one request carries no data, so its sends are not traced.
			{ "time", [](C& Q, const FString&, FRandom&, IAcl*, IServerCallback* Cb) { Q.getTimeService()->readServerTime(Cb); } },
		};
	}

	// Rarer calls: an upload preparation (the pipeline then sends the file) and a logout (which
	// ends the session, so that the rest of the round meets the session gate).
	void PrepareUpload(QuarrowClient& Q, const FString& Id, const FString& LocalFile, IServerCallback* Cb)
	{
		// The callback reports on the preparation. The file itself may still be on its way when
		// the round ends, so Finish waits separately for the uploads to run out.
		EXPECT_TRUE(Q.getFileService()->uploadFile(TEXT("soak"), Id, false, true, LocalFile, Cb));
	}

	// Key of the outcome table: calls that ended alike share one counter.
	struct FOutcomeKey
	{
		bool bSuccess;
		int32 Status;
		int32 Reason;
		bool operator<(const FOutcomeKey& Other) const
		{
			// Compares field by field, and false sorts before true, so failures are printed first,
			// by status and then by reason, and successes last.
			return std::tie(bSuccess, Status, Reason) < std::tie(Other.bSuccess, Other.Status, Other.Reason);
		}
	};

	// Holds the state of one run and drives it. Start comes first, then RunRound until there are
	// enough calls, then Finish, then Print. Sends enter through OnSend and reports through
	// OnReport, and both meet in Records. Records, Callbacks and HasId grow together in QueueCall
	// and share one index, the number of the call.
	class FSoak
	{
	public:
		FSoak(QWLocalBackend::LocalBackend& InBackend, uint64 Seed, int64 InTargetCalls)
			: Backend(InBackend), Rng(Seed), TargetCalls(InTargetCalls), Calls(SoakCalls())
		{
		}

		QWLocalBackend::LocalBackend& Backend;
		// One generator supplies the faults, the sizes of rounds, the choice of calls and their
		// arguments. One more or one fewer draw anywhere shifts everything after it, so an old
		// seed then stands for a different run.
		FRandom Rng;
		int64 TargetCalls;
		std::vector<std::pair<const char*, FSoakCall>> Calls;

		// Declared before Client, so it is destroyed after it, should the soak end without Finish.
		std::unique_ptr<FManualClock> Clock;
		std::unique_ptr<QuarrowClient> Client;
		// A plain pointer in a plain C++ class is invisible to the garbage collector, so the
		// object is rooted from Start to Finish.
		UQuarrowACL* Acl = nullptr;
		UQWBlueprintRestCallProxyBase* GlobalErrors = nullptr;
		UQWListenerProbe* Probe = nullptr;
		FString LocalFile;

		std::vector<FCallRecord> Records;
		// Held by pointer because the client keeps the raw addresses while this vector grows and
		// moves its elements.
		std::vector<std::unique_ptr<FSoakCallback>> Callbacks;
		std::vector<bool> HasId; // whether the call's data carries its id
		// Runs across rounds, so order is checked over the whole soak and not just within one
		// round.
		int32 NextInOrder = 0;    // the call whose report should come next
		int64 OutOfOrder = 0;
		int64 ReportedTwice = 0;
		int64 SentAfterReport = 0;
		int64 ForeignAnswers = 0;
		int64 CachingRounds = 0;
		int64 CachedRetries = 0;
		UQWBlueprintRestCallProxyBase* NetworkErrors = nullptr;
		std::map<FOutcomeKey, int64> Outcomes;
		std::map<std::string, int64> FaultsScripted;
		std::map<std::string, int64> FaultsMet;
		int64 Replays = 0;
		int64 BackendRequests = 0;
		// Counted at the wrapper, one for each ProcessRequest. BackendRequests is counted from the
		// backend's own record, so the two can differ when the HTTP layer repeats a request by
		// itself.
		int64 ClientSends = 0;
		int64 Expiries = 0;
		int64 Relogins = 0;
		int64 Reauthentications = 0;
		int64 RetryJumps = 0;
		int64 TimeoutJumps = 0;
		int64 Uploads = 0;
		int64 Logouts = 0;
		int64 Rounds = 0;
		// The highest sequence number of the backend's record already dealt with. It only moves
		// forward, so no request is counted twice.
		long LastSeq = 0;
		// Weak on purpose: a strong pointer would keep the last request alive, LiveCount would
		// never reach zero and FramesUntilIdle would run into its deadline.
		TWeakPtr<FObservedRequest, ESPMode::ThreadSafe> LastRequest;

		// Made anew for each question and reads through Client, so neither it nor Frame may be
		// used once Finish has destroyed the client.
		FQuarrowCommsTestPeer Peer() { return FQuarrowCommsTestPeer(*Client->getComms()); }

		void Frame()
		{
			// The engine goes first, so that what its tick completes is there for the client in
			// the same frame.
			FEngineLoop::Tick();
			Client->runCallbacks();
		}

		// Runs frames until Done holds and plays the part of the game and of passing time
		// meanwhile. Returns false when the real-time limit is over first. Done is tested before
		// the limit, so a condition met in the very last frame still counts, and one that holds
		// from the start costs no frame.
		bool FramesUntil(const std::function<bool()>& Done, double Seconds)
		{
			// Measured on the real clock. The jumps of the manual clock do not use it up, so a
			// round may pass through many simulated minutes within its 30 real seconds.
			const FClockTime Deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(Seconds));
			while (!Done())
			{
				if (std::chrono::steady_clock::now() > Deadline) return false;
				Frame();
				// A held packet does not move on by itself, so without this step a caching round
				// would wait until its deadline.
				if (Peer().IsBlocked())
				{
					// The network listener heard of the loss; the game sends the held packet again.
					++CachedRetries;
					Client->getComms()->RetryCachedMessages();
				}
				MoveTimeWhenWaiting();
				// Leaves the processor to the backend between frames, yet is short enough that a
				// round of quick answers is not slowed much.
				std::this_thread::sleep_for(std::chrono::microseconds(50));
			}
			return true;
		}

		// A packet waiting for its resend gets it; a request without an answer after a few
		// milliseconds of real time is taken to be held and runs out of time.
		void MoveTimeWhenWaiting()
		{
			// Handled first and alone: while the packet waits for its turn there is no answer to
			// be late, so the request test below is left for a later frame.
			if (Peer().IsWaitingForRetry())
			{
				Clock->Advance(60.0);
				++RetryJumps;
				return;
			}
			// The test's own logins run with the script cleared: nothing holds them, and on a loaded
			// machine a slow answer must not be mistaken for a held one (a login is sent only once).
			if (bTestLogin)
			{
				return;
			}
			// Empty when the last request is already gone, and then there is nothing to run out of
			// time.
			const TSharedPtr<FObservedRequest, ESPMode::ThreadSafe> Request = LastRequest.Pin();
			// The pipeline must be waiting for a request and the engine must be processing it.
			// Without the status test, a request that has its answer but is not yet handled could
			// be timed out as well.
			if (Request && Peer().HasActiveRequest() && Request->GetStatus() == EHttpRequestStatus::Processing
				&& std::chrono::steady_clock::now() - Request->StartedAt > std::chrono::milliseconds(10))
			{
				Clock->Advance(60.0);
				++TimeoutJumps;
				// Starts the patience again, so a request that is still there after the jump gets
				// another 10 milliseconds. One sent at 0 ms can cause a jump soon after 10 ms and
				// the next one 10 ms after that, instead of one jump in each frame.
				Request->StartedAt = std::chrono::steady_clock::now();
			}
		}

		// Called by each request just before it goes out. Reads the packet as the backend would
		// see it and books the send on the calls found in it.
		void OnSend(const FObservedRequest& Request)
		{
			++ClientSends;
			const TArray<uint8>& Bytes = Request.GetContent();
			// Built from pointer and length because the bytes carry no terminating zero.
			const std::string Body(reinterpret_cast<const char*>(Bytes.GetData()), static_cast<size_t>(Bytes.Num()));
			// The search below works on plain text. In a compressed body no id would be found, and
			// sends after a report would go unnoticed.
			EXPECT_TRUE(Request.GetHeader(TEXT("Content-Encoding")).IsEmpty()) << "soak packets stay below the compression threshold";
			// Logins outside Login can only be the client's own re-authentication, hence the flag.
			if (Body.find("\"operation\":\"AUTHENTICATE\"") != std::string::npos && !bTestLogin)
			{
				++Reauthentications;
			}
			static const std::string Mark = "soak-";
			for (size_t At = Body.find(Mark); At != std::string::npos; At = Body.find(Mark, At + 1))
			{
				// Reads the whole run of digits, so "soak-12" is call 12 and not call 1: the index
				// goes from 0 to 1 and then to 1 * 10 + 2 = 12.
				size_t End = At + Mark.size();
				int64 Index = 0;
				while (End < Body.size() && Body[End] >= '0' && Body[End] <= '9') Index = Index * 10 + (Body[End++] - '0');
				// Passes over the mark without digits after it and numbers that no recorded call
				// has, which would otherwise index past the end of Records.
				if (End == At + Mark.size() || Index >= static_cast<int64>(Records.size())) continue;
				FCallRecord& Record = Records[static_cast<size_t>(Index)];
				++Record.Sends;
				// A call that has been reported is closed for the game. Sending it again could
				// make the backend act on something the game already holds for failed or done.
				if (Record.Reports > 0)
				{
					++SentAfterReport;
					ADD_FAILURE() << "call " << Index << " was sent after it was reported, in: " << Body;
				}
			}
		}

		// Both kinds of callback end here, so that double reports, order and outcomes are judged
		// in one place.
		void OnReport(int32 Index, bool bSuccess, int32 Status, int32 Reason)
		{
			FCallRecord& Record = Records[static_cast<size_t>(Index)];
			// The first report stands: a second one is counted and fails the test, but changes
			// neither the outcome table nor the expected order.
			if (++Record.Reports > 1)
			{
				++ReportedTwice;
				ADD_FAILURE() << "call " << Index << " was reported twice";
				return;
			}
			Record.bSuccess = bSuccess;
			Record.Status = Status;
			Record.Reason = Reason;
			++Outcomes[{ bSuccess, Status, Reason }];
			if (Index != NextInOrder)
			{
				++OutOfOrder;
				ADD_FAILURE() << "call " << Index << " was reported before call " << NextInOrder;
			}
			// Never moves back. If call 7 is reported while 5 is expected, the value becomes 8,
			// and the late reports of 5 and 6 then count as out of order too, so one early report
			// gives three failures.
			NextInOrder = Index + 1 > NextInOrder ? Index + 1 : NextInOrder;
		}

		// Set while Login waits. It stops MoveTimeWhenWaiting from timing out a slow login and
		// keeps OnSend from counting the login as a re-authentication.
		bool bTestLogin = false;

		// The logins of the test itself (the first, and one after each lost session); their
		// callbacks live as long as the soak, since a login that fails to answer stays queued.
		FReportLog LoginLog;
		std::vector<std::unique_ptr<FRecordingCallback>> LoginCallbacks;

		// Signs in and waits for any report, good or bad. The result is true only if the report
		// came and the client holds a session, so a refused login is not taken for a good one.
		bool Login()
		{
			// Faults left over from a round would otherwise hit the login.
			EXPECT_TRUE(Backend.control("POST", "/script/clear").ok());
			// The wait below ends as soon as the log holds an entry, so the entry of an earlier
			// login must be gone.
			LoginLog.clear();
			LoginCallbacks.push_back(std::make_unique<FRecordingCallback>(LoginLog, TEXT("login")));
			bTestLogin = true;
			Client->getAuthenticationService()->authenticateAnonymous(true, LoginCallbacks.back().get());
			const bool bAnswered = FramesUntil([&]() { return !LoginLog.empty(); }, 30.0);
			bTestLogin = false;
			// Set after each login of the test, so that the sessions expired in later rounds are
			// renewed by the client itself.
			Client->getComms()->SetAutoReconnectEnabled(true);
			return bAnswered && Client->isAuthenticated();
		}

		// Builds everything the rounds use. A failed ASSERT leaves just this method, so the caller
		// checks HasFatalFailure before it goes on.
		void Start()
		{
			// In place before the client exists, so the client never measures a span that begins
			// on one clock and ends on another.
			Clock = std::make_unique<FManualClock>(1000.0);
			ASSERT_TRUE(Backend.reset());
			// The kill switch would end the soak at the first run of repeated refusals.
			ASSERT_TRUE(Backend.setLimits("{\"maxKillCount\":1000000000}"));
			Client = std::make_unique<QuarrowClient>();
			Client->initialize(FString(Backend.dispatcherUrl()), TEXT("local-main-secret"), TEXT("10001"), TEXT("1.0.0"));
			// A new identity for each run. It does not come from Rng, so it takes no draw away
			// from the calls and faults.
			Client->initializeIdentity(FString(), FGuid::NewGuid().ToString(EGuidFormats::DigitsWithHyphens));
			QuarrowComms& Comms = *Client->getComms();
			// Keeps heartbeats out of the run. They would use up scripted faults meant for the
			// calls, and their sends belong to no call.
			Comms.SetHeartbeatInterval(1000000000);
			// Wraps each request the pipeline asks for and remembers the newest one. The lambda
			// holds this, so the soak must stay at its address while the client lives.
			Comms.SetHttpRequestFactory([this]() {
				TSharedRef<FObservedRequest, ESPMode::ThreadSafe> Request = MakeShared<FObservedRequest, ESPMode::ThreadSafe>(*this, FHttpModule::Get().CreateRequest());
				LastRequest = Request;
				return FHttpRequestRef(Request);
			});
			Acl = UQuarrowACL::CreateNewACL(EAcl::READ_ONLY);
			Acl->AddToRoot();
			Probe = UQWListenerProbe::Make();
			GlobalErrors = NewObject<UQWBlueprintRestCallProxyBase>(GetTransientPackage());
			// A dynamic delegate does not keep its target alive. The probe stays rooted for that
			// until Finish.
			GlobalErrors->OnCallback.AddDynamic(Probe, &UQWListenerProbe::Receive);
			Comms.RegisterGlobalErrorCallback(GlobalErrors);
			NetworkErrors = NewObject<UQWBlueprintRestCallProxyBase>(GetTransientPackage());
			// Nothing is bound to this listener. The answer to a lost network is given in
			// FramesUntil, which asks the pipeline whether it is blocked.
			Comms.RegisterNetworkErrorCallback(NetworkErrors);
			ASSERT_TRUE(Login());
			// Taken after the first login, so the requests of the login do not appear among the
			// faults met.
			LastSeq = SeqNow();
		}

		long SeqNow() const
		{
			// Asks for what follows a number far above any real one, so the answer lists no
			// requests and just tells the last number. At 2 to the power of 40 the value still
			// passes exactly through a JSON number, which is a double.
			constexpr long Beyond = 1L << 40;
			const TSharedPtr<FJsonObject> Root = ParseObject(FString(Backend.control("GET", "/requests?since=" + std::to_string(Beyond)).body));
			const long Last = Root.IsValid() ? static_cast<long>(Root->GetNumberField(TEXT("last"))) : 0;
			// Getting the asked number back is taken to mean that nothing has been recorded yet.
			return Last == Beyond ? 0 : Last;
		}

		// The faults of one round, for its next few requests; the rest are answered as usual.
		std::string ScriptFaults()
		{
			std::ostringstream Actions;
			// 0 to 3 picks. With 0 the result is empty, and RunRound then scripts nothing.
			const int32 Count = static_cast<int32>(Rng() % 4);
			for (int32 Index = 0; Index < Count; ++Index)
			{
				// In a third of the draws the backend also runs the packet before it spoils the
				// answer, so the resend meets work that is already done. Drawn for each pick, even
				// where the action has no use for it.
				const char* Process = (Rng() % 3 == 0) ? ",\"process\":true" : "";
				std::string Action;
				std::string Name;
				// Cases 0 to 9 are written out and the value 10 falls to the default.
				switch (Rng() % 11)
				{
				case 0: Name = "normal"; Action = "{\"action\":\"normal\"}"; break;
				case 1: Name = "hold"; Action = std::string("{\"action\":\"hold\"") + Process + "}"; break;
				case 2: Name = "drop"; Action = std::string("{\"action\":\"drop\"") + Process + "}"; break;
				case 3:
					Name = "503";
					Action = std::string("{\"action\":\"status\",\"status\":503,\"body\":\"busy\",\"headers\":[[\"Connection\",\"close\"]]") + Process + "}";
					break;
				case 4: Name = "malformed"; Action = std::string("{\"action\":\"malformed\"") + Process + "}"; break;
				case 5:
					// A 200 whose JSON breaks off in the middle of an entry.
					Name = "truncated";
					// Escaped twice, once for C++ and once for the JSON of the script. The body
					// the client receives is {"responses":[{"status":200,"da and ends there.
					Action = std::string("{\"action\":\"status\",\"status\":200,\"body\":\"{\\\"responses\\\":[{\\\"status\\\":200,\\\"da\"") + Process + "}";
					break;
				case 6: Name = "no_responses"; Action = "{\"action\":\"no_responses\"}"; break;
				case 7:
					Name = "fewer";
					// Sends back 0 to 3 entries, so a packet of more calls than that gets too few
					// answers.
					Action = "{\"action\":\"fewer\",\"count\":" + std::to_string(Rng() % 4) + "}";
					break;
				case 8: Name = "gzip"; Action = "{\"action\":\"gzip\"}"; break;
				case 9:
					// A run of 503 that outlasts the whole retry schedule.
					Name = "503 x4";
					// One pick that puts four actions into the script, so three picks can make up
					// to twelve.
					Action = "{\"action\":\"status\",\"status\":503,\"body\":\"down\"},{\"action\":\"status\",\"status\":503,\"body\":\"down\"},"
							 "{\"action\":\"status\",\"status\":503,\"body\":\"down\"},{\"action\":\"status\",\"status\":503,\"body\":\"down\"}";
					break;
				// The first send runs out of time, and the resend that follows loses its
				// connection.
				default: Name = "hold then drop"; Action = "{\"action\":\"hold\"},{\"action\":\"drop\"}"; break;
				}
				// Counts picks and not actions: "503 x4" adds one here, while FaultsMet counts
				// each request that met one of the four.
				++FaultsScripted[Name];
				Actions << (Index ? "," : "") << Action;
			}
			return Actions.str();
		}

		// Makes one random call. The record and the callback are stored before the client is
		// asked, because a report or a send looks up the record by its index and may come at once.
		void QueueCall()
		{
			const int32 Index = static_cast<int32>(Records.size());
			Records.emplace_back();
			Callbacks.push_back(std::make_unique<FSoakCallback>(*this, Index));
			IServerCallback* Callback = Callbacks.back().get();
			const FString Id = FString::Printf(TEXT("soak-%d"), Index);
			// Out of 1000 draws, 0 is a logout, 1 to 7 are uploads, 8 to 39 are name changes with
			// a checked answer, and the other 960 come from the table.
			const uint64 Pick = Rng() % 1000;
			if (Pick == 0)
			{
				++Logouts;
				// A logout carries no id, so its sends are not seen, and the later check for
				// successes without a send has to leave it out.
				HasId.push_back(false);
				Client->getPlayerStateService()->logout(Callback);
			}
			else if (Pick < 8)
			{
				++Uploads;
				HasId.push_back(true);
				PrepareUpload(*Client, Id, LocalFile, Callback);
			}
			else if (Pick < 40)
			{
				// The backend answers a name change with the name: its answer is recognisable.
				HasId.push_back(true);
				// Compared as text, including the space after the colon. The closing quote
				// matters: the name soak-42 must not be found in an answer for soak-421.
				Records.back().ExpectedInAnswer = "\"playerName\": \"" + ToUtf8(Id) + "\"";
				Client->getPlayerStateService()->updateUserName(Id, Callback);
			}
			else
			{
				const auto& Call = Calls[static_cast<size_t>(Rng() % Calls.size())];
				// Has to be pushed on each path, or the index of HasId would no longer match that
				// of Records.
				HasId.push_back(std::string(Call.first) != "time");
				Call.second(*Client, Id, Rng, Acl, Callback);
			}
		}

		// Scripts faults, makes 1 to 30 calls, waits until they are reported and the pipeline is
		// empty, then counts what the backend saw and restores the session if it was lost. Returns
		// false when calls stayed open, which ends the run.
		bool RunRound()
		{
			++Rounds;
			const std::string Faults = ScriptFaults();
			if (!Faults.empty())
			{
				EXPECT_TRUE(Backend.script("{\"actions\":[" + Faults + "]}"));
			}
			// In some rounds a packet that runs out of retries is held for the game instead of failed.
			const bool bCaching = Rng() % 4 == 0;
			CachingRounds += bCaching ? 1 : 0;
			Client->getComms()->EnableNetworkErrorMessageCaching(bCaching);
			if (Rng() % 16 == 0)
			{
				// The client is not told. It finds out from the answer to its next packet, in the
				// middle of the round.
				EXPECT_GE(Backend.expireSessions(), 0);
				++Expiries;
			}
			const int32 First = static_cast<int32>(Records.size());
			const int32 Count = 1 + static_cast<int32>(Rng() % 30);
			// At least one call goes first. With Count 12 and Now 5, five calls are queued, 0 to 2
			// frames run, and the other seven join while the pipeline may already be busy.
			const int32 Now = 1 + static_cast<int32>(Rng() % Count);
			for (int32 Index = 0; Index < Now; ++Index) QueueCall();
			// The rest come while the first packet is on its way.
			for (int32 Frames = static_cast<int32>(Rng() % 3); Frames > 0; --Frames) Frame();
			for (int32 Index = Now; Index < Count; ++Index) QueueCall();

			// Looks from First on, since a round that leaves calls open ends the run and earlier
			// rounds are therefore complete. The queue and the active packet are tested as well,
			// because the next round should begin with an idle pipeline.
			const bool bDone = FramesUntil([&]() {
				for (int32 Index = First; Index < static_cast<int32>(Records.size()); ++Index)
				{
					if (Records[static_cast<size_t>(Index)].Reports == 0) return false;
				}
				return Peer().QueueNum() == 0 && !Peer().HasActivePacket();
			}, 30.0);
			EXPECT_TRUE(bDone) << "round " << Rounds << " left calls unreported";
			CollectBackendRecords();
			// Drops the actions that no request met, so that a round does not pass its faults on
			// to the next.
			EXPECT_TRUE(Backend.control("POST", "/script/clear").ok());
			// The session is gone after a logout, or when the client could not renew an expired
			// one. The next round needs a new one, or its calls would meet just the session gate.
			if (!Client->isAuthenticated())
			{
				++Relogins;
				EXPECT_TRUE(Login());
				CollectBackendRecords();
			}
			return bDone;
		}

		void CollectBackendRecords()
		{
			// Asks for the dispatcher's requests alone, so traffic that reaches other listeners of
			// the backend is not mixed into the counts.
			const std::string Path = "/requests?listener=dispatcher&since=" + std::to_string(LastSeq);
			const TSharedPtr<FJsonObject> Root = ParseObject(FString(Backend.control("GET", Path).body));
			if (!Root.IsValid())
			{
				ADD_FAILURE() << "no record from the backend";
				return;
			}
			for (const TSharedPtr<FJsonValue>& Value : Root->GetArrayField(TEXT("requests")))
			{
				const TSharedPtr<FJsonObject> Request = Value->AsObject();
				const long Seq = static_cast<long>(Request->GetNumberField(TEXT("seq")));
				// Leaves out what an earlier collection has counted.
				if (Seq <= LastSeq) continue;
				LastSeq = Seq;
				++BackendRequests;
				const TSharedPtr<FJsonObject>* Action = nullptr;
				std::string Kind = "answered as usual";
				if (Request->TryGetObjectField(TEXT("action"), Action) && Action)
				{
					Kind = ToUtf8((*Action)->GetStringField(TEXT("action")));
					const int32 Status = (*Action)->GetIntegerField(TEXT("status"));
					// Both the truncated answer and the 503 are scripted as "status", so the
					// number tells them apart. A 503 whose packet was run ends up as "status 503
					// (packet run)".
					if (Kind == "status") Kind = Status == 200 ? "truncated 200" : "status " + std::to_string(Status);
					if ((*Action)->GetBoolField(TEXT("process"))) Kind += " (packet run)";
					if (Kind == "normal") Kind = "answered as usual";
				}
				++FaultsMet[Kind];
				bool bReplayed = false;
				if (Request->TryGetBoolField(TEXT("replayed"), bReplayed) && bReplayed) ++Replays;
			}
			// The last number may belong to a request of another listener, which is not in the
			// list. Taking it over spares the next collection from looking at that stretch again.
			const long Last = static_cast<long>(Root->GetNumberField(TEXT("last")));
			if (Last > LastSeq) LastSeq = Last;
		}

		// The order counts here. The state of the pipeline is read while the client lives, then
		// the listeners go, then the client with its hold on requests, and then the engine runs
		// until it is idle.
		void Finish()
		{
			// Uploads still under way end, and the HTTP module lets go of every request.
			EXPECT_TRUE(FramesUntil([&]() { return Peer().FileUploads() == 0; }, 30.0)) << "uploads left";
			CollectBackendRecords();
			QuarrowComms& Comms = *Client->getComms();
			EXPECT_EQ(Peer().QueueNum(), 0) << "calls left queued";
			EXPECT_FALSE(Peer().HasActivePacket()) << "a packet left in flight";
			EXPECT_FALSE(Peer().HasActiveRequest());
			EXPECT_FALSE(Peer().IsWaitingForRetry());
			EXPECT_FALSE(Peer().IsBlocked()) << "a packet left held";
			EXPECT_EQ(Peer().PendingReconnects(), 0) << "a re-authentication left waiting";
			EXPECT_FALSE(Client->isKillSwitchEngaged());
			// Deregistering also takes the listener off the root set, which the test checks later,
			// so it has to happen while the client still exists.
			Comms.DeregisterGlobalErrorCallback();
			Comms.DeregisterNetworkErrorCallback();
			Client.reset();
			EXPECT_TRUE(FramesUntilIdle());
			// Unrooted but not yet destroyed: Print and the test still read the probe, and no
			// collection runs before they are done.
			Acl->RemoveFromRoot();
			Probe->RemoveFromRoot();
		}

		bool FramesUntilIdle()
		{
			const FClockTime Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
			// Two conditions, because the module may have finished a request whose wrapper is
			// still held somewhere, and a living wrapper still refers to this soak.
			while (FHttpModule::Get().GetNumActiveRequests() > 0 || FObservedRequest::LiveCount > 0)
			{
				if (std::chrono::steady_clock::now() > Deadline) return false;
				// Ticks the engine directly, since Frame would use the client, which is gone by
				// now.
				FEngineLoop::Tick();
				std::this_thread::sleep_for(std::chrono::microseconds(200));
			}
			return true;
		}

		// Reads the errors kept by the probe, so it has to run before the test destroys that
		// object.
		void Print(uint64 Seed, double Seconds) const
		{
			std::ostringstream Out;
			Out << "soak seed " << Seed << ": " << Records.size() << " calls in " << Rounds << " rounds, " << Seconds << " s\n";
			// With 120 sends and 123 backend requests it prints 3 more. It prints 0 instead of a
			// negative number when some sends never reached the backend.
			Out << "  client sends " << ClientSends << ", backend requests " << BackendRequests << " (" << (BackendRequests > ClientSends ? BackendRequests - ClientSends : 0)
				<< " more: resent by the HTTP layer after a dropped connection), answers replayed " << Replays << "\n";
			Out << "  faults scripted:";
			for (const auto& [Name, N] : FaultsScripted) Out << " " << Name << "=" << N;
			Out << "\n  requests met:";
			for (const auto& [Name, N] : FaultsMet) Out << " [" << Name << "]=" << N;
			Out << "\n  rounds holding exhausted packets for the game " << CachingRounds << ", held packets sent again " << CachedRetries;
			Out << "\n  sessions expired " << Expiries << ", login packets sent by re-authentication (held ones sent again included) " << Reauthentications << ", sign-ins after a lost session " << Relogins
				<< ", logouts " << Logouts << ", uploads prepared " << Uploads << "\n";
			int64 Held = 0;
			// Matches names that begin with "hold", so held requests count whether or not their
			// packet was run.
			for (const auto& [Name, N] : FaultsMet) Held += Name.rfind("hold", 0) == 0 ? N : 0;
			// Jumps beyond the number of held requests are put down to slow answers: 12 jumps with
			// 10 held requests print 2.
			Out << "  clock moved for a resend " << RetryJumps << ", for a request without an answer " << TimeoutJumps << " (held "
				<< Held << ", slow answers timed out " << (TimeoutJumps > Held ? TimeoutJumps - Held : 0) << ")\n";
			Out << "  outcomes:";
			for (const auto& [Key, N] : Outcomes)
			{
				// Successes are recorded with status 200 and reason 0 and so share one entry.
				// Failures are printed as status/reason=count.
				Out << (Key.bSuccess ? " success=" : (" " + std::to_string(Key.Status) + "/" + std::to_string(Key.Reason) + "=")) << N;
			}
			Out << "\n  reported twice " << ReportedTwice << ", out of order " << OutOfOrder << ", sent after their report " << SentAfterReport
				<< ", answers of another call " << ForeignAnswers
				<< ", global errors " << Probe->Received.Num() << "\n";
			std::printf("%s", Out.str().c_str());
			std::fflush(stdout);
		}
	};

	FObservedRequest::FObservedRequest(FSoak& InSoak, FHttpRequestRef InInner)
		: Soak(InSoak), Inner(std::move(InInner))
	{
		++LiveCount;
	}

	bool FObservedRequest::ProcessRequest()
	{
		// Stamped at each send, so that a request is not judged by the time that passed since it
		// was made.
		StartedAt = std::chrono::steady_clock::now();
		// Comes before the real send. If the inner request finished at once and its calls were
		// reported, booking the send afterwards would look like a send after the report.
		Soak.OnSend(*this);
		return Inner->ProcessRequest();
	}

	void FSoakCallback::serverCallback(ServiceName, ServiceOperation, const FString& Json)
	{
		// Empty for most kinds of call, whose answers cannot be told apart; those are checked just
		// for number and order of reports.
		const std::string& Expected = Soak.Records[static_cast<size_t>(Index)].ExpectedInAnswer;
		if (!Expected.empty() && ToUtf8(Json).find(Expected) == std::string::npos)
		{
			++Soak.ForeignAnswers;
			ADD_FAILURE() << "call " << Index << " got an answer that is not its own: " << ToUtf8(Json);
		}
		// A success brings no status of its own, so 200 and 0 are entered to give all successes
		// the same key.
		Soak.OnReport(Index, true, 200, 0);
	}
	void FSoakCallback::serverError(ServiceName, ServiceOperation, int Status, int Reason, const FString&) { Soak.OnReport(Index, false, Status, Reason); }
}

class PipelineSoakTest : public QWLocalBackend::LocalBackendTest
{
};

TEST_F(PipelineSoakTest, SeededFaultsLoseAndDoubleNoCall)
{
	// The short run uses one seed, so that it is the same run every time; a long run takes a new one.
	const bool bLong = EnvNumber("QW_SOAK_LONG", 0) != 0;
	// QW_SOAK_SEED wins in both kinds of run. The random device is asked only in a long run.
	const uint64 Seed = static_cast<uint64>(EnvNumber("QW_SOAK_SEED", bLong ? static_cast<int64>(std::random_device()()) : 15));
	const int64 Target = EnvNumber("QW_SOAK_CALLS", bLong ? 250000 : 20000);
	// Adds the seed to each failure message below, so that a failed run can be repeated from its
	// log.
	SCOPED_TRACE("QW_SOAK_SEED=" + std::to_string(Seed));
	std::printf("soak: QW_SOAK_SEED=%llu, %lld calls\n", static_cast<unsigned long long>(Seed), static_cast<long long>(Target));

	// Clears away garbage of earlier tests first. Otherwise it would be in the counts before the
	// run and not in those after it.
	CollectGarbage();
	const int32 LiveBefore = GetLiveObjectCount();
	const int32 RootedBefore = GetRootedObjectCount();
	// The process id keeps test processes that run side by side from sharing one file.
	const std::filesystem::path File = std::filesystem::temp_directory_path() / ("qw-upload-" + std::to_string(::getpid()) + ".bin");
	// The stream is a temporary and closes at the end of this statement, so the 700 bytes are on
	// disk before the first upload reads them.
	std::ofstream(File, std::ios::binary) << std::string(700, 's');

	// The pipeline's and the HTTP module's lines are counted, not printed.
	std::map<std::string, int64> LogLines;
	const FLog::FSink PreviousSink = FLog::SetSink([&LogLines](const FLogMessage& Line) {
		++LogLines[ToUtf8(Line.Category) + " " + ToUtf8(FString(ToString(Line.Verbosity)))];
	});

	const FClockTime Began = std::chrono::steady_clock::now();
	FSoak Soak(backend(), Seed, Target);
	Soak.LocalFile = FString(File.string());
	Soak.Start();
	ASSERT_FALSE(HasFatalFailure());
	// Tested between rounds, so the run may go past the target: at 19999 calls a round of 30 ends
	// at 20029. This is why the size is later compared with GE.
	while (static_cast<int64>(Soak.Records.size()) < Target)
	{
		// Calls still open after 30 seconds would hold up each later round as well. The checks
		// below still run and show what is missing.
		if (!Soak.RunRound()) break;
	}
	Soak.Finish();
	const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Began).count();
	FLog::SetSink(PreviousSink);
	Soak.Print(Seed, Seconds);
	std::printf("  log lines:");
	for (const auto& [Kind, N] : LogLines) std::printf(" [%s]=%lld", Kind.c_str(), static_cast<long long>(N));
	std::printf("\n");

	int64 Missing = 0;
	int64 Errors = 0;
	int64 NeverSent = 0;
	for (size_t Index = 0; Index < Soak.Records.size(); ++Index)
	{
		const FCallRecord& Record = Soak.Records[Index];
		Missing += Record.Reports == 0 ? 1 : 0;
		// Counts reported failures only. A call without a report is in Missing and is not expected
		// at the global listener.
		Errors += (Record.Reports > 0 && !Record.bSuccess) ? 1 : 0;
		// A call can succeed only by going out (the ids of calls that carry none are not seen).
		if (Soak.HasId[Index] && Record.bSuccess && Record.Sends == 0) ++NeverSent;
	}
	EXPECT_GE(static_cast<int64>(Soak.Records.size()), Target);
	EXPECT_EQ(Missing, 0) << "calls never reported";
	EXPECT_EQ(Soak.ReportedTwice, 0);
	EXPECT_EQ(Soak.OutOfOrder, 0);
	EXPECT_EQ(Soak.SentAfterReport, 0);
	EXPECT_EQ(Soak.ForeignAnswers, 0);
	EXPECT_EQ(NeverSent, 0) << "successes of calls that never went out";
	int64 GlobalErrors = 0;
	for (const UQWListenerProbe::FReceived& Received : Soak.Probe->Received)
	{
		// Failed logins (the test's own and those of re-authentication) are heard there too.
		GlobalErrors += Received.AdditionalData.ServiceOperation.Equals(TEXT("AUTHENTICATE"), ESearchCase::CaseSensitive) ? 0 : 1;
	}
	// Equality catches both directions: a failure the listener did not hear of and one that it
	// heard twice.
	EXPECT_EQ(GlobalErrors, Errors) << "each failed call reaches the global error listener once";
	EXPECT_EQ(FObservedRequest::LiveCount, 0) << "requests of the pipeline still alive";
	EXPECT_EQ(FHttpModule::Get().GetNumActiveRequests(), 0);

	// The objects the test made; the listener is unrooted once deregistered.
	EXPECT_FALSE(Soak.GlobalErrors->IsRooted());
	EXPECT_FALSE(Soak.NetworkErrors->IsRooted());
	Soak.GlobalErrors->ConditionalBeginDestroy();
	Soak.NetworkErrors->ConditionalBeginDestroy();
	Soak.Probe->ConditionalBeginDestroy();
	Soak.Acl->ConditionalBeginDestroy();
	// Has to come between the release of the objects and the two counts, which would otherwise
	// still include them.
	CollectGarbage();
	EXPECT_EQ(GetRootedObjectCount(), RootedBefore) << "objects left rooted";
	EXPECT_EQ(GetLiveObjectCount(), LiveBefore) << "objects left alive";
	std::filesystem::remove(File);
}
