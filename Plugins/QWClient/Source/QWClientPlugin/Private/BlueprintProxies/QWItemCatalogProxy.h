#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWItemCatalogProxy.generated.h"

// The Blueprint face of the item catalog service: one item definition, and the catalog page by page.
// Every node starts one request through the node pattern of UQWBlueprintCallProxyBase, its pins
// passed on in order.
UCLASS(MinimalAPI)
class UQWItemCatalogProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Item Catalog")
	static UQWItemCatalogProxy* GetCatalogItemDefinition(UQuarrowWrapper* quarrowWrapper, const FString& defId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Item Catalog")
	static UQWItemCatalogProxy* GetCatalogItemsPage(UQuarrowWrapper* quarrowWrapper, const FString& context);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Item Catalog")
	static UQWItemCatalogProxy* GetCatalogItemsPageOffset(UQuarrowWrapper* quarrowWrapper, const FString& context, int32 pageOffset);
};
