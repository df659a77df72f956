#pragma once

#include "CoreMinimal.h"
#include "AppProfile.h"
#include "QWConfigStore.generated.h"

// Which of the project's configuration files configures the app.
UENUM(BlueprintType)
enum class EQWConfigState : uint8
{
	// No native configuration file, and the settings file holds no app with a secret and no
	// "SecureVersion".
	None = 0,
	// No native configuration file; the settings file written by an older tool holds a
	// non-empty "AppId" and "AppSecret".
	Legacy = 1,
	// The native configuration file can be read and resolves.
	Ready = 2,
	// The native configuration file can be read and does not resolve; or there is none, the
	// settings file holds no app with a secret, and its "SecureVersion" is set.
	Invalid = 3,
};

// One child app of the resolved configuration.
USTRUCT(BlueprintType)
struct QWCLIENTPLUGIN_API FQWStoredChildApp
{
	GENERATED_BODY()

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Quarrow")
	FString AppId;

	// Not filled by the configuration store.
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Quarrow")
	FString AppName;
};

// The resolved app settings of the project. Never holds a secret.
USTRUCT(BlueprintType)
struct QWCLIENTPLUGIN_API FQWStoredCredentials
{
	GENERATED_BODY()

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Quarrow")
	FString AppId;

	// Not filled by the configuration store.
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Quarrow")
	FString AppName;

	// As configured; may be empty.
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Quarrow")
	FString ServerUrl;

	// As configured; may be empty.
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Quarrow")
	FString Version;

	// In the order of the file.
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Quarrow")
	TArray<FQWStoredChildApp> ChildApps;
};

// Finds and reads the two files of the project's configuration folder that can configure the
// client:
//   "QuarrowNative.ini"   the native configuration file, read by quarrow::NativeConfig; it names
//                         the apps and signs request bodies without exposing their secrets;
//   "QuarrowSettings.ini" the settings file, section "Credentials", read and written through
//                         the configuration cache (GConfig).
// The native file decides whenever it exists; the settings file is only consulted without one.
//
// Secrets in the settings file: files written by older tools may hold "AppSecret",
// "ChildAppSecret" and "S2SKey" in plain text. They are still read to tell the Legacy state
// (only whether "AppSecret" and "ChildAppSecret" are empty), but nothing here hands a secret
// out, and UQuarrowFunctionLibrary::SetQWAppData removes them instead of writing them.
//
// The store keeps no state and logs nothing: every call reads the files anew, and failures are
// false or empty results. Game thread.
class QWCLIENTPLUGIN_API FQWConfigStore
{
public:
	// The settings section and the keys of the settings file.
	static const TCHAR* const SettingsSection;
	static const TCHAR* const AppIdKey;
	static const TCHAR* const AppSecretKey;
	static const TCHAR* const VersionKey;
	static const TCHAR* const ServerUrlKey;
	static const TCHAR* const S2SKeyKey;
	static const TCHAR* const S2SUrlKey;
	static const TCHAR* const ChildAppIdKey;
	static const TCHAR* const ChildAppSecretKey;
	static const TCHAR* const DebugLoggingKey;
	static const TCHAR* const SecureVersionKey;

	// The settings-file keys whose values are secrets, which the settings file must not keep.
	static TArray<FString> GetSecretSettingKeys();

	// Whether the app configuration can be read on this platform.
	static bool IsSupported();

	// FPaths::ProjectConfigDir() followed directly by "QuarrowNative.ini".
	static FString GetConfigPath();
	// FPaths::ProjectConfigDir() followed by "QuarrowSettings.ini", normalised as the
	// configuration cache keys its files.
	static FString GetSettingsPath();

	// The whole native configuration file as text; false when it is missing or unreadable.
	static bool LoadConfigContents(FString& OutContents);

	static EQWConfigState DetectState();

	// The app of the settings file: true when it holds a non-empty "AppId" and "AppSecret".
	// OutCredentials is left as it was on false.
	static bool ResolveLegacy(FQWStoredCredentials& OutCredentials);

	// The native file when it exists (false when it does not resolve), else ResolveLegacy.
	// OutCredentials is left as it was on false.
	static bool Resolve(FQWStoredCredentials& OutCredentials);

	// The apps of the native file with one signer per app id (the main app, then each child
	// app). OutProfiles is always emptied first; false, with OutCredentials unchanged, when the
	// native file is missing or does not resolve. The settings file is never used here.
	static bool ResolveAppProfiles(FQWStoredCredentials& OutCredentials, TMap<FString, AppProfile>& OutProfiles);

	// Parts of Resolve; empty when nothing resolves.
	static FString ResolveAppId();
	static TArray<FString> ResolveChildAppIds();
	static FString ResolveServerUrl();

	// "DebugLogging" of the settings file as a boolean; false when it or the file is missing.
	static bool ResolveDebugLogging();
};
