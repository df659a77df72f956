#include "QWConfigStore.h"

#include "Containers/StringConv.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "QuarrowNativeConfig.h"

const TCHAR* const FQWConfigStore::SettingsSection = TEXT("Credentials");
const TCHAR* const FQWConfigStore::AppIdKey = TEXT("AppId");
const TCHAR* const FQWConfigStore::AppSecretKey = TEXT("AppSecret");
const TCHAR* const FQWConfigStore::VersionKey = TEXT("Version");
const TCHAR* const FQWConfigStore::ServerUrlKey = TEXT("ServerUrl");
const TCHAR* const FQWConfigStore::S2SKeyKey = TEXT("S2SKey");
const TCHAR* const FQWConfigStore::S2SUrlKey = TEXT("S2SUrl");
const TCHAR* const FQWConfigStore::ChildAppIdKey = TEXT("ChildAppId");
const TCHAR* const FQWConfigStore::ChildAppSecretKey = TEXT("ChildAppSecret");
const TCHAR* const FQWConfigStore::DebugLoggingKey = TEXT("DebugLogging");
const TCHAR* const FQWConfigStore::SecureVersionKey = TEXT("SecureVersion");

namespace
{
	using FNativeConfigPtr = TSharedPtr<const quarrow::NativeConfig, ESPMode::ThreadSafe>;
	using FNativeConfigRef = TSharedRef<const quarrow::NativeConfig, ESPMode::ThreadSafe>;

	const TCHAR* const NativeConfigFileName = TEXT("QuarrowNative.ini");
	const TCHAR* const SettingsFileName = TEXT("QuarrowSettings.ini");

	// The settings file, loaded anew into the configuration cache; null when there is no file
	// (the cache is then not touched) or no cache.
	const FConfigFile* LoadSettingsFile()
	{
		const FString SettingsPath = FQWConfigStore::GetSettingsPath();
		if (!GConfig || !FPaths::FileExists(SettingsPath))
		{
			return nullptr;
		}
		if (!GConfig->LoadFile(SettingsPath))
		{
			return nullptr;
		}
		return GConfig->Find(SettingsPath);
	}

	// One value of the settings file's section "Credentials"; empty when missing.
	FString ReadSetting(const FString& Key)
	{
		FString Value;
		if (const FConfigFile* File = LoadSettingsFile())
		{
			File->GetString(FQWConfigStore::SettingsSection, Key, Value);
		}
		return Value;
	}

	// Whether the settings file holds a non-empty value for the key. Used for the secrets, so
	// that their text is not copied out of the cache only to be tested.
	bool HasSetting(const FString& Key)
	{
		const FConfigFile* File = LoadSettingsFile();
		const FConfigSection* Section = File ? File->FindSection(FQWConfigStore::SettingsSection) : nullptr;
		const FString* Value = Section ? Section->Find(Key) : nullptr;
		return Value && !Value->IsEmpty();
	}

	// The native configuration resolved from the file's text, or null when it does not resolve.
	// A configuration that fails to resolve is released at once; its destructor wipes it.
	FNativeConfigPtr LoadNativeConfig(const FString& Contents)
	{
		const TSharedRef<quarrow::NativeConfig, ESPMode::ThreadSafe> Config = MakeShared<quarrow::NativeConfig, ESPMode::ThreadSafe>();
		const FTCHARToUTF8 Utf8(Contents);
		if (!Config->ResolveContents(Utf8.Get(), static_cast<size_t>(Utf8.Length())))
		{
			return nullptr;
		}
		return Config;
	}

	FString FromUtf8Text(const char* Text)
	{
		return FString(UTF8_TO_TCHAR(Text));
	}

	void ReadNativeConfig(const quarrow::NativeConfig& Config, FQWStoredCredentials& OutCredentials)
	{
		OutCredentials = FQWStoredCredentials();
		OutCredentials.AppId = FromUtf8Text(Config.GetAppId());
		OutCredentials.ServerUrl = FromUtf8Text(Config.GetServerUrl());
		OutCredentials.Version = FromUtf8Text(Config.GetAppVersion());
		const size_t ChildCount = Config.GetChildAppCount();
		for (size_t Index = 0; Index < ChildCount; ++Index)
		{
			FQWStoredChildApp Child;
			Child.AppId = FromUtf8Text(Config.GetChildAppId(Index));
			OutCredentials.ChildApps.Add(Child);
		}
	}

	// The signer of one app of the native configuration. The configuration stays alive as long
	// as any copy of the signer; the secret is assembled inside Sign for each body and never
	// reaches this side.
	AppProfile MakeNativeSigner(const FNativeConfigRef& Config, const FString& AppId)
	{
		return [Config, AppId](const TArray<uint8>& Body) -> FString
		{
			const FTCHARToUTF8 Id(AppId);
			char Signature[quarrow::NativeConfig::kSignatureSize] = {};
			if (!Config->Sign(Id.Get(), Body.GetData(), static_cast<size_t>(Body.Num()), Signature))
			{
				return FString();
			}
			return FromUtf8Text(Signature);
		};
	}

	// The native configuration file's resolved configuration; null when the file is missing
	// (bOutFileFound false) or does not resolve (bOutFileFound true).
	FNativeConfigPtr LoadNativeFile(bool& bOutFileFound)
	{
		FString Contents;
		bOutFileFound = FQWConfigStore::LoadConfigContents(Contents);
		return bOutFileFound ? LoadNativeConfig(Contents) : nullptr;
	}
}

TArray<FString> FQWConfigStore::GetSecretSettingKeys()
{
	TArray<FString> Keys;
	Keys.Add(AppSecretKey);
	Keys.Add(S2SKeyKey);
	Keys.Add(ChildAppSecretKey);
	return Keys;
}

bool FQWConfigStore::IsSupported()
{
	return true;
}

FString FQWConfigStore::GetConfigPath()
{
	return FPaths::ProjectConfigDir() + NativeConfigFileName;
}

FString FQWConfigStore::GetSettingsPath()
{
	return FConfigCacheIni::NormalizeConfigIniPath(FPaths::ProjectConfigDir() + SettingsFileName);
}

bool FQWConfigStore::LoadConfigContents(FString& OutContents)
{
	return FFileHelper::LoadFileToString(OutContents, *GetConfigPath());
}

EQWConfigState FQWConfigStore::DetectState()
{
	bool bNativeFileFound = false;
	const FNativeConfigPtr Native = LoadNativeFile(bNativeFileFound);
	if (bNativeFileFound)
	{
		return Native.IsValid() ? EQWConfigState::Ready : EQWConfigState::Invalid;
	}
	FQWStoredCredentials Legacy;
	if (ResolveLegacy(Legacy))
	{
		return EQWConfigState::Legacy;
	}
	if (!ReadSetting(SecureVersionKey).IsEmpty())
	{
		return EQWConfigState::Invalid;
	}
	return EQWConfigState::None;
}

bool FQWConfigStore::ResolveLegacy(FQWStoredCredentials& OutCredentials)
{
	const FString AppId = ReadSetting(AppIdKey);
	if (AppId.IsEmpty() || !HasSetting(AppSecretKey))
	{
		return false;
	}
	OutCredentials = FQWStoredCredentials();
	OutCredentials.AppId = AppId;
	OutCredentials.ServerUrl = ReadSetting(ServerUrlKey);
	OutCredentials.Version = ReadSetting(VersionKey);
	const FString ChildAppId = ReadSetting(ChildAppIdKey);
	if (!ChildAppId.IsEmpty() && HasSetting(ChildAppSecretKey))
	{
		FQWStoredChildApp Child;
		Child.AppId = ChildAppId;
		OutCredentials.ChildApps.Add(Child);
	}
	return true;
}

bool FQWConfigStore::Resolve(FQWStoredCredentials& OutCredentials)
{
	bool bNativeFileFound = false;
	const FNativeConfigPtr Native = LoadNativeFile(bNativeFileFound);
	if (bNativeFileFound)
	{
		if (!Native.IsValid())
		{
			return false;
		}
		ReadNativeConfig(*Native, OutCredentials);
		return true;
	}
	return ResolveLegacy(OutCredentials);
}

bool FQWConfigStore::ResolveAppProfiles(FQWStoredCredentials& OutCredentials, TMap<FString, AppProfile>& OutProfiles)
{
	OutProfiles.Empty();
	bool bNativeFileFound = false;
	const FNativeConfigPtr Native = LoadNativeFile(bNativeFileFound);
	if (!Native.IsValid())
	{
		return false;
	}
	ReadNativeConfig(*Native, OutCredentials);

	TArray<FString> AppIds;
	AppIds.Add(OutCredentials.AppId);
	for (const FQWStoredChildApp& Child : OutCredentials.ChildApps)
	{
		AppIds.Add(Child.AppId);
	}
	const FNativeConfigRef Config = Native.ToSharedRef();
	for (const FString& AppId : AppIds)
	{
		// The map's keys ignore letter case: an id equal to an earlier one but for case
		// replaces its signer.
		OutProfiles.Add(AppId, MakeNativeSigner(Config, AppId));
	}
	return true;
}

FString FQWConfigStore::ResolveAppId()
{
	FQWStoredCredentials Credentials;
	Resolve(Credentials);
	return Credentials.AppId;
}

TArray<FString> FQWConfigStore::ResolveChildAppIds()
{
	FQWStoredCredentials Credentials;
	Resolve(Credentials);
	TArray<FString> Ids;
	for (const FQWStoredChildApp& Child : Credentials.ChildApps)
	{
		Ids.Add(Child.AppId);
	}
	return Ids;
}

FString FQWConfigStore::ResolveServerUrl()
{
	FQWStoredCredentials Credentials;
	Resolve(Credentials);
	return Credentials.ServerUrl;
}

bool FQWConfigStore::ResolveDebugLogging()
{
	return ReadSetting(DebugLoggingKey).ToBool();
}
