#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWRedemptionCodeProxy.generated.h"

// The Blueprint face of the redemption code service: redeeming a scanned code and listing the codes
// already redeemed. Every node starts one request through the node pattern of
// UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWRedemptionCodeProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Redemption Code")
	static UQWRedemptionCodeProxy* RedeemCode(UQuarrowWrapper* quarrowWrapper, const FString& scanCode, const FString& codeType,
		const FString& customRedemptionInfo);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Redemption Code")
	static UQWRedemptionCodeProxy* GetRedeemedCodes(UQuarrowWrapper* quarrowWrapper, const FString& codeType);
};
