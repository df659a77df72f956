#include "Misc/EngineLoop.h"
#include "HAL/PlatformTime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
	// A registered tick function. A tick holds the entries it runs, so that one unregistered
	// while it runs (by itself or by another) stays alive until the tick has finished with it.
	struct FTickEntry
	{
		uint64 Handle;
		int32 Priority;
		FEngineLoop::FTickFunction Function;
		std::atomic<bool> bRegistered{true};

		FTickEntry(uint64 InHandle, int32 InPriority, FEngineLoop::FTickFunction&& InFunction)
			: Handle(InHandle), Priority(InPriority), Function(std::move(InFunction))
		{
		}
	};

	struct FLoopState
	{
		std::mutex TickLock;
		std::vector<std::shared_ptr<FTickEntry>> TickFunctions;
		uint64 NextHandle = 1;

		std::mutex TaskLock;
		std::vector<TFunction<void()>> Tasks;

		// Game thread only. The outermost tick's copy of the tick functions and the tasks it
		// drains keep their room from frame to frame, so that a frame allocates nothing for
		// them; a tick run from inside a tick uses lists of its own.
		std::vector<std::shared_ptr<FTickEntry>> Running;
		std::vector<TFunction<void()>> Draining;
		int32 TickDepth = 0;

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

	void RunTickFunctions(FLoopState& S, std::vector<std::shared_ptr<FTickEntry>>& Entries, double Delta)
	{
		{
			std::lock_guard<std::mutex> Guard(S.TickLock);
			Entries.assign(S.TickFunctions.begin(), S.TickFunctions.end());
		}
		// A function registered during the tick first runs in the next one; one unregistered
		// before its turn does not run.
		for (const std::shared_ptr<FTickEntry>& Entry : Entries)
		{
			if (Entry->bRegistered.load(std::memory_order_acquire)) Entry->Function(Delta);
		}
		Entries.clear();
	}

	void RunTasks(FLoopState& S, std::vector<TFunction<void()>>& Pending)
	{
		{
			std::lock_guard<std::mutex> Guard(S.TaskLock);
			if (S.Tasks.empty()) return;
			Pending.swap(S.Tasks);
		}
		for (TFunction<void()>& Task : Pending)
		{
			Task();
		}
		Pending.clear();
	}
}

uint64 FEngineLoop::RegisterTickFunction(FTickFunction Function, int32 Priority)
{
	FLoopState& S = State();
	std::lock_guard<std::mutex> Guard(S.TickLock);
	const uint64 Handle = S.NextHandle++;
	std::shared_ptr<FTickEntry> Entry = std::make_shared<FTickEntry>(Handle, Priority, std::move(Function));
	const auto Pos = std::upper_bound(S.TickFunctions.begin(), S.TickFunctions.end(), Priority,
		[](int32 P, const std::shared_ptr<FTickEntry>& E) { return P < E->Priority; });
	S.TickFunctions.insert(Pos, std::move(Entry));
	return Handle;
}

void FEngineLoop::UnregisterTickFunction(uint64 Handle)
{
	FLoopState& S = State();
	std::shared_ptr<FTickEntry> Removed; // released after the lock: its function may hold anything
	{
		std::lock_guard<std::mutex> Guard(S.TickLock);
		const auto It = std::find_if(S.TickFunctions.begin(), S.TickFunctions.end(),
			[Handle](const std::shared_ptr<FTickEntry>& E) { return E->Handle == Handle; });
		if (It == S.TickFunctions.end()) return;
		(*It)->bRegistered.store(false, std::memory_order_release);
		Removed = std::move(*It);
		S.TickFunctions.erase(It);
	}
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

	// Only the outermost tick uses the kept lists; a nested one has lists of its own.
	std::vector<std::shared_ptr<FTickEntry>> NestedEntries;
	std::vector<TFunction<void()>> NestedPending;
	const bool bOutermost = S.TickDepth == 0;
	++S.TickDepth;
	RunTickFunctions(S, bOutermost ? S.Running : NestedEntries, Delta);
	RunTasks(S, bOutermost ? S.Draining : NestedPending);
	--S.TickDepth;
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
