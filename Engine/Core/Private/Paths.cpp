/*
 * Finds the project directory and takes paths apart, normalises them and makes them absolute.
 * Apart from the project directory override, which has its own lock, the functions work on the
 * strings passed in, the working directory and the file system. Relative paths go through
 * ConvertRelativePathToFull, which joins them to a base and lets CollapsePath resolve the dots.
 */
#include "Misc/Paths.h"
#include "HAL/CriticalSection.h"
#include "HAL/FileManager.h"
#include "Misc/CString.h"
#include "Misc/ScopeLock.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace QWConfigPrivate
{
	// Defined with the configuration cache: keeps GGameIni and GEngineIni in
	// step with the project root.
	void OnProjectDirChanged();
}

namespace
{
	struct FProjectDirState
	{
		FCriticalSection Lock;
		FString Override;
	};

	FProjectDirState& ProjectDirState()
	{
		static FProjectDirState State;
		return State;
	}

	// A string of one character. Built by appending: gcc 12 at -O3 reports a false overlap
	// (-Wrestrict) when an empty string is assigned a one-character literal.
	FString OneChar(TCHAR C)
	{
		FString Result;
		Result.AppendChar(C);
		return Result;
	}

	FString CurrentWorkingDirectory()
	{
		std::string Buffer(4096, '\0');
		while (::getcwd(Buffer.data(), Buffer.size()) == nullptr)
		{
			// Only ERANGE means the buffer is too small. It doubles from 4096 bytes, with a last
			// attempt at 2 MiB; after that, or on another error, the root stands in.
			if (errno != ERANGE || Buffer.size() > (1u << 20)) return OneChar(u'/');
			Buffer.resize(Buffer.size() * 2);
		}
		// Cuts the buffer at the terminator that getcwd wrote, dropping the unused zeros.
		Buffer.resize(std::char_traits<char>::length(Buffer.c_str()));
		return FString(Buffer.c_str());
	}

	FString AsDirectory(FString Path)
	{
		Path = FPaths::ConvertRelativePathToFull(Path);
		// Added only if missing, so the root stays "/".
		if (!Path.EndsWith(TEXT("/"))) Path += TEXT("/");
		return Path;
	}

	bool IsSeparator(TCHAR C) { return C == u'/' || C == u'\\'; }

	// Removes "." parts and resolves ".." parts. Leading ".." of a relative path
	// stay; above the root of an absolute path they fail, or are dropped when
	// bClampAtRoot is set.
	bool CollapsePath(FString& InPath, bool bClampAtRoot)
	{
		// Works on a copy, so InPath is unchanged on failure. "/a/./b/../c/" becomes "/a/c/", and
		// doubled slashes vanish because empty parts are culled.
		FString Path = InPath;
		FPaths::NormalizeFilename(Path);
		const bool bAbsolute = Path.StartsWith(TEXT("/"));
		const bool bTrailing = Path.Len() > 1 && Path.EndsWith(TEXT("/"));
		TArray<FString> Parts;
		Path.ParseIntoArray(Parts, TEXT("/"), true);
		std::vector<FString> Kept;
		for (const FString& Part : Parts)
		{
			if (Part.Equals(TEXT("."), ESearchCase::CaseSensitive)) continue;
			if (Part.Equals(TEXT(".."), ESearchCase::CaseSensitive))
			{
				// Only a real directory can be cancelled. A kept ".." must stay, otherwise "../.."
				// would collapse to nothing.
				if (!Kept.empty() && !Kept.back().Equals(TEXT(".."), ESearchCase::CaseSensitive)) { Kept.pop_back(); continue; }
				if (bAbsolute)
				{
					if (bClampAtRoot) continue;
					return false;
				}
			}
			Kept.push_back(Part);
		}
		FString Result;
		if (bAbsolute) Result.AppendChar(u'/');
		for (size_t I = 0; I < Kept.size(); ++I)
		{
			if (I > 0) Result += TEXT("/");
			Result += Kept[I];
		}
		if (bTrailing && !Kept.empty()) Result += TEXT("/");
		// A relative path that cancels out, such as "a/..", becomes "." so that it still names a
		// directory.
		if (Result.IsEmpty() && !Path.IsEmpty()) Result.AppendChar(u'.');
		InPath = Result;
		return true;
	}

	int32 LastSeparator(const FString& Path)
	{
		for (int32 I = Path.Len() - 1; I >= 0; --I)
		{
			if (IsSeparator(Path[I])) return I;
		}
		return INDEX_NONE;
	}
}

// The override comes first, then the QW_PROJECT_DIR variable, then the working directory. The last
// two are read afresh on each call, and the result ends in a slash.
FString FPaths::ProjectDir()
{
	{
		FProjectDirState& State = ProjectDirState();
		FScopeLock Lock(&State.Lock);
		if (!State.Override.IsEmpty()) return State.Override;
	}
	const char* Env = std::getenv("QW_PROJECT_DIR");
	if (Env && *Env) return AsDirectory(FString(Env));
	return AsDirectory(CurrentWorkingDirectory());
}

void FPaths::SetProjectDir(const FString& Directory)
{
	{
		FProjectDirState& State = ProjectDirState();
		FScopeLock Lock(&State.Lock);
		// Made absolute now, so a later change of working directory does not move it. An empty
		// argument removes the override.
		State.Override = Directory.IsEmpty() ? FString() : AsDirectory(Directory);
	}
	// Called after the lock is released, so the handler can call ProjectDir without this thread
	// still holding it.
	QWConfigPrivate::OnProjectDirChanged();
}

void FPaths::AppendPart(FString& Result, const FString& Part)
{
	if (Part.IsEmpty()) return;
	Result = Result / Part;
}

FString FPaths::GetCleanFilename(const FString& InPath)
{
	// Without a separator the index is -1, so nothing is chopped and the whole string is returned.
	// A trailing separator gives an empty name.
	return InPath.RightChop(LastSeparator(InPath) + 1);
}

// Drops only the last extension: "a/b.tar.gz" gives "b.tar", or "a/b.tar" when the path is kept.
FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
	const FString Clean = GetCleanFilename(InPath);
	int32 Dot = INDEX_NONE;
	const FString Base = Clean.FindLastChar(u'.', Dot) ? Clean.Left(Dot) : Clean;
	if (bRemovePath) return Base;
	const int32 Sep = LastSeparator(InPath);
	return Sep == INDEX_NONE ? Base : InPath.Left(Sep + 1) + Base;
}

FString FPaths::GetPath(const FString& InPath)
{
	const int32 Sep = LastSeparator(InPath);
	if (Sep == INDEX_NONE) return FString();
	// A separator at index 0 is the root itself, so "/x" gives "/" and not an empty string.
	return Sep == 0 ? OneChar(u'/') : InPath.Left(Sep);
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
	const FString Clean = GetCleanFilename(InPath);
	int32 Dot = INDEX_NONE;
	if (!Clean.FindLastChar(u'.', Dot)) return FString();
	return Clean.RightChop(bIncludeDot ? Dot : Dot + 1);
}

FString FPaths::ChangeExtension(const FString& InPath, const FString& InNewExtension)
{
	const int32 Sep = LastSeparator(InPath);
	int32 Dot = INDEX_NONE;
	FString Stem = InPath;
	// A dot before the last separator belongs to a directory: "a.b/c" with "txt" becomes
	// "a.b/c.txt".
	if (InPath.FindLastChar(u'.', Dot) && Dot > Sep) Stem = InPath.Left(Dot);
	if (InNewExtension.IsEmpty()) return Stem;
	return InNewExtension.StartsWith(TEXT(".")) ? Stem + InNewExtension : Stem + TEXT(".") + InNewExtension;
}

bool FPaths::FileExists(const FString& InPath)
{
	return IFileManager::Get().FileExists(*InPath);
}

bool FPaths::DirectoryExists(const FString& InPath)
{
	return IFileManager::Get().DirectoryExists(*InPath);
}

// A leading slash of either kind or a drive prefix such as "C:" makes a path absolute; an empty
// path counts as relative.
bool FPaths::IsRelative(const FString& InPath)
{
	if (InPath.IsEmpty()) return true;
	if (IsSeparator(InPath[0])) return false;
	const bool bDrive = InPath.Len() >= 2 && FChar::IsAlpha(InPath[0]) && InPath[1] == u':';
	return !bDrive;
}

void FPaths::NormalizeFilename(FString& InPath)
{
	InPath.ReplaceInline(TEXT("\\"), TEXT("/"), ESearchCase::CaseSensitive);
}

// Also strips trailing slashes, but keeps a lone "/" so that the root survives.
void FPaths::NormalizeDirectoryName(FString& InPath)
{
	NormalizeFilename(InPath);
	while (InPath.Len() > 1 && InPath.EndsWith(TEXT("/"))) InPath.LeftChopInline(1);
}

// Returns false and leaves InPath as it was when ".." would climb above an absolute root.
bool FPaths::CollapseRelativeDirectories(FString& InPath)
{
	return CollapsePath(InPath, false);
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
	return ConvertRelativePathToFull(CurrentWorkingDirectory(), InPath);
}

// An absolute InPath ignores the base. With working directory "/w", base "data" and path "../x",
// the joined "/w/data/../x" collapses to "/w/x".
FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& InPath)
{
	FString Path = InPath;
	NormalizeFilename(Path);
	if (IsRelative(Path))
	{
		FString Base = BasePath;
		NormalizeFilename(Base);
		if (IsRelative(Base)) Base = CurrentWorkingDirectory() / Base;
		Path = Base / Path;
	}
	// ".." above the root stays at the root, as the file system reads it.
	CollapsePath(Path, true);
	return Path;
}
