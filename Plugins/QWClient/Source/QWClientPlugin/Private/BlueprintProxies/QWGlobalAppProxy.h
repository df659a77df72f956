#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWGlobalAppProxy.generated.h"

// The Blueprint face of the global app property service: all of the app's properties, selected ones
// by name, or those of given categories. Every node starts one request through the node pattern of
// UQWBlueprintCallProxyBase, its pins passed on in order. The two reads of a list take the list
// first and the wrapper second.
UCLASS(MinimalAPI)
class UQWGlobalAppProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global App")
	static UQWGlobalAppProxy* ReadProperties(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global App")
	static UQWGlobalAppProxy* ReadSelectedProperties(const TArray<FString>& in_propertyIds, UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global App")
	static UQWGlobalAppProxy* ReadPropertiesInCategories(const TArray<FString>& in_categories, UQuarrowWrapper* quarrowWrapper);
};
