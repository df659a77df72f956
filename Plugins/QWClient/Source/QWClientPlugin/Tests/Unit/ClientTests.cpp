// The client object: initialisation, services, the pump, device values and the secret's signer.

#include "CommsTestSupport.h"
#include "HAL/PlatformProperties.h"
#include "QuarrowAuthentication.h"
#include "QuarrowFile.h"
#include "QuarrowIdentity.h"
#include "QuarrowTime.h"
#include "QuarrowPlayerState.h"
#include "UObject/Class.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

// ---------------------------------------------------------------------------------------------
// The order in which watched blocks are first released through operator delete, while armed
// (no allocation of its own inside operator delete; a later block at the same address is not
// the watched object).

namespace ReleaseOrderProbe
{
	// One bound serves the three arrays below. The teardown test checks at compile time that its
	// table fits; its 46 objects leave 18 slots unused. Raise this number if that table outgrows
	// it.
	constexpr int Capacity = 64;
	const void* Watched[Capacity];
	int NumWatched = 0;
	// Runs parallel to Watched: the flag at an index belongs to the address at that index. Whoever
	// fills in an address must clear its flag too, or a second use of the probe would record
	// nothing for it.
	bool bSeen[Capacity];
	// Holds indexes into Watched in the order of release. Just the first NumReleased entries carry
	// meaning; the rest are left over or unset.
	int Released[Capacity];
	std::atomic<int> NumReleased{ 0 };
	std::atomic<bool> Armed{ false };

	// Called by Inspect before the memory is freed. It compares addresses and does not read the
	// block, so an entry matches only when the watched pointer is the very address that operator
	// delete receives, which is the start of the allocation.
	void Note(const void* Block)
	{
		if (!Block || !Armed.load(std::memory_order_relaxed))
		{
			return;
		}
		for (int Index = 0; Index < NumWatched; ++Index)
		{
			// The slot is read again on each pass because a match moves it on: two entries with
			// the same address would both be recorded in one call, in table order. The load and
			// the later store are separate steps, so the recorded order relies on one thread
			// releasing the watched blocks.
			const int Slot = NumReleased.load(std::memory_order_relaxed);
			if (Watched[Index] == Block && !bSeen[Index] && Slot < Capacity)
			{
				bSeen[Index] = true;
				Released[Slot] = Index;
				NumReleased.store(Slot + 1, std::memory_order_relaxed);
			}
		}
	}
}

// ---------------------------------------------------------------------------------------------
// A look into freed memory: while armed, every block released through operator delete is
// searched for a byte pattern before it goes back to the allocator.

namespace FreedMemoryProbe
{
	std::atomic<bool> Armed{ false };
	std::atomic<int> Hits{ 0 };
	// A plain array rather than a heap string, so that keeping the pattern does not itself create
	// a heap block containing it. No terminator is stored; the needle used further down takes 34
	// of the 64 bytes.
	char Pattern[64];
	size_t PatternLength = 0;

	void Inspect(void* Block)
	{
		// Comes before this probe's own Armed check, so that the release order can be recorded
		// while the pattern search is off, as the teardown test does.
		ReleaseOrderProbe::Note(Block);
		if (!Block || !Armed.load(std::memory_order_relaxed) || PatternLength == 0)
		{
			return;
		}
		// The usable size can exceed the requested one, so the search also covers the allocator's
		// slack bytes. Asking for it is valid because the operators below take their memory from
		// malloc, and it has to happen before std::free, after which the block may not be read.
		const size_t Size = malloc_usable_size(Block);
		// Hits counts blocks, not occurrences: a block holding the pattern twice adds one. memmem
		// compares raw bytes, so a zero byte inside the block does not end the search as it would
		// with strstr.
		if (Size >= PatternLength && memmem(Block, Size, Pattern, PatternLength) != nullptr)
		{
			Hits.fetch_add(1, std::memory_order_relaxed);
		}
	}

	// Text must fit into the 64 bytes of Pattern. The flag is raised last, so that no block is
	// searched with a half-filled pattern, and the hit count starts again from zero with each
	// arming.
	void Arm(const char* Text)
	{
		PatternLength = std::strlen(Text);
		std::memcpy(Pattern, Text, PatternLength);
		Hits = 0;
		Armed = true;
	}

	int Disarm()
	{
		// The flag goes down before the count is read, so blocks freed afterwards, for instance
		// while a failure message is built, are not counted.
		Armed = false;
		return Hits.load();
	}
}

// These operators replace the global ones for the whole program, so library and client code that
// uses new is covered as well. Memory must come from malloc because the delete forms below pass it
// to std::free. A size of 0 is raised to 1, since malloc(0) may return null and that would be
// taken for a failure.
[[gnu::noinline]] void* operator new(std::size_t Size)
{
	if (void* Block = std::malloc(Size ? Size : 1)) return Block;
	throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t Size) { return ::operator new(Size); }
// The nothrow forms report a failed allocation by returning null, where the plain forms throw
// std::bad_alloc.
[[gnu::noinline]] void* operator new(std::size_t Size, const std::nothrow_t&) noexcept { return std::malloc(Size ? Size : 1); }
[[gnu::noinline]] void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept { return std::malloc(Size ? Size : 1); }
// Each delete form inspects first and frees second. The sized, array and nothrow variants are
// replaced along with the plain one because the compiler chooses among them; a variant left out
// would release blocks without the probes seeing them.
[[gnu::noinline]] void operator delete(void* Block) noexcept { FreedMemoryProbe::Inspect(Block); std::free(Block); }
[[gnu::noinline]] void operator delete[](void* Block) noexcept { FreedMemoryProbe::Inspect(Block); std::free(Block); }
[[gnu::noinline]] void operator delete(void* Block, std::size_t) noexcept { FreedMemoryProbe::Inspect(Block); std::free(Block); }
[[gnu::noinline]] void operator delete[](void* Block, std::size_t) noexcept { FreedMemoryProbe::Inspect(Block); std::free(Block); }
[[gnu::noinline]] void operator delete(void* Block, const std::nothrow_t&) noexcept { FreedMemoryProbe::Inspect(Block); std::free(Block); }
[[gnu::noinline]] void operator delete[](void* Block, const std::nothrow_t&) noexcept { FreedMemoryProbe::Inspect(Block); std::free(Block); }

// ---------------------------------------------------------------------------------------------

class ClientTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The scripted factory is installed before a test body runs, so the client's requests land
		// in Http, where tests count and read them, instead of going out to a server.
		Clock = std::make_unique<FManualClock>(1000.0);
		Client = std::make_unique<QuarrowClient>();
		Client->getComms()->SetHttpRequestFactory(Http.Factory());
	}

	// Members are destroyed in reverse order of declaration, so the client goes first, while the
	// scripted HTTP and the clock still exist. Keep Client last when adding members.
	std::unique_ptr<FManualClock> Clock;
	FScriptedHttp Http;
	std::unique_ptr<QuarrowClient> Client;
};

TEST_F(ClientTest, FreshClientHasNoSessionAndSendsNothing)
{
	EXPECT_FALSE(Client->isAuthenticated());
	EXPECT_TRUE(Client->getSessionId().IsEmpty());
	EXPECT_FALSE(Client->isKillSwitchEngaged());
	EXPECT_FALSE(Client->isLoggingEnabled());
	// Both ways of pumping are tried, the REST link alone and the default argument. Neither may
	// produce a request before the client has been initialised.
	Client->runCallbacks(eQWUpdateType::REST);
	Client->runCallbacks();
	EXPECT_EQ(Http.Num(), 0);
}

TEST_F(ClientTest, ServicesAreMadeOnceOnFirstUse)
{
	QuarrowAuthentication* Authentication = Client->getAuthenticationService();
	QuarrowPlayerState* PlayerState = Client->getPlayerStateService();
	QuarrowFile* File = Client->getFileService();
	QuarrowTime* Time = Client->getTimeService();
	QuarrowIdentity* Identity = Client->getIdentityService();
	// The cast to const void* gives the list one element type for five different classes. The null
	// check comes before the second fetch because two null pointers would pass the equality checks
	// below just as well.
	for (const void* Service : { static_cast<const void*>(Authentication), static_cast<const void*>(PlayerState), static_cast<const void*>(File),
			 static_cast<const void*>(Time), static_cast<const void*>(Identity) })
	{
		ASSERT_NE(Service, nullptr);
	}
	EXPECT_EQ(Client->getAuthenticationService(), Authentication);
	EXPECT_EQ(Client->getPlayerStateService(), PlayerState);
	EXPECT_EQ(Client->getFileService(), File);
	EXPECT_EQ(Client->getTimeService(), Time);
	EXPECT_EQ(Client->getIdentityService(), Identity);
	EXPECT_TRUE(Authentication->getCompressResponses());
	EXPECT_TRUE(Authentication->getProfileId().IsEmpty());
	EXPECT_TRUE(Authentication->getAnonymousId().IsEmpty());
}

TEST_F(ClientTest, CallQueuedBeforeInitialisationIsLoggedAndDiscardedByIt)
{
	FLogCapture Log;
	Client->sendRequest(new ServerCall(ServiceName::AuthenticateV2, ServiceOperation::Authenticate, MakeShared<FJsonObject>(), nullptr));
	EXPECT_EQ(Log.Count(TEXT("LogQuarrowComms"), ELogVerbosity::Error, TEXT("Attempted to send request but client is not initialized!")), 1);
	Client->runCallbacks();
	EXPECT_EQ(Http.Num(), 0) << "an uninitialised pipeline sends nothing";

	Client->initialize(TestServerUrl, TestSecret, TestAppId, TEXT("1.0.0"));
	EXPECT_EQ(FQuarrowCommsTestPeer(*Client->getComms()).QueueNum(), 0);
	// This last pump tells a discarded call from one that was merely held back: now that the
	// pipeline is initialised, a surviving call would be sent and the count would become 1.
	Client->runCallbacks();
	EXPECT_EQ(Http.Num(), 0);
}

TEST_F(ClientTest, InitialisationFailuresAreLoggedAndLeaveNothingNew)
{
	// AppOne can succeed. AppEmpty has an entry but an empty secret, and is refused with the
	// message about a missing app profile, not with the one about an empty secret key.
	TMap<FString, FString> Secrets;
	Secrets.Add(TEXT("AppOne"), TEXT("s1"));
	Secrets.Add(TEXT("AppEmpty"), TEXT(""));

	struct FCase
	{
		const TCHAR* Name;
		std::function<void(QuarrowClient&)> Init;
		const TCHAR* Error; // null: succeeds
	};
	const FCase Cases[] = {
		{ TEXT("empty secret"), [](QuarrowClient& C) { C.initialize(TestServerUrl, TEXT(""), TEXT("A"), TEXT("1")); },
			TEXT("ERROR | Failed to initialize quarrow - secretKey was null or empty") },
		{ TEXT("empty url and app id: only the first check speaks"), [](QuarrowClient& C) { C.initialize(TEXT(""), TEXT("s"), TEXT(""), TEXT("1")); },
			TEXT("ERROR | Failed to initialize quarrow - serverURL was null or empty") },
		{ TEXT("empty app id"), [](QuarrowClient& C) { C.initialize(TestServerUrl, TEXT("s"), TEXT(""), TEXT("1")); },
			TEXT("ERROR | Failed to initialize quarrow - appId was null or empty") },
		{ TEXT("empty version"), [](QuarrowClient& C) { C.initialize(TestServerUrl, TEXT("s"), TEXT("A"), TEXT("")); },
			TEXT("ERROR | Failed to initialize quarrow - appVersion was null or empty") },
		{ TEXT("a signer holding no function"), [](QuarrowClient& C) { C.initialize(TestServerUrl, AppProfile(), TEXT("A"), TEXT("1")); },
			TEXT("ERROR | Failed to initialize quarrow - appProfile was null") },
		{ TEXT("default app only with an empty secret"), [Secrets](QuarrowClient& C) { C.initializeWithApps(TestServerUrl, TEXT("AppEmpty"), Secrets, TEXT("1")); },
			TEXT("ERROR | Failed to initialize quarrow - no matching app profile for appId") },
		{ TEXT("no default app id"), [Secrets](QuarrowClient& C) { C.initializeWithApps(TestServerUrl, TEXT(""), Secrets, TEXT("1")); },
			TEXT("ERROR | Failed to initialize quarrow - appId was null or empty") },
		{ TEXT("default app id in other letter case"), [Secrets](QuarrowClient& C) { C.initializeWithApps(TestServerUrl, TEXT("appone"), Secrets, TEXT("1")); },
			nullptr },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(FString(Case.Name)));
		// A new client for each row, so that the checks start from an empty app id and an
		// uninitialised link, whatever the row before did.
		QuarrowClient Fresh;
		Fresh.getComms()->SetHttpRequestFactory(Http.Factory());
		// Gives the queue something to lose; without this call a queue length of 0 after
		// initialising would prove nothing. The log capture begins afterwards, so the complaint
		// about sending too early stays out of it.
		Fresh.sendRequest(new ServerCall(ServiceName::AuthenticateV2, ServiceOperation::Authenticate, MakeShared<FJsonObject>(), nullptr));
		FLogCapture Log;
		Case.Init(Fresh);

		int32 Errors = 0;
		for (const FLogMessage& Line : Log.Lines)
		{
			// Counts the LogTemp errors whatever their text. Together with the count of the
			// expected text, both being 1, this rules out a second message: with URL and app id
			// both empty, just the serverURL line may appear.
			Errors += (Line.Category == TEXT("LogTemp") && Line.Verbosity == ELogVerbosity::Error) ? 1 : 0;
		}
		EXPECT_EQ(FQuarrowCommsTestPeer(*Fresh.getComms()).QueueNum(), 0) << "communication is reset first";
		if (Case.Error)
		{
			EXPECT_EQ(Errors, 1);
			EXPECT_EQ(Log.Count(TEXT("LogTemp"), ELogVerbosity::Error, Case.Error), 1);
			EXPECT_FALSE(Fresh.getComms()->IsInitialized());
			EXPECT_TRUE(Fresh.getAppId().IsEmpty());
		}
		else
		{
			EXPECT_EQ(Errors, 0);
			EXPECT_TRUE(Fresh.getComms()->IsInitialized());
			// The secrets map spells the key AppOne. The lookup ignores letter case, but the
			// client keeps the spelling it was given.
			EXPECT_TRUE(Fresh.getAppId().Equals(TEXT("appone"), ESearchCase::CaseSensitive));
			// The default app's signer is found under its other spelling.
			Fresh.sendRequest(new ServerCall(ServiceName::AuthenticateV2, ServiceOperation::Authenticate, MakeShared<FJsonObject>(), nullptr));
			Fresh.runCallbacks();
			EXPECT_TRUE(Http.Last().HasHeader(TEXT("X-SIG")));
		}
	}
}

TEST_F(ClientTest, FailedReinitialisationKeepsTheEarlierSetUp)
{
	Client->initialize(TestServerUrl, TestSecret, TestAppId, TEXT("1.0.0"));
	// The empty secret makes this call fail, while its app id and version differ from the first
	// call's. Had either been stored before the checks were done, the comparisons below would show
	// it.
	Client->initialize(TestServerUrl, TEXT(""), TEXT("other"), TEXT("2.0"));
	EXPECT_TRUE(Client->getComms()->IsInitialized());
	EXPECT_TRUE(Client->getAppId().Equals(TestAppId, ESearchCase::CaseSensitive));
	EXPECT_TRUE(Client->getAppVersion().Equals(TEXT("1.0.0"), ESearchCase::CaseSensitive));
}

TEST_F(ClientTest, UploadUrlIsDerivedFromTheServerUrl)
{
	struct FCase { const TCHAR* Server; const TCHAR* Upload; };
	// The rows show the steps: trailing slashes go, then a final dispatcherv2 in whatever letter
	// case, then /uploader is added. A path of /DispatcherV2// becomes empty and ends as
	// /uploader, while /v2 is not the dispatcher name and stays, giving /v2/uploader.
	const FCase Cases[] = {
		{ TEXT("https://h.example/dispatcherv2"), TEXT("https://h.example/uploader") },
		{ TEXT("https://h.example/DISPATCHERV2"), TEXT("https://h.example/uploader") },
		{ TEXT("https://h.example/dispatcherv2/"), TEXT("https://h.example/uploader") },
		{ TEXT("https://h.example/DispatcherV2//"), TEXT("https://h.example/uploader") },
		{ TEXT("https://h.example/api/dispatcherv2"), TEXT("https://h.example/api/uploader") },
		{ TEXT("https://h.example//"), TEXT("https://h.example/uploader") },
		{ TEXT("https://h.example/v2"), TEXT("https://h.example/v2/uploader") },
	};
	for (const FCase& Case : Cases)
	{
		Client->initialize(Case.Server, TestSecret, TestAppId, TEXT("1"));
		EXPECT_TRUE(Client->getComms()->GetUploadUrl().Equals(Case.Upload, ESearchCase::CaseSensitive)) << ToUtf8(FString(Case.Server));
	}
}

TEST_F(ClientTest, DeviceValuesAndOverrides)
{
	// The overrides are set before initialize on purpose, to show that it does not replace them
	// with detected values. The code 419 is also translated, to _LA_.
	Client->overrideCountryCode(TEXT("419"));
	Client->overrideLanguageCode(TEXT("fr"));
	Client->initialize(TestServerUrl, TestSecret, TestAppId, TEXT("1.0.0"));
	EXPECT_TRUE(Client->getCountryCode().Equals(TEXT("_LA_"), ESearchCase::CaseSensitive)) << "an override survives initialisation";
	EXPECT_TRUE(Client->getLanguageCode().Equals(TEXT("fr"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Client->getReleasePlatform().Equals(TEXT("LINUX"), ESearchCase::CaseSensitive)) << "this machine";

	struct FCase { const TCHAR* In; const TCHAR* Out; };
	// The usual rule is the first two letters in upper case: usa gives US, and the single letter u
	// gives U. Hans is mapped to CN instead of being cut to HA, and _la_ passes through with its
	// length and letter case unchanged.
	for (const FCase Case : { FCase{ TEXT("usa"), TEXT("US") }, FCase{ TEXT("Hans"), TEXT("CN") }, FCase{ TEXT("_la_"), TEXT("_la_") }, FCase{ TEXT("u"), TEXT("U") } })
	{
		Client->overrideCountryCode(Case.In);
		EXPECT_TRUE(Client->getCountryCode().Equals(Case.Out, ESearchCase::CaseSensitive)) << ToUtf8(FString(Case.In));
	}
}

TEST_F(ClientTest, UpdateTypeChoosesWhichLinksArePumped)
{
	Client->initialize(TestServerUrl, TestSecret, TestAppId, TEXT("1.0.0"));
	Client->sendRequest(new ServerCall(ServiceName::AuthenticateV2, ServiceOperation::Authenticate, MakeShared<FJsonObject>(), nullptr));
	// The RTT and RS pumps must neither send nor drop the queued REST call. It is still there when
	// the unknown value 7 pumps, which is why exactly one request appears then.
	Client->runCallbacks(eQWUpdateType::RTT);
	Client->runCallbacks(eQWUpdateType::RS);
	EXPECT_EQ(Http.Num(), 0);
	Client->runCallbacks(static_cast<eQWUpdateType>(7));
	EXPECT_EQ(Http.Num(), 1) << "an unknown type pumps every link";
}

TEST_F(ClientTest, IdentityIsStoredAndResetForgetsTheProfile)
{
	Client->initializeIdentity(TEXT("P-1"), TEXT("ANON-1"));
	QuarrowAuthentication* Authentication = Client->getAuthenticationService();
	EXPECT_TRUE(Authentication->getProfileId().Equals(TEXT("P-1"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Authentication->getAnonymousId().Equals(TEXT("ANON-1"), ESearchCase::CaseSensitive));
	// The two ids are treated differently: the profile id is cleared, while the anonymous id is
	// kept and remains available for a later login.
	Client->resetCommunication();
	EXPECT_TRUE(Authentication->getProfileId().IsEmpty());
	EXPECT_TRUE(Authentication->getAnonymousId().Equals(TEXT("ANON-1"), ESearchCase::CaseSensitive));
}

TEST_F(ClientTest, LoginCarriesTheAppAndDeviceValues)
{
	Client->overrideCountryCode(TEXT("de"));
	Client->overrideLanguageCode(TEXT("de"));
	Client->initialize(TestServerUrl, TestSecret, TestAppId, TEXT("3.2.1"));
	Client->initializeIdentity(TEXT("P-9"), TEXT("ANON-9"));
	Client->getAuthenticationService()->authenticateAnonymous(true, nullptr);
	Client->runCallbacks();
	const TSharedRef<FJsonObject> Packet = ObjectOf(Http.Last().BodyText());
	const TSharedPtr<FJsonObject> Data = Packet->GetArrayField(TEXT("messages"))[0]->AsObject()->GetObjectField(TEXT("data"));
	TArray<FString> Keys;
	// The keys are collected in the order of the parsed object and compared as an array, so the
	// order of the fields counts as well as their presence. A new login field has to be added to
	// the expected list at its place.
	for (const auto& Pair : Data->Values) Keys.Add(Pair.Key);
	const TArray<FString> ExpectedKeys = { TEXT("externalId"), TEXT("authenticationToken"), TEXT("authenticationType"), TEXT("forceCreate"),
		TEXT("compressResponses"), TEXT("profileId"), TEXT("anonymousId"), TEXT("gameId"), TEXT("releasePlatform"), TEXT("gameVersion"),
		TEXT("clientLibVersion"), TEXT("clientLib"), TEXT("countryCode"), TEXT("languageCode"), TEXT("timeZoneOffset") };
	EXPECT_EQ(Keys, ExpectedKeys);
	// The external id of an anonymous login is the anonymous id given to initializeIdentity. The
	// country arrives as DE although de was passed in, because the override is converted to upper
	// case.
	EXPECT_EQ(Data->GetStringField(TEXT("externalId")), FString(TEXT("ANON-9")));
	EXPECT_EQ(Data->GetStringField(TEXT("gameVersion")), FString(TEXT("3.2.1")));
	EXPECT_EQ(Data->GetStringField(TEXT("clientLibVersion")), FString(TEXT("6.1.0")));
	EXPECT_EQ(Data->GetStringField(TEXT("clientLib")), FString(TEXT("Unreal")));
	EXPECT_EQ(Data->GetStringField(TEXT("countryCode")), FString(TEXT("DE")));
	EXPECT_TRUE(Data->GetBoolField(TEXT("forceCreate")));
}

TEST(ClientSecret, PlainSecretNeverStaysInFreedMemory)
{
	// The probe itself: an unwiped copy of the pattern is found.
	const char* const Secret = "Zq7-plain-secret-needle-0042-xyzzy";
	FreedMemoryProbe::Arm(Secret);
	{
		// At 34 characters the text is too long for the string's internal buffer, so it sits on
		// the heap. Appending may move it to a larger block and free the first, and leaving the
		// scope frees the last, hence at least one hit and not an exact number.
		std::string Copy(Secret);
		Copy += "-and-more-so-it-is-on-the-heap";
	}
	EXPECT_GE(FreedMemoryProbe::Disarm(), 1);

	// These two are declared outside the inner scope so that they outlive the client. The client
	// is destroyed while the probe is armed, which puts the blocks its destructor releases under
	// the search too.
	FScriptedHttp Http;
	FManualClock Clock(1000.0);
	FreedMemoryProbe::Arm(Secret);
	{
		QuarrowClient Client;
		Client.getComms()->SetHttpRequestFactory(Http.Factory());
		// Built from UTF-16 code units, so that no UTF-8 copy exists outside the client.
		FString SecretText;
		// With 16-bit characters a zero byte stands between the letters, so buffers that
		// SecretText frees while growing do not match the byte pattern. A hit therefore points to
		// a narrow copy made elsewhere.
		for (const char* C = Secret; *C; ++C) SecretText.AppendChar(static_cast<TCHAR>(*C));
		Client.initialize(TestServerUrl, SecretText, TestAppId, TEXT("1.0.0"));
		Client.sendRequest(new ServerCall(ServiceName::AuthenticateV2, ServiceOperation::Authenticate, MakeShared<FJsonObject>(), nullptr));
		Client.runCallbacks();
		ASSERT_EQ(Http.Num(), 1);
		EXPECT_EQ(Http.Last().GetHeader(TEXT("X-SIG")).Len(), 32);
		// Drops the recorded requests while the probe is still armed, so that blocks released with
		// them are searched before the final count is taken.
		Http.Requests.Empty();
	}
	EXPECT_EQ(FreedMemoryProbe::Disarm(), 0);
}

// The destructor deletes the three links, then every service in slot order: authentication
// first, campaign last, with RTT, lobby and relay in their places among the others.
TEST(ClientTeardown, DeletesTheLinksThenTheServicesInSlotOrder)
{
	QuarrowClient* Client = new QuarrowClient();
	// Each getter call also creates its service, since services are made on first use; one left
	// out would not exist and its deletion would go unchecked. The row order is the expected order
	// of release, and the names serve the comparison text.
	const struct
	{
		const char* Name;
		const void* Object;
	} Expected[] = {
		{ "comms", Client->getComms() },
		{ "RTT comms", Client->getRTTComms() },
		{ "relay comms", Client->getRelayComms() },
		{ "authentication", Client->getAuthenticationService() },
		{ "leaderboard", Client->getLeaderboardService() },
		{ "player state", Client->getPlayerStateService() },
		{ "gamification", Client->getGamificationService() },
		{ "global entity", Client->getGlobalEntityService() },
		{ "global statistics", Client->getGlobalStatisticsService() },
		{ "entity", Client->getEntityService() },
		{ "player statistics", Client->getPlayerStatisticsService() },
		{ "time", Client->getTimeService() },
		{ "player statistics event", Client->getPlayerStatisticsEventService() },
		{ "identity", Client->getIdentityService() },
		{ "item catalog", Client->getItemCatalogService() },
		{ "user items", Client->getUserItemsService() },
		{ "event", Client->getEventService() },
		{ "S3 handling", Client->getS3HandlingService() },
		{ "script", Client->getScriptService() },
		{ "async match", Client->getAsyncMatchService() },
		{ "friend", Client->getFriendService() },
		{ "global app", Client->getGlobalAppService() },
		{ "matchmaking", Client->getMatchmakingService() },
		{ "one-way match", Client->getOneWayMatchService() },
		{ "playback stream", Client->getPlaybackStreamService() },
		{ "push notification", Client->getPushNotificationService() },
		{ "redemption code", Client->getRedemptionCodeService() },
		{ "data stream", Client->getDataStreamService() },
		{ "profanity", Client->getProfanityService() },
		{ "file", Client->getFileService() },
		{ "group", Client->getGroupService() },
		{ "mail", Client->getMailService() },
		{ "tournament", Client->getTournamentService() },
		{ "global file", Client->getGlobalFileService() },
		{ "custom entity", Client->getCustomEntityService() },
		{ "presence", Client->getPresenceService() },
		{ "virtual currency", Client->getVirtualCurrencyService() },
		{ "app store", Client->getAppStoreService() },
		{ "RTT", Client->getRTTService() },
		{ "lobby", Client->getLobbyService() },
		{ "chat", Client->getChatService() },
		{ "messaging", Client->getMessagingService() },
		{ "relay", Client->getRelayService() },
		{ "blockchain", Client->getBlockchainService() },
		{ "group file", Client->getGroupFileService() },
		{ "campaign", Client->getCampaignService() },
	};
	constexpr int Num = static_cast<int>(std::size(Expected));
	static_assert(Num <= ReleaseOrderProbe::Capacity);
	// The probe is filled completely before it is armed: addresses, cleared flags, then both
	// counters. Leftovers from an earlier use would otherwise count as releases.
	for (int Index = 0; Index < Num; ++Index)
	{
		ReleaseOrderProbe::Watched[Index] = Expected[Index].Object;
		ReleaseOrderProbe::bSeen[Index] = false;
	}
	ReleaseOrderProbe::NumWatched = Num;
	ReleaseOrderProbe::NumReleased = 0;
	// Armed around the delete alone, so that no other release can enter the record. From the
	// delete onwards the pointers in Expected dangle, and the code below uses just the names.
	ReleaseOrderProbe::Armed = true;
	delete Client;
	ReleaseOrderProbe::Armed = false;
	ReleaseOrderProbe::NumWatched = 0;

	std::string Want;
	std::string Got;
	for (int Position = 0; Position < Num; ++Position)
	{
		Want += std::string(Position ? ", " : "") + Expected[Position].Name;
	}
	// Runs to the number of releases recorded, not to Num. An object that was not released leaves
	// a gap in Got, and the failed comparison then prints both lists in full.
	for (int Position = 0; Position < ReleaseOrderProbe::NumReleased.load(); ++Position)
	{
		Got += std::string(Position ? ", " : "") + Expected[ReleaseOrderProbe::Released[Position]].Name;
	}
	EXPECT_EQ(Got, Want);
}

TEST(ClientUpdateType, IsAReflectedEnumWithItsDisplayNames)
{
	UEnum* Enum = StaticEnum<eQWUpdateType>();
	ASSERT_NE(Enum, nullptr);
	const TCHAR* const Names[] = { TEXT("eQWUpdateType::ALL"), TEXT("eQWUpdateType::REST"), TEXT("eQWUpdateType::RTT"), TEXT("eQWUpdateType::RS") };
	// The display names carry the enum's prefix, and their places in the array are the numeric
	// values 0 to 3. Reordering the enum or renaming a value breaks this check.
	for (int64 Value = 0; Value < 4; ++Value)
	{
		EXPECT_TRUE(Enum->GetDisplayNameStringByValue(Value).Equals(Names[Value], ESearchCase::CaseSensitive)) << Value;
	}
	EXPECT_EQ(Enum->NumEnums(), 5) << "four values and the hidden _MAX";
}

TEST_F(ClientTest, ReleasePlatformFollowsTheEnginesPlatformName)
{
	struct FCase { const TCHAR* Platform; const TCHAR* Release; bool bWarns; };
	const FCase Cases[] = {
		{ TEXT("mac"), TEXT("MAC"), false },
		{ TEXT("Windows"), TEXT("WINDOWS"), false },
		{ TEXT("VisionOS"), TEXT("VISION_OS"), false },
		{ TEXT("HTML5"), TEXT("WEB"), false },
		{ TEXT("XboxOne"), TEXT("XBOX_ONE"), false },
		// Recognised without a value of its own: the field keeps what it held.
		{ TEXT("Android"), TEXT("WEB_KEPT"), false },
		{ TEXT("Switch"), TEXT("UNKNOWN"), true },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(FString(Case.Platform)));
		FString Before;
		// WEB_KEPT is a marker of this table, not a platform value. For that row the client is
		// first initialised as HTML5, so the field holds a known WEB; after initialising as
		// Android it must still hold that.
		if (FString(Case.Release) == TEXT("WEB_KEPT"))
		{
			FPlatformProperties::SetPlatformNameOverride(TEXT("HTML5"));
			Client->initialize(TestServerUrl, TestSecret, TestAppId, TEXT("1"));
			Before = Client->getReleasePlatform();
		}
		FPlatformProperties::SetPlatformNameOverride(Case.Platform);
		// The capture starts after the preparatory initialisation, so that only warnings from the
		// run under test are counted.
		FLogCapture Log;
		Client->initialize(TestServerUrl, TestSecret, TestAppId, TEXT("1"));
		const FString Expected = Before.IsEmpty() ? FString(Case.Release) : Before;
		EXPECT_TRUE(Client->getReleasePlatform().Equals(Expected, ESearchCase::CaseSensitive)) << ToUtf8(Client->getReleasePlatform());
		const FString Warning = FString::Printf(TEXT("quarrow does not recognize target platform %s. Platform set to Unknown."), Case.Platform);
		EXPECT_EQ(Log.Count(TEXT("LogTemp"), ELogVerbosity::Warning, Warning), Case.bWarns ? 1 : 0);
	}
	// The override is set through a static function and is not tied to the fixture. Left in place,
	// it would reach later tests in the same process, such as the one that expects LINUX.
	FPlatformProperties::SetPlatformNameOverride(FString());
}
