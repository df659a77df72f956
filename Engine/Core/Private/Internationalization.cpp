/*
 * Parses culture names, checks them against the known tables, and holds the process's current
 * language and locale. A name is split and normalised by ParseCultureName, vetted by IsKnown, and
 * then becomes an immutable FCulture. The singleton fills both current cultures in its
 * constructor, and the setters store a culture only after it resolves, so the getters can return
 * non-null references. Lock guards the two pointers, while the lookup is done before taking it.
 */
#include "Internationalization/Internationalization.h"
#include "Internationalization/Culture.h"
#include "HAL/PlatformMisc.h"
#include "Misc/ScopeLock.h"
#include "QWCultureTables.h"

#include <cstring>
#include <string>

namespace QWCulturePrivate
{
	namespace
	{
		bool AllLetters(const FString& S)
		{
			for (TCHAR C : S)
			{
				if (!((C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'))) return false;
			}
			return true;
		}

		bool AllDigits(const FString& S)
		{
			for (TCHAR C : S)
			{
				if (C < u'0' || C > u'9') return false;
			}
			return true;
		}
	}

	FString FCultureParts::Name() const
	{
		FString Result = Language;
		if (!Script.IsEmpty()) Result += FString(TEXT("-")) + Script;
		if (!Region.IsEmpty()) Result += FString(TEXT("-")) + Region;
		return Result;
	}

	// Accepts language, optional script and optional region in that order, separated by hyphens or
	// underscores, and normalises case: "ZH_hans_cn" becomes zh, Hans, CN. Out is written only on
	// success.
	bool ParseCultureName(const FString& Name, FCultureParts& Out)
	{
		TArray<FString> Parts;
		int32 Start = 0;
		// Running one step past the last character flushes the final part. An empty name yields
		// one empty part, which the language length check rejects.
		for (int32 I = 0; I <= Name.Len(); ++I)
		{
			if (I == Name.Len() || Name[I] == u'-' || Name[I] == u'_')
			{
				Parts.Add(Name.Mid(Start, I - Start));
				Start = I + 1;
			}
		}
		if (Parts.Num() < 1 || Parts.Num() > 3) return false;
		FCultureParts Result;
		const FString& Language = Parts[0];
		if (Language.Len() < 2 || Language.Len() > 3 || !AllLetters(Language)) return false;
		Result.Language = Language.ToLower();
		int32 Next = 1;
		// Length tells the two optional parts apart: a script has 4 letters, a region 2 letters or
		// 3 digits, as in "es-419".
		if (Next < Parts.Num() && Parts[Next].Len() == 4 && AllLetters(Parts[Next]))
		{
			Result.Script = Parts[Next].Left(1).ToUpper() + Parts[Next].RightChop(1).ToLower();
			++Next;
		}
		if (Next < Parts.Num())
		{
			const FString& Region = Parts[Next];
			if (Region.Len() == 2 && AllLetters(Region)) Result.Region = Region.ToUpper();
			else if (Region.Len() == 3 && AllDigits(Region)) Result.Region = Region;
			else return false;
			++Next;
		}
		// A part left over means wrong order or a repeat: in "en-US-GB" the region takes "US" and
		// "GB" remains.
		if (Next != Parts.Num()) return false;
		Out = Result;
		return true;
	}

	// Turns a name such as "sr_RS.UTF-8@latin" into "sr-Latn-RS": the modifier is cut off first,
	// then the encoding, and the rest is parsed. Null or malformed input gives an empty string.
	FString CultureNameFromPosixLocale(const char* Locale)
	{
		if (!Locale) return FString();
		std::string Text(Locale);
		std::string Modifier;
		const size_t At = Text.find('@');
		if (At != std::string::npos)
		{
			Modifier = Text.substr(At + 1);
			Text.resize(At);
		}
		const size_t Dot = Text.find('.');
		if (Dot != std::string::npos) Text.resize(Dot);
		// Tested after the encoding is removed, so "C.UTF-8" matches too.
		if (Text == "C" || Text == "POSIX") return FString(TEXT("en-US"));
		FCultureParts Parts;
		if (!ParseCultureName(FString(Text.c_str()), Parts)) return FString();
		// A script already in the name wins over the modifier.
		if (Parts.Script.IsEmpty())
		{
			if (Modifier == "latin") Parts.Script = TEXT("Latn");
			else if (Modifier == "cyrillic") Parts.Script = TEXT("Cyrl");
		}
		return Parts.Name();
	}

	namespace
	{
		bool IsKnown(const FCultureParts& Parts)
		{
			if (!IsKnownLanguage(ToUtf8(Parts.Language).c_str())) return false;
			// Script and region are optional, so they are looked up only when present.
			if (!Parts.Script.IsEmpty() && !IsKnownScript(ToUtf8(Parts.Script).c_str())) return false;
			if (!Parts.Region.IsEmpty() && !IsKnownRegion(ToUtf8(Parts.Region).c_str())) return false;
			return true;
		}
	}
}

FCulture::FCulture(const FString& InLanguage, const FString& InScript, const FString& InRegion)
	: Language(InLanguage), Script(InScript), Region(InRegion)
{
	QWCulturePrivate::FCultureParts Parts{InLanguage, InScript, InRegion};
	Name = Parts.Name();
}

FInternationalization& FInternationalization::Get()
{
	static FInternationalization Instance;
	return Instance;
}

FInternationalization::FInternationalization()
{
	ResetToDefaults();
}

FCulturePtr FInternationalization::GetCulture(const FString& Name) const
{
	QWCulturePrivate::FCultureParts Parts;
	if (!QWCulturePrivate::ParseCultureName(Name, Parts) || !QWCulturePrivate::IsKnown(Parts)) return nullptr;
	// Each call makes a new object, so compare cultures by name, not by pointer.
	return FCulturePtr(std::make_shared<const FCulture>(Parts.Language, Parts.Script, Parts.Region));
}

// Tries the full name, then its language alone, then en-US. The last step relies on the tables
// knowing "en" and "US", because its result is not tested for null.
FCultureRef FInternationalization::ResolveOrDefault(const FString& Name) const
{
	if (FCulturePtr Culture = GetCulture(Name)) return Culture.ToSharedRef();
	QWCulturePrivate::FCultureParts Parts;
	if (QWCulturePrivate::ParseCultureName(Name, Parts))
	{
		if (FCulturePtr Culture = GetCulture(Parts.Language)) return Culture.ToSharedRef();
	}
	return GetCulture(FString(TEXT("en-US"))).ToSharedRef();
}

FCultureRef FInternationalization::GetCurrentLanguage() const
{
	FScopeLock ScopeLock(&Lock);
	return CurrentLanguage.ToSharedRef();
}

FCultureRef FInternationalization::GetCurrentLocale() const
{
	FScopeLock ScopeLock(&Lock);
	return CurrentLocale.ToSharedRef();
}

bool FInternationalization::SetCurrentLanguage(const FString& Name)
{
	FCulturePtr Culture = GetCulture(Name);
	if (!Culture) return false;
	FScopeLock ScopeLock(&Lock);
	CurrentLanguage = Culture;
	return true;
}

bool FInternationalization::SetCurrentLocale(const FString& Name)
{
	FCulturePtr Culture = GetCulture(Name);
	if (!Culture) return false;
	FScopeLock ScopeLock(&Lock);
	CurrentLocale = Culture;
	return true;
}

bool FInternationalization::SetCurrentLanguageAndLocale(const FString& Name)
{
	FCulturePtr Culture = GetCulture(Name);
	if (!Culture) return false;
	// One lock covers both assignments, so another setter cannot run between them.
	FScopeLock ScopeLock(&Lock);
	CurrentLanguage = Culture;
	CurrentLocale = Culture;
	return true;
}

void FInternationalization::ResetToDefaults()
{
	// Both defaults are resolved before locking, which keeps environment reads and table lookups
	// outside the lock.
	const FCultureRef Language = ResolveOrDefault(FPlatformMisc::GetDefaultLanguage());
	const FCultureRef Locale = ResolveOrDefault(FPlatformMisc::GetDefaultLocale());
	FScopeLock ScopeLock(&Lock);
	CurrentLanguage = Language.ToSharedPtr();
	CurrentLocale = Locale.ToSharedPtr();
}
