#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "QWRelayChannel.generated.h"

// The channel of a relay message: the two-bit channel field of the relay header, and the index
// of the channel's resend interval.
UENUM(BlueprintType)
enum class QWRelayChannel : uint8
{
	HighPriority1 = 0,
	HighPriority2 = 1,
	NormalPriority = 2,
	LowPriority = 3
};
