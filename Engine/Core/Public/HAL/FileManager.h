#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/DateTime.h"

// The engine's file manager over the local file system. Paths are engine text
// (UTF-8 on disk); '/' and '\\' both separate directories; relative paths are
// taken from the current working directory.
class IFileManager
{
public:
	static IFileManager& Get();

	virtual ~IFileManager() = default;

	// True for an existing regular file (not a directory).
	virtual bool FileExists(const TCHAR* Filename) = 0;
	virtual bool DirectoryExists(const TCHAR* Directory) = 0;
	// The size in bytes of a regular file, -1 when there is none.
	virtual int64 FileSize(const TCHAR* Filename) = 0;
	// Deletes a file. True when the file is gone afterwards, unless
	// RequireExists asks for a file that was there. Never deletes a directory.
	virtual bool Delete(const TCHAR* Filename, bool RequireExists = false, bool EvenReadOnly = false, bool Quiet = false) = 0;
	// Renames Src to Dest, creating Dest's directory. Within one file system the
	// rename is atomic: Dest is either the old or the new file, never a part of
	// one. Across file systems the file is copied to a temporary name beside
	// Dest, renamed into place and Src deleted. With Replace false an existing
	// Dest makes the move fail.
	virtual bool Move(const TCHAR* Dest, const TCHAR* Src, bool Replace = true, bool EvenIfReadOnly = false, bool Attributes = false,
		bool bDoNotRetryOrError = false) = 0;
	// Creates a directory, with all missing parents when Tree is set. True when
	// the directory exists afterwards.
	virtual bool MakeDirectory(const TCHAR* Path, bool Tree = false) = 0;
	// Deletes an empty directory, or a whole tree when Tree is set. True when
	// it is gone afterwards, unless RequireExists asks for one that was there.
	virtual bool DeleteDirectory(const TCHAR* Path, bool RequireExists = false, bool Tree = false) = 0;
	// The names (not paths) of the entries of one directory that match the
	// wildcard in the last part of Filename ("Dir/*.sav", "Dir/*", "Dir/"), in
	// sorted order. '*' and '?' are the wildcards; the match is case-sensitive.
	virtual void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Filename, bool Files, bool Directories) = 0;
	// The files of Directory with the given extension ("sav" or ".sav"), or all
	// files when Extension is null or empty.
	void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* Extension);
	// The time of the last modification, in UTC; FDateTime::MinValue() when the
	// file does not exist.
	virtual FDateTime GetTimeStamp(const TCHAR* Filename) = 0;
};
