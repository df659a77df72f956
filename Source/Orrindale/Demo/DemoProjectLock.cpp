/*
 * Takes an exclusive flock without waiting and keeps the descriptor open, since closing it gives
 * the lock up.
 */
#include "DemoProjectLock.h"

#include "HAL/FileManager.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FDemoProjectLock::~FDemoProjectLock()
{
	if (Fd >= 0) ::close(Fd);
}

FDemoProjectLock::EResult FDemoProjectLock::Acquire(const FString& SavedDir)
{
	if (Fd >= 0) return EResult::Held;
	IFileManager::Get().MakeDirectory(*SavedDir, true);
	const FTCHARToUTF8 Path(SavedDir / TEXT("OrrindaleDemo.lock"));
	const int Opened = ::open(Path.Get(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
	if (Opened < 0) return EResult::Unavailable;
	int Result;
	// A signal can interrupt flock, so EINTR means another try.
	do Result = ::flock(Opened, LOCK_EX | LOCK_NB); while (Result != 0 && errno == EINTR);
	if (Result != 0)
	{
		// errno is read before close, which may change it.
		const bool bBusy = errno == EWOULDBLOCK;
		::close(Opened);
		return bBusy ? EResult::Busy : EResult::Unavailable;
	}
	Fd = Opened;
	return EResult::Held;
}
