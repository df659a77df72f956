#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWPlayerStatisticsEventProxy.generated.h"

// The Blueprint face of the statistics event service: one event with a multiplier, or several at
// once. Rewards in a reply also reach the registered reward listener. Every node starts one request
// through the node pattern of UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWPlayerStatisticsEventProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player Statistics Event")
	static UQWPlayerStatisticsEventProxy* TriggerStatsEvent(UQuarrowWrapper* quarrowWrapper, FString eventName, int32 eventMultiplier);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player Statistics Event")
	static UQWPlayerStatisticsEventProxy* TriggerStatsEvents(UQuarrowWrapper* quarrowWrapper, FString jsonData);
};
