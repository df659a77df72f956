#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Engine/EngineTypes.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <map>
#include <type_traits>

DECLARE_DELEGATE(FTimerDelegate);

// The timers of one world. A timer fires from the world's tick once its delay has passed on
// the world's clock (the sum of the tick deltas, which the engine tick takes from the platform
// clock): a one-shot timer once, a looping one every Rate seconds after that (several times in
// one tick if the tick covers several periods). Timers set from inside a timer's callback wait
// for the next tick. Game thread only.
class ENGINE_API FTimerManager
{
public:
	FTimerManager();
	~FTimerManager();
	FTimerManager(const FTimerManager&) = delete;
	FTimerManager& operator=(const FTimerManager&) = delete;

	// Sets (or resets) the timer named by InOutHandle. It first fires InFirstDelay seconds from
	// now when that is 0 or more, else InRate seconds from now. A rate of 0 or less clears the
	// timer and leaves the handle invalid.
	void SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float InRate, bool InbLoop, float InFirstDelay = -1.f);
	void SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop, float InFirstDelay = -1.f);
	template <typename UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj, std::type_identity_t<void (UserClass::*)()> InTimerMethod, float InRate,
		bool InbLoop = false, float InFirstDelay = -1.f)
	{
		FTimerDelegate Delegate;
		if constexpr (std::is_base_of_v<UObject, UserClass>)
		{
			Delegate.BindUObject(InObj, InTimerMethod);
		}
		else
		{
			Delegate.BindRaw(InObj, InTimerMethod);
		}
		SetTimer(InOutHandle, Delegate, InRate, InbLoop, InFirstDelay);
	}
	// Fires on the next tick.
	FTimerHandle SetTimerForNextTick(TFunction<void()>&& Callback);
	FTimerHandle SetTimerForNextTick(const FTimerDelegate& InDelegate);

	// Removes the timer and invalidates the handle.
	void ClearTimer(FTimerHandle& InHandle);
	// Removes every timer whose delegate is bound to the object.
	void ClearAllTimersForObject(const void* Object);
	void ClearAllTimers();
	void PauseTimer(FTimerHandle InHandle);
	void UnPauseTimer(FTimerHandle InHandle);

	bool TimerExists(FTimerHandle InHandle) const;
	// Exists, and is not paused.
	bool IsTimerActive(FTimerHandle InHandle) const;
	bool IsTimerPaused(FTimerHandle InHandle) const;
	// Set during the current tick; it becomes active with the next one.
	bool IsTimerPending(FTimerHandle InHandle) const;
	// -1 for a handle that names no timer.
	float GetTimerRate(FTimerHandle InHandle) const;
	float GetTimerElapsed(FTimerHandle InHandle) const;
	float GetTimerRemaining(FTimerHandle InHandle) const;
	int32 GetNumTimers() const { return static_cast<int32>(Timers.size()); }

	// Advances the clock and fires what is due.
	void Tick(float DeltaTime);
	double GetTime() const { return InternalTime; }

private:
	enum class EStatus : uint8 { Pending, Active, Paused, Executing };
	struct FTimerData
	{
		double Rate = 0.0;
		bool bLoop = false;
		double ExpireTime = 0.0;
		double StartTime = 0.0;
		double PausedRemaining = 0.0;
		EStatus Status = EStatus::Active;
		bool bUsesDelegate = false;
		TFunction<void()> Function;
		FTimerDelegate Delegate;
	};

	uint64 AddTimer(FTimerData&& Data, float InRate, float InFirstDelay);
	FTimerData* Find(FTimerHandle Handle);
	const FTimerData* Find(FTimerHandle Handle) const;

	std::map<uint64, FTimerData> Timers;
	double InternalTime = 0.0;
	bool bInTick = false;
};
