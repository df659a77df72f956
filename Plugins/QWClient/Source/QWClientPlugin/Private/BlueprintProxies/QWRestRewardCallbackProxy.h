#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintRestCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWRestRewardCallbackProxy.generated.h"

// The Blueprint listener for the rewards that calls have earned. The register node returns a new
// listener whose OnCallback the graph binds; it stays registered (and rooted) with the wrapper's
// client until the deregister node runs or another listener of this kind replaces it.
UCLASS(MinimalAPI)
class UQWRestRewardCallbackProxy : public UQWBlueprintRestCallProxyBase
{
	GENERATED_BODY()

public:
	// A null wrapper means the default wrapper.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Listeners")
	static UQWRestRewardCallbackProxy* RegisterRewardCallback(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Listeners")
	static void DeregisterRewardCallback(UQuarrowWrapper* quarrowWrapper);
};
