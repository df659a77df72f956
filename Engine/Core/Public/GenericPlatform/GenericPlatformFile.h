#pragma once

#include "CoreTypes.h"
#include "Misc/DateTime.h"

// The platform file layer: the low-level file queries under IFileManager, with
// the same semantics (see HAL/FileManager.h).
class IPlatformFile
{
public:
	virtual ~IPlatformFile() = default;

	virtual bool FileExists(const TCHAR* Filename) = 0;
	// The size in bytes of a regular file, -1 when there is none.
	virtual int64 FileSize(const TCHAR* Filename) = 0;
	virtual bool DirectoryExists(const TCHAR* Directory) = 0;
	virtual bool DeleteFile(const TCHAR* Filename) = 0;
	// Atomic within one file system; replaces an existing file.
	virtual bool MoveFile(const TCHAR* To, const TCHAR* From) = 0;
	virtual bool CreateDirectory(const TCHAR* Directory) = 0;
	virtual bool CreateDirectoryTree(const TCHAR* Directory) = 0;
	virtual bool DeleteDirectory(const TCHAR* Directory) = 0;
	// UTC; FDateTime::MinValue() when the file does not exist.
	virtual FDateTime GetTimeStamp(const TCHAR* Filename) = 0;
};
