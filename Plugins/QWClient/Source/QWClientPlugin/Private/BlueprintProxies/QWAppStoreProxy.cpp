/*
 * Turns each app store node into one request: the factory hands CallService the wrapper pin, the
 * client's getter for the service, the service method to run and the remaining pins, then gives
 * the resulting proxy straight back to the graph. No purchase state is kept here, so store ids,
 * receipts and transaction data have to come in through the pins on every call.
 */
#include "BlueprintProxies/QWAppStoreProxy.h"

#include "QuarrowAppStore.h"
#include "QuarrowClient.h"

namespace
{
	// Holds which getter to call, not a service: the constant is fixed at compile time, while the
	// client comes with the wrapper of each call.
	constexpr auto AppStore = &QuarrowClient::getAppStoreService;
}

UQWAppStoreProxy* UQWAppStoreProxy::VerifyPurchase(UQuarrowWrapper* quarrowWrapper, const FString& storeId, const FString& receiptData)
{
	return CallService<ThisClass>(quarrowWrapper, AppStore, &QuarrowAppStore::verifyPurchase, storeId, receiptData);
}

UQWAppStoreProxy* UQWAppStoreProxy::GetEligiblePromotions(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, AppStore, &QuarrowAppStore::getEligiblePromotions);
}

UQWAppStoreProxy* UQWAppStoreProxy::GetSalesInventory(UQuarrowWrapper* quarrowWrapper, const FString& storeId, const FString& userCurrency)
{
	// No category: the service leaves the key out.
	return CallService<ThisClass>(quarrowWrapper, AppStore, &QuarrowAppStore::getSalesInventoryByCategory, storeId, userCurrency, FString());
}

UQWAppStoreProxy* UQWAppStoreProxy::GetSalesInventoryByCategory(UQuarrowWrapper* quarrowWrapper, const FString& storeId,
	const FString& userCurrency, const FString& category)
{
	// GetSalesInventory ends in this same service method with an empty FString in the category
	// place, so a change to the method's parameters has to be made in both calls.
	return CallService<ThisClass>(quarrowWrapper, AppStore, &QuarrowAppStore::getSalesInventoryByCategory, storeId, userCurrency, category);
}

UQWAppStoreProxy* UQWAppStoreProxy::StartPurchase(UQuarrowWrapper* quarrowWrapper, const FString& storeId, const FString& purchaseData)
{
	return CallService<ThisClass>(quarrowWrapper, AppStore, &QuarrowAppStore::startPurchase, storeId, purchaseData);
}

UQWAppStoreProxy* UQWAppStoreProxy::CachePurchasePayloadContext(UQuarrowWrapper* quarrowWrapper, const FString& storeId, const FString& iapId,
	const FString& payload)
{
	return CallService<ThisClass>(quarrowWrapper, AppStore, &QuarrowAppStore::cachePurchasePayloadContext, storeId, iapId, payload);
}

UQWAppStoreProxy* UQWAppStoreProxy::FinalizePurchase(UQuarrowWrapper* quarrowWrapper, const FString& storeId, const FString& transactionId,
	const FString& transactionData)
{
	// All three pins are FString, so a swapped pair would still compile; their order has to follow
	// the service method's.
	return CallService<ThisClass>(quarrowWrapper, AppStore, &QuarrowAppStore::finalizePurchase, storeId, transactionId, transactionData);
}

UQWAppStoreProxy* UQWAppStoreProxy::RefreshPromotions(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, AppStore, &QuarrowAppStore::refreshPromotions);
}

UQWAppStoreProxy* UQWAppStoreProxy::GetStoreInfo(UQuarrowWrapper* quarrowWrapper, const FString& storeId)
{
	return CallService<ThisClass>(quarrowWrapper, AppStore, &QuarrowAppStore::getStoreInfo, storeId);
}

UQWAppStoreProxy* UQWAppStoreProxy::GetUserToken(UQuarrowWrapper* quarrowWrapper, const FString& storeId)
{
	return CallService<ThisClass>(quarrowWrapper, AppStore, &QuarrowAppStore::getUserToken, storeId);
}
