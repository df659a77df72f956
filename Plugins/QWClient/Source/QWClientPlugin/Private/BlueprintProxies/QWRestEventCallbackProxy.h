#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintRestCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWRestEventCallbackProxy.generated.h"

// The Blueprint listener for the events that the backend attaches to its answers. The register node
// returns a new listener whose OnCallback the graph binds; it stays registered (and rooted) with
// the wrapper's client until the deregister node runs or another listener of this kind replaces it.
UCLASS(MinimalAPI)
class UQWRestEventCallbackProxy : public UQWBlueprintRestCallProxyBase
{
	GENERATED_BODY()

public:
	// A null wrapper means the default wrapper.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Listeners")
	static UQWRestEventCallbackProxy* RegisterEventCallback(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Listeners")
	static void DeregisterEventCallback(UQuarrowWrapper* quarrowWrapper);
};
