#pragma once

#include "CoreMinimal.h"
#include "HttpFwd.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Modules/ModuleInterface.h"

#include <memory>

class FHttpManager;

DECLARE_LOG_CATEGORY_EXTERN(LogHttp, Log, All);

// The HTTP module: makes requests and runs their transfers.
//
// Threading: every transfer runs over libcurl's multi interface on the game
// thread, without blocking. ProcessRequest begins the transfer and drives it
// once, so the request leaves at once. The module registers a tick function
// with FEngineLoop (priority TickPriority, ahead of the game's timers): each
// engine tick drives the running transfers as far as they go without waiting,
// takes in what finished and the progress made, updates the requests'
// statuses, and queues the progress and completion deliveries as game-thread
// tasks, which the same tick runs. Nothing waits for the network, and a
// transfer moves only when the engine ticks.
//
// Get() owns the one instance; it is not handed to the module manager, so that
// its shutdown at exit (which cancels the transfers and removes the tick function)
// runs before the engine loop's own state goes.
class FHttpModule : public IModuleInterface
{
public:
	static constexpr int32 TickPriority = -100;

	// The module, started on first use; shut down at exit or by ShutdownModule.
	static FHttpModule& Get();

	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> CreateRequest();

	// Starts the transfers' driver and the tick function if they are not running. Called
	// by Get() and by CreateRequest after a shutdown.
	void StartupModule() override;
	// Cancels what is in flight without running its delegates and removes the
	// tick function.
	void ShutdownModule() override;
	bool IsRunning() const;

	// Settings, read when a request starts.
	// A PEM file of trusted certificate authorities; empty uses the system's.
	// The environment variable QW_HTTP_CA_FILE gives the initial value.
	void SetCaFilePath(const FString& Path);
	FString GetCaFilePath() const;
	// Longest wait for a connection (seconds, > 0).
	void SetHttpConnectionTimeout(float Seconds);
	float GetHttpConnectionTimeout() const;
	// Default time-out of a whole request without its own (seconds; 0 = none).
	void SetHttpTimeout(float Seconds);
	float GetHttpTimeout() const;
	// A proxy URL; empty (the default) connects directly, whatever the environment says.
	void SetProxyAddress(const FString& Url);
	FString GetProxyAddress() const;

	// Requests started and not yet completed (their completion delegate not run).
	int32 GetNumActiveRequests() const;

	FHttpManager& GetHttpManager();

	~FHttpModule() override;
	FHttpModule(const FHttpModule&) = delete;
	FHttpModule& operator=(const FHttpModule&) = delete;

private:
	FHttpModule();
	std::unique_ptr<FHttpManager> Manager;
};
