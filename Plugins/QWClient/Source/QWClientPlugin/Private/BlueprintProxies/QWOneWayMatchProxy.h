#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWOneWayMatchProxy.generated.h"

// The Blueprint face of the one-way match service: starting, cancelling and completing a match
// against another player's recorded playback. Every node starts one request through the node pattern
// of UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWOneWayMatchProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|One-Way Match")
	static UQWOneWayMatchProxy* StartMatch(UQuarrowWrapper* quarrowWrapper, const FString& otherPlayerId, int32 rangeDelta);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|One-Way Match")
	static UQWOneWayMatchProxy* CancelMatch(UQuarrowWrapper* quarrowWrapper, const FString& playbackStreamId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|One-Way Match")
	static UQWOneWayMatchProxy* CompleteMatch(UQuarrowWrapper* quarrowWrapper, const FString& playbackStreamId);
};
