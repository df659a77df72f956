#pragma once

#include "CoreTypes.h"

// The platform clock: a monotonic time in seconds. Tests switch to a manual
// clock whose value they set and advance by hand; nothing waits on it.
struct FPlatformTime
{
	static double Seconds();
	static uint32 Cycles();
	static uint64 Cycles64();
	static double GetSecondsPerCycle() { return 1e-9; }
	static double ToMilliseconds(uint32 CycleDelta) { return CycleDelta * 1e-6; }
};

// Switches FPlatformTime to a manual clock while alive; the real clock comes
// back when it is destroyed.
class FManualClock
{
public:
	explicit FManualClock(double StartSeconds = 1000.0);
	~FManualClock();
	FManualClock(const FManualClock&) = delete;
	FManualClock& operator=(const FManualClock&) = delete;

	void Set(double Seconds);
	void Advance(double DeltaSeconds);
	double Now() const;
};
