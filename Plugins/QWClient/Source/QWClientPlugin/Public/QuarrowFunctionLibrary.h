#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "QuarrowFunctionLibrary.generated.h"

// The app data of the settings file "QuarrowSettings.ini" as Blueprint graphs read and write it.
//
// The three secrets (AppSecret, ChildAppSecret, S2SKey) are accepted by SetQWAppData only to be
// left out of the file, and GetQWAppData always returns them empty: the settings file keeps no
// secret, and reading settings never hands one out. Apps with secrets are configured through
// the native configuration file (Tools > quarrow).
USTRUCT(BlueprintType)
struct QWCLIENTPLUGIN_API FQuarrowAppDataStruct
{
	GENERATED_BODY()

	// Read: the stored or resolved dispatcher URL. Written: the base URL that the dispatcher
	// and server-to-server paths are appended to.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Quarrow")
	FString ServerUrl;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Quarrow")
	FString AppId;

	// Never stored and never returned.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Quarrow")
	FString AppSecret;

	// Read: the project version. Ignored when written.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Quarrow")
	FString Version;

	// Never stored and never returned.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Quarrow")
	FString S2SKey;

	// Read from the file; ignored when written.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Quarrow")
	FString S2SUrl;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Quarrow")
	FString ChildAppId;

	// Never stored and never returned.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Quarrow")
	FString ChildAppSecret;
};

// Settings, backend environment, clipboard, and the device's country and language codes, for
// Blueprint graphs and for the plug-in itself. Every function is static and keeps no state;
// game thread. The settings file and its resolution rules belong to FQWConfigStore.
UCLASS()
class QWCLIENTPLUGIN_API UQuarrowFunctionLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// --- App settings ---------------------------------------------------------------------------

	// What the settings file holds (without its secrets), with the resolved app id, child app
	// id and server URL, and the project version.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Settings")
	static FQuarrowAppDataStruct GetQWAppData();

	// Writes the app data to the settings file's section "Credentials" (creating the file when
	// needed); secrets are not written, and any that an older tool left there are removed.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Settings")
	static void SetQWAppData(FQuarrowAppDataStruct appData);

	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Quarrow|Settings")
	static FString GetAppId();

	// The first resolved child app id, or empty.
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Quarrow|Settings")
	static FString GetChildAppId();

	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Quarrow|Settings")
	static TArray<FString> GetChildAppIds();

	// "ProjectVersion" of the game configuration's general project settings, or empty.
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Quarrow|Settings")
	static FString GetProjectVersion();

	// --- Backend environment ------------------------------------------------------------------

	// The environment of the resolved server URL (the default dispatcher URL when none).
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Quarrow|Environment")
	static FString GetEnvironment();

	// Same as GetEnvironment.
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Quarrow|Environment")
	static FString GetProjectEnvironment();

	// "prod" for the service's production hosts, the labels in front of the service domain for
	// its other environments ("staging" of "https://api.staging.<domain>/..."), and the URL
	// itself, unchanged, for any other host.
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Quarrow|Environment")
	static FString GetEnvironmentFromUrl(const FString& ServerUrl);

	// --- Clipboard -------------------------------------------------------------------------------

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Utilities")
	static void CopyToClipboard(const FString& TextString);

	// "scheme://host" of a valid absolute URL; false, with OutURL untouched, otherwise.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Utilities")
	static bool ValidateAndExtractURL(const FString& InputURL, FString& OutURL);

	// --- Country and language ----------------------------------------------------------------

	// The device's country code in the backend's form (see FormatCountryCode).
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Locale")
	static FString GetSystemCountryCode();

	// The country part of a locale name: "US" of "en-US" or "en_US", the region of a name with
	// a script and a region ("TW" of "zh-Hant-TW"), the whole name when it has no other part.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Locale")
	static FString SplitCountryCodeFromLocale(FString locale);

	// "419" -> "_LA_", "Hans"/"Hant" -> "CN", "_LA_" unchanged, anything else upper-cased and
	// cut to two characters.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Locale")
	static FString FormatCountryCode(FString CountryCode);

	// The region of the engine culture of that name ("zh-Hans" and "zh-Hant" are taken as
	// Chinese of China), or the name itself when it has none.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Locale")
	static FString GetCountryCodeFromCulture(FString locale);

	// The name of the engine's current culture, or the platform's default language.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Locale")
	static FString GetSystemLanguageCode();

	// --- Built-in endpoints (not Blueprint functions) ------------------------------------------

	// The backend's public domain, the suffix that GetEnvironmentFromUrl recognises.
	static FString GetServiceDomain();
	// The backend's public production dispatcher endpoint, used when no server URL is
	// configured.
	static FString GetDefaultDispatcherUrl();
};
