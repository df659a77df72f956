/*
 * Keeps the requests in flight and connects them to the one driver that runs their transfers.
 * StartTransfer lists a request and hands its transfer to the driver; each tick pumps the driver
 * and, if the activity counter has moved, lets the listed requests collect what is new.
 * RemoveRequest or Shutdown takes them off the list. Lock guards the settings, the list, the
 * driver pointer and the running flag.
 */
#include "HttpManager.h"

#include "CurlHttpRequest.h"
#include "CurlDriver.h"
#include "HttpModule.h"
#include "Misc/EngineLoop.h"

#include <algorithm>

FHttpManager::FHttpManager() = default;

FHttpManager::~FHttpManager()
{
	Shutdown();
}

void FHttpManager::Startup()
{
	std::lock_guard<std::mutex> Guard(Lock);
	if (bRunning) return;
	auto NewDriver = std::make_unique<FCurlDriver>(TransferActivity);
	if (!NewDriver->Start())
	{
		// The driver is dropped with bRunning still false, so a later Startup can try again.
		UE_LOG(LogHttp, Error, TEXT("The HTTP transfers could not be set up"));
		return;
	}
	Driver = std::move(NewDriver);
	bRunning = true;
	TickHandle = FEngineLoop::RegisterTickFunction([this](double) { Tick(); }, FHttpModule::TickPriority);
}

void FHttpManager::Shutdown()
{
	std::unique_ptr<FCurlDriver> OldDriver;
	std::vector<std::shared_ptr<FCurlHttpRequest>> Left;
	uint64 OldTick = 0;
	{
		std::lock_guard<std::mutex> Guard(Lock);
		if (!bRunning) return;
		bRunning = false;
		OldDriver = std::move(Driver);
		Left.swap(InFlight);
		OldTick = TickHandle;
		TickHandle = 0;
	}
	// The teardown runs after the lock is released, because Tick takes the same non-recursive
	// mutex. The driver stops first, so no transfer is running when the requests are abandoned.
	FEngineLoop::UnregisterTickFunction(OldTick);
	OldDriver->Stop();
	OldDriver.reset();
	for (const auto& Request : Left) Request->Abandon();
}

bool FHttpManager::IsRunning() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return bRunning;
}

FHttpSettings FHttpManager::GetSettings() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return Settings;
}

void FHttpManager::UpdateSettings(const TFunction<void(FHttpSettings&)>& Change)
{
	std::lock_guard<std::mutex> Guard(Lock);
	Change(Settings);
}

bool FHttpManager::StartTransfer(const std::shared_ptr<FCurlHttpRequest>& Request, const std::shared_ptr<FCurlTransfer>& Transfer)
{
	std::lock_guard<std::mutex> Guard(Lock);
	if (!bRunning) return false;
	// A request started again while still listed keeps its single entry, so one RemoveRequest is
	// enough to clear it.
	if (std::find(InFlight.begin(), InFlight.end(), Request) == InFlight.end()) InFlight.push_back(Request);
	Driver->Add(Transfer);
	return true;
}

void FHttpManager::CancelTransfer(const std::shared_ptr<FCurlTransfer>& Transfer)
{
	std::lock_guard<std::mutex> Guard(Lock);
	if (bRunning) Driver->Cancel(Transfer);
}

void FHttpManager::RemoveRequest(const FCurlHttpRequest* Request)
{
	std::shared_ptr<FCurlHttpRequest> Removed; // released after the lock
	std::lock_guard<std::mutex> Guard(Lock);
	const auto It = std::find_if(InFlight.begin(), InFlight.end(), [Request](const auto& R) { return R.get() == Request; });
	if (It != InFlight.end())
	{
		Removed = std::move(*It);
		InFlight.erase(It);
	}
}

int32 FHttpManager::GetNumActiveRequests() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return static_cast<int32>(InFlight.size());
}

void FHttpManager::Tick()
{
	FCurlDriver* Running = nullptr;
	{
		std::lock_guard<std::mutex> Guard(Lock);
		Running = Driver.get(); // null once a shutdown has begun
	}
	if (Running) Running->Pump();

	// Nothing to take in while no transfer has new progress or a result to show.
	const uint64 Activity = TransferActivity.load(std::memory_order_acquire);
	if (Activity == PolledActivity) return;
	// The count was read before the poll, so a bump during the poll is not lost: with 7 stored and
	// 8 by the next tick, the requests are polled again.
	PolledActivity = Activity;

	{
		std::lock_guard<std::mutex> Guard(Lock);
		// The copy keeps each request alive and lets InFlight change while CollectTransfer runs
		// without the lock.
		PollList.assign(InFlight.begin(), InFlight.end());
	}
	for (const auto& Request : PollList) Request->CollectTransfer();
	PollList.clear();
}
