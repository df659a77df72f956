#pragma once

#include "CoreTypes.h"
#include "Templates/Function.h"

// The engine tick. A frame of the game is one FEngineLoop::Tick() followed by
// the game's own work. Each tick runs the registered tick functions in order of
// their priority (I/O modules poll their workers and queue deliveries, the
// world runs its timers), then the game-thread tasks that were queued before
// the drain began, in the order they were queued. Tasks queued while draining
// run on the next tick. Everything here runs on the game thread, the thread
// that calls Tick(); EnqueueGameThreadTask may be called from any thread.
class FEngineLoop
{
public:
	using FTickFunction = TFunction<void(double DeltaSeconds)>;

	// Lower priorities run first. Returns a handle for Unregister.
	static uint64 RegisterTickFunction(FTickFunction Function, int32 Priority = 0);
	static void UnregisterTickFunction(uint64 Handle);
	static void EnqueueGameThreadTask(TFunction<void()> Task);
	static void Tick();
	// Ticks until the predicate holds or the wall-clock limit passes; for tests
	// and the demo, which wait for real loopback I/O. Returns the predicate's value.
	static bool TickUntil(const TFunction<bool()>& Predicate, double TimeoutSeconds, double SleepSeconds = 0.001);
	static uint64 GetFrameCounter();
	static bool IsInGameThread();
};

#define GFrameCounter (FEngineLoop::GetFrameCounter())
inline bool IsInGameThread() { return FEngineLoop::IsInGameThread(); }
