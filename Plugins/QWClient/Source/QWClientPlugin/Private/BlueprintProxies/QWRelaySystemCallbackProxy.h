#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintRelaySystemCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWRelaySystemCallbackProxy.generated.h"

// The Blueprint listener for every relay system message delivered to the game: the register node returns a new listener, registered with
// the wrapper's relay service, until UQWRelayProxy's deregister node runs, the client goes or a
// new listener of this kind replaces it (which unroots this one).
UCLASS(MinimalAPI)
class UQWRelaySystemCallbackProxy : public UQWBlueprintRelaySystemCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Relay")
	static UQWRelaySystemCallbackProxy* RegisterSystemCallback(UQuarrowWrapper* quarrowWrapper);
};
