#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWVirtualCurrencyProxy.generated.h"

// The Blueprint face of the virtual currency service: the user's, the parent's and a peer's
// currency, awarding and consuming currency, and resetting it. Every node starts one request through
// the node pattern of UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWVirtualCurrencyProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Virtual Currency")
	static UQWVirtualCurrencyProxy* GetCurrency(UQuarrowWrapper* quarrowWrapper, const FString& vcId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Virtual Currency")
	static UQWVirtualCurrencyProxy* GetParentCurrency(UQuarrowWrapper* quarrowWrapper, const FString& vcId, const FString& levelName);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Virtual Currency")
	static UQWVirtualCurrencyProxy* GetPeerCurrency(UQuarrowWrapper* quarrowWrapper, const FString& vcId, const FString& peerCode);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Virtual Currency")
	static UQWVirtualCurrencyProxy* ResetCurrency(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Virtual Currency")
	static UQWVirtualCurrencyProxy* AwardCurrency(UQuarrowWrapper* quarrowWrapper, const FString& currencyType, int32 amount);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Virtual Currency")
	static UQWVirtualCurrencyProxy* ConsumeCurrency(UQuarrowWrapper* quarrowWrapper, const FString& currencyType, int32 amount);
};
