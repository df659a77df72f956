#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintRTTCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWRTTEventCallbackProxy.generated.h"

// The Blueprint listener for the RTT messages of the service "event": the register node returns a
// new listener, registered with the wrapper's RTT link, whose OnRTTCallback fires with every such
// message until the deregister node runs (or DeregisterAllRTTCallbacks, or a new listener of the
// service, which replaces and unroots this one).
UCLASS(MinimalAPI)
class UQWRTTEventCallbackProxy : public UQWBlueprintRTTCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|RTT")
	static UQWRTTEventCallbackProxy* RegisterRTTEventCallback(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|RTT")
	static void DeregisterRTTEventCallback(UQuarrowWrapper* quarrowWrapper);
};
