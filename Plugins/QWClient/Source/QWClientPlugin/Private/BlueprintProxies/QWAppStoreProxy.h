#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWAppStoreProxy.generated.h"

// The Blueprint face of the app store service: receipts, the purchase flow, promotions, the sales
// inventory, store information and the user's store token. Every node starts one request through the
// node pattern of UQWBlueprintCallProxyBase, its pins passed on in order; GetSalesInventory is the
// inventory of every category.
UCLASS(MinimalAPI)
class UQWAppStoreProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|App Store")
	static UQWAppStoreProxy* VerifyPurchase(UQuarrowWrapper* quarrowWrapper, const FString& storeId, const FString& receiptData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|App Store")
	static UQWAppStoreProxy* GetEligiblePromotions(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|App Store")
	static UQWAppStoreProxy* GetSalesInventory(UQuarrowWrapper* quarrowWrapper, const FString& storeId, const FString& userCurrency);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|App Store")
	static UQWAppStoreProxy* GetSalesInventoryByCategory(UQuarrowWrapper* quarrowWrapper, const FString& storeId, const FString& userCurrency,
		const FString& category);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|App Store")
	static UQWAppStoreProxy* StartPurchase(UQuarrowWrapper* quarrowWrapper, const FString& storeId, const FString& purchaseData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|App Store")
	static UQWAppStoreProxy* CachePurchasePayloadContext(UQuarrowWrapper* quarrowWrapper, const FString& storeId, const FString& iapId,
		const FString& payload);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|App Store")
	static UQWAppStoreProxy* FinalizePurchase(UQuarrowWrapper* quarrowWrapper, const FString& storeId, const FString& transactionId,
		const FString& transactionData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|App Store")
	static UQWAppStoreProxy* RefreshPromotions(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|App Store")
	static UQWAppStoreProxy* GetStoreInfo(UQuarrowWrapper* quarrowWrapper, const FString& storeId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|App Store")
	static UQWAppStoreProxy* GetUserToken(UQuarrowWrapper* quarrowWrapper, const FString& storeId);
};
