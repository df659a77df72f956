#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "QWUpdateType.generated.h"

// Which links one pump of the client serves.
UENUM(BlueprintType)
enum class eQWUpdateType : uint8
{
	ALL = 0 UMETA(DisplayName = "eQWUpdateType::ALL"),
	REST = 1 UMETA(DisplayName = "eQWUpdateType::REST"),
	RTT = 2 UMETA(DisplayName = "eQWUpdateType::RTT"),
	RS = 3 UMETA(DisplayName = "eQWUpdateType::RS"),
};
