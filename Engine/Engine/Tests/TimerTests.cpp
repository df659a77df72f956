/*
 * Checks timers and world teardown by stepping the engine loop on a manual clock, so the time that
 * passes is what a test asks for and not wall time. The fixture gives each test a fresh game
 * world; the test arms timers whose callbacks count or log into locals, advances frames and
 * compares. Teardown destroys a world that is still there and expects the live object count to be
 * back at its starting value.
 */
#include "CoreUObject.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "HAL/PlatformTime.h"
#include "Misc/EngineLoop.h"
#include "SaveGameFixture.h"
#include "TimerManager.h"

#include <gtest/gtest.h>

namespace
{
	// A world driven by the engine tick on a manual clock.
	struct FWorldTest : ::testing::Test
	{
		void SetUp() override
		{
			CollectGarbage();
			// Counted after a collection, so that garbage of an earlier test does not raise the
			// baseline that TearDown compares with.
			LiveBefore = GetLiveObjectCount();
			ASSERT_EQ(GWorld, nullptr);
			World = UWorld::CreateWorld(EWorldType::Game, true);
			// Settle the engine loop's notion of the last tick on the manual clock.
			FEngineLoop::Tick();
		}
		void TearDown() override
		{
			// Null when a test has destroyed the world itself.
			if (World)
			{
				World->DestroyWorld(true);
			}
			CollectGarbage();
			EXPECT_EQ(GWorld, nullptr);
			EXPECT_EQ(GetLiveObjectCount(), LiveBefore);
		}
		// The clock moves before the tick, so the tick sees Seconds as the time passed since the
		// last one.
		void Frame(double Seconds)
		{
			Clock.Advance(Seconds);
			FEngineLoop::Tick();
		}

		FManualClock Clock{5000.0};
		UWorld* World = nullptr;
		int32 LiveBefore = 0;
	};
}

TEST_F(FWorldTest, OneShotTimerFiresOnceInTheWorldTickAfterItsDelay)
{
	ASSERT_EQ(GWorld, World);
	int32 Calls = 0;
	uint64 FiredInTick = 0;
	FTimerHandle Handle;
	GWorld->GetTimerManager().SetTimer(Handle, [&] { ++Calls; FiredInTick = World->GetTickCount(); }, 0.01f, false);
	EXPECT_TRUE(Handle.IsValid());
	EXPECT_TRUE(GWorld->GetTimerManager().IsTimerActive(Handle));
	EXPECT_EQ(Calls, 0);

	Frame(0.004);
	EXPECT_EQ(Calls, 0);
	EXPECT_NEAR(GWorld->GetTimerManager().GetTimerRemaining(Handle), 0.006f, 1e-4f);
	Frame(0.004);
	EXPECT_EQ(Calls, 0);
	// The frames add up to 4, 8 and then 12 ms, so this is the first tick past the 10 ms delay.
	Frame(0.004);
	EXPECT_EQ(Calls, 1);
	EXPECT_EQ(FiredInTick, World->GetTickCount());
	EXPECT_FALSE(GWorld->GetTimerManager().TimerExists(Handle));
	Frame(1.0);
	EXPECT_EQ(Calls, 1);
	EXPECT_NEAR(World->GetTimeSeconds(), 1.012, 1e-9);
}

TEST_F(FWorldTest, LoopingTimerCatchesUpAndStopsWhenCleared)
{
	FTimerManager& Timers = World->GetTimerManager();
	int32 Calls = 0;
	FTimerHandle Handle;
	// The last argument replaces the rate for the first call, so calls fall due at 0.1, 0.6, 1.1,
	// 1.6 and 2.1 s.
	Timers.SetTimer(Handle, [&] { ++Calls; }, 0.5f, true, 0.1f);
	Frame(0.1);
	EXPECT_EQ(Calls, 1);
	Frame(0.5);
	EXPECT_EQ(Calls, 2);
	// Time goes from 0.6 to 2.2 s and passes three due times in one tick, which takes the count
	// from 2 to 5.
	Frame(1.6);
	EXPECT_EQ(Calls, 5);
	EXPECT_FLOAT_EQ(Timers.GetTimerRate(Handle), 0.5f);
	// The next call was due at 2.6 s, so 0.4 s are left; the pause keeps that remainder, and 0.4 s
	// after resuming the timer fires.
	Timers.PauseTimer(Handle);
	EXPECT_FALSE(Timers.IsTimerActive(Handle));
	Frame(5.0);
	EXPECT_EQ(Calls, 5);
	Timers.UnPauseTimer(Handle);
	Frame(0.4);
	EXPECT_EQ(Calls, 6);
	Timers.ClearTimer(Handle);
	EXPECT_FALSE(Handle.IsValid());
	Frame(5.0);
	EXPECT_EQ(Calls, 6);

	// A rate of zero sets nothing.
	Timers.SetTimer(Handle, [&] { ++Calls; }, 0.f, false);
	EXPECT_FALSE(Handle.IsValid());
	EXPECT_EQ(Timers.GetNumTimers(), 0);
}

TEST_F(FWorldTest, TimersSetOrClearedByACallbackTakeEffectSafely)
{
	FTimerManager& Timers = World->GetTimerManager();
	TArray<FString> Order;
	FTimerHandle Looping, Second, Chained, Self;
	// A looping timer that clears itself from its own callback runs once.
	Timers.SetTimer(Self, [&] { Order.Add(TEXT("self")); Timers.ClearTimer(Self); }, 0.1f, true);
	// One that clears a timer due later in the same tick: the cleared one does not run.
	Timers.SetTimer(Looping, [&] { Order.Add(TEXT("first")); Timers.ClearTimer(Second); }, 0.2f, false);
	Timers.SetTimer(Second, [&] { Order.Add(TEXT("second")); }, 0.3f, false);
	// One that sets another with no delay: that one waits for the next tick.
	Timers.SetTimer(Chained, [&] {
		Order.Add(TEXT("chain"));
		FTimerHandle Next;
		// The zero first delay overrides the rate, which still has to be above zero for the timer
		// to be set.
		Timers.SetTimer(Next, [&] { Order.Add(TEXT("next")); }, 0.001f, false, 0.f);
		EXPECT_TRUE(Timers.IsTimerPending(Next));
	}, 0.25f, false);
	// One long frame makes all of them due together, so the order shows that they run by due time:
	// 0.1, 0.2, 0.25.
	Frame(1.0);
	EXPECT_EQ(Order, (TArray<FString>{TEXT("self"), TEXT("first"), TEXT("chain")}));
	// A tick without any elapsed time is enough, since the nested timer has no delay left.
	Frame(0.0);
	EXPECT_EQ(Order.Last(), TEXT("next"));
	EXPECT_EQ(Timers.GetNumTimers(), 0);
}

TEST_F(FWorldTest, TimerBoundToAnObjectIsDroppedWithIt)
{
	ASaveFixtureActor* Actor = World->SpawnActor<ASaveFixtureActor>();
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Actor->BeginPlayCalls, 1);
	EXPECT_EQ(Actor->GetWorld(), World);
	FTimerHandle Handle;
	World->GetTimerManager().SetTimer(Handle, Actor, &ASaveFixtureActor::OnTimer, 0.5f, true);
	Frame(0.5);
	EXPECT_EQ(Actor->TimerCalls, 1);
	EXPECT_TRUE(Actor->Destroy());
	EXPECT_EQ(Actor->EndPlayCalls, 1);
	EXPECT_FALSE(World->GetActors().Contains(Actor));
	// The looping timer would be due again here, so an unchanged count shows that it went with its
	// actor.
	Frame(0.5);
	EXPECT_EQ(Actor->TimerCalls, 1);
	EXPECT_FALSE(World->GetTimerManager().TimerExists(Handle));
}

TEST_F(FWorldTest, DestroyingTheWorldLeavesTheEngineTickAndGWorld)
{
	int32 Calls = 0;
	FTimerHandle Handle;
	World->GetTimerManager().SetTimer(Handle, [&] { ++Calls; }, 0.1f, false);
	AGameModeBase* GameMode = World->SpawnActor<AGameModeBase>();
	ASSERT_NE(GameMode, nullptr);
	EXPECT_EQ(GEngine->GetWorldFromContextObject(GameMode, EGetWorldErrorMode::ReturnNull), World);
	EXPECT_EQ(GEngine->GetWorldFromContextObject(World, EGetWorldErrorMode::ReturnNull), World);
	EXPECT_EQ(GEngine->GetWorldFromContextObject(nullptr, EGetWorldErrorMode::ReturnNull), nullptr);
	EXPECT_EQ(GEngine->GetCurrentPlayWorld(), World);
	EXPECT_TRUE(GEngine->GetWorlds().Contains(World));

	World->DestroyWorld(true);
	EXPECT_EQ(GWorld, nullptr);
	EXPECT_FALSE(GEngine->GetWorlds().Contains(World));
	EXPECT_TRUE(GameMode->IsActorBeingDestroyed());
	const uint64 TicksBefore = World->GetTickCount();
	Frame(1.0);
	EXPECT_EQ(Calls, 0);
	EXPECT_EQ(World->GetTickCount(), TicksBefore);
	// Cleared before the collection, so that TearDown does not destroy the world a second time
	// through an old pointer.
	World = nullptr;
	CollectGarbage();
	// The engine loop must also tick with no world at all.
	Frame(1.0);
}
