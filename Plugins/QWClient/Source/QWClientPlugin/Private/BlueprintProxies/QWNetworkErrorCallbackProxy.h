#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintRestCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWNetworkErrorCallbackProxy.generated.h"

// The Blueprint listener for the loss of the network while message caching is on. The register node
// returns a new listener whose OnCallback the graph binds; it stays registered (and rooted) with
// the wrapper's client until the deregister node runs or another listener of this kind replaces it.
UCLASS(MinimalAPI)
class UQWNetworkErrorCallbackProxy : public UQWBlueprintRestCallProxyBase
{
	GENERATED_BODY()

public:
	// A null wrapper means the default wrapper.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Listeners")
	static UQWNetworkErrorCallbackProxy* RegisterNetworkErrorCallback(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Listeners")
	static void DeregisterNetworkErrorCallback(UQuarrowWrapper* quarrowWrapper);
};
