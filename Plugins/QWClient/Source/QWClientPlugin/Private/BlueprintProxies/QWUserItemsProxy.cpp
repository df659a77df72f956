/*
 * Starts user item requests on behalf of Blueprint nodes. Control takes the same path in each
 * function: the node's pins go to CallService together with the getter that picks the service on
 * QuarrowClient and the QuarrowUserItems method to run, and the proxy that comes back is handed to
 * the graph. The functions keep no state and share just the getter constant, so the code here sets
 * no order between them. Ranges, empty strings and JSON text are not checked here; values go on as
 * the pins gave them.
 */
#include "BlueprintProxies/QWUserItemsProxy.h"

#include "QuarrowClient.h"
#include "QuarrowUserItems.h"

namespace
{
	// Holds which getter to call, not a service object, so loading the module needs no client to
	// exist yet. The auto type can be deduced only while getUserItemsService has a single
	// overload; a second one would make this address ambiguous.
	constexpr auto UserItems = &QuarrowClient::getUserItemsService;
}

UQWUserItemsProxy* UQWUserItemsProxy::AwardUserItem(UQuarrowWrapper* quarrowWrapper, const FString& defId, int32 quantity, bool includeDef)
{
	// ThisClass is the alias that GENERATED_BODY sets up for the enclosing class, so the call
	// yields a UQWUserItemsProxy and needs no cast. A quantity of 0 or -1 is passed on like any
	// other number.
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::awardUserItem, defId, quantity, includeDef);
}

UQWUserItemsProxy* UQWUserItemsProxy::AwardUserItemWithOptions(UQuarrowWrapper* quarrowWrapper, const FString& defId, int32 quantity,
	bool includeDef, const FString& optionsJson)
{
	// Differs from AwardUserItem in the service method and in the trailing optionsJson, which
	// travels as plain text and is not parsed here.
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::awardUserItemWithOptions, defId, quantity, includeDef, optionsJson);
}

UQWUserItemsProxy* UQWUserItemsProxy::DropUserItem(UQuarrowWrapper* quarrowWrapper, const FString& itemId, int32 quantity, bool includeDef)
{
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::dropUserItem, itemId, quantity, includeDef);
}

UQWUserItemsProxy* UQWUserItemsProxy::GetItemsOnPromotion(UQuarrowWrapper* quarrowWrapper, const FString& shopId, bool includeDef,
	bool includePromotionDetails, const FString& optionsJson)
{
	// The two flags stand side by side and are both bool, so swapping them would still compile and
	// ask for the wrong details.
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::getItemsOnPromotion, shopId, includeDef, includePromotionDetails,
		optionsJson);
}

UQWUserItemsProxy* UQWUserItemsProxy::GetItemPromotionDetails(UQuarrowWrapper* quarrowWrapper, const FString& defId, const FString& shopId,
	bool includeDef, bool includePromotionDetails)
{
	// defId comes before shopId, and both are FString, so the compiler cannot catch a swap.
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::getItemPromotionDetails, defId, shopId, includeDef,
		includePromotionDetails);
}

UQWUserItemsProxy* UQWUserItemsProxy::GetUserItemsPage(UQuarrowWrapper* quarrowWrapper, const FString& context, bool includeDef)
{
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::getUserItemsPage, context, includeDef);
}

UQWUserItemsProxy* UQWUserItemsProxy::GetUserItemsPageOffset(UQuarrowWrapper* quarrowWrapper, const FString& context, int32 pageOffset,
	bool includeDef)
{
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::getUserItemsPageOffset, context, pageOffset, includeDef);
}

UQWUserItemsProxy* UQWUserItemsProxy::GetUserItem(UQuarrowWrapper* quarrowWrapper, const FString& itemId, bool includeDef)
{
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::getUserItem, itemId, includeDef);
}

UQWUserItemsProxy* UQWUserItemsProxy::GiveUserItemTo(UQuarrowWrapper* quarrowWrapper, const FString& profileId, const FString& itemId,
	int32 version, int32 quantity, bool immediate)
{
	// Two pairs of like types meet here: profileId before itemId, and version before quantity.
	// With version 3 and quantity 1, a swapped pair would ask to give 3 of the item at version 1.
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::giveUserItemTo, profileId, itemId, version, quantity, immediate);
}

UQWUserItemsProxy* UQWUserItemsProxy::PurchaseUserItem(UQuarrowWrapper* quarrowWrapper, const FString& defId, int32 quantity,
	const FString& shopId, bool includeDef)
{
	// shopId sits between quantity and includeDef, in the order of the node's own pins.
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::purchaseUserItem, defId, quantity, shopId, includeDef);
}

UQWUserItemsProxy* UQWUserItemsProxy::PurchaseUserItemsWithOptions(UQuarrowWrapper* quarrowWrapper, const FString& defId, int32 quantity,
	const FString& shopId, bool includeDef, const FString& optionsJson)
{
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::purchaseUserItemsWithOptions, defId, quantity, shopId, includeDef,
		optionsJson);
}

UQWUserItemsProxy* UQWUserItemsProxy::ReceiveUserItemFrom(UQuarrowWrapper* quarrowWrapper, const FString& profileId, const FString& itemId)
{
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::receiveUserItemFrom, profileId, itemId);
}

UQWUserItemsProxy* UQWUserItemsProxy::OpenBundle(UQuarrowWrapper* quarrowWrapper, const FString& itemId, int32 version, int32 quantity,
	bool includeDef, const FString& optionsJson)
{
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::openBundle, itemId, version, quantity, includeDef, optionsJson);
}

UQWUserItemsProxy* UQWUserItemsProxy::SellUserItem(UQuarrowWrapper* quarrowWrapper, const FString& itemId, int32 version, int32 quantity,
	const FString& shopId, bool includeDef)
{
	// The item is named by itemId and version here, while the purchase nodes name a definition by
	// defId and carry no version.
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::sellUserItem, itemId, version, quantity, shopId, includeDef);
}

UQWUserItemsProxy* UQWUserItemsProxy::UpdateUserItemData(UQuarrowWrapper* quarrowWrapper, const FString& itemId, int32 version,
	const FString& newItemData)
{
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::updateUserItemData, itemId, version, newItemData);
}

UQWUserItemsProxy* UQWUserItemsProxy::UseUserItem(UQuarrowWrapper* quarrowWrapper, const FString& itemId, int32 version,
	const FString& newItemData, bool includeDef)
{
	// Takes the same itemId, version and newItemData as UpdateUserItemData but runs another
	// service method, with includeDef added at the end.
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::useUserItem, itemId, version, newItemData, includeDef);
}

UQWUserItemsProxy* UQWUserItemsProxy::PublishUserItemToBlockchain(UQuarrowWrapper* quarrowWrapper, const FString& itemId, int32 version)
{
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::publishUserItemToBlockchain, itemId, version);
}

UQWUserItemsProxy* UQWUserItemsProxy::RefreshBlockchainUserItems(UQuarrowWrapper* quarrowWrapper)
{
	// Nothing follows the method pointer because this request has no pins beyond the wrapper.
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::refreshBlockchainUserItems);
}

UQWUserItemsProxy* UQWUserItemsProxy::RemoveUserItemFromBlockchain(UQuarrowWrapper* quarrowWrapper, const FString& itemId, int32 version)
{
	return CallService<ThisClass>(quarrowWrapper, UserItems, &QuarrowUserItems::removeUserItemFromBlockchain, itemId, version);
}
