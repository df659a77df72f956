#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "QWWebsocketStatus.generated.h"

// The last event the RTT link heard from its WebSocket; NONE until the first.
UENUM(BlueprintType)
enum class QWWebsocketStatus : uint8
{
	OPEN = 0,
	CLOSED = 1,
	MESSAGE = 2,
	SOCKETERROR = 3,
	NONE = 4
};
