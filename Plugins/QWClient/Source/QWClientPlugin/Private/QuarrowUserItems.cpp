/*
 * Turns calls about user items into requests for the UserItems service. Each method builds one
 * temporary ServiceRequest, puts its arguments in under OperationParam keys and ends the chain
 * with send, which is given the client, the service, the operation and the caller's callback. The
 * methods return nothing, so the callback is the one route by which a caller can learn the
 * outcome. They share just the client pointer and keep no results here, so no method relies on
 * another having run first.
 */
#include "QuarrowUserItems.h"

#include "ServiceRequest.h"

// Keeps the pointer without calling the client. The other methods hand it to send, so the client
// has to be alive whenever one of them is called.
QuarrowUserItems::QuarrowUserItems(QuarrowClient* client)
	: _client(client)
{
}

// Names the item by defId, since there is no item id to give yet. The quantity is not
// range-checked here: 0 or -1 would go to the request builder just as 5 does.
void QuarrowUserItems::awardUserItem(const FString& defId, int32 quantity, bool includeDef, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserItemsDefId, defId)
		.number(OperationParam::UserItemsQuantity, quantity)
		.flag(OperationParam::UserItemsIncludeDef, includeDef)
		.send(_client, ServiceName::UserItems, ServiceOperation::AwardUserItem, callback);
}

// Uses the same AwardUserItem operation as awardUserItem and differs by one extra field, the
// options. A change to the shared fields has to be made in both methods, or the two forms of the
// operation drift apart.
void QuarrowUserItems::awardUserItemWithOptions(const FString& defId, int32 quantity, bool includeDef, const FString& optionsJson, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserItemsDefId, defId)
		.number(OperationParam::UserItemsQuantity, quantity)
		.flag(OperationParam::UserItemsIncludeDef, includeDef)
		.object(OperationParam::UserItemsOptionsJson, optionsJson)
		.send(_client, ServiceName::UserItems, ServiceOperation::AwardUserItem, callback);
}

// Works on an existing item, so it is keyed by itemId and not by defId. Unlike sellUserItem it
// takes no version, so the caller needs no version number at hand.
void QuarrowUserItems::dropUserItem(const FString& itemId, int32 quantity, bool includeDef, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserItemsItemId, itemId)
		.number(OperationParam::UserItemsQuantity, quantity)
		.flag(OperationParam::UserItemsIncludeDef, includeDef)
		.send(_client, ServiceName::UserItems, ServiceOperation::DropUserItem, callback);
}

// The options go in through optObject, while the other methods with options use object. Keep that
// difference when editing, because here the options are declared as optional to the builder.
void QuarrowUserItems::getItemsOnPromotion(const FString& shopId, bool includeDef, bool includePromotionDetails, const FString& optionsJson, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserItemsShopId, shopId)
		.flag(OperationParam::UserItemsIncludeDef, includeDef)
		.flag(OperationParam::UserItemsIncludePromotionDetails, includePromotionDetails)
		.optObject(OperationParam::UserItemsOptionsJson, optionsJson)
		.send(_client, ServiceName::UserItems, ServiceOperation::GetItemsOnPromotion, callback);
}

// Asks about a single definition, so defId is sent next to shopId. The two flags are separate
// fields, and either can be set without the other.
void QuarrowUserItems::getItemPromotionDetails(const FString& defId, const FString& shopId, bool includeDef, bool includePromotionDetails, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserItemsDefId, defId)
		.str(OperationParam::UserItemsShopId, shopId)
		.flag(OperationParam::UserItemsIncludeDef, includeDef)
		.flag(OperationParam::UserItemsIncludePromotionDetails, includePromotionDetails)
		.send(_client, ServiceName::UserItems, ServiceOperation::GetItemPromotionDetails, callback);
}

// The context is added with object here, so it has to be JSON text for a request object, not an
// opaque string.
void QuarrowUserItems::getUserItemsPage(const FString& context, bool includeDef, IServerCallback* callback)
{
	ServiceRequest()
		.object(OperationParam::UserItemsContext, context)
		.flag(OperationParam::UserItemsIncludeDef, includeDef)
		.send(_client, ServiceName::UserItems, ServiceOperation::GetUserItemsPage, callback);
}

// The context is added with str, not with object as in getUserItemsPage, although both use the
// same UserItemsContext key. The two kinds of context are therefore not interchangeable. The
// pageOffset is sent as given, with a negative one passed on too.
void QuarrowUserItems::getUserItemsPageOffset(const FString& context, int32 pageOffset, bool includeDef, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserItemsContext, context)
		.number(OperationParam::UserItemsPageOffset, pageOffset)
		.flag(OperationParam::UserItemsIncludeDef, includeDef)
		.send(_client, ServiceName::UserItems, ServiceOperation::GetUserItemsPageOffset, callback);
}

void QuarrowUserItems::getUserItem(const FString& itemId, bool includeDef, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserItemsItemId, itemId)
		.flag(OperationParam::UserItemsIncludeDef, includeDef)
		.send(_client, ServiceName::UserItems, ServiceOperation::GetUserItem, callback);
}

// The profile id names the other party and the item id the thing given. Both are plain strings, so
// swapping them compiles and sends a wrong request.
void QuarrowUserItems::giveUserItemTo(const FString& profileId, const FString& itemId, int32 version, int32 quantity, bool immediate, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserItemsProfileId, profileId)
		.str(OperationParam::UserItemsItemId, itemId)
		.number(OperationParam::UserItemsVersion, version)
		.number(OperationParam::UserItemsQuantity, quantity)
		.flag(OperationParam::UserItemsImmediate, immediate)
		.send(_client, ServiceName::UserItems, ServiceOperation::GiveUserItemTo, callback);
}

// Keyed by defId like an award, but with a shopId as well. The shop is added with str even when it
// is empty; nothing here drops the field or picks a default.
void QuarrowUserItems::purchaseUserItem(const FString& defId, int32 quantity, const FString& shopId, bool includeDef, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserItemsDefId, defId)
		.number(OperationParam::UserItemsQuantity, quantity)
		.str(OperationParam::UserItemsShopId, shopId)
		.flag(OperationParam::UserItemsIncludeDef, includeDef)
		.send(_client, ServiceName::UserItems, ServiceOperation::PurchaseUserItem, callback);
}

// Sends the same PurchaseUserItem operation as purchaseUserItem, with the options object added.
// Keep the fields they have in common in step.
void QuarrowUserItems::purchaseUserItemsWithOptions(const FString& defId, int32 quantity, const FString& shopId, bool includeDef, const FString& optionsJson, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserItemsDefId, defId)
		.number(OperationParam::UserItemsQuantity, quantity)
		.str(OperationParam::UserItemsShopId, shopId)
		.flag(OperationParam::UserItemsIncludeDef, includeDef)
		.object(OperationParam::UserItemsOptionsJson, optionsJson)
		.send(_client, ServiceName::UserItems, ServiceOperation::PurchaseUserItem, callback);
}

// The counterpart of giveUserItemTo. It sends no version or quantity, so the caller cannot ask for
// part of an item through this method.
void QuarrowUserItems::receiveUserItemFrom(const FString& profileId, const FString& itemId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserItemsProfileId, profileId)
		.str(OperationParam::UserItemsItemId, itemId)
		.send(_client, ServiceName::UserItems, ServiceOperation::ReceiveUserItemFrom, callback);
}

// The version and quantity are neighbouring int32 arguments, so the compiler cannot catch a swap.
// For version 3 and quantity 1 the call must read 3, 1.
void QuarrowUserItems::openBundle(const FString& itemId, int32 version, int32 quantity, bool includeDef, const FString& optionsJson, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserItemsItemId, itemId)
		.number(OperationParam::UserItemsVersion, version)
		.number(OperationParam::UserItemsQuantity, quantity)
		.flag(OperationParam::UserItemsIncludeDef, includeDef)
		.object(OperationParam::UserItemsOptionsJson, optionsJson)
		.send(_client, ServiceName::UserItems, ServiceOperation::OpenBundle, callback);
}

// Takes its item by itemId and version, whereas a purchase starts from a defId. The version is
// forwarded as the caller gives it; no current version is looked up first.
void QuarrowUserItems::sellUserItem(const FString& itemId, int32 version, int32 quantity, const FString& shopId, bool includeDef, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserItemsItemId, itemId)
		.number(OperationParam::UserItemsVersion, version)
		.number(OperationParam::UserItemsQuantity, quantity)
		.str(OperationParam::UserItemsShopId, shopId)
		.flag(OperationParam::UserItemsIncludeDef, includeDef)
		.send(_client, ServiceName::UserItems, ServiceOperation::SellUserItem, callback);
}

// The new data is added with object, so newItemData is expected to be JSON text. No includeDef
// flag is sent, unlike in useUserItem.
void QuarrowUserItems::updateUserItemData(const FString& itemId, int32 version, const FString& newItemData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserItemsItemId, itemId)
		.number(OperationParam::UserItemsVersion, version)
		.object(OperationParam::UserItemsNewItemData, newItemData)
		.send(_client, ServiceName::UserItems, ServiceOperation::UpdateUserItemData, callback);
}

// Carries new item data in the same request as the use, so a caller need not follow it with
// updateUserItemData.
void QuarrowUserItems::useUserItem(const FString& itemId, int32 version, const FString& newItemData, bool includeDef, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserItemsItemId, itemId)
		.number(OperationParam::UserItemsVersion, version)
		.object(OperationParam::UserItemsNewItemData, newItemData)
		.flag(OperationParam::UserItemsIncludeDef, includeDef)
		.send(_client, ServiceName::UserItems, ServiceOperation::UseUserItem, callback);
}

void QuarrowUserItems::publishUserItemToBlockchain(const FString& itemId, int32 version, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserItemsItemId, itemId)
		.number(OperationParam::UserItemsVersion, version)
		.send(_client, ServiceName::UserItems, ServiceOperation::PublishUserItemToBlackchain, callback);
}

// Has no fields to add, so the chain goes straight from the empty request to send.
void QuarrowUserItems::refreshBlockchainUserItems(IServerCallback* callback)
{
	ServiceRequest()
		.send(_client, ServiceName::UserItems, ServiceOperation::RefreshBlockchainUserItems, callback);
}

// Sends the same two fields as publishUserItemToBlockchain; the operation passed to send is what
// tells the requests apart.
void QuarrowUserItems::removeUserItemFromBlockchain(const FString& itemId, int32 version, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserItemsItemId, itemId)
		.number(OperationParam::UserItemsVersion, version)
		.send(_client, ServiceName::UserItems, ServiceOperation::RemoveUserItemFromBlockchain, callback);
}
