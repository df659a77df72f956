// The settings and locale function library: the app data of the settings file (which never
// keeps or hands out a secret), the backend environment of a URL, URL checking, the clipboard,
// and the country and language codes.

#include "ConfigTestSupport.h"

#include "HAL/PlatformApplicationMisc.h"
#include "HAL/PlatformMisc.h"
#include "Internationalization/Internationalization.h"
#include "QWConfigStore.h"
#include "QuarrowFunctionLibrary.h"
#include "UObject/Class.h"
#include "UObject/Script.h"

#include <gmock/gmock.h>

#include <map>

using namespace QWConfigTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace
{
	std::string Utf8(const FString& Text)
	{
		return ToUtf8(Text);
	}

	// Converts a whole list so that ElementsAre can compare log messages with plain literals and
	// print them readably on failure.
	std::vector<std::string> Utf8(const std::vector<FString>& Texts)
	{
		std::vector<std::string> Result;
		for (const FString& Text : Texts)
		{
			Result.push_back(ToUtf8(Text));
		}
		return Result;
	}

	// Long, distinctive values, so that a substring search finds them only where one has really
	// leaked.
	const char* const MainSecret = "native-main-secret";
	const char* const AppSecret = "plain-app-secret-7f3a";
	const char* const ChildSecret = "plain-child-secret-91c2";
	const char* const S2SKey = "plain-s2s-key-55d0";

	// A settings file that still holds its secrets in plain text. The three secret values repeat
	// AppSecret, S2SKey and ChildSecret above and must change together with them, or the leak
	// checks would search for text that was never in the file. The [Other] section is there to
	// show that a save leaves unrelated sections alone.
	const char* const LegacySettings =
		"[Credentials]\n"
		"AppId=legacy-app\n"
		"AppSecret=plain-app-secret-7f3a\n"
		"Version=0.9\n"
		"ServerUrl=https://legacy.host.test/dispatcherv2\n"
		"S2SKey=plain-s2s-key-55d0\n"
		"S2SUrl=https://legacy.host.test/s2sdispatcher\n"
		"ChildAppId=legacy-child\n"
		"ChildAppSecret=plain-child-secret-91c2\n"
		"DebugLogging=True\n"
		"\n"
		"[Other]\n"
		"Keep=me\n";

	// Fills all eight fields. Version and S2SUrl carry values that must not reach the file: a save
	// takes the version from the project and derives the server-to-server URL from ServerUrl.
	FQuarrowAppDataStruct AppDataWithSecrets()
	{
		FQuarrowAppDataStruct AppData;
		AppData.ServerUrl = TEXT("https://api.qa.quarrow.example");
		AppData.AppId = TEXT("app-1");
		AppData.AppSecret = FString(AppSecret);
		AppData.Version = TEXT("ignored-version");
		AppData.S2SKey = FString(S2SKey);
		AppData.S2SUrl = TEXT("https://ignored.test");
		AppData.ChildAppId = TEXT("child-1");
		AppData.ChildAppSecret = FString(ChildSecret);
		return AppData;
	}

	void ExpectNoSecretReturned(const FQuarrowAppDataStruct& AppData)
	{
		EXPECT_TRUE(AppData.AppSecret.IsEmpty());
		EXPECT_TRUE(AppData.ChildAppSecret.IsEmpty());
		EXPECT_TRUE(AppData.S2SKey.IsEmpty());
		// Joins the five fields that may hold text, so a secret copied into the wrong field is
		// found as well.
		const std::string Everything = Utf8(AppData.ServerUrl + AppData.AppId + AppData.Version + AppData.S2SUrl + AppData.ChildAppId);
		for (const char* Secret : { MainSecret, AppSecret, ChildSecret, S2SKey })
		{
			EXPECT_THAT(Everything, Not(HasSubstr(Secret)));
		}
	}

	// Looks for the secret values and also for their keys, so even an empty "AppSecret=" line
	// fails. Searching for "AppSecret=" also hits "ChildAppSecret=", which does no harm as neither
	// may occur.
	void ExpectNoSecretIn(const std::string& Text)
	{
		for (const char* Secret : { AppSecret, ChildSecret, S2SKey })
		{
			EXPECT_THAT(Text, Not(HasSubstr(Secret)));
		}
		for (const char* Key : { "AppSecret", "ChildAppSecret", "S2SKey" })
		{
			EXPECT_THAT(Text, Not(HasSubstr(std::string(Key) + "=")));
		}
	}

	// Log category that the warning checks filter by, so lines from other categories do not
	// disturb the exact lists.
	const FString Category(TEXT("LogQuarrow"));
}

// Used by the tests that depend on project files, the native configuration or the engine's locale
// and language overrides. Tests that need none of these use plain TEST.
class FunctionLibraryTest : public FProjectFixture
{
protected:
	// Describes main app 50001 with children 50002 and 50003 and returns the first text from
	// WriteNativeFiles. The result is empty when nothing was produced, so a caller has to assert
	// on it before handing it to WriteNative.
	std::string NativeFile()
	{
		FWriterFile File{ FWriterApp{ "50001", "Main", MainSecret, "" },
			{ FWriterApp{ "50002", "Child", "c2", "" }, FWriterApp{ "50003", "Child", "c3", "" } } };
		File.ServerUrl = "https://api.eu.quarrow.example/dispatcherv2";
		const std::vector<std::string> Texts = WriteNativeFiles(WorkDir(), { File });
		return Texts.empty() ? std::string() : Texts[0];
	}
};

// --- App settings --------------------------------------------------------------------------

TEST_F(FunctionLibraryTest, AppDataRoundTripKeepsNoSecret)
{
	// Comes before the save, because the Version line is taken from the project and not from the
	// struct.
	WriteProjectVersion("4.2.0");
	FLogCapture Log;
	UQuarrowFunctionLibrary::SetQWAppData(AppDataWithSecrets());

	const std::string File = ReadSettings();
	EXPECT_THAT(File, HasSubstr("AppId=app-1\n"));
	EXPECT_THAT(File, HasSubstr("Version=4.2.0\n"));
	// Both URLs grow from the one ServerUrl that was passed in: the base gets "/dispatcherv2" here
	// and "/s2sdispatcher" on the next line.
	EXPECT_THAT(File, HasSubstr("ServerUrl=https://api.qa.quarrow.example/dispatcherv2\n"));
	EXPECT_THAT(File, HasSubstr("S2SUrl=https://api.qa.quarrow.example/s2sdispatcher\n"));
	EXPECT_THAT(File, HasSubstr("ChildAppId=child-1\n"));
	ExpectNoSecretIn(File);

	const FString Path = FQWConfigStore::GetSettingsPath();
	// ElementsAre fixes the number and order of the warnings: first that secrets are dropped, then
	// that the rest was saved.
	EXPECT_THAT(Utf8(Log.Messages(Category, ELogVerbosity::Warning)),
		ElementsAre("SetQWAppData: app secrets and the server-to-server key are not saved to QuarrowSettings.ini. Set the app with Tools > quarrow instead.",
			"App Data saved to config file at " + Utf8(Path) + ", please restart Unreal Editor for changes to take effect"));

	// Read back in a fresh cache, as the next run of the editor would.
	FConfigCacheIni::InitializeConfigSystem();
	const FQuarrowAppDataStruct AppData = UQuarrowFunctionLibrary::GetQWAppData();
	EXPECT_EQ(Utf8(AppData.ServerUrl), "https://api.qa.quarrow.example/dispatcherv2");
	EXPECT_EQ(Utf8(AppData.S2SUrl), "https://api.qa.quarrow.example/s2sdispatcher");
	EXPECT_EQ(Utf8(AppData.Version), "4.2.0");
	// Without a secret the settings file configures no app, so nothing resolves.
	EXPECT_TRUE(AppData.AppId.IsEmpty());
	EXPECT_TRUE(AppData.ChildAppId.IsEmpty());
	ExpectNoSecretReturned(AppData);
	// The app id is in the file, but an id without a secret does not count as a configuration.
	EXPECT_EQ(FQWConfigStore::DetectState(), EQWConfigState::None);

	// The capture has been open since before the save, so this covers the lines of both the save
	// and the read, whatever their category or verbosity.
	for (const FLogMessage& Line : Log.Lines)
	{
		ExpectNoSecretIn(Utf8(Line.Message));
	}
}

TEST_F(FunctionLibraryTest, SetAppDataRemovesPlainSecretsOfAnOlderFileAndKeepsTheRest)
{
	WriteSettings(LegacySettings);
	// Fixes the starting point. Without it, the None at the end would not prove that the save
	// changed the state.
	ASSERT_EQ(FQWConfigStore::DetectState(), EQWConfigState::Legacy);

	FQuarrowAppDataStruct AppData;
	AppData.ServerUrl = TEXT("https://host.test/dispatcherv2");
	AppData.AppId = TEXT("legacy-app");
	FLogCapture Log;
	UQuarrowFunctionLibrary::SetQWAppData(AppData);

	const std::string File = ReadSettings();
	ExpectNoSecretIn(File);
	// The paths are appended whatever the URL ends with.
	EXPECT_THAT(File, HasSubstr("ServerUrl=https://host.test/dispatcherv2/dispatcherv2\n"));
	// An empty child app id leaves the stored one; the project has no version.
	EXPECT_THAT(File, HasSubstr("ChildAppId=legacy-child\n"));
	// The stored 0.9 is overwritten by the empty project version and not kept, unlike the child
	// app id above.
	EXPECT_THAT(File, HasSubstr("Version=\n"));
	EXPECT_THAT(File, HasSubstr("DebugLogging=True\n"));
	// The section header and its entry must still be adjacent, so the save rewrites neither.
	EXPECT_THAT(File, HasSubstr("[Other]\nKeep=me\n"));
	EXPECT_TRUE(FQWConfigStore::ResolveDebugLogging());
	// No secret was given, so there is nothing to warn about but the save.
	EXPECT_EQ(Log.Messages(Category, ELogVerbosity::Warning).size(), 1u);
	// The app id is still in the file, but its secret is gone, which takes the state from Legacy
	// to None.
	EXPECT_EQ(FQWConfigStore::DetectState(), EQWConfigState::None);
}

TEST_F(FunctionLibraryTest, GetAppDataOfAnOlderFileReturnsItsAppButNoSecret)
{
	WriteSettings(LegacySettings);
	FLogCapture Log;
	const FQuarrowAppDataStruct AppData = UQuarrowFunctionLibrary::GetQWAppData();
	EXPECT_EQ(Utf8(AppData.AppId), "legacy-app");
	EXPECT_EQ(Utf8(AppData.ChildAppId), "legacy-child");
	EXPECT_EQ(Utf8(AppData.ServerUrl), "https://legacy.host.test/dispatcherv2");
	EXPECT_EQ(Utf8(AppData.S2SUrl), "https://legacy.host.test/s2sdispatcher");
	// The file says 0.9, yet the result is empty: the version comes from the project, and this
	// project has none.
	EXPECT_TRUE(AppData.Version.IsEmpty());
	ExpectNoSecretReturned(AppData);
	// A plain read of an older file is silent, unlike a read with a native configuration, which
	// warns.
	EXPECT_TRUE(Log.Lines.empty());
	// Reading leaves the file as it was.
	EXPECT_EQ(ReadSettings(), LegacySettings);
}

TEST_F(FunctionLibraryTest, NativeConfigurationReplacesWhatTheSettingsFileSays)
{
	// Both sources are set up with different ids and hosts, so each value below shows which of the
	// two it came from.
	const std::string Native = NativeFile();
	ASSERT_FALSE(Native.empty());
	WriteNative(Native);
	WriteSettings(LegacySettings);

	{
		// The inner scope ends this capture before the second one, which watches the save, is
		// opened.
		FLogCapture Log;
		const FQuarrowAppDataStruct AppData = UQuarrowFunctionLibrary::GetQWAppData();
		EXPECT_EQ(Utf8(AppData.AppId), "50001");
		EXPECT_EQ(Utf8(AppData.ChildAppId), "50002");
		EXPECT_EQ(Utf8(AppData.ServerUrl), "https://api.eu.quarrow.example/dispatcherv2");
		// NativeFile gives no server-to-server URL, so this one value still comes from the
		// settings file.
		EXPECT_EQ(Utf8(AppData.S2SUrl), "https://legacy.host.test/s2sdispatcher");
		ExpectNoSecretReturned(AppData);
		EXPECT_THAT(Utf8(Log.Messages(Category, ELogVerbosity::Warning)),
			ElementsAre("GetQWAppData does not return app secrets set with Tools > quarrow. Use Init to initialize quarrow."));
	}

	EXPECT_EQ(Utf8(UQuarrowFunctionLibrary::GetAppId()), "50001");
	// With several children the single getter returns the first one, 50002, while GetChildAppIds
	// returns both in file order.
	EXPECT_EQ(Utf8(UQuarrowFunctionLibrary::GetChildAppId()), "50002");
	const TArray<FString> ChildIds = UQuarrowFunctionLibrary::GetChildAppIds();
	ASSERT_EQ(ChildIds.Num(), 2);
	EXPECT_EQ(Utf8(ChildIds[1]), "50003");
	EXPECT_EQ(Utf8(UQuarrowFunctionLibrary::GetEnvironment()), "eu");
	EXPECT_EQ(Utf8(UQuarrowFunctionLibrary::GetProjectEnvironment()), "eu");

	FLogCapture Log;
	// An empty struct holds no secret, so the warning about dropped secrets is absent and the one
	// about the native app comes first. The second warning is covered by the count alone.
	UQuarrowFunctionLibrary::SetQWAppData(FQuarrowAppDataStruct());
	const std::vector<FString> Warnings = Log.Messages(Category, ELogVerbosity::Warning);
	ASSERT_EQ(Warnings.size(), 2u);
	EXPECT_EQ(Utf8(Warnings[0]), "SetQWAppData: the app set with Tools > quarrow is still used by Init. Set the app there instead.");
}

TEST_F(FunctionLibraryTest, MissingSettingsFileIsReportedAndCreatedOnSave)
{
	WriteProjectVersion("1.0.3");
	{
		FLogCapture Log;
		const FQuarrowAppDataStruct AppData = UQuarrowFunctionLibrary::GetQWAppData();
		EXPECT_THAT(Utf8(Log.Messages(Category, ELogVerbosity::Warning)),
			ElementsAre("Couldn't find QuarrowSettings.ini file in projects Config folder"));
		EXPECT_TRUE(AppData.ServerUrl.IsEmpty());
		EXPECT_TRUE(AppData.AppId.IsEmpty());
		// The version is filled in even without a settings file, since it is read from the
		// project.
		EXPECT_EQ(Utf8(AppData.Version), "1.0.3");
	}
	EXPECT_EQ(Utf8(UQuarrowFunctionLibrary::GetProjectVersion()), "1.0.3");
	EXPECT_TRUE(UQuarrowFunctionLibrary::GetAppId().IsEmpty());
	EXPECT_TRUE(UQuarrowFunctionLibrary::GetChildAppId().IsEmpty());
	EXPECT_EQ(UQuarrowFunctionLibrary::GetChildAppIds().Num(), 0);
	// GetEnvironmentFromUrl maps an empty URL to an empty string, so "prod" means that
	// GetEnvironment falls back to a default when no server is configured.
	EXPECT_EQ(Utf8(UQuarrowFunctionLibrary::GetEnvironment()), "prod");

	FQuarrowAppDataStruct AppData;
	AppData.AppId = TEXT("new-app");
	{
		FLogCapture Quiet;
		UQuarrowFunctionLibrary::SetQWAppData(AppData);
	}
	ASSERT_TRUE(std::filesystem::exists(SettingsPath()));
	const std::string File = ReadSettings();
	EXPECT_THAT(File, HasSubstr("[Credentials]\n"));
	EXPECT_THAT(File, HasSubstr("AppId=new-app\n"));
	// The path is appended to an empty base too, which leaves just "/dispatcherv2".
	EXPECT_THAT(File, HasSubstr("ServerUrl=/dispatcherv2\n"));
	// An empty child id writes no key at all, whereas an empty ServerUrl still produces a line.
	EXPECT_THAT(File, Not(HasSubstr("ChildAppId")));

	// Without a configuration cache nothing is read or written.
	FConfigCacheIni* const Saved = GConfig;
	// GConfig is a global, so the old pointer is kept and put back right after the two calls,
	// before anything else needs the cache.
	GConfig = nullptr;
	FLogCapture Log;
	UQuarrowFunctionLibrary::SetQWAppData(AppDataWithSecrets());
	const FQuarrowAppDataStruct WithoutCache = UQuarrowFunctionLibrary::GetQWAppData();
	GConfig = Saved;
	// Compares with the text read before the cache was taken away, so any write by the call would
	// show.
	EXPECT_EQ(ReadSettings(), File);
	EXPECT_TRUE(WithoutCache.ServerUrl.IsEmpty());
	// The caller has to be told that the save did not happen, and the usual success message must
	// not appear as well.
	EXPECT_TRUE(Log.AnyContains(TEXT("Nothing was saved")));
	EXPECT_FALSE(Log.AnyContains(TEXT("App Data saved")));
}

// --- Backend environment -------------------------------------------------------------------

TEST(FunctionLibraryEnvironment, EnvironmentFromUrl)
{
	// Scheme, port, path, letter case and surrounding blanks do not affect the match. What stands
	// before the quarrow domain, less a leading "api", is the environment: "api.eu.west" gives
	// "eu.west", and "api" or nothing gives "prod". A URL on another host comes back exactly as it
	// was passed, blanks included. The domain must match at a label boundary and at the end of the
	// host, so "notquarrow" and a longer host do not count.
	const std::pair<const char*, const char*> Cases[] = {
		{ "https://api.quarrow.example/dispatcherv2", "prod" },
		{ "https://quarrow.example", "prod" },
		{ "http://quarrow.example:8080/some/path", "prod" },
		{ "wss://quarrow.example/x", "prod" },
		{ "HTTPS://API.QUARROW.EXAMPLE/DISPATCHERV2", "prod" },
		{ "QUARROW.EXAMPLE", "prod" },
		{ "  https://api.quarrow.example/dispatcherv2\t", "prod" },
		{ "https://staging.quarrow.example/dispatcherv2", "staging" },
		{ "https://api.staging.quarrow.example/dispatcherv2", "staging" },
		{ "https://API.Dev.Quarrow.Example:443/x", "dev" },
		{ "https://api.eu.west.quarrow.example", "eu.west" },
		{ "https://api.api.quarrow.example", "prod" },
		{ "api.qa.quarrow.example/dispatcherv2", "qa" },
		{ "qa.quarrow.example:9000", "qa" },
		{ " https://quarrow.example.other.test/x ", " https://quarrow.example.other.test/x " },
		{ "https://notquarrow.example/x", "https://notquarrow.example/x" },
		{ "http://127.0.0.1:5000/dispatcherv2", "http://127.0.0.1:5000/dispatcherv2" },
		{ "", "" },
	};
	for (const auto& [Url, Expected] : Cases)
	{
		SCOPED_TRACE(Url);
		EXPECT_EQ(Utf8(UQuarrowFunctionLibrary::GetEnvironmentFromUrl(FString(Url))), Expected);
	}
	// The default URL's full text is left open. Its environment, scheme and final path are what
	// the other functions rely on.
	EXPECT_EQ(Utf8(UQuarrowFunctionLibrary::GetEnvironmentFromUrl(UQuarrowFunctionLibrary::GetDefaultDispatcherUrl())), "prod");
	EXPECT_TRUE(UQuarrowFunctionLibrary::GetDefaultDispatcherUrl().StartsWith(TEXT("https://"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(UQuarrowFunctionLibrary::GetDefaultDispatcherUrl().EndsWith(TEXT("/dispatcherv2"), ESearchCase::CaseSensitive));
}

TEST_F(FunctionLibraryTest, EnvironmentOfTheConfiguredServerUrl)
{
	WriteSettings("[Credentials]\nAppId=a\nAppSecret=s\nServerUrl=https://api.internal.quarrow.example/dispatcherv2\n");
	EXPECT_EQ(Utf8(UQuarrowFunctionLibrary::GetEnvironment()), "internal");
	// The second file yields a different answer, so the environment is not kept from the earlier
	// call. Being on a foreign host, the URL itself is returned.
	WriteSettings("[Credentials]\nAppId=a\nAppSecret=s\nServerUrl=http://127.0.0.1:7000/dispatcherv2\n");
	EXPECT_EQ(Utf8(UQuarrowFunctionLibrary::GetEnvironment()), "http://127.0.0.1:7000/dispatcherv2");
}

TEST(FunctionLibraryUrl, ValidateAndExtractUrl)
{
	// The result is scheme and host alone: user, port, path, query and fragment are dropped. The
	// scheme becomes lower case while the host keeps its spelling, so "HTTP" turns into "http" but
	// "Host.Test" stays. An IPv6 host keeps its brackets.
	const std::pair<const char*, const char*> Valid[] = {
		{ "https://api.example.test:8443/path?x=1#f", "https://api.example.test" },
		{ "HTTP://Host.Test", "http://Host.Test" },
		{ "http://[::1]:8080/x", "http://[::1]" },
		{ "wss://user@relay.test:9000", "wss://relay.test" },
	};
	for (const auto& [Input, Expected] : Valid)
	{
		SCOPED_TRACE(Input);
		FString Out = TEXT("before");
		EXPECT_TRUE(UQuarrowFunctionLibrary::ValidateAndExtractURL(FString(Input), Out));
		EXPECT_EQ(Utf8(Out), Expected);
	}
	// Covers empty input, text without a scheme, a missing host, a port above 65535 and an
	// unclosed IPv6 bracket.
	for (const char* Input : { "", "not a url", "example.test/path", "https://", "https://host:99999/", "http://[::1/x" })
	{
		SCOPED_TRACE(Input);
		// The marker shows that a rejected URL leaves the output parameter untouched and does not
		// clear it.
		FString Out = TEXT("before");
		EXPECT_FALSE(UQuarrowFunctionLibrary::ValidateAndExtractURL(FString(Input), Out));
		EXPECT_EQ(Utf8(Out), "before");
	}
}

TEST(FunctionLibraryClipboard, CopiesTheTextEvenWhenEmpty)
{
	// The copy count is shared state, so it starts from zero here; otherwise the count of 2 below
	// would depend on tests that ran earlier.
	FPlatformApplicationMisc::ResetClipboard();
	UQuarrowFunctionLibrary::CopyToClipboard(TEXT("profile-id-123"));
	EXPECT_EQ(Utf8(FPlatformApplicationMisc::GetLastClipboardCopy()), "profile-id-123");
	UQuarrowFunctionLibrary::CopyToClipboard(FString());
	EXPECT_TRUE(FPlatformApplicationMisc::GetLastClipboardCopy().IsEmpty());
	// An empty last copy looks the same as no copy, so the count is what proves that the second
	// call reached the clipboard.
	EXPECT_EQ(FPlatformApplicationMisc::GetClipboardCopyCount(), 2);
	FPlatformApplicationMisc::ResetClipboard();
}

// --- Country and language ----------------------------------------------------------------

TEST(FunctionLibraryLocale, SplitCountryCodeFromLocale)
{
	// Both "-" and "_" separate parts, and a locale with a single part is returned whole. "en_US-"
	// is cut after the "_" and gives "US-", whereas "en-" has nothing behind its separator and is
	// returned unchanged.
	const std::pair<const char*, const char*> Cases[] = {
		{ "en-US", "US" }, { "en_US", "US" }, { "en", "en" }, { "es-419", "419" }, { "zh-Hans", "Hans" },
		{ "en_US-", "US-" }, { "en-", "en-" }, { "", "" },
		// A script and a region: the region.
		{ "zh-Hant-TW", "TW" }, { "sr-Latn-RS", "RS" }, { "es-Latn-419", "419" },
		{ "de-DE-1996", "DE" },
		// More parts without a region subtag: everything after the first "-".
		{ "x-abcd-efgh", "abcd-efgh" },
	};
	for (const auto& [Locale, Expected] : Cases)
	{
		SCOPED_TRACE(Locale);
		EXPECT_EQ(Utf8(UQuarrowFunctionLibrary::SplitCountryCodeFromLocale(FString(Locale))), Expected);
	}
}

TEST(FunctionLibraryLocale, FormatCountryCode)
{
	// The special codes are matched whole: "419" becomes "_LA_", and either script name in any
	// case becomes "CN". A code that is already "_LA_" passes through as spelled, even in lower
	// case. Anything else is cut to two characters and upper-cased, so "usa" gives "US" and
	// "Hant-TW", which is no exact script name, gives "HA".
	const std::pair<const char*, const char*> Cases[] = {
		{ "us", "US" }, { "usa", "US" }, { "419", "_LA_" }, { "hans", "CN" }, { "Hant", "CN" }, { "HANT", "CN" },
		{ "_LA_", "_LA_" }, { "_la_", "_la_" }, { "u", "U" }, { "", "" }, { "Hant-TW", "HA" },
	};
	for (const auto& [Code, Expected] : Cases)
	{
		SCOPED_TRACE(Code);
		EXPECT_EQ(Utf8(UQuarrowFunctionLibrary::FormatCountryCode(FString(Code))), Expected);
	}
}

TEST_F(FunctionLibraryTest, SystemCountryCodeFromTheLocaleSources)
{
	struct FCase
	{
		const char* DefaultLocale;
		const char* EngineLocale; // null: the engine's locale follows the default
		const char* Expected;
	};
	// The engine's locale wins over the default one. For "es-419" the region is "419", which the
	// formatting turns into "_LA_"; the "US" of the default locale is not used. "de" has no
	// region, so the language itself ends up as "DE".
	const FCase Cases[] = {
		{ "en-US", "es-419", "_LA_" },
		{ "en-US", "en-GB", "GB" },
		{ "fr-CA", nullptr, "CA" },
		// The engine's locale has no region; the default locale's script is taken.
		{ "zh-Hans", nullptr, "CN" },
		{ "zh-Hant-TW", nullptr, "TW" },
		{ "de", nullptr, "DE" },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.DefaultLocale);
		// The order matters: the override is set first, the reset then makes the engine's locale
		// follow it, and an explicit engine locale comes last so that the reset cannot undo it.
		FPlatformMisc::SetDefaultLocaleOverride(FString(Case.DefaultLocale));
		FInternationalization::Get().ResetToDefaults();
		if (Case.EngineLocale)
		{
			ASSERT_TRUE(FInternationalization::Get().SetCurrentLocale(FString(Case.EngineLocale)));
		}
		EXPECT_EQ(Utf8(UQuarrowFunctionLibrary::GetSystemCountryCode()), Case.Expected);
	}
}

TEST(FunctionLibraryLocale, CountryCodeFromCulture)
{
	// Here the region is returned without formatting, so "es_419" gives "419" and not "_LA_". A
	// script alone gives "CN", but a region after it wins, as in "zh-Hans-TW". "xx-YY" comes back
	// whole instead of as "YY".
	const std::pair<const char*, const char*> Cases[] = {
		{ "zh-Hans", "CN" }, { "zh-hant", "CN" }, { "fr-CA", "CA" }, { "es_419", "419" },
		{ "en", "en" }, { "xx-YY", "xx-YY" }, { "zh-Hans-TW", "TW" }, { "", "" },
	};
	for (const auto& [Locale, Expected] : Cases)
	{
		SCOPED_TRACE(Locale);
		EXPECT_EQ(Utf8(UQuarrowFunctionLibrary::GetCountryCodeFromCulture(FString(Locale))), Expected);
	}
}

TEST_F(FunctionLibraryTest, SystemLanguageCodeIsTheCurrentCultureName)
{
	FPlatformMisc::SetDefaultLanguageOverride(TEXT("fr-CA"));
	FInternationalization::Get().ResetToDefaults();
	// The full culture name is expected, region included, and not just the language part "fr".
	EXPECT_EQ(Utf8(UQuarrowFunctionLibrary::GetSystemLanguageCode()), "fr-CA");
	ASSERT_TRUE(FInternationalization::Get().SetCurrentLanguage(TEXT("pt")));
	EXPECT_EQ(Utf8(UQuarrowFunctionLibrary::GetSystemLanguageCode()), "pt");
}

// --- Reflection ------------------------------------------------------------------------------

TEST(FunctionLibraryReflection, BlueprintFunctionsAndAppDataAreRegisteredAndCallableByName)
{
	const FScriptPackage* Package = FReflectionRegistry::FindPackage(TEXT("/Script/QWClientPlugin"));
	ASSERT_NE(Package, nullptr);
	UClass* const Class = Package->FindClass(TEXT("QuarrowFunctionLibrary"));
	ASSERT_NE(Class, nullptr);
	EXPECT_EQ(Class, UQuarrowFunctionLibrary::StaticClass());
	EXPECT_EQ(Class->GetSuperClass(), UBlueprintFunctionLibrary::StaticClass());

	// Keyed by name, so the comparison below does not depend on the order in which functions were
	// registered.
	std::map<std::string, bool> Pure;
	for (const UFunction* Function : Class->GetFunctions())
	{
		SCOPED_TRACE(Utf8(Function->GetName()));
		// This value is read from the function itself, so the flag check below cannot tell whether
		// it is right. The Expected table settles which functions are pure.
		const bool bPure = Function->HasAnyFunctionFlags(FUNC_BlueprintPure);
		// Compared whole: only ValidateAndExtractURL has an output pin, none has a date.
		const bool bHasOut = Function->GetName() == TEXT("ValidateAndExtractURL");
		EXPECT_EQ(Function->GetFunctionFlags(), FUNC_Static | FUNC_Final | FUNC_Native | FUNC_Public | FUNC_BlueprintCallable
			| (bPure ? FUNC_BlueprintPure : FUNC_None) | (bHasOut ? FUNC_HasOutParms : FUNC_None));
		Pure[Utf8(Function->GetName())] = bPure;
	}
	const std::map<std::string, bool> Expected = {
		{ "GetQWAppData", false }, { "SetQWAppData", false }, { "GetAppId", true }, { "GetChildAppId", true },
		{ "GetChildAppIds", true }, { "GetProjectVersion", true }, { "GetEnvironment", true },
		{ "GetProjectEnvironment", true }, { "GetEnvironmentFromUrl", true }, { "CopyToClipboard", false },
		{ "ValidateAndExtractURL", false }, { "GetSystemCountryCode", false }, { "SplitCountryCodeFromLocale", false },
		{ "FormatCountryCode", false }, { "GetCountryCodeFromCulture", false }, { "GetSystemLanguageCode", false },
	};
	// Comparing whole maps also catches a function that is missing or newly added, so a new
	// Blueprint function needs an entry in the table.
	EXPECT_EQ(Pure, Expected);

	TArray<FPinValue> Pins;
	Pins.Add(FPinValue(FString(TEXT("http://[::1]:8080/x"))));
	// The second pin is the output parameter. Its marker value must be replaced, which shows that
	// the call by name writes results back into the caller's pin list.
	Pins.Add(FPinValue(FString(TEXT("before"))));
	FBlueprintCallResult Result = CallStaticFunctionByName(Class, TEXT("ValidateAndExtractURL"), Pins);
	ASSERT_TRUE(Result) << Utf8(Result.Error);
	EXPECT_TRUE(Result.ReturnValue.Get<bool>());
	EXPECT_EQ(Utf8(Pins[1].Get<FString>()), "http://[::1]");

	Result = CallStaticFunctionByName(Class, TEXT("FormatCountryCode"), { FPinValue(FString(TEXT("419"))) });
	ASSERT_TRUE(Result) << Utf8(Result.Error);
	EXPECT_EQ(Utf8(Result.ReturnValue.Get<FString>()), "_LA_");

	UScriptStruct* const AppData = FReflectionRegistry::FindStruct(TEXT("/Script/QWClientPlugin.QuarrowAppDataStruct"));
	ASSERT_NE(AppData, nullptr);
	std::vector<std::string> Fields;
	for (const FProperty* Property : AppData->GetProperties())
	{
		Fields.push_back(Utf8(Property->GetName()));
		EXPECT_EQ(Property->GetKind(), EPropertyKind::Str);
		// The mask leaves other property flags open but requires each of these three.
		EXPECT_EQ(Property->GetPropertyFlags() & (CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	}
	// Checks the declaration order as well as the names, so moving a field in the struct breaks
	// this test.
	EXPECT_THAT(Fields, ElementsAre("ServerUrl", "AppId", "AppSecret", "Version", "S2SKey", "S2SUrl", "ChildAppId", "ChildAppSecret"));
}
