#include "HAL/PlatformTime.h"

#include <atomic>
#include <chrono>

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
	return static_cast<uint64>(Seconds() * 1e9);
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
