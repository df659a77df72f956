#pragma once

#include "CoreMinimal.h"
#include "EAcl.generated.h"

// What other users (or a group's members) may do with an item of the server; sent as its number.
UENUM(BlueprintType)
enum class EAcl : uint8
{
	NONE = 0,
	READ_ONLY = 1,
	READ_WRITE = 2
};
