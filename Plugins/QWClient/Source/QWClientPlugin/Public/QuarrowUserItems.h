#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;

// Requests of the backend's user items service ("userItems"): the items a user holds, named by
// their item id (and most changes by their version), and the items a user does not hold yet,
// named by their definition id. Every method queues one call through the client and returns at
// once; its outcome reaches the callback (which may be null) from inside runCallbacks.
//
// The two option variants send the operation of their plain sister with "optionsJson" added.
class QWCLIENTPLUGIN_API QuarrowUserItems
{
public:
	explicit QuarrowUserItems(QuarrowClient* client);

	void awardUserItem(const FString& defId, int32 quantity, bool includeDef, IServerCallback* callback);
	void awardUserItemWithOptions(const FString& defId, int32 quantity, bool includeDef, const FString& optionsJson, IServerCallback* callback);
	void dropUserItem(const FString& itemId, int32 quantity, bool includeDef, IServerCallback* callback);
	// "optionsJson" only when the text is not empty.
	void getItemsOnPromotion(const FString& shopId, bool includeDef, bool includePromotionDetails, const FString& optionsJson, IServerCallback* callback);
	void getItemPromotionDetails(const FString& defId, const FString& shopId, bool includeDef, bool includePromotionDetails, IServerCallback* callback);
	void getUserItemsPage(const FString& context, bool includeDef, IServerCallback* callback);
	// The context of an earlier page goes back as the text it is, not parsed.
	void getUserItemsPageOffset(const FString& context, int32 pageOffset, bool includeDef, IServerCallback* callback);
	void getUserItem(const FString& itemId, bool includeDef, IServerCallback* callback);
	void giveUserItemTo(const FString& profileId, const FString& itemId, int32 version, int32 quantity, bool immediate, IServerCallback* callback);
	void purchaseUserItem(const FString& defId, int32 quantity, const FString& shopId, bool includeDef, IServerCallback* callback);
	void purchaseUserItemsWithOptions(const FString& defId, int32 quantity, const FString& shopId, bool includeDef, const FString& optionsJson, IServerCallback* callback);
	void receiveUserItemFrom(const FString& profileId, const FString& itemId, IServerCallback* callback);
	void openBundle(const FString& itemId, int32 version, int32 quantity, bool includeDef, const FString& optionsJson, IServerCallback* callback);
	void sellUserItem(const FString& itemId, int32 version, int32 quantity, const FString& shopId, bool includeDef, IServerCallback* callback);
	void updateUserItemData(const FString& itemId, int32 version, const FString& newItemData, IServerCallback* callback);
	void useUserItem(const FString& itemId, int32 version, const FString& newItemData, bool includeDef, IServerCallback* callback);
	void publishUserItemToBlockchain(const FString& itemId, int32 version, IServerCallback* callback);
	void refreshBlockchainUserItems(IServerCallback* callback);
	void removeUserItemFromBlockchain(const FString& itemId, int32 version, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
