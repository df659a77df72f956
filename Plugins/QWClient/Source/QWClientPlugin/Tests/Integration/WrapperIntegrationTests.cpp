// The wrapper against the local backend over loopback: initialisation from each source with its
// log lines, the save slot across runs, each login kind on the wire, reconnect and automatic
// re-authentication, and the smart switch both ways.

#include "CommsTestSupport.h"
#include "ConfigTestSupport.h"
#include "CoreUObject.h"
#include "LocalBackendFixture.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/EngineLoop.h"
#include "Misc/Paths.h"
#include "QuarrowAuthentication.h"
#include "QuarrowClient.h"
#include "QuarrowIdentity.h"
#include "QuarrowPlayerState.h"
#include "QuarrowWrapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
	using FStrings = std::vector<std::string>;

	// Turns engine strings into standard ones, which the test library compares case-sensitively
	// and prints readably on a failure.
	std::string Utf8(const FString& Text) { return ToUtf8(Text); }

	// A missing object or key gives a marker and not an empty text, so a test can tell a key sent
	// as "" from one not sent at all. The login test relies on this for profileId.
	std::string StringOf(const TSharedPtr<FJsonObject>& Object, const TCHAR* Key)
	{
		FString Value;
		if (!Object || !Object->TryGetStringField(Key, Value)) return "<absent>";
		return Utf8(Value);
	}

	// Gives null when the report is not readable JSON or has no data object. StringOf accepts that
	// null, so a failed call shows up as a failed comparison there.
	TSharedPtr<FJsonObject> DataOf(const FReport& Report)
	{
		const TSharedPtr<FJsonObject> Entry = ParseObject(Report.Json);
		const TSharedPtr<FJsonObject>* Data = nullptr;
		// Data points into the parsed entry, so the shared pointer is copied out; the data then
		// outlives the entry.
		return Entry && Entry->TryGetObjectField(TEXT("data"), Data) ? *Data : nullptr;
	}

	// One message as the backend received it.
	struct FWireMessage
	{
		std::string Operation;
		TSharedPtr<FJsonObject> Data;
		// Counts the packets from 1. Messages that were bundled in one packet have the same
		// number, which lets a test tell whether two operations were sent together.
		int32 PacketIndex = 0;
		std::string AppId;
	};
}

// Every test works in a temporary project folder of its own, where the settings and the save files
// live. Wrappers are created and ended by hand, so one test can play several runs of a game
// against the same saved data. Calls go through Call or Succeeds, and what reached the backend is
// read back with Wire and LastSent.
class WrapperIntegrationTest : public QWLocalBackend::LocalBackendTest
{
protected:
	void SetUp() override
	{
		LocalBackendTest::SetUp();
		Project = std::make_unique<QWConfigTest::FTemporaryProject>("qw-wrapper");
		Root = Project->Root;
		// Objects left over from earlier tests must be collected before the count. Otherwise they
		// would be counted now, vanish later, and spoil the comparison in TearDown.
		CollectGarbage();
		LiveBefore = GetLiveObjectCount();
	}

	void TearDown() override
	{
		// The wrappers are ended and collected before the count is compared, and the project
		// folder is removed after that, when no wrapper is left that could use it.
		for (UQuarrowWrapper* Wrapper : Wrappers) Wrapper->ConditionalBeginDestroy();
		Wrappers.Reset();
		CollectGarbage();
		// Checks for leaks: each object that the test created, directly or through a wrapper, must
		// be gone again.
		EXPECT_EQ(GetLiveObjectCount(), LiveBefore);
		Project.reset();
	}

	FString ServerUrl() const { return UTF8_TO_TCHAR(backend().dispatcherUrl().c_str()); }

	UQuarrowWrapper* NewWrapper(const FString& Name = FString())
	{
		UQuarrowWrapper* Wrapper = NewObject<UQuarrowWrapper>();
		// The name has to be set before initialisation, because initialising loads the saved data
		// and the name decides whose data that is.
		Wrapper->m_wrapperName = Name;
		Wrappers.Add(Wrapper);
		return Wrapper;
	}

	// A wrapper initialised with the backend's main app, as the demo does.
	UQuarrowWrapper* InitializedWrapper(const FString& Name = FString())
	{
		UQuarrowWrapper* Wrapper = NewWrapper(Name);
		Wrapper->initialize(ServerUrl(), TEXT("local-main-secret"), TEXT("10001"), TEXT("2.7.1"));
		return Wrapper;
	}

	// Ends a wrapper's life, as the end of a run does.
	void EndRun(UQuarrowWrapper* Wrapper)
	{
		// Taken off the list first, so that TearDown does not end the same wrapper a second time.
		Wrappers.Remove(Wrapper);
		Wrapper->ConditionalBeginDestroy();
		CollectGarbage();
	}

	// Starts one call with a fresh callback and runs frames until the callback has its answer.
	FReport Call(UQuarrowWrapper* Wrapper, const std::function<void(IServerCallback*)>& Start)
	{
		// The log and the callback live on this stack frame, so a test should have just this one
		// call outstanding. The extra frames below also catch a second answer while both still
		// exist.
		FReportLog Log;
		FRecordingCallback Callback(Log, TEXT("call"));
		Start(&Callback);
		const bool bAnswered = FEngineLoop::TickUntil([&] { Wrapper->runCallbacks(); return !Log.empty(); }, 20.0);
		EXPECT_TRUE(bAnswered) << "no answer";
		// A few more frames: nothing else may reach this caller.
		for (int32 Frame = 0; Frame < 3; ++Frame) Wrapper->runCallbacks();
		EXPECT_LE(Log.size(), 1u);
		// With no answer there is no first entry to return, so a report of kind "none" stands in
		// and the caller's own checks then fail in the normal way.
		if (!bAnswered)
		{
			FReport None;
			None.Kind = TEXT("none");
			return None;
		}
		return Log.front();
	}

	// The check is not fatal, because a function that returns a value cannot use a fatal
	// assertion. The caller receives the report even on a failure, and the message shows its
	// status, reason and text.
	FReport Succeeds(UQuarrowWrapper* Wrapper, const std::function<void(IServerCallback*)>& Start)
	{
		FReport Report = Call(Wrapper, Start);
		EXPECT_EQ(Utf8(Report.Kind), "success") << Report.Status << " " << Report.Reason << " " << Utf8(Report.Json);
		return Report;
	}

	// Every message the backend received since the last reset, oldest first.
	std::vector<FWireMessage> Wire()
	{
		std::vector<FWireMessage> Result;
		// Rebuilds the list from the backend's own record on every call, so the result is a
		// snapshot and must be fetched again after further traffic.
		const TSharedPtr<FJsonObject> Record = ParseObject(UTF8_TO_TCHAR(backend().requests(0).c_str()));
		if (!Record) return Result;
		int32 PacketIndex = 0;
		for (const TSharedPtr<FJsonValue>& Value : Record->GetArrayField(TEXT("requests")))
		{
			const TSharedPtr<FJsonObject> Request = Value->AsObject();
			const TSharedPtr<FJsonObject>* Packet = nullptr;
			// Requests without a packet carry no messages and are skipped before the counter
			// moves, so the packet numbers have no gaps.
			if (!Request || !Request->TryGetObjectField(TEXT("packet"), Packet)) continue;
			std::string AppId;
			for (const TSharedPtr<FJsonValue>& Header : Request->GetArrayField(TEXT("headers")))
			{
				const TArray<TSharedPtr<FJsonValue>> Pair = Header->AsArray();
				// Headers are recorded as pairs of name and value. The app id belongs to the
				// packet, so each message in the packet gets the same one.
				if (Pair.Num() == 2 && Pair[0]->AsString().Equals(TEXT("X-APPID"))) AppId = Utf8(Pair[1]->AsString());
			}
			++PacketIndex;
			for (const TSharedPtr<FJsonValue>& Message : (*Packet)->GetArrayField(TEXT("messages")))
			{
				const TSharedPtr<FJsonObject> Object = Message->AsObject();
				Result.push_back({ Utf8(Object->GetStringField(TEXT("operation"))), Object->GetObjectField(TEXT("data")), PacketIndex, AppId });
			}
		}
		return Result;
	}

	FStrings WireOperations()
	{
		FStrings Operations;
		for (const FWireMessage& Message : Wire()) Operations.push_back(Message.Operation);
		return Operations;
	}

	// Searches from the newest message back, so earlier logins in the same test do not get in the
	// way. When nothing matches, the test is marked as failed and an empty message comes back,
	// whose null data StringOf reads as absent.
	FWireMessage LastSent(const std::string& Operation)
	{
		const std::vector<FWireMessage> All = Wire();
		for (auto It = All.rbegin(); It != All.rend(); ++It)
		{
			if (It->Operation == Operation) return *It;
		}
		ADD_FAILURE() << "the backend saw no " << Operation;
		return {};
	}

	bool BackendHasProfile(const std::string& ProfileId)
	{
		// The quotes are part of the search text, so an id is not found inside a longer one.
		return backend().state().find("\"" + ProfileId + "\"") != std::string::npos;
	}

	// Writes the native settings file for the main app, with or without the child app, through the
	// shared writer. The writer works in a separate folder and the resulting text is then stored
	// in the project's Config folder.
	void WriteNativeConfig(bool bWithChild)
	{
		QWConfigTest::FWriterFile File;
		File.Main = { "10001", "Main", "local-main-secret", "" };
		if (bWithChild) File.Children = { { "10002", "Child", "local-child-secret", "" } };
		File.ServerUrl = backend().dispatcherUrl();
		File.AppVersion = "2.7.1";
		const std::filesystem::path WorkDir = Root / "work";
		std::filesystem::create_directories(WorkDir);
		// One input file must give exactly one text, and the check is fatal because the first text
		// is used right after it.
		const std::vector<std::string> Texts = QWConfigTest::WriteNativeFiles(WorkDir, { File });
		ASSERT_EQ(Texts.size(), 1u);
		QWConfigTest::WriteBytes(Root / "Config" / "QuarrowNative.ini", Texts[0]);
	}

	std::unique_ptr<QWConfigTest::FTemporaryProject> Project;
	std::filesystem::path Root;
	TArray<UQuarrowWrapper*> Wrappers;
	int32 LiveBefore = 0;
};

TEST_F(WrapperIntegrationTest, EachWayOfInitialisingSignsInAndLogsWhatItDid)
{
	// An empty SuccessLine means that this way of initialising logs no line of its own, so only
	// the save-file line is expected.
	struct FCase
	{
		const char* Name;
		std::function<bool(UQuarrowWrapper*)> Init;
		std::string SuccessLine;
	};
	const std::string Url = backend().dispatcherUrl();
	// The two native cases write their settings file inside the lambda, just before init reads it.
	// The other two pass everything as arguments and need no such file.
	const std::vector<FCase> Cases = {
		{ "native, one app", [this](UQuarrowWrapper* W) { WriteNativeConfig(false); return W->init(); },
			"quarrow: initialized app 10001 on " + Url + ", version 2.7.1. Child apps for switchToChildProfile: none" },
		{ "native, with a child app", [this](UQuarrowWrapper* W) { WriteNativeConfig(true); return W->init(); },
			"quarrow: initialized app 10001 on " + Url + ", version 2.7.1. Child apps for switchToChildProfile: 10002" },
		{ "explicit secret", [this](UQuarrowWrapper* W) { W->initialize(ServerUrl(), TEXT("local-main-secret"), TEXT("10001"), TEXT("2.7.1")); return true; }, "" },
		{ "map of secrets", [this](UQuarrowWrapper* W) {
			TMap<FString, FString> Secrets;
			Secrets.Add(TEXT("10001"), TEXT("local-main-secret"));
			Secrets.Add(TEXT("10002"), TEXT("local-child-secret"));
			W->initializeWithApps(ServerUrl(), TEXT("10001"), Secrets, TEXT("2.7.1"), TEXT("Orrindale Co"), TEXT("Orrindale"));
			return true; }, "" },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Without saved data every case starts as a first run, which is what the expected
		// save-file line describes.
		std::filesystem::remove_all(Root / "Saved");
		QWConfigTest::WriteBytes(Root / "Config" / "QuarrowSettings.ini", "[Credentials]\nDebugLogging=True\n");
		// Loads the settings again after the file has been written, so the wrapper created below
		// sees this content and not that of an earlier case.
		FConfigCacheIni::InitializeConfigSystem();

		// The capture starts before the wrapper exists, so no line of its initialisation can be
		// missed.
		QWConfigTest::FLogCapture Log;
		UQuarrowWrapper* Wrapper = NewWrapper();
		ASSERT_TRUE(Case.Init(Wrapper));
		FStrings Expected = { "QuarrowWrapper::loadData - Save file not found at '" + (Root / "Saved" / "SaveGames" / "QuarrowSave.sav").string()
			+ "'. Creating new save data." };
		if (!Case.SuccessLine.empty()) Expected.push_back(Case.SuccessLine);
		FStrings Lines;
		for (const FString& Line : Log.Messages(TEXT("LogQuarrow"), ELogVerbosity::Log)) Lines.push_back(Utf8(Line));
		// Compares the complete list, so an additional line or a changed order fails as well as a
		// wrong text.
		EXPECT_EQ(Lines, Expected);

		const FReport Report = Succeeds(Wrapper, [&](IServerCallback* C) { Wrapper->authenticateAnonymous(C, true); });
		EXPECT_EQ(LastSent("AUTHENTICATE").AppId, "10001");
		EXPECT_EQ(StringOf(LastSent("AUTHENTICATE").Data, TEXT("gameVersion")), "2.7.1");
		EXPECT_EQ(Utf8(Wrapper->getStoredProfileId()), StringOf(DataOf(Report), TEXT("profileId")));

		// The name is turned into a string first, because comparing two character pointers would
		// compare addresses.
		if (std::string(Case.Name) == "native, with a child app")
		{
			// The child app's signer came from the native file: the backend accepts its packets.
			Succeeds(Wrapper, [&](IServerCallback* C) { Wrapper->getClient()->getIdentityService()->switchToSingletonChildProfile(TEXT("10002"), true, C); });
			Succeeds(Wrapper, [&](IServerCallback* C) { Wrapper->getClient()->getPlayerStateService()->readUserState(C, FString()); });
			// After the switch the packet is sent under the child app's id, which shows that the
			// session has really moved there.
			EXPECT_EQ(LastSent("READ").AppId, "10002");
		}
		EndRun(Wrapper);
		// The next case must not find the native settings of this one.
		std::filesystem::remove(Root / "Config" / "QuarrowNative.ini");
	}
}

TEST_F(WrapperIntegrationTest, ASecondRunReconnectsAsTheSamePlayer)
{
	UQuarrowWrapper* FirstRun = InitializedWrapper();
	EXPECT_FALSE(FirstRun->canReconnect());
	const FReport First = Succeeds(FirstRun, [&](IServerCallback* C) { FirstRun->authenticateAnonymous(C, true); });
	const std::string ProfileId = StringOf(DataOf(First), TEXT("profileId"));
	// Read before the run ends, because the wrapper may not be used after EndRun.
	const FString AnonymousId = FirstRun->getStoredAnonymousId();
	EXPECT_TRUE(DataOf(First)->GetBoolField(TEXT("newUser")));
	// Ending the run leaves the save file in the project folder. The second wrapper has nothing
	// else from which it could know the player.
	EndRun(FirstRun);

	UQuarrowWrapper* SecondRun = InitializedWrapper();
	ASSERT_TRUE(SecondRun->canReconnect());
	EXPECT_EQ(Utf8(SecondRun->getStoredAnonymousId()), Utf8(AnonymousId));
	const FReport Again = Succeeds(SecondRun, [&](IServerCallback* C) { SecondRun->reconnect(C); });
	EXPECT_EQ(StringOf(DataOf(Again), TEXT("profileId")), ProfileId);
	EXPECT_FALSE(DataOf(Again)->GetBoolField(TEXT("newUser")));
	const FWireMessage Sent = LastSent("AUTHENTICATE");
	// A reconnect sends both saved ids and sets forceCreate to false, so it can find the existing
	// player but not quietly create a new one. This agrees with newUser being false above.
	EXPECT_EQ(StringOf(Sent.Data, TEXT("profileId")), ProfileId);
	EXPECT_EQ(StringOf(Sent.Data, TEXT("anonymousId")), Utf8(AnonymousId));
	EXPECT_FALSE(Sent.Data->GetBoolField(TEXT("forceCreate")));
}

TEST_F(WrapperIntegrationTest, TwoWrappersKeepTwoPlayersApart)
{
	UQuarrowWrapper* Main = InitializedWrapper();
	// Both wrappers use the same app, server and project folder; only the name keeps their saved
	// data apart.
	UQuarrowWrapper* Alt = InitializedWrapper(TEXT("Alt"));
	const std::string MainProfile = StringOf(DataOf(Succeeds(Main, [&](IServerCallback* C) { Main->authenticateAnonymous(C, true); })), TEXT("profileId"));
	const std::string AltProfile = StringOf(DataOf(Succeeds(Alt, [&](IServerCallback* C) { Alt->authenticateAnonymous(C, true); })), TEXT("profileId"));
	EXPECT_NE(MainProfile, AltProfile);
	EndRun(Main);
	EndRun(Alt);

	// The second round starts the wrappers in the opposite order, so a slot that depended on the
	// order of creation would swap the two players.
	UQuarrowWrapper* AltAgain = InitializedWrapper(TEXT("Alt"));
	UQuarrowWrapper* MainAgain = InitializedWrapper();
	EXPECT_EQ(StringOf(DataOf(Succeeds(AltAgain, [&](IServerCallback* C) { AltAgain->reconnect(C); })), TEXT("profileId")), AltProfile);
	EXPECT_EQ(StringOf(DataOf(Succeeds(MainAgain, [&](IServerCallback* C) { MainAgain->reconnect(C); })), TEXT("profileId")), MainProfile);
}

TEST_F(WrapperIntegrationTest, EveryLoginKindGoesOutWithItsKeysInOrderAndIsStored)
{
	// The order counts: the test walks the keys of the data as they were received and compares the
	// whole list, so a missing, additional or moved key fails.
	const FStrings LoginKeys = { "externalId", "authenticationToken", "authenticationType", "forceCreate", "compressResponses",
		"profileId", "anonymousId", "gameId", "releasePlatform", "gameVersion", "clientLibVersion", "clientLib",
		"countryCode", "languageCode", "timeZoneOffset" };
	FStrings WithAuthName = LoginKeys;
	// Position 12 lies behind clientLib and before countryCode, so that is where the external
	// login's additional key is expected.
	WithAuthName.insert(WithAuthName.begin() + 12, "externalAuthName");

	struct FCase
	{
		const char* Type;
		std::function<void(UQuarrowWrapper*, IServerCallback*)> Start;
		// Empty for the anonymous login alone, where the wrapper's own anonymous id is expected in
		// its place. The same emptiness decides below whether the stored profile id should be
		// sent.
		std::string ExternalId;
		FStrings Keys;
	};
	// The longer Game Center case captures this array and the next by reference, so both are
	// declared before the table and outlive it.
	const TArray<uint8> Signature = { 9, 8 };
	const TArray<uint8> Salt = { 7 };
	const std::vector<FCase> Cases = {
		{ "Anonymous", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateAnonymous(C, true); }, "", LoginKeys },
		{ "Email", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateEmailPassword(TEXT("w@local"), TEXT("pw"), true, C); }, "w@local", LoginKeys },
		{ "Universal", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateUniversal(TEXT("wu"), TEXT("pw"), true, C); }, "wu", LoginKeys },
		{ "External", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateExternal(TEXT("wx"), TEXT("t"), TEXT("auth"), true, C); }, "wx", WithAuthName },
		{ "Facebook", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateFacebook(TEXT("wf"), TEXT("t"), true, C); }, "wf", LoginKeys },
		{ "FacebookLimited", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateFacebookLimited(TEXT("wfl"), TEXT("t"), true, C); }, "wfl", LoginKeys },
		{ "Oculus", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateOculus(TEXT("wo"), TEXT("n"), true, C); }, "wo", LoginKeys },
		{ "PlaystationNetwork", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticatePlaystationNetwork(TEXT("wp"), TEXT("t"), true, C); }, "wp", LoginKeys },
		{ "PlaystationNetwork5", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticatePlaystation5(TEXT("wp5"), TEXT("t"), true, C); }, "wp5", LoginKeys },
		{ "GameCenter", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateGameCenter(TEXT("wg"), true, C); }, "wg", LoginKeys },
		{ "GameCenter", [&](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateGameCenter(TEXT("wg2"), true, 1700000000000, TEXT("https://k.local/k"), Signature, Salt, TEXT("T:1"), C); }, "wg2", LoginKeys },
		{ "Google", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateGoogle(TEXT("wgo"), TEXT("t"), true, C); }, "wgo", LoginKeys },
		{ "GoogleOpenId", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateGoogleOpenId(TEXT("wgoi"), TEXT("t"), true, C); }, "wgoi", LoginKeys },
		{ "Apple", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateApple(TEXT("wa"), TEXT("t"), true, C); }, "wa", LoginKeys },
		{ "EpicGames", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateEpicGames(TEXT("we"), TEXT("t"), true, C); }, "we", LoginKeys },
		{ "Steam", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateSteam(TEXT("ws"), TEXT("t"), true, C); }, "ws", LoginKeys },
		{ "Twitter", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateTwitter(TEXT("wt"), TEXT("t"), TEXT("s"), true, C); }, "wt", LoginKeys },
		{ "TYPE_NOT_FOUND", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateNintendo(TEXT("wn"), TEXT("t"), true, C); }, "wn", LoginKeys },
		{ "Handoff", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateHandoff(TEXT("wh"), TEXT("t"), true, C); }, "wh", LoginKeys },
		{ "SettopHandoff", [](UQuarrowWrapper* W, IServerCallback* C) { W->authenticateSettopHandoff(TEXT("wsh"), C); }, "wsh", LoginKeys },
	};

	UQuarrowWrapper* Wrapper = InitializedWrapper();
	// The anonymous id that every login carries, made by the first one.
	Succeeds(Wrapper, [&](IServerCallback* C) { Wrapper->authenticateAnonymous(C, true); });
	const std::string AnonymousId = Utf8(Wrapper->getStoredAnonymousId());

	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Type);
		// Read before the call, because a successful login replaces the stored profile id.
		const std::string ProfileBefore = Utf8(Wrapper->getStoredProfileId());
		// A set-top handoff never creates a profile: it finds nobody, which the caller hears.
		const bool bRefused = std::string(Case.Type) == "SettopHandoff";
		// Uses Call and not Succeeds, since one of the cases is meant to end in an error.
		const FReport Report = Call(Wrapper, [&](IServerCallback* C) { Case.Start(Wrapper, C); });

		const FWireMessage Sent = LastSent("AUTHENTICATE");
		FStrings Keys;
		for (const auto& Pair : Sent.Data->Values) Keys.push_back(Utf8(Pair.Key));
		EXPECT_EQ(Keys, Case.Keys);
		EXPECT_EQ(StringOf(Sent.Data, TEXT("authenticationType")), Case.Type);
		EXPECT_EQ(StringOf(Sent.Data, TEXT("externalId")), Case.ExternalId.empty() ? AnonymousId : Case.ExternalId);
		EXPECT_EQ(StringOf(Sent.Data, TEXT("anonymousId")), AnonymousId);
		// A login of another kind may switch profiles: it goes without the stored profile id.
		EXPECT_EQ(StringOf(Sent.Data, TEXT("profileId")), Case.ExternalId.empty() ? ProfileBefore : "");

		if (bRefused)
		{
			EXPECT_EQ(Utf8(Report.Kind), "error");
			EXPECT_EQ(Report.Reason, 40206);
			// A refused login brings no profile, so the check of the stored id is left out for it.
			continue;
		}
		ASSERT_EQ(Utf8(Report.Kind), "success") << Utf8(Report.Json);
		// The profile id is stored after each kind of login, not just the anonymous one, so the
		// value read at the top of the next round is the one from this login.
		EXPECT_EQ(Utf8(Wrapper->getStoredProfileId()), StringOf(DataOf(Report), TEXT("profileId")));
	}
}

TEST_F(WrapperIntegrationTest, AnExpiredSessionIsRenewedWhenAutoReconnectIsOn)
{
	UQuarrowWrapper* Wrapper = InitializedWrapper();
	const FReport Login = Succeeds(Wrapper, [&](IServerCallback* C) { Wrapper->authenticateAnonymous(C, true); });
	const std::string ProfileId = StringOf(DataOf(Login), TEXT("profileId"));
	const FString FirstSession = Wrapper->getClient()->getSessionId();

	// Off: the call fails with the backend's session error.
	ASSERT_EQ(backend().expireSessions(), 1);
	const FReport Failed = Call(Wrapper, [&](IServerCallback* C) { Wrapper->getClient()->getPlayerStateService()->readUserState(C, FString()); });
	EXPECT_EQ(Utf8(Failed.Kind), "error");
	EXPECT_EQ(Failed.Reason, 40303);

	// The failed call left the wrapper without a valid session, so it signs in again by hand
	// before the automatic way is tried.
	Succeeds(Wrapper, [&](IServerCallback* C) { Wrapper->reconnect(C); });
	Wrapper->enableAutoReconnect(true);
	ASSERT_EQ(backend().expireSessions(), 1);
	// Cleared after the session has been ended and just before the call, so the list below starts
	// with the first READ.
	backend().clearRequests();
	const FReport Renewed = Succeeds(Wrapper, [&](IServerCallback* C) { Wrapper->getClient()->getPlayerStateService()->readUserState(C, FString()); });
	EXPECT_EQ(StringOf(DataOf(Renewed), TEXT("profileId")), ProfileId);
	// The first READ is refused, the login renews the session, and the same READ is sent again.
	// The caller hears one success and nothing of the refusal, which Call also checks.
	EXPECT_EQ(WireOperations(), (FStrings{ "READ", "AUTHENTICATE", "READ" }));
	const FWireMessage Reauth = LastSent("AUTHENTICATE");
	EXPECT_EQ(StringOf(Reauth.Data, TEXT("authenticationType")), "Anonymous");
	EXPECT_EQ(StringOf(Reauth.Data, TEXT("profileId")), ProfileId);
	// A different session id shows that a new session was opened and the ended one was not
	// revived.
	EXPECT_NE(Utf8(Wrapper->getClient()->getSessionId()), Utf8(FirstSession));
}

TEST_F(WrapperIntegrationTest, SmartSwitchDeletesAnAnonymousProfileAndLogsOutOneWithIdentities)
{
	UQuarrowWrapper* Wrapper = InitializedWrapper();

	// An anonymous player has no identities: the switch deletes it, then logs in.
	const std::string Anonymous = StringOf(DataOf(Succeeds(Wrapper, [&](IServerCallback* C) { Wrapper->authenticateAnonymous(C, true); })), TEXT("profileId"));
	backend().clearRequests();
	const FReport Switched = Succeeds(Wrapper, [&](IServerCallback* C) { Wrapper->smartSwitchAuthenticateEmailPassword(TEXT("sw@local"), TEXT("pw"), true, C); });
	const std::string EmailProfile = StringOf(DataOf(Switched), TEXT("profileId"));
	EXPECT_NE(EmailProfile, Anonymous);
	std::vector<FWireMessage> Sent = Wire();
	// Fatal, because the three entries are read by index below.
	ASSERT_EQ(Sent.size(), 3u);
	EXPECT_EQ(Sent[0].Operation, "GET_IDENTITIES");
	EXPECT_EQ(Sent[1].Operation, "FULL_PLAYER_RESET");
	EXPECT_EQ(Sent[2].Operation, "AUTHENTICATE");
	// The reset and the login travel in separate packets, so the deletion is not bundled with the
	// login of the next player.
	EXPECT_NE(Sent[1].PacketIndex, Sent[2].PacketIndex);
	// The messages show only what was asked for; this shows that the backend really removed the
	// profile.
	EXPECT_FALSE(BackendHasProfile(Anonymous));
	EXPECT_TRUE(BackendHasProfile(EmailProfile));
	// The wrapper keeps what it saved before the switch; the session has the new profile.
	EXPECT_EQ(Utf8(Wrapper->getClient()->getAuthenticationService()->getProfileId()), EmailProfile);

	// A player with an identity is logged out, not deleted.
	backend().clearRequests();
	const FReport Back = Succeeds(Wrapper, [&](IServerCallback* C) { Wrapper->smartSwitchAuthenticateUniversal(TEXT("sw-uni"), TEXT("pw"), true, C); });
	// The first question is the same as before, but the email identity in the answer leads to
	// LOGOUT in place of FULL_PLAYER_RESET.
	EXPECT_EQ(WireOperations(), (FStrings{ "GET_IDENTITIES", "LOGOUT", "AUTHENTICATE" }));
	EXPECT_TRUE(BackendHasProfile(EmailProfile));
	EXPECT_NE(StringOf(DataOf(Back), TEXT("profileId")), EmailProfile);

	// Without a session there is nothing to ask: the login goes at once.
	Succeeds(Wrapper, [&](IServerCallback* C) { Wrapper->logout(false, C); });
	backend().clearRequests();
	// With forceCreate false this login can succeed only if the email player still exists, so it
	// also proves that the earlier switch did not delete it.
	const FReport Direct = Succeeds(Wrapper, [&](IServerCallback* C) { Wrapper->smartSwitchAuthenticateEmailPassword(TEXT("sw@local"), TEXT("pw"), false, C); });
	EXPECT_EQ(WireOperations(), (FStrings{ "AUTHENTICATE" }));
	EXPECT_EQ(StringOf(DataOf(Direct), TEXT("profileId")), EmailProfile);
}
