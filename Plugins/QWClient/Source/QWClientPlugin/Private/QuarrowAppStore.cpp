/*
 * Each method turns its arguments into one app store request and sends it through the client, with
 * the caller's callback passed along to take the answer. Nothing is remembered between calls, so a
 * purchase that runs over several requests has its store and transaction ids carried by the
 * caller.
 */
#include "QuarrowAppStore.h"

#include "ServiceRequest.h"

QuarrowAppStore::QuarrowAppStore(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowAppStore::verifyPurchase(const FString& storeId, const FString& receiptData, IServerCallback* callback)
{
	// The receipt is added as a JSON object, not as a quoted string, so the caller passes JSON
	// text.
	ServiceRequest()
		.str(OperationParam::AppStoreId, storeId)
		.object(OperationParam::AppStoreJsonReceiptData, receiptData)
		.send(_client, ServiceName::AppStore, ServiceOperation::VerifyPurchase, callback);
}

void QuarrowAppStore::getEligiblePromotions(IServerCallback* callback)
{
	ServiceRequest()
		.send(_client, ServiceName::AppStore, ServiceOperation::GetEligiblePromotions, callback);
}

void QuarrowAppStore::getSalesInventoryByCategory(const FString& storeId, const FString& userCurrency, const FString& category, IServerCallback* callback)
{
	// The category is optional and sits beside the store id, while the currency goes into a
	// criteria object of its own. With an empty currency that inner object has no members.
	ServiceRequest()
		.str(OperationParam::AppStoreId, storeId)
		.optStr(OperationParam::AppStoreCategory, category)
		.nested(OperationParam::AppStorePriceInfoCriteria, ServiceRequest().optStr(OperationParam::AppStoreUserCurrency, userCurrency))
		.send(_client, ServiceName::AppStore, ServiceOperation::GetSalesInventory, callback);
}

void QuarrowAppStore::startPurchase(const FString& storeId, const FString& purchaseData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::AppStoreId, storeId)
		.object(OperationParam::AppStoreJsonPurchaseData, purchaseData)
		.send(_client, ServiceName::AppStore, ServiceOperation::StartPurchase, callback);
}

void QuarrowAppStore::cachePurchasePayloadContext(const FString& storeId, const FString& iapId, const FString& payload, IServerCallback* callback)
{
	// The payload is JSON text for an object, unlike the two ids, which are plain strings.
	ServiceRequest()
		.str(OperationParam::AppStoreId, storeId)
		.str(OperationParam::IAPId, iapId)
		.object(OperationParam::Payload, payload)
		.send(_client, ServiceName::AppStore, ServiceOperation::CachePurchasePayloadContext, callback);
}

void QuarrowAppStore::finalizePurchase(const FString& storeId, const FString& transactionId, const FString& transactionData, IServerCallback* callback)
{
	// The transaction id is passed in because startPurchase keeps nothing from its reply here.
	ServiceRequest()
		.str(OperationParam::AppStoreId, storeId)
		.str(OperationParam::AppStoreTransactionId, transactionId)
		.object(OperationParam::AppStoreJsonTransactionData, transactionData)
		.send(_client, ServiceName::AppStore, ServiceOperation::FinalizePurchase, callback);
}

void QuarrowAppStore::refreshPromotions(IServerCallback* callback)
{
	ServiceRequest()
		.send(_client, ServiceName::AppStore, ServiceOperation::RefreshPromotions, callback);
}

void QuarrowAppStore::getStoreInfo(const FString& storeId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::AppStoreId, storeId)
		.send(_client, ServiceName::AppStore, ServiceOperation::GetStoreInfo, callback);
}

void QuarrowAppStore::getUserToken(const FString& storeId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::AppStoreId, storeId)
		.send(_client, ServiceName::AppStore, ServiceOperation::GetUserToken, callback);
}
