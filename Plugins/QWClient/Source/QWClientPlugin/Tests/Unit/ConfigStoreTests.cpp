// The configuration store: which file configures the project, what resolves from it, the
// signers of the native configuration's apps, and the settings file's secrets.

#include "ConfigTestSupport.h"

#include "AppProfile.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/SecureHash.h"
#include "QWConfigStore.h"
#include "UObject/Class.h"

#include <gmock/gmock.h>

using namespace QWConfigTest;

namespace
{
	// The native files of these tests, written once per run by the writer.
	struct FNativeTexts
	{
		std::string TwoChildren;  // main 10001, children 10002 and 10003
		std::string Solo;         // main "ünï-20001" only, empty server URL and version
		std::string WrongMarker;  // main app's shares open with another marker
		std::string ShortShare;   // a selected share of the main app one byte short
		std::string BadChild;     // valid main app, child 0 does not open
	};

	// The secret ends in the bytes 0x01, 0x02 and 0xff, so it is not valid UTF-8, and the signing
	// test passes only if the secret is hashed as raw bytes. The length 15 counts 12 printable
	// characters and those three.
	const FWriterApp MainApp{ "10001", "Main", std::string("main-secret-\x01\x02\xff", 15), "" };
	const FWriterApp ChildA{ "10002", "Child A", "child-a-secret", "" };
	const FWriterApp ChildB{ "10003", "Child B", "child-b-secret", "" };
	// The escapes are the UTF-8 bytes of ünï, so the id does not depend on the encoding the
	// compiler assumes for the source.
	const FWriterApp SoloApp{ "\xc3\xbcn\xc3\xaf-20001", "Solo", "solo-secret", "" };

	// The function-local static is initialised once, so the first caller pays for the writer run
	// and later callers share it. The strings hold file contents, not paths, and stay usable after
	// the directory is removed. If the run fails, the texts stay empty for the rest of the run.
	const FNativeTexts& NativeTexts()
	{
		static const FNativeTexts Texts = []
		{
			std::string Pattern = (std::filesystem::temp_directory_path() / "qw-native-XXXXXX").string();
			FNativeTexts Result;
			// mkdtemp replaces the X characters in place, so it needs the string's own writable
			// buffer, and Pattern then holds the real path. A fatal assertion can't be used here,
			// because the lambda returns a value.
			if (!mkdtemp(Pattern.data()))
			{
				ADD_FAILURE() << "cannot create a temporary directory";
				return Result;
			}
			const std::filesystem::path Dir(Pattern);
			FWriterFile TwoChildren{ MainApp, { ChildA, ChildB } };
			FWriterFile Solo{ SoloApp, {} };
			Solo.ServerUrl.clear();
			Solo.AppVersion.clear();
			// The fourth field tells the writer how to spoil an app; the intact apps above leave
			// it empty.
			FWriterFile WrongMarker{ FWriterApp{ "10001", "Main", "secret", "wrong_marker" }, {} };
			FWriterFile ShortShare{ FWriterApp{ "10001", "Main", "secret", "short_share:3" }, {} };
			FWriterFile BadChild{ MainApp, { FWriterApp{ "10002", "Child", "secret", "wrong_marker" } } };
			const std::vector<std::string> Written = WriteNativeFiles(Dir, { TwoChildren, Solo, WrongMarker, ShortShare, BadChild });
			std::error_code Ignored;
			std::filesystem::remove_all(Dir, Ignored);
			// The contents come back in the order of the list given to the writer, so that list
			// and the fields of FNativeTexts must change together.
			if (Written.size() == 5)
			{
				Result = FNativeTexts{ Written[0], Written[1], Written[2], Written[3], Written[4] };
			}
			return Result;
		}();
		return Texts;
	}

	// The signature the backend expects: MD5 of the body followed by the secret, upper case.
	FString ExpectedSignature(const std::string& Body, const std::string& Secret)
	{
		// Joins the bytes as they are, body first. Taking the secret through an FString would
		// alter one such as MainApp's.
		const std::string Message = Body + Secret;
		return FMD5::HashBytes(reinterpret_cast<const uint8*>(Message.data()), Message.size()).ToUpper();
	}

	TArray<uint8> BytesOf(const std::string& Text)
	{
		TArray<uint8> Bytes;
		for (const char C : Text)
		{
			Bytes.Add(static_cast<uint8>(C));
		}
		return Bytes;
	}

	// Both secrets contain the word "secret" and the S2S key contains "s2s-key", while no other
	// value does; the leak check searches for those words. The text ends in a newline so that a
	// test can append a key to the same section.
	const char* LegacySettings =
		"[Credentials]\n"
		"AppId=legacy-app\n"
		"AppSecret=legacy-plain-secret\n"
		"Version=0.9\n"
		"ServerUrl=https://legacy.host.test/dispatcherv2\n"
		"S2SKey=legacy-s2s-key\n"
		"ChildAppId=legacy-child\n"
		"ChildAppSecret=legacy-child-secret\n";

	// Output values that none of the configurations contain. A call that fails must leave them
	// alone, which ExpectSentinel checks.
	FQWStoredCredentials Sentinel()
	{
		FQWStoredCredentials Credentials;
		Credentials.AppId = TEXT("sentinel");
		Credentials.ServerUrl = TEXT("https://sentinel.test");
		FQWStoredChildApp Child;
		Child.AppId = TEXT("sentinel-child");
		Credentials.ChildApps.Add(Child);
		return Credentials;
	}

	void ExpectSentinel(const FQWStoredCredentials& Credentials)
	{
		EXPECT_TRUE(Credentials.AppId.Equals(TEXT("sentinel"), ESearchCase::CaseSensitive));
		EXPECT_TRUE(Credentials.ServerUrl.Equals(TEXT("https://sentinel.test"), ESearchCase::CaseSensitive));
		// Fatal, because the next line indexes the first child. It leaves only this helper, and
		// the calling test goes on.
		ASSERT_EQ(Credentials.ChildApps.Num(), 1);
		EXPECT_TRUE(Credentials.ChildApps[0].AppId.Equals(TEXT("sentinel-child"), ESearchCase::CaseSensitive));
	}

	std::string Utf8(const FString& Text)
	{
		return ToUtf8(Text);
	}
}

class ConfigStoreTest : public FProjectFixture
{
};

// Besides the exact text, the paths are compared with those the fixture writes to. If they
// differed, the other tests would write files the store doesn't read.
TEST_F(ConfigStoreTest, PathsAreTheProjectConfigFolderFiles)
{
	EXPECT_TRUE(FQWConfigStore::IsSupported());
	const FString ConfigDir = FPaths::ProjectConfigDir();
	EXPECT_TRUE(FQWConfigStore::GetConfigPath().Equals(ConfigDir + TEXT("QuarrowNative.ini"), ESearchCase::CaseSensitive));
	EXPECT_EQ(std::filesystem::path(Utf8(FQWConfigStore::GetConfigPath())), NativePath());
	// The settings path is expected in normalised form, and it is also the name by which the file
	// is looked up in GConfig.
	EXPECT_TRUE(FQWConfigStore::GetSettingsPath().Equals(FConfigCacheIni::NormalizeConfigIniPath(ConfigDir + TEXT("QuarrowSettings.ini")), ESearchCase::CaseSensitive));
	EXPECT_EQ(std::filesystem::path(Utf8(FQWConfigStore::GetSettingsPath())), SettingsPath());
}

// Which file decides, for every combination that matters.
TEST_F(ConfigStoreTest, StateResolveAndProfilesFollowTheFileThatDecides)
{
	struct FCase
	{
		const char* Name;
		const std::string* Native; // null: no native file
		std::string Settings;      // empty: no settings file
		EQWConfigState State;
		bool bResolves;
		const char* ResolvedAppId;
		// Narrower than bResolves: a legacy configuration resolves, yet yields no signers.
		bool bProfiles;
	};
	const FNativeTexts& N = NativeTexts();
	// A file that exists but is empty is a case of its own: it gives Invalid, while a null pointer
	// lets the settings file decide.
	const std::string Empty;
	// The length is given because the text starts with a zero byte and would otherwise be taken as
	// an empty string.
	const std::string Garbage("\x00\xff[credentials]\napp_id=zz:zz\n\x00", 24);
	// A native file decides as soon as it exists: a damaged one beside valid legacy settings gives
	// Invalid and does not fall back to legacy-app. Without one, the settings need both an id and
	// a secret to be Legacy. An id alone gives None, but Invalid when SecureVersion=2 stands
	// beside it; with a plain secret present, the same key changes nothing.
	const FCase Cases[] = {
		{ "nothing", nullptr, "", EQWConfigState::None, false, "", false },
		{ "native only", &N.TwoChildren, "", EQWConfigState::Ready, true, "10001", true },
		{ "native wins over legacy", &N.TwoChildren, LegacySettings, EQWConfigState::Ready, true, "10001", true },
		{ "legacy only", nullptr, LegacySettings, EQWConfigState::Legacy, true, "legacy-app", false },
		{ "damaged native beside legacy", &N.WrongMarker, LegacySettings, EQWConfigState::Invalid, false, "", false },
		{ "short share", &N.ShortShare, "", EQWConfigState::Invalid, false, "", false },
		{ "bad child app", &N.BadChild, "", EQWConfigState::Invalid, false, "", false },
		{ "empty native file", &Empty, LegacySettings, EQWConfigState::Invalid, false, "", false },
		{ "binary garbage", &Garbage, "", EQWConfigState::Invalid, false, "", false },
		{ "app id without secret", nullptr, "[Credentials]\nAppId=a\nAppSecret=\n", EQWConfigState::None, false, "", false },
		{ "app id without secret, secure version", nullptr, "[Credentials]\nAppId=a\nSecureVersion=2\n", EQWConfigState::Invalid, false, "", false },
		{ "secret without app id", nullptr, "[Credentials]\nAppSecret=s\n", EQWConfigState::None, false, "", false },
		{ "legacy with secure version", nullptr, std::string(LegacySettings) + "SecureVersion=2\n", EQWConfigState::Legacy, true, "legacy-app", false },
		{ "keys outside the section", nullptr, "[Other]\nAppId=a\nAppSecret=s\n", EQWConfigState::None, false, "", false },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Both files go first, so that no case sees what the one before it wrote. Removing a file
		// that isn't there is no error.
		std::filesystem::remove(NativePath());
		std::filesystem::remove(SettingsPath());
		if (Case.Native) WriteNative(*Case.Native);
		if (!Case.Settings.empty()) WriteSettings(Case.Settings);

		EXPECT_EQ(FQWConfigStore::DetectState(), Case.State);

		FQWStoredCredentials Credentials = Sentinel();
		EXPECT_EQ(FQWConfigStore::Resolve(Credentials), Case.bResolves);
		if (Case.bResolves)
		{
			EXPECT_EQ(Utf8(Credentials.AppId), Case.ResolvedAppId);
		}
		else
		{
			ExpectSentinel(Credentials);
		}
		// This call has no success flag, so failure shows as an empty id, which is what the
		// failing rows list.
		EXPECT_EQ(Utf8(FQWConfigStore::ResolveAppId()), Case.ResolvedAppId);

		FQWStoredCredentials ProfileCredentials = Sentinel();
		TMap<FString, AppProfile> Profiles;
		// A leftover signer shows that the map is emptied even when the call fails, while the
		// credentials keep their old values. The legacy rows go this way too, although Resolve
		// succeeds for them.
		Profiles.Add(TEXT("stale"), AppProfile([](const TArray<uint8>&) { return FString(TEXT("stale")); }));
		EXPECT_EQ(FQWConfigStore::ResolveAppProfiles(ProfileCredentials, Profiles), Case.bProfiles);
		if (!Case.bProfiles)
		{
			EXPECT_EQ(Profiles.Num(), 0);
			ExpectSentinel(ProfileCredentials);
		}
	}
}

TEST_F(ConfigStoreTest, NativeFileResolvesAppsAndSignsForEachOfThem)
{
	WriteNative(NativeTexts().TwoChildren);

	FQWStoredCredentials Credentials;
	TMap<FString, AppProfile> Profiles;
	ASSERT_TRUE(FQWConfigStore::ResolveAppProfiles(Credentials, Profiles));
	EXPECT_EQ(Utf8(Credentials.AppId), "10001");
	// The writer was given names such as Main and Child A, yet the resolved names are empty.
	EXPECT_TRUE(Credentials.AppName.IsEmpty());
	EXPECT_EQ(Utf8(Credentials.ServerUrl), "https://api.staging.quarrow.example/dispatcherv2");
	EXPECT_EQ(Utf8(Credentials.Version), "2.7.1");
	ASSERT_EQ(Credentials.ChildApps.Num(), 2);
	EXPECT_EQ(Utf8(Credentials.ChildApps[0].AppId), "10002");
	EXPECT_EQ(Utf8(Credentials.ChildApps[1].AppId), "10003");
	EXPECT_TRUE(Credentials.ChildApps[0].AppName.IsEmpty());
	EXPECT_TRUE(Credentials.ChildApps[1].AppName.IsEmpty());

	TArray<FString> Keys;
	Profiles.GetKeys(Keys);
	// The order of the keys is checked as well: the main app first, then the children as the file
	// lists them.
	ASSERT_EQ(Keys.Num(), 3);
	EXPECT_EQ(Utf8(Keys[0]), "10001");
	EXPECT_EQ(Utf8(Keys[1]), "10002");
	EXPECT_EQ(Utf8(Keys[2]), "10003");

	const std::string Body = "{\"packetId\":1,\"messages\":[]}";
	const std::pair<const char*, const FWriterApp*> Apps[] = { { "10001", &MainApp }, { "10002", &ChildA }, { "10003", &ChildB } };
	for (const auto& [Id, App] : Apps)
	{
		SCOPED_TRACE(Id);
		const AppProfile* Signer = Profiles.Find(FString(Id));
		ASSERT_NE(Signer, nullptr);
		// The three secrets differ, so a signer that used another app's secret would fail here.
		EXPECT_EQ(Utf8((*Signer)(BytesOf(Body))), Utf8(ExpectedSignature(Body, App->Secret)));
		// An empty body is still signed; the expected value is then the MD5 of the secret alone.
		EXPECT_EQ(Utf8((*Signer)(TArray<uint8>())), Utf8(ExpectedSignature("", App->Secret)));
	}

	EXPECT_EQ(Utf8(FQWConfigStore::ResolveServerUrl()), "https://api.staging.quarrow.example/dispatcherv2");
	const TArray<FString> ChildIds = FQWConfigStore::ResolveChildAppIds();
	ASSERT_EQ(ChildIds.Num(), 2);
	EXPECT_EQ(Utf8(ChildIds[0]), "10002");
	EXPECT_EQ(Utf8(ChildIds[1]), "10003");
}

TEST_F(ConfigStoreTest, SignerKeepsTheConfigurationAliveAndHandlesNonAsciiIds)
{
	WriteNative(NativeTexts().Solo);
	AppProfile Signer;
	{
		FQWStoredCredentials Credentials;
		TMap<FString, AppProfile> Profiles;
		ASSERT_TRUE(FQWConfigStore::ResolveAppProfiles(Credentials, Profiles));
		EXPECT_EQ(Utf8(Credentials.AppId), SoloApp.AppId);
		EXPECT_TRUE(Credentials.ServerUrl.IsEmpty());
		EXPECT_TRUE(Credentials.Version.IsEmpty());
		EXPECT_EQ(Credentials.ChildApps.Num(), 0);
		ASSERT_EQ(Profiles.Num(), 1);
		// Looking up by the resolved id shows that the map key and the credentials agree on the
		// non-ASCII text.
		const AppProfile* Found = Profiles.Find(Credentials.AppId);
		ASSERT_NE(Found, nullptr);
		Signer = *Found;
	}
	// The map and the file are gone; the copy still signs with the configuration it shares.
	std::filesystem::remove(NativePath());
	EXPECT_EQ(Utf8(Signer(BytesOf("body"))), Utf8(ExpectedSignature("body", SoloApp.Secret)));
}

TEST_F(ConfigStoreTest, LegacySettingsResolveWithoutTheirSecrets)
{
	WriteSettings(LegacySettings);
	FQWStoredCredentials Credentials;
	ASSERT_TRUE(FQWConfigStore::ResolveLegacy(Credentials));
	EXPECT_EQ(Utf8(Credentials.AppId), "legacy-app");
	EXPECT_EQ(Utf8(Credentials.ServerUrl), "https://legacy.host.test/dispatcherv2");
	EXPECT_EQ(Utf8(Credentials.Version), "0.9");
	ASSERT_EQ(Credentials.ChildApps.Num(), 1);
	EXPECT_EQ(Utf8(Credentials.ChildApps[0].AppId), "legacy-child");

	// No field carries a secret of the file.
	std::string Everything = Utf8(Credentials.AppId + Credentials.AppName + Credentials.ServerUrl + Credentials.Version);
	// A string field added to either struct must be added to this text too, or the search below
	// will not cover it.
	for (const FQWStoredChildApp& Child : Credentials.ChildApps)
	{
		Everything += Utf8(Child.AppId + Child.AppName);
	}
	EXPECT_THAT(Everything, ::testing::Not(::testing::HasSubstr("secret")));
	EXPECT_THAT(Everything, ::testing::Not(::testing::HasSubstr("s2s-key")));

	// A child app id without a child secret is no child app.
	WriteSettings("[Credentials]\nAppId=legacy-app\nAppSecret=s\nChildAppId=orphan\n");
	FQWStoredCredentials WithoutChild;
	ASSERT_TRUE(FQWConfigStore::ResolveLegacy(WithoutChild));
	EXPECT_EQ(WithoutChild.ChildApps.Num(), 0);
	EXPECT_EQ(FQWConfigStore::ResolveChildAppIds().Num(), 0);
}

TEST_F(ConfigStoreTest, NothingConfiguredReadsEmptyWithoutLoadingTheSettingsFile)
{
	EXPECT_EQ(FQWConfigStore::DetectState(), EQWConfigState::None);
	EXPECT_TRUE(FQWConfigStore::ResolveAppId().IsEmpty());
	EXPECT_TRUE(FQWConfigStore::ResolveServerUrl().IsEmpty());
	EXPECT_EQ(FQWConfigStore::ResolveChildAppIds().Num(), 0);
	EXPECT_FALSE(FQWConfigStore::ResolveDebugLogging());
	FString Contents = TEXT("untouched");
	EXPECT_FALSE(FQWConfigStore::LoadConfigContents(Contents));
	EXPECT_TRUE(Contents.Equals(TEXT("untouched"), ESearchCase::CaseSensitive));
	// Asking for values must not, as a side effect, make GConfig hold an entry for a settings file
	// that doesn't exist.
	EXPECT_FALSE(GConfig->IsFileLoaded(FQWConfigStore::GetSettingsPath()));
}

TEST_F(ConfigStoreTest, EveryCallReadsTheFilesAnew)
{
	WriteSettings(LegacySettings);
	EXPECT_EQ(FQWConfigStore::DetectState(), EQWConfigState::Legacy);
	EXPECT_EQ(Utf8(FQWConfigStore::ResolveAppId()), "legacy-app");

	WriteSettings("[Credentials]\nAppId=second-app\nAppSecret=s\nDebugLogging=True\n");
	EXPECT_EQ(Utf8(FQWConfigStore::ResolveAppId()), "second-app");
	EXPECT_TRUE(FQWConfigStore::ResolveDebugLogging());

	// The settings file is still there, so this also shows the native file taking over between two
	// calls.
	WriteNative(NativeTexts().TwoChildren);
	EXPECT_EQ(FQWConfigStore::DetectState(), EQWConfigState::Ready);
	EXPECT_EQ(Utf8(FQWConfigStore::ResolveAppId()), "10001");

	std::filesystem::remove(NativePath());
	std::filesystem::remove(SettingsPath());
	EXPECT_EQ(FQWConfigStore::DetectState(), EQWConfigState::None);
	EXPECT_TRUE(FQWConfigStore::ResolveAppId().IsEmpty());
	// The flag was True in the file just removed, so a remembered value would show here.
	EXPECT_FALSE(FQWConfigStore::ResolveDebugLogging());
}

TEST_F(ConfigStoreTest, DebugLoggingUsesTheEngineBooleanText)
{
	// Words are matched without regard to case, and other text is read as a number that is true
	// unless zero: -3 gives true, while "maybe" reads as 0 and gives false.
	const std::pair<const char*, bool> Cases[] = {
		{ "True", true }, { "yes", true }, { "ON", true }, { "1", true }, { "-3", true },
		{ "False", false }, { "no", false }, { "0", false }, { "", false }, { "maybe", false },
	};
	for (const auto& [Text, bExpected] : Cases)
	{
		SCOPED_TRACE(Text);
		// The section names no app, so the flag has to be readable without a configured app.
		WriteSettings(std::string("[Credentials]\nDebugLogging=") + Text + "\n");
		EXPECT_EQ(FQWConfigStore::ResolveDebugLogging(), bExpected);
	}
	WriteSettings("[Credentials]\nAppId=a\n");
	EXPECT_FALSE(FQWConfigStore::ResolveDebugLogging());
}

TEST_F(ConfigStoreTest, WithoutAConfigurationCacheTheSettingsFileReadsEmpty)
{
	WriteSettings(LegacySettings);
	// GConfig is global, so the results go into locals and the pointer is put back before anything
	// is checked or torn down.
	FConfigCacheIni* const Saved = GConfig;
	GConfig = nullptr;
	const EQWConfigState State = FQWConfigStore::DetectState();
	const FString AppId = FQWConfigStore::ResolveAppId();
	GConfig = Saved;
	EXPECT_EQ(State, EQWConfigState::None);
	EXPECT_TRUE(AppId.IsEmpty());
}

TEST(ConfigStoreReflection, StoredTypesAreReadOnlyBlueprintTypes)
{
	UEnum* const State = StaticEnum<EQWConfigState>();
	ASSERT_NE(State, nullptr);
	// The numbers are pinned with the names, so inserting a state or reordering them fails here.
	EXPECT_EQ(State->GetValueByNameString(TEXT("None")), 0);
	EXPECT_EQ(State->GetValueByNameString(TEXT("Legacy")), 1);
	EXPECT_EQ(State->GetValueByNameString(TEXT("Ready")), 2);
	EXPECT_EQ(State->GetValueByNameString(TEXT("Invalid")), 3);

	// The lists are compared whole: the order counts, and an additional field, such as one for a
	// secret, fails the test.
	const std::pair<const char*, std::vector<std::string>> Structs[] = {
		{ "/Script/QWClientPlugin.QWStoredChildApp", { "AppId", "AppName" } },
		{ "/Script/QWClientPlugin.QWStoredCredentials", { "AppId", "AppName", "ServerUrl", "Version", "ChildApps" } },
	};
	for (const auto& [Path, ExpectedFields] : Structs)
	{
		SCOPED_TRACE(Path);
		UScriptStruct* const Struct = FReflectionRegistry::FindStruct(FString(Path));
		ASSERT_NE(Struct, nullptr);
		std::vector<std::string> Fields;
		for (const FProperty* Property : Struct->GetProperties())
		{
			Fields.push_back(Utf8(Property->GetName()));
			// Both flags are needed: the first lets Blueprints see the property, the second keeps
			// them from writing it.
			EXPECT_NE(Property->GetPropertyFlags() & CPF_BlueprintVisible, 0u);
			EXPECT_NE(Property->GetPropertyFlags() & CPF_BlueprintReadOnly, 0u);
		}
		EXPECT_EQ(Fields, ExpectedFields);
	}
	const FProperty* const ChildApps = FQWStoredCredentials::StaticStruct()->FindPropertyByName(FName(TEXT("ChildApps")));
	ASSERT_NE(ChildApps, nullptr);
	EXPECT_EQ(ChildApps->GetKind(), EPropertyKind::Array);
}
