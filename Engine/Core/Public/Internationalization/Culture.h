#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"

// A culture: a language with an optional script and region, named as
// "language[-Script][-REGION]" ("fr-CA", "zh-Hans", "es-419", "en").
class FCulture
{
public:
	FCulture(const FString& InLanguage, const FString& InScript, const FString& InRegion);

	// The canonical name: "fr-CA".
	const FString& GetName() const { return Name; }
	// The ISO 639 code of the language: "fr" (three letters for languages
	// without a two-letter code).
	const FString& GetTwoLetterISOLanguageName() const { return Language; }
	// The ISO 15924 script code ("Hans"), or empty.
	const FString& GetScript() const { return Script; }
	// The ISO 3166-1 region code ("CA") or UN M.49 area ("419"), or empty.
	const FString& GetRegion() const { return Region; }

private:
	FString Name;
	FString Language;
	FString Script;
	FString Region;
};

using FCulturePtr = TSharedPtr<const FCulture, ESPMode::ThreadSafe>;
using FCultureRef = TSharedRef<const FCulture, ESPMode::ThreadSafe>;
