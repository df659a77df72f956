#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// Path helpers and the project's directories. Paths use '/' as separator;
// directory results end with '/'.
//
// The project root is, in this order: the directory given to SetProjectDir, the
// environment variable QW_PROJECT_DIR, the current working directory. It is
// read at every call, always as an absolute path.
class FPaths
{
public:
	static FString ProjectDir();
	static FString ProjectConfigDir() { return ProjectDir() + TEXT("Config/"); }
	static FString ProjectSavedDir() { return ProjectDir() + TEXT("Saved/"); }
	static FString ProjectContentDir() { return ProjectDir() + TEXT("Content/"); }
	static FString ProjectLogDir() { return ProjectSavedDir() + TEXT("Logs/"); }

	// Chooses the project root; an empty text goes back to QW_PROJECT_DIR or the
	// working directory. A relative directory is made absolute at once. The
	// game configuration's file names (GGameIni, GEngineIni) follow.
	static void SetProjectDir(const FString& Directory);

	// Joins the parts with single '/' between them; empty parts are skipped.
	template <typename... PathTypes>
	static FString Combine(const FString& First, const PathTypes&... Rest)
	{
		FString Result(First);
		(AppendPart(Result, FString(Rest)), ...);
		return Result;
	}

	// "Dir/Name.ext" -> "Name.ext"
	static FString GetCleanFilename(const FString& InPath);
	// "Dir/Name.ext" -> "Name" ("Dir/Name" when bRemovePath is false)
	static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);
	// "Dir/Sub/Name.ext" -> "Dir/Sub"; "" without a directory part.
	static FString GetPath(const FString& InPath);
	// "Name.tar.gz" -> "gz" (".gz" with bIncludeDot); "" when the file name has
	// no dot. A dot in a directory name does not count.
	static FString GetExtension(const FString& InPath, bool bIncludeDot = false);
	// Replaces (or adds) the extension of the file name.
	static FString ChangeExtension(const FString& InPath, const FString& InNewExtension);

	static bool FileExists(const FString& InPath);
	static bool DirectoryExists(const FString& InPath);
	// Not absolute: neither starting with '/' or '\\' nor with a drive letter.
	static bool IsRelative(const FString& InPath);

	// Turns '\\' into '/'.
	static void NormalizeFilename(FString& InPath);
	// NormalizeFilename, and drops a trailing '/' (except for the root "/").
	static void NormalizeDirectoryName(FString& InPath);
	// Removes "." parts and resolves ".." against the part before it. False,
	// leaving the path unchanged, when ".." would climb above the start of an
	// absolute path.
	static bool CollapseRelativeDirectories(FString& InPath);
	// An absolute, normalised and collapsed path: relative paths are taken from
	// the current working directory (or from BasePath).
	static FString ConvertRelativePathToFull(const FString& InPath);
	static FString ConvertRelativePathToFull(const FString& BasePath, const FString& InPath);

private:
	static void AppendPart(FString& Result, const FString& Part);
};
