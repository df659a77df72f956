#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;

// Requests of the backend's app store service ("appStore"): receipt checks, purchases in steps,
// promotions, the sales inventory and the store's information. Each store is named by the store
// id the backend knows. Every method queues one call through the client and returns at once; its
// outcome reaches the callback (which may be null) from inside runCallbacks.
class QWCLIENTPLUGIN_API QuarrowAppStore
{
public:
	explicit QuarrowAppStore(QuarrowClient* client);

	void verifyPurchase(const FString& storeId, const FString& receiptData, IServerCallback* callback);
	void getEligiblePromotions(IServerCallback* callback);
	// An empty category reads every category; "priceInfoCriteria" is always sent and holds
	// "userCurrency" only when a currency is given.
	void getSalesInventoryByCategory(const FString& storeId, const FString& userCurrency, const FString& category, IServerCallback* callback);
	void startPurchase(const FString& storeId, const FString& purchaseData, IServerCallback* callback);
	void cachePurchasePayloadContext(const FString& storeId, const FString& iapId, const FString& payload, IServerCallback* callback);
	void finalizePurchase(const FString& storeId, const FString& transactionId, const FString& transactionData, IServerCallback* callback);
	void refreshPromotions(IServerCallback* callback);
	void getStoreInfo(const FString& storeId, IServerCallback* callback);
	void getUserToken(const FString& storeId, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
