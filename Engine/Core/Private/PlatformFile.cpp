/*
 * Gives callers a platform file interface whose calls go straight to the file manager singleton.
 * Get() hands out one process-wide manager, and GetPlatformFile() hands out one adapter without
 * state of its own, so each call asks IFileManager::Get() afresh.
 */
#include "HAL/PlatformFileManager.h"
#include "HAL/FileManager.h"

namespace
{
	// The local file system, through the file manager's implementation.
	class FPlatformFileLocal final : public IPlatformFile
	{
	public:
		bool FileExists(const TCHAR* Filename) override { return IFileManager::Get().FileExists(Filename); }
		int64 FileSize(const TCHAR* Filename) override { return IFileManager::Get().FileSize(Filename); }
		bool DirectoryExists(const TCHAR* Directory) override { return IFileManager::Get().DirectoryExists(Directory); }
		bool DeleteFile(const TCHAR* Filename) override { return IFileManager::Get().Delete(Filename, true); }
		bool MoveFile(const TCHAR* To, const TCHAR* From) override { return IFileManager::Get().Move(To, From); }
		// The same call as CreateDirectoryTree makes, apart from the flag: false here, true there.
		bool CreateDirectory(const TCHAR* Directory) override { return IFileManager::Get().MakeDirectory(Directory, false); }
		bool CreateDirectoryTree(const TCHAR* Directory) override { return IFileManager::Get().MakeDirectory(Directory, true); }
		bool DeleteDirectory(const TCHAR* Directory) override { return IFileManager::Get().DeleteDirectory(Directory, true, false); }
		FDateTime GetTimeStamp(const TCHAR* Filename) override { return IFileManager::Get().GetTimeStamp(Filename); }
	};
}

FPlatformFileManager& FPlatformFileManager::Get()
{
	static FPlatformFileManager Instance;
	return Instance;
}

IPlatformFile& FPlatformFileManager::GetPlatformFile()
{
	// Built on first use; callers get a reference and must not delete it.
	static FPlatformFileLocal Local;
	return Local;
}
