#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QWRTTProxy.generated.h"

// The receiver of the RTT link's outcomes: the link keeps the proxy that enabled it and reports
// to it its connection (OnSuccess) and every later failure (OnFailure). It reports any number of
// times and is released only by the link's teardown.
UCLASS()
class QWCLIENTPLUGIN_API UQWRTTProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	// Rooted, and not released by its own reports.
	explicit UQWRTTProxy(const FObjectInitializer& ObjectInitializer);
};
