#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintRelayCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWRelayCallbackProxy.generated.h"

// The Blueprint listener for every relay payload that reaches this member (the sender's net id and the bytes): the register node returns a new listener, registered with
// the wrapper's relay service, until UQWRelayProxy's deregister node runs, the client goes or a
// new listener of this kind replaces it (which unroots this one).
UCLASS(MinimalAPI)
class UQWRelayCallbackProxy : public UQWBlueprintRelayCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Relay")
	static UQWRelayCallbackProxy* RegisterRelayCallback(UQuarrowWrapper* quarrowWrapper);
};
