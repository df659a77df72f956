#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintRTTCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWRTTMessagingCallbackProxy.generated.h"

// The Blueprint listener for the RTT messages of the service "messaging": the register node returns a
// new listener, registered with the wrapper's RTT link, whose OnRTTCallback fires with every such
// message until the deregister node runs (or DeregisterAllRTTCallbacks, or a new listener of the
// service, which replaces and unroots this one).
UCLASS(MinimalAPI)
class UQWRTTMessagingCallbackProxy : public UQWBlueprintRTTCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|RTT")
	static UQWRTTMessagingCallbackProxy* RegisterRTTMessagingCallback(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|RTT")
	static void DeregisterRTTMessagingCallback(UQuarrowWrapper* quarrowWrapper);
};
