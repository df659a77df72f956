/*
 * Holds one set of options and at most one running I/O object behind a mutex. Startup and
 * AcquireIo create the I/O on demand, and Shutdown takes it away, so a later AcquireIo starts a
 * fresh one. The options outlive such a restart.
 */
#include "WebSocketsManager.h"

#include "WebSocketsIo.h"

#include <cstdlib>

FWebSocketsManager& FWebSocketsManager::Get()
{
	static FWebSocketsManager Instance;
	return Instance;
}

FWebSocketsManager::FWebSocketsManager()
{
	if (const char* CaFile = std::getenv("QW_WS_CA_FILE")) Options.CaFile = CaFile;
}

FWebSocketsManager::~FWebSocketsManager()
{
	Shutdown();
}

void FWebSocketsManager::Startup()
{
	AcquireIo();
}

void FWebSocketsManager::Shutdown()
{
	std::shared_ptr<FWebSocketsIo> Stopping;
	{
		std::lock_guard<std::mutex> Guard(Lock);
		Stopping = std::move(Io);
	}
	// Stopped outside the lock: IsRunning already answers false, and the mutex is not held while
	// connections shut down.
	if (Stopping) Stopping->Stop();
}

bool FWebSocketsManager::IsRunning() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return Io != nullptr;
}

std::shared_ptr<FWebSocketsIo> FWebSocketsManager::AcquireIo()
{
	std::lock_guard<std::mutex> Guard(Lock);
	if (!Io)
	{
		Io = std::make_shared<FWebSocketsIo>();
		Io->Start();
	}
	return Io;
}

FWebSocketOptions FWebSocketsManager::GetOptions() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return Options;
}

void FWebSocketsManager::UpdateOptions(const TFunction<void(FWebSocketOptions&)>& Change)
{
	std::lock_guard<std::mutex> Guard(Lock);
	// Runs under the non-recursive lock, so Change must not call back into the manager.
	Change(Options);
}

int32 FWebSocketsManager::GetNumActiveConnections() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return Io ? Io->NumActive() : 0;
}
