#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "QWRTTConnectionType.generated.h"

// The transport of the RTT link.
UENUM(BlueprintType)
enum class QWRTTConnectionType : uint8
{
	WEBSOCKET = 0
};
