#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "HAL/CriticalSection.h"
#include "Internationalization/Culture.h"

// The engine's internationalisation: the current language (for text) and the
// current locale (for formats and the region). Both start from the platform's
// defaults (FPlatformMisc::GetDefaultLanguage and GetDefaultLocale); a name the
// engine does not know falls back to its language alone, then to "en-US".
class FInternationalization
{
public:
	static FInternationalization& Get();
	static bool IsAvailable() { return true; }

	// The current language; the engine calls it the current culture.
	FCultureRef GetCurrentCulture() const { return GetCurrentLanguage(); }
	FCultureRef GetCurrentLanguage() const;
	FCultureRef GetCurrentLocale() const;

	// The culture of that name, matched without regard to case and with '-'
	// or '_' between the parts; null when the name is not language[-Script]
	// [-REGION] made of known ISO codes.
	FCulturePtr GetCulture(const FString& Name) const;

	// Each returns false, changing nothing, for a culture the engine does not know.
	bool SetCurrentCulture(const FString& Name) { return SetCurrentLanguageAndLocale(Name); }
	bool SetCurrentLanguage(const FString& Name);
	bool SetCurrentLocale(const FString& Name);
	bool SetCurrentLanguageAndLocale(const FString& Name);

	// Reads the platform's defaults again (tests use this after changing the
	// environment or the platform overrides).
	void ResetToDefaults();

private:
	FInternationalization();
	FCultureRef ResolveOrDefault(const FString& Name) const;

	mutable FCriticalSection Lock;
	FCulturePtr CurrentLanguage;
	FCulturePtr CurrentLocale;
};
