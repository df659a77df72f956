/*
 * Keeps timers in a map keyed by handle and fires the due ones from Tick, measuring against a
 * clock that only Tick advances. A new timer starts as Active, or as Pending if it was set during
 * a tick, and Pending ones wait for the next Tick. A looping timer stays in the map as Executing
 * while its callback runs; a one-shot timer is erased beforehand. Callbacks may therefore set,
 * clear or pause timers, their own included, and Tick looks the entry up again afterwards.
 */
#include "TimerManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace
{
	uint64 NextTimerHandle()
	{
		// One sequence for every manager, so a handle never names a timer of another world.
		static std::atomic<uint64> Counter{0};
		// Incremented before use, so the first handle is 1 and 0 stays free to mean no timer, as
		// Tick's search relies on.
		return ++Counter;
	}
}

FTimerManager::FTimerManager() = default;
FTimerManager::~FTimerManager() = default;

uint64 FTimerManager::AddTimer(FTimerData&& Data, float InRate, float InFirstDelay)
{
	const uint64 Handle = NextTimerHandle();
	Data.Rate = InRate;
	Data.StartTime = InternalTime;
	// A negative first delay means one full rate; zero makes the timer due at the next Tick that
	// can run it.
	Data.ExpireTime = InternalTime + (InFirstDelay >= 0.f ? static_cast<double>(InFirstDelay) : static_cast<double>(InRate));
	Data.Status = bInTick ? EStatus::Pending : EStatus::Active;
	Timers.emplace(Handle, std::move(Data));
	return Handle;
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float InRate, bool InbLoop, float InFirstDelay)
{
	// The old timer goes before the arguments are checked, so a rate of zero or less, or an
	// unbound callback, simply cancels it and leaves the handle invalid.
	ClearTimer(InOutHandle);
	if (InRate <= 0.f || !Callback)
	{
		return;
	}
	FTimerData Data;
	Data.bLoop = InbLoop;
	Data.Function = std::move(Callback);
	InOutHandle.Handle = AddTimer(std::move(Data), InRate, InFirstDelay);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop, float InFirstDelay)
{
	ClearTimer(InOutHandle);
	if (InRate <= 0.f || !InDelegate.IsBound())
	{
		return;
	}
	FTimerData Data;
	Data.bLoop = InbLoop;
	Data.bUsesDelegate = true;
	Data.Delegate = InDelegate;
	InOutHandle.Handle = AddTimer(std::move(Data), InRate, InFirstDelay);
}

FTimerHandle FTimerManager::SetTimerForNextTick(TFunction<void()>&& Callback)
{
	FTimerHandle Handle;
	if (Callback)
	{
		FTimerData Data;
		Data.Function = std::move(Callback);
		// Zero rate and delay make it due at once. Set from a callback, it is Pending and waits
		// for the following Tick, so a callback that keeps rescheduling itself cannot trap the
		// current one.
		Handle.Handle = AddTimer(std::move(Data), 0.f, 0.f);
	}
	return Handle;
}

FTimerHandle FTimerManager::SetTimerForNextTick(const FTimerDelegate& InDelegate)
{
	FTimerHandle Handle;
	if (InDelegate.IsBound())
	{
		FTimerData Data;
		Data.bUsesDelegate = true;
		Data.Delegate = InDelegate;
		Handle.Handle = AddTimer(std::move(Data), 0.f, 0.f);
	}
	return Handle;
}

FTimerManager::FTimerData* FTimerManager::Find(FTimerHandle Handle)
{
	auto It = Timers.find(Handle.Handle);
	return It == Timers.end() ? nullptr : &It->second;
}

const FTimerManager::FTimerData* FTimerManager::Find(FTimerHandle Handle) const
{
	auto It = Timers.find(Handle.Handle);
	return It == Timers.end() ? nullptr : &It->second;
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
	if (InHandle.IsValid())
	{
		Timers.erase(InHandle.Handle);
	}
	InHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const void* Object)
{
	if (!Object)
	{
		return;
	}
	for (auto It = Timers.begin(); It != Timers.end();)
	{
		// Only delegate timers can be matched to an object; those holding a plain function stay.
		if (It->second.bUsesDelegate && It->second.Delegate.IsBoundToObject(Object))
		{
			It = Timers.erase(It);
		}
		else
		{
			++It;
		}
	}
}

void FTimerManager::ClearAllTimers()
{
	Timers.clear();
}

void FTimerManager::PauseTimer(FTimerHandle InHandle)
{
	FTimerData* T = Find(InHandle);
	if (T && T->Status != EStatus::Paused)
	{
		// Stores the time left, not the expiry: paused at 3 with expiry 5, it keeps 2, and
		// unpaused at 10 it expires at 12.
		T->PausedRemaining = std::max(0.0, T->ExpireTime - InternalTime);
		T->Status = EStatus::Paused;
	}
}

void FTimerManager::UnPauseTimer(FTimerHandle InHandle)
{
	FTimerData* T = Find(InHandle);
	if (T && T->Status == EStatus::Paused)
	{
		T->ExpireTime = InternalTime + T->PausedRemaining;
		T->Status = bInTick ? EStatus::Pending : EStatus::Active;
	}
}

bool FTimerManager::TimerExists(FTimerHandle InHandle) const
{
	return Find(InHandle) != nullptr;
}

bool FTimerManager::IsTimerActive(FTimerHandle InHandle) const
{
	const FTimerData* T = Find(InHandle);
	// Pending and Executing timers count as active too; only a paused or missing one does not.
	return T && T->Status != EStatus::Paused;
}

bool FTimerManager::IsTimerPaused(FTimerHandle InHandle) const
{
	const FTimerData* T = Find(InHandle);
	return T && T->Status == EStatus::Paused;
}

bool FTimerManager::IsTimerPending(FTimerHandle InHandle) const
{
	const FTimerData* T = Find(InHandle);
	return T && T->Status == EStatus::Pending;
}

float FTimerManager::GetTimerRate(FTimerHandle InHandle) const
{
	const FTimerData* T = Find(InHandle);
	return T ? static_cast<float>(T->Rate) : -1.f;
}

float FTimerManager::GetTimerElapsed(FTimerHandle InHandle) const
{
	const FTimerData* T = Find(InHandle);
	if (!T)
	{
		return -1.f;
	}
	// The stored remainder stands still during a pause. Started at 0, due at 5 and paused at 3,
	// the timer keeps reporting 3 elapsed.
	const double Remaining = T->Status == EStatus::Paused ? T->PausedRemaining : T->ExpireTime - InternalTime;
	const double Period = T->ExpireTime - T->StartTime;
	return static_cast<float>(std::max(0.0, Period - Remaining));
}

float FTimerManager::GetTimerRemaining(FTimerHandle InHandle) const
{
	const FTimerData* T = Find(InHandle);
	if (!T)
	{
		return -1.f;
	}
	return static_cast<float>(T->Status == EStatus::Paused ? T->PausedRemaining : std::max(0.0, T->ExpireTime - InternalTime));
}

void FTimerManager::Tick(float DeltaTime)
{
	// A Tick call made from a callback returns without moving the clock.
	if (bInTick)
	{
		return;
	}
	bInTick = true;
	// A negative delta counts as zero, so the clock never runs backwards.
	InternalTime += std::max(0.0, static_cast<double>(DeltaTime));
	// Timers set during the last tick's callbacks become active now.
	for (auto& Entry : Timers)
	{
		if (Entry.second.Status == EStatus::Pending)
		{
			Entry.second.Status = EStatus::Active;
		}
	}
	for (;;)
	{
		// The due timer that expired first (the older one on a tie).
		uint64 Due = 0;
		double DueTime = 0.0;
		// The whole map is searched again for each firing, because the previous callback may have
		// added, removed or paused timers.
		for (const auto& Entry : Timers)
		{
			const FTimerData& T = Entry.second;
			if (T.Status == EStatus::Active && T.ExpireTime <= InternalTime && (Due == 0 || T.ExpireTime < DueTime))
			{
				Due = Entry.first;
				DueTime = T.ExpireTime;
			}
		}
		if (Due == 0)
		{
			break;
		}
		FTimerData& T = Timers.at(Due);
		int32 CallCount = 1;
		if (T.bLoop && T.Rate > 0.0)
		{
			// Catches up on missed periods in one go. With rate 1, expiry 1 and the clock at 3.5,
			// it makes 3 calls, and the period in progress becomes 3 to 4.
			CallCount = static_cast<int32>(std::floor((InternalTime - T.ExpireTime) / T.Rate)) + 1;
			T.StartTime = T.ExpireTime + (CallCount - 1) * T.Rate;
			T.ExpireTime += CallCount * T.Rate;
		}
		// Take the callback out: a one-shot timer is gone before it runs, and a looping one may
		// be cleared (or reset) by its own callback.
		FTimerData Running;
		Running.bUsesDelegate = T.bUsesDelegate;
		Running.Function = T.Function;
		Running.Delegate = T.Delegate;
		const bool bLoop = T.bLoop && T.Rate > 0.0;
		// T must not be used after the erase below, hence the copies above.
		if (bLoop)
		{
			T.Status = EStatus::Executing;
		}
		else
		{
			Timers.erase(Due);
		}
		for (int32 Call = 0; Call < CallCount; ++Call)
		{
			if (Running.bUsesDelegate)
			{
				if (!Running.Delegate.ExecuteIfBound())
				{
					// The bound object is gone: the timer goes with it.
					Timers.erase(Due);
					break;
				}
			}
			else
			{
				Running.Function();
			}
			// A callback that cleared or reset its timer ends the catch-up calls; a reset creates
			// a new handle, so the old key is gone either way.
			if (bLoop && Timers.find(Due) == Timers.end())
			{
				break;
			}
		}
		auto It = Timers.find(Due);
		// Only an entry still marked Executing is reactivated, so a pause made by the callback
		// holds.
		if (It != Timers.end() && It->second.Status == EStatus::Executing)
		{
			It->second.Status = EStatus::Active;
		}
	}
	bInTick = false;
}
