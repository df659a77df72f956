#include "CoreMinimal.h"
#include "Misc/EngineLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	// Unregisters what a test registered, whatever happens to the test.
	struct FRegistered
	{
		std::vector<uint64> Handles;
		~FRegistered()
		{
			for (uint64 Handle : Handles) FEngineLoop::UnregisterTickFunction(Handle);
		}
		uint64 Add(FEngineLoop::FTickFunction Function, int32 Priority)
		{
			Handles.push_back(FEngineLoop::RegisterTickFunction(std::move(Function), Priority));
			return Handles.back();
		}
	};
}

// Tick functions run by priority, then in registration order. Changes made during a tick take
// effect as the tick stands: one registered during it first runs in the next tick, one
// unregistered before its turn does not run, and one that unregisters itself (dropping what it
// holds) finishes its call unharmed.
TEST(EngineLoopTests, TickFunctionsRunInOrderAndChangesDuringATickTakeEffectSafely)
{
	std::string Log;
	FRegistered Registered;
	uint64 Late = 0;
	uint64 Self = 0;
	Registered.Add([&Log](double) { Log += "b"; }, 10);
	Registered.Add([&Log](double) { Log += "a"; }, -10);
	Registered.Add([&](double) {
		Log += "c";
		if (Late == 0) Late = Registered.Add([&Log](double) { Log += "l"; }, -100);
	}, 10);
	const uint64 Doomed = Registered.Add([&Log](double) { Log += "x"; }, 50);
	Registered.Add([&Log, Doomed](double) {
		Log += "k";
		FEngineLoop::UnregisterTickFunction(Doomed);
	}, 20);
	auto Held = std::make_shared<std::string>("s");
	Self = Registered.Add([&Log, &Self, Held](double) {
		FEngineLoop::UnregisterTickFunction(Self);
		Log += *Held; // the function's captures are still alive while it runs
	}, 30);
	Held.reset();

	FEngineLoop::Tick();
	EXPECT_EQ(Log, "abcks");
	Log.clear();
	FEngineLoop::Tick();
	EXPECT_EQ(Log, "labck");
}

// Tasks run after the tick functions, in the order queued; a task queued while the queue drains
// runs in the next tick. A tick run from inside a tick function runs the functions and the tasks
// of its own.
TEST(EngineLoopTests, TasksRunInOrderAfterTheTickFunctionsAndNestedTicksWork)
{
	std::string Log;
	FRegistered Registered;
	bool bNest = false;
	Registered.Add([&](double) {
		Log += "t";
		if (bNest)
		{
			bNest = false;
			FEngineLoop::EnqueueGameThreadTask([&Log]() { Log += "n"; });
			FEngineLoop::Tick();
		}
	}, 0);
	FEngineLoop::EnqueueGameThreadTask([&Log]() {
		Log += "1";
		FEngineLoop::EnqueueGameThreadTask([&Log]() { Log += "3"; });
	});
	FEngineLoop::EnqueueGameThreadTask([&Log]() { Log += "2"; });

	FEngineLoop::Tick();
	EXPECT_EQ(Log, "t12");
	Log.clear();
	FEngineLoop::Tick();
	EXPECT_EQ(Log, "t3");

	Log.clear();
	bNest = true;
	FEngineLoop::Tick();
	EXPECT_EQ(Log, "ttn");
}
