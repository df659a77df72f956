/*
 * Parses INI text into sections whose keys hold lists of values, serves typed reads and edits from
 * a cache of such files, and writes changed files back. Cache calls first normalize the file name,
 * then take the lock; lookups load a file from disk when it is not cached yet. Edits through the
 * cache change memory and set the file's Dirty flag, and Flush later writes the files that carry
 * it. The typed getters and setters convert to and from text around GetString and SetString. The
 * parser and the writer share one quoting scheme, so a change to one needs the matching change in
 * the other.
 */
#include "Misc/ConfigCacheIni.h"
#include "Containers/StringConv.h"
#include "Logging/LogMacros.h"
#include "Misc/CString.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/ScopeLock.h"
#include "QWFileUtils.h"

DEFINE_LOG_CATEGORY_STATIC(LogConfig, Log, All);

namespace
{
	bool IsBlank(TCHAR C) { return FChar::IsWhitespace(C); }

	bool HasSurroundingBlanks(const FString& Text)
	{
		return !Text.IsEmpty() && (IsBlank(Text[0]) || IsBlank(Text[Text.Len() - 1]));
	}

	bool HasLineBreak(const FString& Text)
	{
		for (TCHAR C : Text)
		{
			if (C == u'\n' || C == u'\r') return true;
		}
		return false;
	}

	// The value of "Key=Value" after the line was trimmed: quotes stripped and
	// escapes read when the value is one quoted text.
	FString ReadValue(const FString& Raw)
	{
		const int32 Len = Raw.Len();
		if (Len < 2 || Raw[0] != u'"') return Raw;
		int32 Close = INDEX_NONE;
		for (int32 I = 1; I < Len; ++I)
		{
			// The character behind a backslash cannot close the text, so it is stepped over
			// together with the backslash.
			if (Raw[I] == u'\\') { ++I; continue; }
			if (Raw[I] == u'"') { Close = I; break; }
		}
		// The first unescaped quote has to be the last character. For "a" "b" it sits at index 2
		// of 7 characters, so the value is not one quoted text and stays raw, quotes included. A
		// missing closing quote ends here too.
		if (Close != Len - 1) return Raw;
		FString Out;
		Out.Reserve(Len - 2);
		for (int32 I = 1; I < Close; ++I)
		{
			const TCHAR C = Raw[I];
			if (C == u'\\' && I + 1 < Close)
			{
				const TCHAR Next = Raw[I + 1];
				if (Next == u'"' || Next == u'\\') { Out += Next; ++I; continue; }
				if (Next == u'n') { Out += u'\n'; ++I; continue; }
				if (Next == u'r') { Out += u'\r'; ++I; continue; }
			}
			// An unknown escape keeps its backslash: \t inside quotes comes out as the same two
			// characters.
			Out += C;
		}
		return Out;
	}

	// Quotes a value just where reading it back bare would change it: outer blanks would be
	// trimmed, a line break would end the line, and a leading quote could be taken for quoting.
	// Other values go out as they are, so C:\Temp keeps its single backslash, which ReadValue does
	// not touch in unquoted text.
	FString WriteValue(const FString& Value)
	{
		const bool bQuote = HasSurroundingBlanks(Value) || HasLineBreak(Value) || (!Value.IsEmpty() && Value[0] == u'"');
		if (!bQuote) return Value;
		FString Out(TEXT("\""));
		for (TCHAR C : Value)
		{
			switch (C)
			{
			case u'"': Out += TEXT("\\\""); break;
			case u'\\': Out += TEXT("\\\\"); break;
			case u'\n': Out += TEXT("\\n"); break;
			case u'\r': Out += TEXT("\\r"); break;
			default: Out += C; break;
			}
		}
		Out += u'"';
		return Out;
	}
}

// ---------------------------------------------------------------------------
// FConfigSection

const FString* FConfigSection::Find(const FString& Key) const
{
	const TArray<FString>* Values = Pairs.Find(Key);
	return Values && Values->Num() > 0 ? &(*Values)[0] : nullptr;
}

// Replaces the whole list of the key by one value. The result says whether anything changed, which
// callers use to decide on Dirty; the comparison is case-sensitive, so a change of case alone
// counts.
bool FConfigSection::Set(const FString& Key, const FString& Value)
{
	TArray<FString>* Values = Pairs.Find(Key);
	if (Values && Values->Num() == 1 && (*Values)[0].Equals(Value, ESearchCase::CaseSensitive)) return false;
	TArray<FString> One;
	One.Add(Value);
	Pairs.Add(Key, std::move(One));
	return true;
}

// Stores the list in the given order and reports whether that changed anything; the same values in
// another order count as a change. An empty list removes the key instead of storing a key without
// values.
bool FConfigSection::SetArray(const FString& Key, const TArray<FString>& NewValues)
{
	if (NewValues.IsEmpty()) return Remove(Key);
	TArray<FString>* Values = Pairs.Find(Key);
	if (Values && Values->Num() == NewValues.Num())
	{
		bool bSame = true;
		for (int32 I = 0; I < NewValues.Num() && bSame; ++I) bSame = (*Values)[I].Equals(NewValues[I], ESearchCase::CaseSensitive);
		if (bSame) return false;
	}
	Pairs.Add(Key, NewValues);
	return true;
}

// Appends even when the value is already there, so repeated lines in a file build up a list with
// its duplicates.
bool FConfigSection::Add(const FString& Key, const FString& Value)
{
	Pairs.FindOrAdd(Key).Add(Value);
	return true;
}

bool FConfigSection::AddUnique(const FString& Key, const FString& Value)
{
	// This may create the key, but then its list is empty and the value is added below, so no key
	// is left without values.
	TArray<FString>& Values = Pairs.FindOrAdd(Key);
	if (Values.Contains(Value)) return false;
	Values.Add(Value);
	return true;
}

bool FConfigSection::RemoveValue(const FString& Key, const FString& Value)
{
	TArray<FString>* Values = Pairs.Find(Key);
	if (!Values) return false;
	const int32 Removed = Values->Remove(Value);
	// Drops the key with its last value, so that no empty list stays behind. Values must not be
	// used after this line.
	if (Values->IsEmpty()) Pairs.Remove(Key);
	return Removed > 0;
}

// Refuses names that the parser would read back differently: an '=' would split the line early,
// outer blanks would be trimmed, and the leading characters below mark commands, comments or
// section headers.
bool FConfigSection::IsValidKeyName(const FString& Key)
{
	if (Key.IsEmpty() || HasSurroundingBlanks(Key) || HasLineBreak(Key)) return false;
	int32 Index = INDEX_NONE;
	if (Key.FindChar(u'=', Index)) return false;
	switch (Key[0])
	{
	case u'+': case u'-': case u'.': case u'!': case u';': case u'#': case u'[': return false;
	default: return true;
	}
}

// ---------------------------------------------------------------------------
// FConfigFile

FConfigSection* FConfigFile::FindSection(const FString& Section)
{
	return Sections.Find(Section);
}

const FConfigSection* FConfigFile::FindSection(const FString& Section) const
{
	return Sections.Find(Section);
}

FConfigSection& FConfigFile::FindOrAddSection(const FString& Section)
{
	return Sections.FindOrAdd(Section);
}

TArray<FString> FConfigFile::GetSectionNames() const
{
	TArray<FString> Names;
	Sections.GetKeys(Names);
	return Names;
}

// A ']' inside the name is allowed, because the parser strips just the first and last character of
// a header: [a]b] reads as a]b.
bool FConfigFile::IsValidSectionName(const FString& Section)
{
	return !Section.IsEmpty() && !HasSurroundingBlanks(Section) && !HasLineBreak(Section);
}

// Merges the text into what the file already holds, so a caller who wants a fresh read must empty
// it first, as ReadIniFromDisk does. Lines that cannot be understood are skipped without an error,
// and Dirty is left alone.
void FConfigFile::ProcessInputFileContents(const FString& Contents)
{
	const int32 Len = Contents.Len();
	// Skips a byte order mark, which would otherwise become part of the first line and hide a
	// section header there.
	int32 Pos = (Len > 0 && Contents[0] == 0xFEFF) ? 1 : 0;
	FConfigSection* Current = nullptr;
	while (Pos < Len)
	{
		int32 End = Pos;
		while (End < Len && Contents[End] != u'\n' && Contents[End] != u'\r') ++End;
		const FString Line = Contents.Mid(Pos, End - Pos).TrimStartAndEnd();
		// Step over the line end: LF, CR LF or a lone CR.
		Pos = End;
		if (Pos < Len)
		{
			if (Contents[Pos] == u'\r' && Pos + 1 < Len && Contents[Pos + 1] == u'\n') ++Pos;
			++Pos;
		}

		if (Line.IsEmpty() || Line[0] == u';' || Line[0] == u'#') continue;
		if (Line[0] == u'[' && Line[Line.Len() - 1] == u']' && Line.Len() >= 2)
		{
			const FString Name = Line.Mid(1, Line.Len() - 2).TrimStartAndEnd();
			// A repeated header continues the earlier section. An unusable name clears Current, so
			// the keys below it are dropped instead of landing in the section before. Sections can
			// grow here alone during the loop, and Current is replaced at the same moment, so it
			// does not go stale.
			Current = IsValidSectionName(Name) ? &FindOrAddSection(Name) : nullptr;
			continue;
		}
		if (!Current) continue;
		int32 Equals = INDEX_NONE;
		// The first '=' splits the line, so A=B=C gives the key A and the value B=C. A line
		// without one is skipped, commands included.
		if (!Line.FindChar(u'=', Equals)) continue;
		FString Key = Line.Left(Equals).TrimEnd();
		const FString Value = ReadValue(Line.Mid(Equals + 1).TrimStart());
		TCHAR Command = 0;
		// Splits a leading command off the key: "+Paths = a" becomes command '+', key "Paths" and
		// value "a". The key is validated after this, since a name may not begin with a command
		// character.
		if (!Key.IsEmpty() && (Key[0] == u'+' || Key[0] == u'-' || Key[0] == u'.' || Key[0] == u'!'))
		{
			Command = Key[0];
			Key = Key.RightChop(1).TrimStart();
		}
		if (!FConfigSection::IsValidKeyName(Key)) continue;
		// '+' adds a value unless it is present, '-' removes it, and '!' drops the whole key
		// whatever its value says. A '.' acts like a plain line and keeps duplicates.
		switch (Command)
		{
		case u'+': Current->AddUnique(Key, Value); break;
		case u'-': Current->RemoveValue(Key, Value); break;
		case u'!': Current->Remove(Key); break;
		default: Current->Add(Key, Value); break;
		}
	}
}

// Writes a key with several values as repeated plain lines, which the parser appends again in the
// same order, so no command characters are needed. A section without keys still gets its header.
FString FConfigFile::WriteToString() const
{
	FString Out;
	bool bFirst = true;
	for (const auto& SectionPair : Sections)
	{
		if (!bFirst) Out += TEXT("\n");
		bFirst = false;
		Out += TEXT("[");
		Out += SectionPair.Key;
		Out += TEXT("]\n");
		for (const auto& KeyPair : SectionPair.Value)
		{
			for (const FString& Value : KeyPair.Value)
			{
				Out += KeyPair.Key;
				Out += TEXT("=");
				Out += WriteValue(Value);
				Out += TEXT("\n");
			}
		}
	}
	return Out;
}

// Gives the first value of the key. OutValue keeps its old content when the section or key is
// missing, so callers can preset a default.
bool FConfigFile::GetString(const FString& Section, const FString& Key, FString& OutValue) const
{
	const FConfigSection* Found = FindSection(Section);
	const FString* Value = Found ? Found->Find(Key) : nullptr;
	if (!Value) return false;
	OutValue = *Value;
	return true;
}

// True means that the names were acceptable, not that anything changed; Dirty tells the latter.
bool FConfigFile::SetString(const FString& Section, const FString& Key, const FString& Value)
{
	if (!IsValidSectionName(Section) || !FConfigSection::IsValidKeyName(Key)) return false;
	if (FindOrAddSection(Section).Set(Key, Value)) Dirty = true;
	return true;
}

// ---------------------------------------------------------------------------
// FConfigCacheIni

namespace
{
	FConfigCacheIni GConfigInstance;

	FString DefaultIniPath(const TCHAR* Name)
	{
		return FConfigCacheIni::NormalizeConfigIniPath(FPaths::ProjectConfigDir() + Name);
	}

	bool ReadIniFromDisk(const FString& NormalizedName, FConfigFile& Into)
	{
		FString Text;
		// Loads before emptying, so a failed read leaves the previous content of Into as it was.
		if (!FFileHelper::LoadFileToString(Text, *NormalizedName)) return false;
		Into.Empty();
		Into.ProcessInputFileContents(Text);
		Into.Name = NormalizedName;
		Into.Dirty = false;
		return true;
	}
}

FConfigCacheIni* GConfig = &GConfigInstance;
FString GGameIni = DefaultIniPath(TEXT("DefaultGame.ini"));
FString GEngineIni = DefaultIniPath(TEXT("DefaultEngine.ini"));

namespace QWConfigPrivate
{
	// Works both default paths out again. They are stored strings, so they do not follow a change
	// of the project directory by themselves.
	void OnProjectDirChanged()
	{
		GGameIni = DefaultIniPath(TEXT("DefaultGame.ini"));
		GEngineIni = DefaultIniPath(TEXT("DefaultEngine.ini"));
	}
}

FString FConfigCacheIni::NormalizeConfigIniPath(const FString& NonNormalizedPath)
{
	return FPaths::ConvertRelativePathToFull(NonNormalizedPath);
}

// Drops the cached files, including changes not yet flushed, and ends the life of any pointer that
// Find returned from them.
void FConfigCacheIni::InitializeConfigSystem()
{
	{
		FScopeLock ScopeLock(&GConfigInstance.Lock);
		GConfigInstance.Files.clear();
	}
	GConfig = &GConfigInstance;
	QWConfigPrivate::OnProjectDirChanged();
}

// The caller must hold Lock and pass a normalized name, as the map is keyed by it. A failed load
// is not remembered, so a later call tries the disk again and finds a file created in the
// meantime.
FConfigFile* FConfigCacheIni::FindLocked(const FString& NormalizedName)
{
	const auto It = Files.find(NormalizedName.ToStdU16());
	if (It != Files.end()) return It->second.get();
	auto File = std::make_unique<FConfigFile>();
	if (!ReadIniFromDisk(NormalizedName, *File)) return nullptr;
	FConfigFile* Result = File.get();
	Files.emplace(NormalizedName.ToStdU16(), std::move(File));
	return Result;
}

// Lets a setter work on a file that does not exist on disk. The new entry starts out empty and
// under its normalized name, which Flush uses as the path. The caller must hold Lock.
FConfigFile& FConfigCacheIni::FindOrCreateLocked(const FString& NormalizedName)
{
	if (FConfigFile* Found = FindLocked(NormalizedName)) return *Found;
	auto File = std::make_unique<FConfigFile>();
	File->Name = NormalizedName;
	FConfigFile& Result = *File;
	Files.emplace(NormalizedName.ToStdU16(), std::move(File));
	return Result;
}

bool FConfigCacheIni::LoadFile(const FString& Filename, const FConfigFile* Fallback, const TCHAR* PlatformString)
{
	(void)Fallback;
	(void)PlatformString;
	const FString Name = NormalizeConfigIniPath(Filename);
	FScopeLock ScopeLock(&Lock);
	const auto It = Files.find(Name.ToStdU16());
	if (It != Files.end())
	{
		// Unsaved changes win over the disk; a clean copy is read anew in place,
		// so that pointers to it stay valid.
		if (It->second->Dirty) return true;
		if (ReadIniFromDisk(Name, *It->second)) return true;
		// The file can no longer be read, so its clean copy goes as well, and pointers to it end
		// here.
		Files.erase(It);
		return false;
	}
	return FindLocked(Name) != nullptr;
}

// Loads the file if needed and returns null if that fails. The cache keeps ownership: the pointer
// ends when the entry is unloaded, flushed with removal, dropped by a failed reload or cleared by
// InitializeConfigSystem. The lock covers the lookup, not the caller's later use of the pointer.
FConfigFile* FConfigCacheIni::Find(const FString& Filename)
{
	const FString Name = NormalizeConfigIniPath(Filename);
	FScopeLock ScopeLock(&Lock);
	return FindLocked(Name);
}

// Discards unsaved changes without writing them; call Flush first to keep them.
void FConfigCacheIni::UnloadFile(const FString& Filename)
{
	const FString Name = NormalizeConfigIniPath(Filename);
	FScopeLock ScopeLock(&Lock);
	Files.erase(Name.ToStdU16());
}

// Reports the state of the cache and does not load the file, unlike the getters.
bool FConfigCacheIni::IsFileLoaded(const FString& Filename) const
{
	const FString Name = NormalizeConfigIniPath(Filename);
	FScopeLock ScopeLock(&Lock);
	return Files.count(Name.ToStdU16()) > 0;
}

// Writes the changed files, or just the named one; an empty Filename selects them all. A name that
// is not in the cache is ignored rather than loaded.
void FConfigCacheIni::Flush(bool bRemoveFromCache, const FString& Filename)
{
	FScopeLock ScopeLock(&Lock);
	const bool bAll = Filename.IsEmpty();
	const std::u16string Only = bAll ? std::u16string() : NormalizeConfigIniPath(Filename).ToStdU16();
	for (auto It = Files.begin(); It != Files.end();)
	{
		if (!bAll && It->first != Only)
		{
			++It;
			continue;
		}
		FConfigFile& File = *It->second;
		// Starts as true so that a clean file, which needs no write, can still be removed below.
		bool bWritten = true;
		if (File.Dirty)
		{
			const std::string Bytes = ToUtf8(File.WriteToString());
			bWritten = QWFilePrivate::WriteFileAtomically(QWFilePrivate::ToNativePath(File.Name), Bytes.data(), Bytes.size());
			// Cleared after a successful write alone, so the next Flush tries a failed file again.
			if (bWritten) File.Dirty = false;
			else UE_LOG(LogConfig, Warning, TEXT("Could not write the configuration file %s; its changes stay in memory."), *File.Name);
		}
		// A file whose changes could not be written stays, so they are not lost.
		if (bRemoveFromCache && bWritten) It = Files.erase(It);
		else ++It;
	}
}

// Copies the value out while the lock is held, so the typed getters below can convert their own
// copy without it. Value is left alone when nothing is found.
bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename)
{
	const FString Name = NormalizeConfigIniPath(Filename);
	FScopeLock ScopeLock(&Lock);
	const FConfigFile* File = FindLocked(Name);
	return File && File->GetString(FString(Section), FString(Key), Value);
}

// The result tells whether the key exists, not whether its text is a number: any text found is
// converted and reported as success. A missing key leaves Value unchanged. The other typed getters
// work the same way.
bool FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename)) return false;
	Value = FCString::Atoi(*Text);
	return true;
}

bool FConfigCacheIni::GetInt64(const TCHAR* Section, const TCHAR* Key, int64& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename)) return false;
	Value = FCString::Atoi64(*Text);
	return true;
}

bool FConfigCacheIni::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename)) return false;
	Value = FCString::Atof(*Text);
	return true;
}

bool FConfigCacheIni::GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename)) return false;
	Value = FCString::Atod(*Text);
	return true;
}

bool FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename)) return false;
	Value = Text.ToBool();
	return true;
}

// Copies the full list under the lock. The array is reset first, so a missing file, section or key
// gives an empty array and 0, not the caller's old content.
int32 FConfigCacheIni::GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& OutArray, const FString& Filename)
{
	OutArray.Reset();
	const FString Name = NormalizeConfigIniPath(Filename);
	FScopeLock ScopeLock(&Lock);
	const FConfigFile* File = FindLocked(Name);
	const FConfigSection* Found = File ? File->FindSection(FString(Section)) : nullptr;
	const TArray<FString>* Values = Found ? Found->FindValues(FString(Key)) : nullptr;
	if (Values) OutArray = *Values;
	return OutArray.Num();
}

bool FConfigCacheIni::GetSectionNames(const FString& Filename, TArray<FString>& OutSectionNames)
{
	const FString Name = NormalizeConfigIniPath(Filename);
	FScopeLock ScopeLock(&Lock);
	const FConfigFile* File = FindLocked(Name);
	if (!File) return false;
	OutSectionNames = File->GetSectionNames();
	return true;
}

bool FConfigCacheIni::DoesSectionExist(const TCHAR* Section, const FString& Filename)
{
	const FString Name = NormalizeConfigIniPath(Filename);
	FScopeLock ScopeLock(&Lock);
	const FConfigFile* File = FindLocked(Name);
	return File && File->FindSection(FString(Section)) != nullptr;
}

// The common path of the setters. Names are checked before the cache is touched, so a refused call
// creates neither a file nor a section. An empty list removes the key.
bool FConfigCacheIni::SetValue(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Values, const FString& Filename)
{
	const FString SectionName(Section);
	const FString KeyName(Key);
	if (!FConfigFile::IsValidSectionName(SectionName) || !FConfigSection::IsValidKeyName(KeyName))
	{
		UE_LOG(LogConfig, Warning, TEXT("Refused to set [%s] %s in %s: the name cannot be stored in an INI file."), *SectionName, *KeyName, *Filename);
		return false;
	}
	const FString Name = NormalizeConfigIniPath(Filename);
	FScopeLock ScopeLock(&Lock);
	FConfigFile& File = FindOrCreateLocked(Name);
	if (File.FindOrAddSection(SectionName).SetArray(KeyName, Values)) File.Dirty = true;
	// A file that exists only in the cache is written by the next Flush.
	if (!File.Dirty && !FPaths::FileExists(File.Name)) File.Dirty = true;
	return true;
}

void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename)
{
	TArray<FString> Values;
	Values.Add(FString(Value));
	SetValue(Section, Key, Values, Filename);
}

void FConfigCacheIni::SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename)
{
	// The temporary string lives until the full call ends, so the pointer taken from it stays
	// valid inside SetString.
	SetString(Section, Key, *FString::Printf(TEXT("%d"), Value), Filename);
}

void FConfigCacheIni::SetInt64(const TCHAR* Section, const TCHAR* Key, int64 Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%lld"), Value), Filename);
}

// Nine significant digits are enough to tell any two floats apart, so the text converts back to
// the same value: 0.1f is stored as 0.100000001.
void FConfigCacheIni::SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%.9g"), static_cast<double>(Value)), Filename);
}

// Doubles need seventeen digits for the same guarantee; 0.1 is stored as 0.10000000000000001.
void FConfigCacheIni::SetDouble(const TCHAR* Section, const TCHAR* Key, double Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%.17g"), Value), Filename);
}

void FConfigCacheIni::SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename)
{
	SetString(Section, Key, Value ? TEXT("True") : TEXT("False"), Filename);
}

void FConfigCacheIni::SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value, const FString& Filename)
{
	SetValue(Section, Key, Value, Filename);
}

// Returns false, and leaves Dirty alone, when the file, section or key is missing. The section
// stays even if this was its last key.
bool FConfigCacheIni::RemoveKey(const TCHAR* Section, const TCHAR* Key, const FString& Filename)
{
	const FString Name = NormalizeConfigIniPath(Filename);
	FScopeLock ScopeLock(&Lock);
	FConfigFile* File = FindLocked(Name);
	FConfigSection* Found = File ? File->FindSection(FString(Section)) : nullptr;
	if (!Found || !Found->Remove(FString(Key))) return false;
	File->Dirty = true;
	return true;
}

// Removes the keys but keeps the section, so its header is still written. An empty section counts
// as success without marking the file for writing.
bool FConfigCacheIni::EmptySection(const TCHAR* Section, const FString& Filename)
{
	const FString Name = NormalizeConfigIniPath(Filename);
	FScopeLock ScopeLock(&Lock);
	FConfigFile* File = FindLocked(Name);
	FConfigSection* Found = File ? File->FindSection(FString(Section)) : nullptr;
	if (!Found) return false;
	if (!Found->IsEmpty())
	{
		Found->Empty();
		File->Dirty = true;
	}
	return true;
}
