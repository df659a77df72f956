#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintRestCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWRestFileCallbackProxy.generated.h"

// The Blueprint listener for the end of every file upload (StatusCode 200 for a completed one). The
// register node returns a new listener whose OnCallback the graph binds; it stays registered (and
// rooted) with the wrapper's client until the deregister node runs or another listener of this kind
// replaces it.
UCLASS(MinimalAPI)
class UQWRestFileCallbackProxy : public UQWBlueprintRestCallProxyBase
{
	GENERATED_BODY()

public:
	// A null wrapper means the default wrapper.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Listeners")
	static UQWRestFileCallbackProxy* RegisterFileCallback(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Listeners")
	static void DeregisterFileCallback(UQuarrowWrapper* quarrowWrapper);
};
