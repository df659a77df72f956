#pragma once

#include "CoreMinimal.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FCurlHttpRequest;
class FCurlTransfer;
class FCurlDriver;

struct FHttpSettings
{
	std::string CaFile;
	float ConnectionTimeoutSeconds = 30.0f;
	float TimeoutSeconds = 0.0f;
	std::string Proxy;
};

// The module's machinery: settings, the libcurl driver and the requests in flight.
// Requests call it on the game thread; its tick function runs in FEngineLoop::Tick.
class FHttpManager
{
public:
	FHttpManager();
	~FHttpManager();

	void Startup();
	void Shutdown();
	bool IsRunning() const;

	FHttpSettings GetSettings() const;
	void UpdateSettings(const TFunction<void(FHttpSettings&)>& Change);

	// Takes a started request into the in-flight list and begins its transfer.
	// False when the module is not running.
	bool StartTransfer(const std::shared_ptr<FCurlHttpRequest>& Request, const std::shared_ptr<FCurlTransfer>& Transfer);
	void CancelTransfer(const std::shared_ptr<FCurlTransfer>& Transfer);
	// Drops the module's reference once the request's completion is being delivered.
	void RemoveRequest(const FCurlHttpRequest* Request);
	int32 GetNumActiveRequests() const;

private:
	void Tick();

	mutable std::mutex Lock;
	FHttpSettings Settings;
	bool bRunning = false;
	std::unique_ptr<FCurlDriver> Driver;
	std::vector<std::shared_ptr<FCurlHttpRequest>> InFlight;
	uint64 TickHandle = 0;

	// Bumped by the driver after each new progress or result; the tick polls the requests only
	// when it has moved since the last poll.
	std::atomic<uint64> TransferActivity{0};
	// Game thread only: the count the last poll saw, and the reused list of requests to poll.
	uint64 PolledActivity = 0;
	std::vector<std::shared_ptr<FCurlHttpRequest>> PollList;
};
