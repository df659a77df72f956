#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "QWRelayConnectionType.generated.h"

// The transport of a relay connection.
UENUM(BlueprintType)
enum class QWRelayConnectionType : uint8
{
	WEBSOCKET = 0,
	TCP = 1,
	UDP = 2
};
