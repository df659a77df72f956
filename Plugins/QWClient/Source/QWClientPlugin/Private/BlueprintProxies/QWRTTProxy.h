#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QWRTTConnectionStatus.h"
#include "QWRTTConnectionType.h"
#include "QuarrowWrapper.h"
#include "QWRTTProxy.generated.h"

// The Blueprint face of the RTT link, and the receiver of its outcomes: the link keeps the proxy
// that enabled it and reports to it its connection (OnSuccess) and every later failure
// (OnFailure). It reports any number of times and is released by the link: by its teardown, or
// when a new enable replaces it. An EnableRTT that the link refuses because it is connected or
// connecting returns a proxy that never reports; it is released once the node has returned.
//
// The other functions act at once on the wrapper's RTT service (made on first use); without a
// wrapper they warn and do nothing, and a getter answers false, DISCONNECTED or an empty text.
UCLASS(MinimalAPI)
class UQWRTTProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	// Rooted, and not released by its own reports.
	explicit UQWRTTProxy(const FObjectInitializer& ObjectInitializer);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|RTT")
	static UQWRTTProxy* EnableRTT(UQuarrowWrapper* quarrowWrapper, QWRTTConnectionType in_type);

	// Reports 400/-1 to the kept proxy and tears the link down at the next pump.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|RTT")
	static void DisableRTT(UQuarrowWrapper* quarrowWrapper);

	// True once connected.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|RTT")
	static bool IsRTTEnabled(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|RTT")
	static QWRTTConnectionStatus GetRTTConnectionStatus(UQuarrowWrapper* quarrowWrapper);

	// Seconds between heartbeats; values below 1 are ignored.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|RTT")
	static void SetRTTHeartBeatSeconds(UQuarrowWrapper* quarrowWrapper, int32 in_value);

	// Releases every registered RTT listener.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|RTT")
	static void DeregisterAllRTTCallbacks(UQuarrowWrapper* quarrowWrapper);

	// Empty while not connected.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|RTT")
	static FString GetRTTConnectionId(UQuarrowWrapper* quarrowWrapper);
};
