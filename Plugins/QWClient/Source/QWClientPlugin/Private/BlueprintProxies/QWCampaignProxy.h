#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWCampaignProxy.generated.h"

// The Blueprint face of the campaign service: the player's campaigns, through the node pattern of
// UQWBlueprintCallProxyBase.
UCLASS(MinimalAPI)
class UQWCampaignProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Campaign")
	static UQWCampaignProxy* GetMyCampaigns(UQuarrowWrapper* quarrowWrapper, const FString& optionsJson);
};
