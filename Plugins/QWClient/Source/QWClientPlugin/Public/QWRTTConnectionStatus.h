#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "QWRTTConnectionStatus.generated.h"

// The state of the RTT link. Enabling is refused below DISCONNECTED (CONNECTED, CONNECTING),
// and disabling acts only there.
UENUM(BlueprintType)
enum class QWRTTConnectionStatus : uint8
{
	CONNECTED = 0,
	CONNECTING = 1,
	DISCONNECTED = 2,
	DISCONNECTING = 3
};
