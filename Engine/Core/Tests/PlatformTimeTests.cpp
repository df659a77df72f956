#include "CoreMinimal.h"
#include "HAL/PlatformTime.h"

#include <gtest/gtest.h>

// The cycle counter must be defined for every manual clock value, including a
// very large or a negative origin (the conversion used to overflow there).
TEST(PlatformTimeTests, CyclesFollowTheManualClockAtAnyOrigin)
{
	FManualClock Clock(0.0);
	for (const double Origin : {0.0, 1000.0, 1e9, 1e12, 1e15, -5.0})
	{
		Clock.Set(Origin);
		const uint64 Before = FPlatformTime::Cycles64();
		Clock.Advance(0.25);
		const uint64 After = FPlatformTime::Cycles64();
		// The counter wraps like a hardware one; differences stay exact.
		EXPECT_EQ(After - Before, 250000000u) << Origin;
	}
	// Beyond 2^64 ns the value wraps (and the sanitizers see no overflow).
	for (const double Huge : {1e25, -1e25})
	{
		Clock.Set(Huge);
		(void)FPlatformTime::Cycles64();
		(void)FPlatformTime::Cycles();
	}
	Clock.Set(0.001);
	EXPECT_EQ(FPlatformTime::Cycles64(), 1000000u);
}
