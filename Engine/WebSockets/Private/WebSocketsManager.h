#pragma once

#include "CoreMinimal.h"
#include "WebSocketConnection.h"

#include <memory>
#include <mutex>

class FWebSocketsIo;

// The module's state behind every FWebSocketsModule object: the settings and the running I/O.
class FWebSocketsManager
{
public:
	static FWebSocketsManager& Get();
	~FWebSocketsManager();

	void Startup();
	void Shutdown();
	bool IsRunning() const;
	// The running I/O, started first if the module is not running.
	std::shared_ptr<FWebSocketsIo> AcquireIo();

	FWebSocketOptions GetOptions() const;
	void UpdateOptions(const TFunction<void(FWebSocketOptions&)>& Change);
	int32 GetNumActiveConnections() const;

private:
	FWebSocketsManager();

	mutable std::mutex Lock;
	FWebSocketOptions Options;
	std::shared_ptr<FWebSocketsIo> Io;
};
