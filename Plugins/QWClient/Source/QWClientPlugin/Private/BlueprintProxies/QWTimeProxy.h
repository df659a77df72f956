#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWTimeProxy.generated.h"

// The Blueprint face of the time service: the server's time, through the node pattern of
// UQWBlueprintCallProxyBase.
UCLASS(MinimalAPI)
class UQWTimeProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Time")
	static UQWTimeProxy* ReadServerTime(UQuarrowWrapper* quarrow);
};
