#include "Misc/EngineLoop.h"
#include "HAL/PlatformTime.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
	struct FTickEntry
	{
		uint64 Handle;
		int32 Priority;
		FEngineLoop::FTickFunction Function;
	};

	struct FLoopState
	{
		std::mutex TickLock;
		std::vector<FTickEntry> TickFunctions;
		uint64 NextHandle = 1;

		std::mutex TaskLock;
		std::vector<TFunction<void()>> Tasks;

		uint64 FrameCounter = 0;
		double LastTick = -1.0;
		std::thread::id GameThread = std::this_thread::get_id();
	};

	FLoopState& State()
	{
		static FLoopState Instance;
		return Instance;
	}

	// The game thread is the process's main thread: the one that ran static initialisation.
	const bool GGameThreadRecorded = (State(), true);
}

uint64 FEngineLoop::RegisterTickFunction(FTickFunction Function, int32 Priority)
{
	FLoopState& S = State();
	std::lock_guard<std::mutex> Guard(S.TickLock);
	const uint64 Handle = S.NextHandle++;
	FTickEntry Entry{Handle, Priority, std::move(Function)};
	const auto Pos = std::upper_bound(S.TickFunctions.begin(), S.TickFunctions.end(), Priority,
		[](int32 P, const FTickEntry& E) { return P < E.Priority; });
	S.TickFunctions.insert(Pos, std::move(Entry));
	return Handle;
}

void FEngineLoop::UnregisterTickFunction(uint64 Handle)
{
	FLoopState& S = State();
	std::lock_guard<std::mutex> Guard(S.TickLock);
	S.TickFunctions.erase(std::remove_if(S.TickFunctions.begin(), S.TickFunctions.end(),
		[Handle](const FTickEntry& E) { return E.Handle == Handle; }), S.TickFunctions.end());
}

void FEngineLoop::EnqueueGameThreadTask(TFunction<void()> Task)
{
	FLoopState& S = State();
	std::lock_guard<std::mutex> Guard(S.TaskLock);
	S.Tasks.push_back(std::move(Task));
}

void FEngineLoop::Tick()
{
	FLoopState& S = State();
	(void)GGameThreadRecorded;
	const double Now = FPlatformTime::Seconds();
	const double Delta = S.LastTick < 0.0 ? 0.0 : std::max(0.0, Now - S.LastTick);
	S.LastTick = Now;
	++S.FrameCounter;

	// Copy the handles so that a tick function may (un)register others.
	std::vector<uint64> Handles;
	{
		std::lock_guard<std::mutex> Guard(S.TickLock);
		Handles.reserve(S.TickFunctions.size());
		for (const FTickEntry& E : S.TickFunctions) Handles.push_back(E.Handle);
	}
	for (uint64 Handle : Handles)
	{
		FTickFunction Function;
		{
			std::lock_guard<std::mutex> Guard(S.TickLock);
			const auto It = std::find_if(S.TickFunctions.begin(), S.TickFunctions.end(),
				[Handle](const FTickEntry& E) { return E.Handle == Handle; });
			if (It == S.TickFunctions.end()) continue;
			Function = It->Function;
		}
		Function(Delta);
	}

	std::vector<TFunction<void()>> Pending;
	{
		std::lock_guard<std::mutex> Guard(S.TaskLock);
		Pending.swap(S.Tasks);
	}
	for (TFunction<void()>& Task : Pending)
	{
		Task();
	}
}

bool FEngineLoop::TickUntil(const TFunction<bool()>& Predicate, double TimeoutSeconds, double SleepSeconds)
{
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(TimeoutSeconds);
	while (true)
	{
		Tick();
		if (Predicate()) return true;
		if (std::chrono::steady_clock::now() >= Deadline) return false;
		std::this_thread::sleep_for(std::chrono::duration<double>(SleepSeconds));
	}
}

uint64 FEngineLoop::GetFrameCounter()
{
	return State().FrameCounter;
}

bool FEngineLoop::IsInGameThread()
{
	return std::this_thread::get_id() == State().GameThread;
}
