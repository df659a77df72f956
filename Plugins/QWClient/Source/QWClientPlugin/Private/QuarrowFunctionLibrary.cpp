/*
 * Answers questions about the app's settings, its server environment and the machine's country and
 * language, with small URL and clipboard helpers beside them. App ids and the server URL in use
 * come from the resolve calls of FQWConfigStore, while GetQWAppData and SetQWAppData also read and
 * write the settings ini through GConfig. Secrets stay out of that ini path in both directions.
 * The environment name is cut out of the host of the server URL. A country code starts as a region
 * or locale name, is split if needed, and is then normalized by FormatCountryCode.
 */
#include "QuarrowFunctionLibrary.h"

#include "GenericPlatform/GenericPlatformHttp.h"
#include "HAL/PlatformApplicationMisc.h"
#include "HAL/PlatformMisc.h"
#include "Internationalization/Culture.h"
#include "Internationalization/Internationalization.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "QWClientPlugin.h"
#include "QWConfigStore.h"

namespace
{
	const TCHAR* const ServiceDomain = TEXT("quarrow.example");
	const TCHAR* const DefaultDispatcherUrl = TEXT("https://api.quarrow.example/dispatcherv2");

	const TCHAR* const DispatcherPath = TEXT("/dispatcherv2");
	const TCHAR* const S2SDispatcherPath = TEXT("/s2sdispatcher");
	const TCHAR* const ProdEnvironment = TEXT("prod");

	const TCHAR* const ProjectSettingsSection = TEXT("/Script/EngineSettings.GeneralProjectSettings");
	const TCHAR* const ProjectVersionKey = TEXT("ProjectVersion");

	FString ReadProjectVersion()
	{
		// Stays empty when the configuration cache does not exist or the key is missing, so
		// callers get an empty version and no error.
		FString Version;
		if (GConfig)
		{
			GConfig->GetString(ProjectSettingsSection, ProjectVersionKey, Version, GGameIni);
		}
		return Version;
	}

	// A region subtag of a locale name: two ASCII letters or three ASCII digits.
	bool IsRegionSubtag(const FString& Subtag)
	{
		// Explicit ranges keep the test to ASCII, so accented or non-Latin letters do not count as
		// a region.
		auto IsLetter = [](TCHAR C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'); };
		auto IsDigit = [](TCHAR C) { return C >= u'0' && C <= u'9'; };
		// "TW" and "419" pass. A script subtag such as "Hant" fails because it has four
		// characters, and "yue" fails because a three-character subtag must be all digits.
		if (Subtag.Len() == 2)
		{
			return IsLetter(Subtag[0]) && IsLetter(Subtag[1]);
		}
		if (Subtag.Len() == 3)
		{
			return IsDigit(Subtag[0]) && IsDigit(Subtag[1]) && IsDigit(Subtag[2]);
		}
		return false;
	}
}

FString UQuarrowFunctionLibrary::GetServiceDomain()
{
	return FString(ServiceDomain);
}

FString UQuarrowFunctionLibrary::GetDefaultDispatcherUrl()
{
	return FString(DefaultDispatcherUrl);
}

// Builds the result in two passes: the ini file gives both URLs, then the resolved credentials
// give the app ids and may replace the server URL. S2SUrl has no second source here, so it stays
// empty when the file is absent.
FQuarrowAppDataStruct UQuarrowFunctionLibrary::GetQWAppData()
{
	FQuarrowAppDataStruct AppData;
	const FString SettingsPath = FQWConfigStore::GetSettingsPath();
	const EQWConfigState State = FQWConfigStore::DetectState();

	if (GConfig && FPaths::FileExists(SettingsPath))
	{
		// The path serves as the cache key, so the file has to be loaded under it before the two
		// reads below can find anything.
		GConfig->LoadFile(SettingsPath);
		GConfig->GetString(FQWConfigStore::SettingsSection, FQWConfigStore::ServerUrlKey, AppData.ServerUrl, SettingsPath);
		GConfig->GetString(FQWConfigStore::SettingsSection, FQWConfigStore::S2SUrlKey, AppData.S2SUrl, SettingsPath);
		// "AppSecret", "ChildAppSecret" and "S2SKey" are not read: settings that are only
		// shown never carry a secret.
	}
	else
	{
		UE_LOG(LogQuarrow, Warning, TEXT("Couldn't find QuarrowSettings.ini file in projects Config folder"));
	}

	AppData.Version = ReadProjectVersion();

	FQWStoredCredentials Resolved;
	FQWConfigStore::Resolve(Resolved);
	AppData.AppId = Resolved.AppId;
	// Only a non-empty resolved URL replaces the one from the file; without this test an empty one
	// would erase it.
	if (!Resolved.ServerUrl.IsEmpty())
	{
		AppData.ServerUrl = Resolved.ServerUrl;
	}
	// The struct has room for one child app, so the first of the list stands for all of them, as
	// in GetChildAppId.
	if (Resolved.ChildApps.Num() > 0)
	{
		AppData.ChildAppId = Resolved.ChildApps[0].AppId;
	}

	if (State != EQWConfigState::Legacy && !Resolved.AppId.IsEmpty())
	{
		UE_LOG(LogQuarrow, Warning, TEXT("GetQWAppData does not return app secrets set with Tools > quarrow. Use Init to initialize quarrow."));
	}
	return AppData;
}

// Saves ids and URLs to the settings ini, creating the file if needed. Values are written first,
// secret keys are removed next, and one flush at the end puts both changes on disk together.
void UQuarrowFunctionLibrary::SetQWAppData(FQuarrowAppDataStruct appData)
{
	const FString SettingsPath = FQWConfigStore::GetSettingsPath();
	if (!GConfig)
	{
		UE_LOG(LogQuarrow, Warning, TEXT("SetQWAppData: the configuration cache is not available. Nothing was saved to %s"), *SettingsPath);
		return;
	}
	if (!FPaths::FileExists(SettingsPath))
	{
		FFileHelper::SaveStringToFile(FString(), *SettingsPath);
	}
	// Brings the keys already in the file into the cache, so that the flush writes them back along
	// with the changed ones.
	GConfig->LoadFile(SettingsPath);

	const TCHAR* const Section = FQWConfigStore::SettingsSection;
	GConfig->SetString(Section, FQWConfigStore::AppIdKey, *appData.AppId, SettingsPath);
	// The version comes from the project settings; appData.Version is ignored.
	GConfig->SetString(Section, FQWConfigStore::VersionKey, *ReadProjectVersion(), SettingsPath);
	GConfig->SetString(Section, FQWConfigStore::ServerUrlKey, *(appData.ServerUrl + DispatcherPath), SettingsPath);
	GConfig->SetString(Section, FQWConfigStore::S2SUrlKey, *(appData.ServerUrl + S2SDispatcherPath), SettingsPath);
	// An empty child id leaves the stored one in place, so this call cannot clear it.
	if (!appData.ChildAppId.IsEmpty())
	{
		GConfig->SetString(Section, FQWConfigStore::ChildAppIdKey, *appData.ChildAppId, SettingsPath);
	}
	// The settings file keeps no secret: the given ones are not written, and plain-text ones
	// that an older tool wrote are removed.
	for (const FString& SecretKey : FQWConfigStore::GetSecretSettingKeys())
	{
		GConfig->RemoveKey(Section, *SecretKey, SettingsPath);
	}
	// Writes this one file; false keeps it in the cache afterwards.
	GConfig->Flush(false, SettingsPath);

	if (!appData.AppSecret.IsEmpty() || !appData.ChildAppSecret.IsEmpty() || !appData.S2SKey.IsEmpty())
	{
		UE_LOG(LogQuarrow, Warning, TEXT("SetQWAppData: app secrets and the server-to-server key are not saved to QuarrowSettings.ini. Set the app with Tools > quarrow instead."));
	}
	if (FPaths::FileExists(FQWConfigStore::GetConfigPath()))
	{
		UE_LOG(LogQuarrow, Warning, TEXT("SetQWAppData: the app set with Tools > quarrow is still used by Init. Set the app there instead."));
	}
	UE_LOG(LogQuarrow, Warning, TEXT("App Data saved to config file at %s, please restart Unreal Editor for changes to take effect"), *SettingsPath);
}

FString UQuarrowFunctionLibrary::GetAppId()
{
	return FQWConfigStore::ResolveAppId();
}

// Gives the first resolved child id, or an empty string when there is none.
FString UQuarrowFunctionLibrary::GetChildAppId()
{
	const TArray<FString> ChildAppIds = FQWConfigStore::ResolveChildAppIds();
	return ChildAppIds.Num() > 0 ? ChildAppIds[0] : FString();
}

TArray<FString> UQuarrowFunctionLibrary::GetChildAppIds()
{
	return FQWConfigStore::ResolveChildAppIds();
}

FString UQuarrowFunctionLibrary::GetProjectVersion()
{
	return ReadProjectVersion();
}

FString UQuarrowFunctionLibrary::GetEnvironment()
{
	FString ServerUrl = FQWConfigStore::ResolveServerUrl();
	// With no URL configured the default dispatcher is assumed, which GetEnvironmentFromUrl turns
	// into "prod".
	if (ServerUrl.IsEmpty())
	{
		ServerUrl = DefaultDispatcherUrl;
	}
	return GetEnvironmentFromUrl(ServerUrl);
}

FString UQuarrowFunctionLibrary::GetProjectEnvironment()
{
	return GetEnvironment();
}

FString UQuarrowFunctionLibrary::GetEnvironmentFromUrl(const FString& ServerUrl)
{
	FString Host = ServerUrl.TrimStartAndEnd();
	const int32 SchemeEnd = Host.Find(TEXT("://"), ESearchCase::CaseSensitive);
	if (SchemeEnd != INDEX_NONE)
	{
		// The scheme has to go first, since its own colon and slashes would otherwise be taken for
		// the port and path separators below.
		Host.RightChopInline(SchemeEnd + 3);
	}
	int32 Cut = INDEX_NONE;
	if (Host.FindChar(u'/', Cut))
	{
		Host.LeftInline(Cut);
	}
	if (Host.FindChar(u':', Cut))
	{
		Host.LeftInline(Cut);
	}
	Host.ToLowerInline();

	const FString Domain(ServiceDomain);
	// The added dot demands a whole label: "notquarrow.example" ends with the domain text but is
	// not a subdomain of it.
	if (!Host.Equals(Domain, ESearchCase::IgnoreCase) && !Host.EndsWith(FString(TEXT(".")) + Domain, ESearchCase::IgnoreCase))
	{
		return ServerUrl;
	}
	FString Prefix = Host.LeftChop(Domain.Len());
	if (Prefix.EndsWith(TEXT("."), ESearchCase::CaseSensitive))
	{
		Prefix.LeftChopInline(1);
	}
	if (Prefix.StartsWith(TEXT("api."), ESearchCase::IgnoreCase))
	{
		Prefix.RightChopInline(4);
	}
	// For a bare "api" host the dot was already chopped off, so the "api." test above misses it
	// and it is handled here.
	if (Prefix.Equals(TEXT("api"), ESearchCase::IgnoreCase))
	{
		Prefix.Empty();
	}
	return Prefix.IsEmpty() ? FString(ProdEnvironment) : Prefix;
}

void UQuarrowFunctionLibrary::CopyToClipboard(const FString& TextString)
{
	FPlatformApplicationMisc::ClipboardCopy(*TextString);
}

// Reduces a URL to scheme and host, dropping the rest. OutURL is written only on success, so after
// false it still holds whatever the caller put there.
bool UQuarrowFunctionLibrary::ValidateAndExtractURL(const FString& InputURL, FString& OutURL)
{
	if (InputURL.IsEmpty())
	{
		return false;
	}
	// Valid: an absolute URL with a scheme and a host.
	const TOptional<FQWUrlParts> Parts = FGenericPlatformHttp::ParseUrl(InputURL);
	if (!Parts.IsSet() || Parts->Scheme.IsEmpty() || Parts->Host.IsEmpty())
	{
		return false;
	}
	// An IPv6 literal gets its brackets back, so that the result is a URL again.
	const FString Host = Parts->Host.Contains(TEXT(":"), ESearchCase::CaseSensitive) ? FString::Printf(TEXT("[%s]"), *Parts->Host) : Parts->Host;
	OutURL = FString::Printf(TEXT("%s://%s"), *Parts->Scheme, *Host);
	return true;
}

FString UQuarrowFunctionLibrary::GetSystemCountryCode()
{
	// The platform has no current-locale country of its own apart from the default locale
	// below, so the engine's current locale comes first.
	FString CountryCode = FInternationalization::Get().GetCurrentLocale()->GetRegion();
	if (CountryCode.IsEmpty())
	{
		// Reached when the current locale names no region, as with a plain language.
		CountryCode = SplitCountryCodeFromLocale(FPlatformMisc::GetDefaultLocale());
	}
	return FormatCountryCode(CountryCode);
}

// Takes the part after the first hyphen, or failing that after the first underscore: "en-US" and
// "en_US" both give "US". "zh-Hans" gives "Hans", which FormatCountryCode maps later. A name
// without a usable separator comes back whole.
FString UQuarrowFunctionLibrary::SplitCountryCodeFromLocale(FString locale)
{
	int32 Separator = INDEX_NONE;
	if (locale.FindChar(u'-', Separator))
	{
		const FString Rest = locale.RightChop(Separator + 1);
		if (!Rest.IsEmpty())
		{
			// A name with a script and a region ("zh-Hant-TW") gives its region.
			if (Rest.Contains(TEXT("-"), ESearchCase::CaseSensitive))
			{
				TArray<FString> Subtags;
				Rest.ParseIntoArray(Subtags, TEXT("-"), true);
				for (const FString& Subtag : Subtags)
				{
					if (IsRegionSubtag(Subtag))
					{
						return Subtag;
					}
				}
			}
			// Covers a single subtag of whatever kind, and several subtags of which none looks
			// like a region.
			return Rest;
		}
	}
	if (locale.FindChar(u'_', Separator))
	{
		const FString Rest = locale.RightChop(Separator + 1);
		if (!Rest.IsEmpty())
		{
			return Rest;
		}
	}
	return locale;
}

// Maps the special cases first and cuts everything else to two upper-case characters, so "us"
// becomes "US". Empty input stays empty.
FString UQuarrowFunctionLibrary::FormatCountryCode(FString CountryCode)
{
	if (CountryCode.Equals(TEXT("419"), ESearchCase::IgnoreCase))
	{
		return FString(TEXT("_LA_"));
	}
	if (CountryCode.Equals(TEXT("Hans"), ESearchCase::IgnoreCase) || CountryCode.Equals(TEXT("Hant"), ESearchCase::IgnoreCase))
	{
		return FString(TEXT("CN"));
	}
	// Lets an already formatted value through; the cut below would shorten it to "_L".
	if (CountryCode.Equals(TEXT("_LA_"), ESearchCase::IgnoreCase))
	{
		return CountryCode;
	}
	return CountryCode.ToUpper().Left(2);
}

FString UQuarrowFunctionLibrary::GetCountryCodeFromCulture(FString locale)
{
	// These names carry a script but no region, so one is added for the culture lookup to report.
	if (locale.Equals(TEXT("zh-hans"), ESearchCase::IgnoreCase) || locale.Equals(TEXT("zh-hant"), ESearchCase::IgnoreCase))
	{
		locale += TEXT("-CN");
	}
	FString Region;
	if (const FCulturePtr Culture = FInternationalization::Get().GetCulture(locale))
	{
		Region = Culture->GetRegion();
	}
	// An unknown culture, or one without a region, gives the locale name itself, so the result is
	// not necessarily a country code.
	return Region.IsEmpty() ? locale : Region;
}

// Returns the full culture name, which can include a region, as in "en-US".
FString UQuarrowFunctionLibrary::GetSystemLanguageCode()
{
	FString Language = FInternationalization::Get().GetCurrentCulture()->GetName();
	if (Language.IsEmpty())
	{
		Language = FPlatformMisc::GetDefaultLanguage();
	}
	return Language;
}
