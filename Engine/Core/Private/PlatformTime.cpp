#include "HAL/PlatformTime.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace
{
	std::atomic<bool> GManual{false};
	std::atomic<double> GManualSeconds{0.0};

	double RealSeconds()
	{
		using namespace std::chrono;
		return duration<double>(steady_clock::now().time_since_epoch()).count();
	}
}

double FPlatformTime::Seconds()
{
	return GManual.load(std::memory_order_acquire) ? GManualSeconds.load(std::memory_order_acquire) : RealSeconds();
}

uint64 FPlatformTime::Cycles64()
{
	// Nanoseconds, wrapping modulo 2^64 as a hardware counter does, so that any
	// clock value converts without overflow: a manual clock may start anywhere,
	// at a very large or a negative origin. Whole seconds and the fraction are
	// converted apart, so the counter is as exact as the clock value itself.
	const double Now = Seconds();
	if (!std::isfinite(Now)) return 0;
	const double Whole = std::floor(Now);
	const double Fraction = Now - Whole; // in [0, 1)
	uint64 WholeSeconds;
	if (std::fabs(Whole) < 9.0e18)
	{
		WholeSeconds = static_cast<uint64>(static_cast<int64>(Whole));
	}
	else
	{
		constexpr double Wrap = 18446744073709551616.0; // 2^64
		double Reduced = std::fmod(Whole, Wrap);
		if (Reduced < 0.0) Reduced += Wrap;
		WholeSeconds = Reduced >= Wrap ? 0 : static_cast<uint64>(Reduced);
	}
	return WholeSeconds * 1000000000ull + static_cast<uint64>(Fraction * 1e9);
}

uint32 FPlatformTime::Cycles()
{
	return static_cast<uint32>(Cycles64());
}

FManualClock::FManualClock(double StartSeconds)
{
	GManualSeconds.store(StartSeconds, std::memory_order_release);
	GManual.store(true, std::memory_order_release);
}

FManualClock::~FManualClock()
{
	GManual.store(false, std::memory_order_release);
}

void FManualClock::Set(double Seconds)
{
	GManualSeconds.store(Seconds, std::memory_order_release);
}

void FManualClock::Advance(double DeltaSeconds)
{
	GManualSeconds.store(GManualSeconds.load(std::memory_order_acquire) + DeltaSeconds, std::memory_order_release);
}

double FManualClock::Now() const
{
	return GManualSeconds.load(std::memory_order_acquire);
}
