#pragma once

#include "CoreMinimal.h"

// Keeps one demo at a time in a project directory: holds an advisory lock on
// <Saved>/OrrindaleDemo.lock for its own life. Two runs that shared the save slots would overwrite
// each other's ids. The lock belongs to the process, so it goes with it however the run ends.
class FDemoProjectLock
{
public:
	enum class EResult : uint8
	{
		// This run holds the directory.
		Held,
		// Another process holds it.
		Busy,
		// The lock file cannot be made (the directory cannot be written): the save slot checks
		// name that.
		Unavailable,
	};

	FDemoProjectLock() = default;
	~FDemoProjectLock();
	FDemoProjectLock(const FDemoProjectLock&) = delete;
	FDemoProjectLock& operator=(const FDemoProjectLock&) = delete;

	EResult Acquire(const FString& SavedDir);

private:
	int Fd = -1;
};
