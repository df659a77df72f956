/*
 * Supplies the platform name, the default language and locale, and a clipboard kept in process
 * memory. All of it lives in one lazily built state object behind a single lock. Overrides win
 * over the built-in name and over the environment variables, and the FPlatformMisc clipboard calls
 * forward to FPlatformApplicationMisc, so both see the same text.
 */
#include "HAL/PlatformApplicationMisc.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProperties.h"
#include "HAL/CriticalSection.h"
#include "Misc/ScopeLock.h"
#include "QWCultureTables.h"

#include <cstdlib>
#include <list>
#include <string>

namespace
{
	struct FPlatformState
	{
		FCriticalSection Lock;
		// Every name ever set is kept, so pointers handed out stay valid.
		std::list<std::string> PlatformNames;
		// Points into PlatformNames, or is null while the default name applies.
		const char* PlatformName = nullptr;
		FString LanguageOverride;
		FString LocaleOverride;
		FString Clipboard;
		int32 ClipboardCopies = 0;
	};

	FPlatformState& State()
	{
		static FPlatformState Instance;
		return Instance;
	}

	// The first variable that is set and not empty decides. If it cannot be converted the answer
	// is en-US, and later variables are not tried. With LC_ALL unset and LC_MESSAGES as
	// "de_DE.UTF-8", the result is "de-DE".
	FString CultureFromEnvironment(const char* const* Variables, int32 Count)
	{
		for (int32 I = 0; I < Count; ++I)
		{
			const char* Value = std::getenv(Variables[I]);
			if (!Value || !*Value) continue;
			const FString Culture = QWCulturePrivate::CultureNameFromPosixLocale(Value);
			return Culture.IsEmpty() ? FString(TEXT("en-US")) : Culture;
		}
		return FString(TEXT("en-US"));
	}
}

const ANSICHAR* FPlatformProperties::IniPlatformName()
{
	FPlatformState& S = State();
	FScopeLock Lock(&S.Lock);
	// The pointer is used after the lock is released, which is why old names must not be freed.
	return S.PlatformName ? S.PlatformName : "Linux";
}

void FPlatformProperties::SetPlatformNameOverride(const FString& Name)
{
	FPlatformState& S = State();
	FScopeLock Lock(&S.Lock);
	if (Name.IsEmpty())
	{
		S.PlatformName = nullptr;
		return;
	}
	// A list never moves its elements when it grows; a vector could move short strings and break
	// pointers from c_str.
	S.PlatformNames.push_back(ToUtf8(Name));
	S.PlatformName = S.PlatformNames.back().c_str();
}

FString FPlatformMisc::GetDefaultLanguage()
{
	{
		FPlatformState& S = State();
		FScopeLock Lock(&S.Lock);
		if (!S.LanguageOverride.IsEmpty()) return S.LanguageOverride;
	}
	// Listed by precedence, as POSIX does: LC_ALL overrides the category variable, and LANG is the
	// fallback.
	static const char* const Variables[] = { "LC_ALL", "LC_MESSAGES", "LANG" };
	return CultureFromEnvironment(Variables, 3);
}

FString FPlatformMisc::GetDefaultLocale()
{
	{
		FPlatformState& S = State();
		FScopeLock Lock(&S.Lock);
		if (!S.LocaleOverride.IsEmpty()) return S.LocaleOverride;
	}
	static const char* const Variables[] = { "LC_ALL", "LC_NUMERIC", "LANG" };
	return CultureFromEnvironment(Variables, 3);
}

// The text is stored unchecked, and an empty string returns control to the environment.
// FInternationalization reads it only when it resets to defaults, so its current language does not
// change at once.
void FPlatformMisc::SetDefaultLanguageOverride(const FString& Culture)
{
	FPlatformState& S = State();
	FScopeLock Lock(&S.Lock);
	S.LanguageOverride = Culture;
}

void FPlatformMisc::SetDefaultLocaleOverride(const FString& Culture)
{
	FPlatformState& S = State();
	FScopeLock Lock(&S.Lock);
	S.LocaleOverride = Culture;
}

void FPlatformMisc::ClipboardCopy(const TCHAR* Str)
{
	FPlatformApplicationMisc::ClipboardCopy(Str);
}

void FPlatformMisc::ClipboardPaste(FString& Dest)
{
	FPlatformApplicationMisc::ClipboardPaste(Dest);
}

void FPlatformApplicationMisc::ClipboardCopy(const TCHAR* Str)
{
	FPlatformState& S = State();
	FScopeLock Lock(&S.Lock);
	S.Clipboard = FString(Str);
	// Counts each copy, even of identical text, until ResetClipboard sets it back to zero.
	++S.ClipboardCopies;
}

void FPlatformApplicationMisc::ClipboardPaste(FString& Dest)
{
	FPlatformState& S = State();
	FScopeLock Lock(&S.Lock);
	Dest = S.Clipboard;
}

FString FPlatformApplicationMisc::GetLastClipboardCopy()
{
	FPlatformState& S = State();
	FScopeLock Lock(&S.Lock);
	return S.Clipboard;
}

int32 FPlatformApplicationMisc::GetClipboardCopyCount()
{
	FPlatformState& S = State();
	FScopeLock Lock(&S.Lock);
	return S.ClipboardCopies;
}

void FPlatformApplicationMisc::ResetClipboard()
{
	FPlatformState& S = State();
	FScopeLock Lock(&S.Lock);
	S.Clipboard.Empty();
	S.ClipboardCopies = 0;
}
