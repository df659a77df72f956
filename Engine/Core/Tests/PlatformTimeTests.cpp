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
	// Beyond 2^64 ns the value wraps (and the sanitizers see no overflow): whole seconds
	// modulo 2^64, times 10^9 modulo 2^64. The double nearest 1e25 is
	// 10000000000000000905969664 s; that is 1590897979265384448 modulo 2^64, and
	// 16855846094444167168 for its negative; Cycles keeps the low 32 bits.
	const struct
	{
		double Seconds;
		uint64 Cycles64;
	} Huge[] = {
		{1e25, 4908981867950112768ull},
		{-1e25, 13537762205759438848ull},
	};
	for (const auto& H : Huge)
	{
		Clock.Set(H.Seconds);
		EXPECT_EQ(FPlatformTime::Cycles64(), H.Cycles64) << H.Seconds;
		EXPECT_EQ(FPlatformTime::Cycles(), static_cast<uint32>(H.Cycles64)) << H.Seconds;
	}
	Clock.Set(0.001);
	EXPECT_EQ(FPlatformTime::Cycles64(), 1000000u);
}
