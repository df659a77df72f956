#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// Miscellaneous platform functions.
struct FPlatformMisc
{
	// The user's language and locale as culture names ("fr-CA"), from the
	// POSIX environment: the language from LC_ALL, LC_MESSAGES, LANG, the
	// locale from LC_ALL, LC_NUMERIC, LANG; the first of them that is set and
	// not empty decides. "C", "POSIX", an unset environment or a value that is
	// no culture name give "en-US". Read anew at every call.
	static FString GetDefaultLanguage();
	static FString GetDefaultLocale();

	// Tests: fixed values in place of the environment; an empty text removes
	// the override.
	static void SetDefaultLanguageOverride(const FString& Culture);
	static void SetDefaultLocaleOverride(const FString& Culture);

	// The engine's older spelling of FPlatformApplicationMisc's clipboard.
	static void ClipboardCopy(const TCHAR* Str);
	static void ClipboardPaste(FString& Dest);
};
