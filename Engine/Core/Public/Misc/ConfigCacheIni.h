#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "HAL/CriticalSection.h"

#include <map>
#include <memory>
#include <string>

// The keys of one INI section, each with its values in file order (a key with
// several values is an array). Key names ignore ASCII case and keep the
// spelling they were first given.
class FConfigSection
{
public:
	// The first value of the key, or null.
	const FString* Find(const FString& Key) const;
	// All values of the key, or null when the key is absent.
	const TArray<FString>* FindValues(const FString& Key) const { return Pairs.Find(Key); }
	bool Contains(const FString& Key) const { return Pairs.Contains(Key); }
	int32 Num() const { return Pairs.Num(); }
	bool IsEmpty() const { return Pairs.IsEmpty(); }

	// Each returns whether the section changed.
	bool Set(const FString& Key, const FString& Value);
	bool SetArray(const FString& Key, const TArray<FString>& Values);
	bool Add(const FString& Key, const FString& Value);
	// Adds the value unless the key already holds it (compared without ASCII case).
	bool AddUnique(const FString& Key, const FString& Value);
	// Removes every value equal to Value (without ASCII case); a key left with
	// no value is removed.
	bool RemoveValue(const FString& Key, const FString& Value);
	bool Remove(const FString& Key) { return Pairs.Remove(Key) > 0; }
	void Empty() { Pairs.Empty(); }

	auto begin() const { return Pairs.begin(); }
	auto end() const { return Pairs.end(); }

	// A key name that survives being written and read back: not empty, no
	// surrounding white space, no '=' or line break, and not starting with one
	// of the characters that the reader takes as a prefix or a comment
	// ("+-.!;#[").
	static bool IsValidKeyName(const FString& Key);

private:
	TMap<FString, TArray<FString>> Pairs;
};

// One INI file: its sections in file order (names ignore ASCII case).
//
// The text format:
// - Lines end with LF, CR LF or CR; a byte order mark at the start is skipped;
//   white space around lines, keys and values is ignored.
// - Lines starting with ';' or '#' are comments. Comments are not kept: a file
//   written back has none.
// - "[Name]" starts a section. Lines before the first section, and lines of a
//   section with an empty name, are ignored.
// - "Key=Value" adds a value to the key (repeating a key makes an array);
//   "+Key=Value" adds it unless it is there; ".Key=Value" always adds it;
//   "-Key=Value" removes it; "!Key=" removes the key. Lines without '=' or
//   with an invalid key (see FConfigSection::IsValidKeyName) are ignored.
// - A value written in double quotes loses them; inside them \" \\ \n and \r
//   stand for a quote, a backslash, LF and CR. A quote that does not close
//   the value at its end leaves the value as written.
// - Values with surrounding white space, a line break, or a leading quote are
//   written in quotes, so everything read back is what was set.
class FConfigFile
{
public:
	// True while the file holds changes that are not on disk.
	bool Dirty = false;
	// The normalised path the file was loaded from or will be written to.
	FString Name;

	FConfigSection* FindSection(const FString& Section);
	const FConfigSection* FindSection(const FString& Section) const;
	FConfigSection& FindOrAddSection(const FString& Section);
	bool RemoveSection(const FString& Section) { return Sections.Remove(Section) > 0; }
	TArray<FString> GetSectionNames() const;
	int32 Num() const { return Sections.Num(); }
	void Empty() { Sections.Empty(); }

	// Reads INI text into this file, on top of what it holds.
	void ProcessInputFileContents(const FString& Contents);
	// The INI text of the file: sections in order, one "Key=Value" line per
	// value, LF line ends, an empty line between sections.
	FString WriteToString() const;

	bool GetString(const FString& Section, const FString& Key, FString& OutValue) const;
	// Marks the file dirty when it changes. Invalid keys are refused (false).
	bool SetString(const FString& Section, const FString& Key, const FString& Value);

	// A section name that survives being written and read back.
	static bool IsValidSectionName(const FString& Section);

	auto begin() const { return Sections.begin(); }
	auto end() const { return Sections.end(); }

private:
	TMap<FString, FConfigSection> Sections;
};

// The configuration cache: INI files by normalised path, loaded on first use
// and written back by Flush. Game-thread use; every operation is also safe to
// call from other threads, but pointers returned by Find are not guarded.
class FConfigCacheIni
{
public:
	FConfigCacheIni() = default;
	FConfigCacheIni(const FConfigCacheIni&) = delete;
	FConfigCacheIni& operator=(const FConfigCacheIni&) = delete;

	// Reads the file from disk into the cache, replacing a clean cached copy
	// (one without unsaved changes, which are kept). False when it cannot be
	// read and no changed copy is cached. Fallback and PlatformString are
	// accepted for the engine's signature and not used.
	bool LoadFile(const FString& Filename, const class FConfigFile* Fallback = nullptr, const TCHAR* PlatformString = nullptr);
	// The cached file, loading it from disk when it is not cached yet; null when
	// it is neither cached nor on disk. The pointer stays valid until the file is
	// unloaded, flushed with removal, or found gone by LoadFile.
	FConfigFile* Find(const FString& Filename);
	FConfigFile* FindConfigFile(const FString& Filename) { return Find(Filename); }
	void UnloadFile(const FString& Filename);
	bool IsFileLoaded(const FString& Filename) const;

	// Writes changed files to disk, each atomically (a temporary file renamed
	// over the old one): the named file, or every file when Filename is empty.
	// With bRemoveFromCache the files leave the cache once written.
	void Flush(bool bRemoveFromCache, const FString& Filename = FString());

	// The Get functions leave their output unchanged when the key is missing.
	bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename);
	bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename);
	bool GetInt64(const TCHAR* Section, const TCHAR* Key, int64& Value, const FString& Filename);
	bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename);
	bool GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename);
	// "True", "Yes", "On" (any case) or a non-zero number are true.
	bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename);
	// All values of the key; returns their number (0 and an empty array when absent).
	int32 GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& OutArray, const FString& Filename);
	bool GetSectionNames(const FString& Filename, TArray<FString>& OutSectionNames);
	bool DoesSectionExist(const TCHAR* Section, const FString& Filename);

	// The Set functions create the file in the cache when it is neither cached
	// nor on disk. A key name that could not be read back is refused with a
	// warning.
	void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename);
	void SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename);
	void SetInt64(const TCHAR* Section, const TCHAR* Key, int64 Value, const FString& Filename);
	void SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename);
	void SetDouble(const TCHAR* Section, const TCHAR* Key, double Value, const FString& Filename);
	// Writes "True" or "False".
	void SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename);
	// Replaces all values of the key; an empty array removes the key.
	void SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value, const FString& Filename);
	bool RemoveKey(const TCHAR* Section, const TCHAR* Key, const FString& Filename);
	// Removes every key of the section; the (empty) section stays.
	bool EmptySection(const TCHAR* Section, const FString& Filename);

	// An absolute path with '/' separators and no "." or ".." parts, the key
	// under which the cache keeps a file.
	static FString NormalizeConfigIniPath(const FString& NonNormalizedPath);

	// Empties GConfig (unsaved changes are dropped) and points GGameIni and
	// GEngineIni at the current project's configuration directory.
	static void InitializeConfigSystem();

private:
	FConfigFile* FindLocked(const FString& NormalizedName);
	FConfigFile& FindOrCreateLocked(const FString& NormalizedName);
	bool SetValue(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Values, const FString& Filename);

	mutable FCriticalSection Lock;
	// Keyed by the exact normalised path: file names are case-sensitive here.
	std::map<std::u16string, std::unique_ptr<FConfigFile>> Files;
};

// The engine's configuration cache. Valid from the start of main (not during
// static initialisation); tests may set it to null to act without one.
extern FConfigCacheIni* GConfig;
// The game and engine configuration files of the project:
// <ProjectConfigDir>/DefaultGame.ini and DefaultEngine.ini. They follow
// FPaths::SetProjectDir.
extern FString GGameIni;
extern FString GEngineIni;
