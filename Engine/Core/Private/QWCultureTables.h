#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

namespace QWCulturePrivate
{
	// Codes in canonical case: language lower, region upper, script title case.
	bool IsKnownLanguage(const char* Code);
	bool IsKnownRegion(const char* Code);
	bool IsKnownScript(const char* Code);

	struct FCultureParts
	{
		FString Language;
		FString Script;
		FString Region;
		// "language[-Script][-REGION]"
		FString Name() const;
	};

	// Splits a culture name ("fr-CA", "zh_hans_cn", "es-419") into canonical
	// parts. False when it is not language[-script][-region] in form.
	bool ParseCultureName(const FString& Name, FCultureParts& Out);

	// The culture name of a POSIX locale ("fr_CA.UTF-8", "sr_RS@latin"): the
	// codeset is dropped, '@latin' and '@cyrillic' become scripts, other
	// modifiers are dropped. "C", "POSIX" and their variants give "en-US";
	// text that is no culture name gives an empty text.
	FString CultureNameFromPosixLocale(const char* Locale);
}
