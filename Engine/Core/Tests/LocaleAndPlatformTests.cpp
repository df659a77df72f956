/*
 * Checks how the default language and locale are derived from the POSIX environment, how cultures
 * are looked up and overridden, and how the platform name and the clipboard behave. The locale
 * tests set their four variables for a scope, read the platform defaults directly, then call
 * ResetToDefaults and read them again as the current culture and locale. Overrides and the current
 * culture are shared by the whole process, so the fixture clears them after its tests. The
 * platform tests undo their own changes at their end.
 */
#include "CoreMinimal.h"
#include "CoreTestUtils.h"
#include "HAL/PlatformApplicationMisc.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProperties.h"
#include "Internationalization/Culture.h"
#include "Internationalization/Internationalization.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace QWCoreTest;

namespace
{
	struct FLocaleEnv
	{
		const char* LcAll;
		const char* LcMessages;
		const char* LcNumeric;
		const char* Lang;
	};

	// Sets the four locale variables (null unsets one) for the test's scope.
	class FScopedLocaleEnv
	{
	public:
		explicit FScopedLocaleEnv(const FLocaleEnv& Env)
			: All("LC_ALL", Env.LcAll), Messages("LC_MESSAGES", Env.LcMessages), Numeric("LC_NUMERIC", Env.LcNumeric), Lang("LANG", Env.Lang)
		{
		}

	private:
		FScopedEnv All;
		FScopedEnv Messages;
		FScopedEnv Numeric;
		FScopedEnv Lang;
	};

	class LocaleTest : public ::testing::Test
	{
	protected:
		// Clears both overrides before the reset, because ResetToDefaults picks up the platform
		// defaults and an override still set would carry over into the next test.
		void TearDown() override
		{
			FPlatformMisc::SetDefaultLanguageOverride(FString());
			FPlatformMisc::SetDefaultLocaleOverride(FString());
			FInternationalization::Get().ResetToDefaults();
		}
	};

	std::string Name(const FCultureRef& Culture) { return ToUtf8(Culture->GetName()); }
}

TEST_F(LocaleTest, DefaultsFollowThePosixEnvironment)
{
	struct FCase { FLocaleEnv Env; const char* Language; const char* Locale; };
	// LC_ALL decides both values, then LC_MESSAGES decides the language and LC_NUMERIC the locale,
	// and LANG fills what is left. An empty variable counts as unset: with LC_ALL "", LC_MESSAGES
	// es_MX and LANG fr_FR, the language is es-MX and the locale fr-FR. A codeset is dropped, and
	// @latin becomes a script before the region, as in sr-Latn-RS.
	const FCase Cases[] = {
		{{nullptr, nullptr, nullptr, "fr_CA.UTF-8"}, "fr-CA", "fr-CA"},
		{{nullptr, nullptr, nullptr, nullptr}, "en-US", "en-US"},
		{{nullptr, nullptr, nullptr, "C"}, "en-US", "en-US"},
		{{nullptr, nullptr, nullptr, "POSIX"}, "en-US", "en-US"},
		{{nullptr, nullptr, nullptr, "C.UTF-8"}, "en-US", "en-US"},
		{{nullptr, nullptr, nullptr, "UTF-8"}, "en-US", "en-US"},
		{{"pt_BR.UTF-8", "de_DE", "de_DE", "fr_FR"}, "pt-BR", "pt-BR"},
		{{"", "es_MX.UTF-8", nullptr, "fr_FR"}, "es-MX", "fr-FR"},
		{{nullptr, nullptr, "en_GB.UTF-8", "en_US.UTF-8"}, "en-US", "en-GB"},
		{{nullptr, nullptr, nullptr, "de_DE@euro"}, "de-DE", "de-DE"},
		{{nullptr, nullptr, nullptr, "sr_RS.UTF-8@latin"}, "sr-Latn-RS", "sr-Latn-RS"},
		{{nullptr, nullptr, nullptr, "zh_TW.Big5"}, "zh-TW", "zh-TW"},
		{{nullptr, nullptr, nullptr, "es_419"}, "es-419", "es-419"},
	};
	for (const FCase& C : Cases)
	{
		// Built anew for each row, so a null entry unsets the variable and no row sees the values
		// of the one before.
		FScopedLocaleEnv Env(C.Env);
		EXPECT_EQ(ToUtf8(FPlatformMisc::GetDefaultLanguage()), C.Language) << C.Env.Lang;
		EXPECT_EQ(ToUtf8(FPlatformMisc::GetDefaultLocale()), C.Locale) << C.Env.Lang;
		FInternationalization::Get().ResetToDefaults();
		EXPECT_EQ(Name(FInternationalization::Get().GetCurrentCulture()), C.Language) << C.Env.Lang;
		EXPECT_EQ(Name(FInternationalization::Get().GetCurrentLocale()), C.Locale) << C.Env.Lang;
	}

	FScopedLocaleEnv Env({nullptr, nullptr, nullptr, "fr_CA.UTF-8"});
	FInternationalization::Get().ResetToDefaults();
	const FCultureRef Culture = FInternationalization::Get().GetCurrentCulture();
	EXPECT_EQ(ToUtf8(Culture->GetTwoLetterISOLanguageName()), "fr");
	EXPECT_EQ(ToUtf8(Culture->GetRegion()), "CA");
}

TEST_F(LocaleTest, UnknownDefaultsFallBackToTheLanguageThenEnglish)
{
	struct FCase { const char* Lang; const char* Culture; };
	// An unknown region or script drops the name to its bare language, so de_Abcd_DE gives de and
	// not de-DE. With an unknown language too, the result is en-US.
	const FCase Cases[] = { {"fr_QQ", "fr"}, {"xx_YY", "en-US"}, {"de_Abcd_DE", "de"} };
	for (const FCase& C : Cases)
	{
		FScopedLocaleEnv Env({nullptr, nullptr, nullptr, C.Lang});
		FInternationalization::Get().ResetToDefaults();
		EXPECT_EQ(Name(FInternationalization::Get().GetCurrentCulture()), C.Culture) << C.Lang;
	}
}

TEST_F(LocaleTest, CultureLookup)
{
	struct FCase { const char16_t* Query; const char* Name; const char* Language; const char* Script; const char* Region; };
	// Lookup ignores case and takes an underscore as a separator, so EN_us finds en-US. A missing
	// part reads as empty, and the language code may have three letters, as in fil.
	const FCase Known[] = {
		{u"zh-hans-cn", "zh-Hans-CN", "zh", "Hans", "CN"},
		{u"zh-Hans", "zh-Hans", "zh", "Hans", ""},
		{u"es-419", "es-419", "es", "", "419"},
		{u"EN_us", "en-US", "en", "", "US"},
		{u"en", "en", "en", "", ""},
		{u"fil-PH", "fil-PH", "fil", "", "PH"},
	};
	for (const FCase& C : Known)
	{
		const FCulturePtr Culture = FInternationalization::Get().GetCulture(FString(C.Query));
		// Stops the test here, since the checks below dereference the pointer.
		ASSERT_TRUE(Culture.IsValid()) << C.Name;
		EXPECT_EQ(ToUtf8(Culture->GetName()), C.Name);
		EXPECT_EQ(ToUtf8(Culture->GetTwoLetterISOLanguageName()), C.Language);
		EXPECT_EQ(ToUtf8(Culture->GetScript()), C.Script);
		EXPECT_EQ(ToUtf8(Culture->GetRegion()), C.Region);
	}
	// Lookup is stricter than the defaults: en-ZZ is not shortened to en but gives an invalid
	// pointer, as do stray separators and extra parts.
	for (const char16_t* Unknown : {u"", u"e", u"english", u"tlh", u"en-ZZ", u"en-US-x", u"zh-Qqqq", u"en-", u"-US", u"en-999", u"en US"})
	{
		EXPECT_FALSE(FInternationalization::Get().GetCulture(FString(Unknown)).IsValid()) << ToUtf8(FString(Unknown));
	}
}

TEST_F(LocaleTest, OverridesForTests)
{
	FInternationalization& I18n = FInternationalization::Get();
	ASSERT_TRUE(I18n.SetCurrentLanguage(TEXT("ja-JP")));
	// Changes the locale alone; the culture follows the language and stays ja-JP.
	ASSERT_TRUE(I18n.SetCurrentLocale(TEXT("pt-br")));
	EXPECT_EQ(Name(I18n.GetCurrentCulture()), "ja-JP");
	EXPECT_EQ(Name(I18n.GetCurrentLanguage()), "ja-JP");
	EXPECT_EQ(ToUtf8(I18n.GetCurrentLocale()->GetRegion()), "BR");
	// A failed change returns false and keeps the culture already set.
	EXPECT_FALSE(I18n.SetCurrentCulture(TEXT("bogus")));
	EXPECT_EQ(Name(I18n.GetCurrentCulture()), "ja-JP");
	// Setting the culture moves the locale as well, here from pt-BR to it-IT.
	ASSERT_TRUE(I18n.SetCurrentCulture(TEXT("it-IT")));
	EXPECT_EQ(Name(I18n.GetCurrentLocale()), "it-IT");

	FPlatformMisc::SetDefaultLocaleOverride(TEXT("zh-Hans"));
	FPlatformMisc::SetDefaultLanguageOverride(TEXT("ko-KR"));
	EXPECT_EQ(ToUtf8(FPlatformMisc::GetDefaultLocale()), "zh-Hans");
	EXPECT_EQ(ToUtf8(FPlatformMisc::GetDefaultLanguage()), "ko-KR");
	I18n.ResetToDefaults();
	EXPECT_EQ(Name(I18n.GetCurrentLocale()), "zh-Hans");
	EXPECT_EQ(Name(I18n.GetCurrentLanguage()), "ko-KR");
}

TEST(PlatformTests, PlatformNameAndItsOverride)
{
	EXPECT_STREQ(FPlatformProperties::IniPlatformName(), "Linux");
	FPlatformProperties::SetPlatformNameOverride(TEXT("Mac"));
	// Kept across the next override to show that a returned name is not overwritten by a later
	// one.
	const char* Mac = FPlatformProperties::IniPlatformName();
	EXPECT_STREQ(Mac, "Mac");
	EXPECT_STREQ(FPlatformProperties::PlatformName(), "Mac");
	FPlatformProperties::SetPlatformNameOverride(TEXT("Windows"));
	EXPECT_STREQ(FPlatformProperties::IniPlatformName(), "Windows");
	EXPECT_STREQ(Mac, "Mac"); // an earlier result stays readable
	// An empty string removes the override.
	FPlatformProperties::SetPlatformNameOverride(FString());
	EXPECT_STREQ(FPlatformProperties::IniPlatformName(), "Linux");
}

TEST(PlatformTests, ClipboardRecordsWhatWasCopied)
{
	FPlatformApplicationMisc::ResetClipboard();
	EXPECT_EQ(FPlatformApplicationMisc::GetClipboardCopyCount(), 0);
	FPlatformApplicationMisc::ClipboardCopy(TEXT("https://api.example.com"));
	EXPECT_TRUE(FPlatformApplicationMisc::GetLastClipboardCopy().Equals(TEXT("https://api.example.com"), ESearchCase::CaseSensitive));
	// Goes through the other class yet raises the same count to 2, so both share one clipboard,
	// and copying empty text counts as a copy.
	FPlatformMisc::ClipboardCopy(TEXT(""));
	EXPECT_EQ(FPlatformApplicationMisc::GetClipboardCopyCount(), 2);
	// Starts non-empty, so that an empty result proves the paste replaced it.
	FString Pasted(TEXT("x"));
	FPlatformApplicationMisc::ClipboardPaste(Pasted);
	EXPECT_TRUE(Pasted.IsEmpty());
	// A null pointer is accepted and reads back as empty text.
	FPlatformApplicationMisc::ClipboardCopy(nullptr);
	FPlatformMisc::ClipboardPaste(Pasted);
	EXPECT_TRUE(Pasted.IsEmpty());
	FPlatformApplicationMisc::ResetClipboard();
}
