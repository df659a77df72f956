/*
 * Provides a mutex that its owning thread may lock again, and a guard that unlocks on scope exit.
 */
#pragma once

#include <mutex>

// A recursive lock, as the engine's critical section is.
class FCriticalSection
{
public:
	void Lock() { Mutex.lock(); }
	bool TryLock() { return Mutex.try_lock(); }
	void Unlock() { Mutex.unlock(); }

private:
	std::recursive_mutex Mutex;
};

class FScopeLock
{
public:
	// A null pointer makes the guard do nothing.
	explicit FScopeLock(FCriticalSection* InLock) : Lock(InLock) { if (Lock) Lock->Lock(); }
	FScopeLock(const FScopeLock&) = delete;
	FScopeLock& operator=(const FScopeLock&) = delete;
	~FScopeLock() { if (Lock) Lock->Unlock(); }

private:
	FCriticalSection* Lock;
};
