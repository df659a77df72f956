#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

#include <string>

namespace QWFilePrivate
{
	// The UTF-8 form of an engine path, with '\\' turned into '/'.
	std::string ToNativePath(const TCHAR* Path);
	std::string ToNativePath(const FString& Path);

	// Writes the bytes to a new temporary file beside Path, flushes it to disk
	// and renames it over Path, so that Path is always either the old file or
	// the whole new one. Creates the missing directories of Path.
	bool WriteFileAtomically(const std::string& Path, const void* Data, size_t Size);

	// Appends the bytes to Path, creating the file (and its directories).
	bool AppendToFile(const std::string& Path, const void* Data, size_t Size);

	// Reads a whole regular file. False when it is missing, unreadable or larger
	// than MaxSize.
	bool ReadWholeFile(const std::string& Path, std::string& Out, size_t MaxSize);
	// The same straight into an array (no second copy of the contents).
	bool ReadWholeFile(const std::string& Path, TArray<uint8>& Out, size_t MaxSize);
}
