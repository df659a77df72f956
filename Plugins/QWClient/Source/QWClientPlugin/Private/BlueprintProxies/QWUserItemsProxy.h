/*
 * Declares the Blueprint nodes for user items as static functions, each returning the proxy object
 * made for that one call. The functions take const references because Unreal shows a non-const
 * reference parameter as an output pin. MinimalAPI exports little more than the type itself, so
 * Blueprints reach the nodes through reflection, while C++ in another module could not link to
 * them. The generated header has to stay the last include, since the Unreal header tool demands
 * it.
 */
#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWUserItemsProxy.generated.h"

// The Blueprint face of the user items service: awarding, dropping, purchasing, selling, giving and
// receiving items, bundles, item use and data, reading items and promotions, and the blockchain
// copies of items. Every node starts one request through the node pattern of
// UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWUserItemsProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	// Saved graphs find a node by its function name and its pins by their parameter names, so
	// renaming either one breaks existing Blueprints unless a redirect is added. No defaults are
	// declared: an untouched quantity pin sends 0 and an untouched includeDef pin sends false.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* AwardUserItem(UQuarrowWrapper* quarrowWrapper, const FString& defId, int32 quantity, bool includeDef);

	// A separate name is needed for the form with options, because Unreal does not allow
	// overloaded UFUNCTIONs.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* AwardUserItemWithOptions(UQuarrowWrapper* quarrowWrapper, const FString& defId, int32 quantity, bool includeDef,
		const FString& optionsJson);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* DropUserItem(UQuarrowWrapper* quarrowWrapper, const FString& itemId, int32 quantity, bool includeDef);

	// optionsJson is a plain string pin, so the graph has to build the JSON text itself.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* GetItemsOnPromotion(UQuarrowWrapper* quarrowWrapper, const FString& shopId, bool includeDef,
		bool includePromotionDetails, const FString& optionsJson);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* GetItemPromotionDetails(UQuarrowWrapper* quarrowWrapper, const FString& defId, const FString& shopId,
		bool includeDef, bool includePromotionDetails);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* GetUserItemsPage(UQuarrowWrapper* quarrowWrapper, const FString& context, bool includeDef);

	// Adds pageOffset to the pins of GetUserItemsPage; it is signed, so a graph can also pass a
	// negative offset such as -1.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* GetUserItemsPageOffset(UQuarrowWrapper* quarrowWrapper, const FString& context, int32 pageOffset, bool includeDef);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* GetUserItem(UQuarrowWrapper* quarrowWrapper, const FString& itemId, bool includeDef);

	// version and quantity are neighbouring integer pins; their order here has to match the
	// definition and the call into the service.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* GiveUserItemTo(UQuarrowWrapper* quarrowWrapper, const FString& profileId, const FString& itemId, int32 version,
		int32 quantity, bool immediate);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* PurchaseUserItem(UQuarrowWrapper* quarrowWrapper, const FString& defId, int32 quantity, const FString& shopId,
		bool includeDef);

	// Despite the plural in its name, the node takes one defId with one quantity, just as
	// PurchaseUserItem does.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* PurchaseUserItemsWithOptions(UQuarrowWrapper* quarrowWrapper, const FString& defId, int32 quantity,
		const FString& shopId, bool includeDef, const FString& optionsJson);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* ReceiveUserItemFrom(UQuarrowWrapper* quarrowWrapper, const FString& profileId, const FString& itemId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* OpenBundle(UQuarrowWrapper* quarrowWrapper, const FString& itemId, int32 version, int32 quantity, bool includeDef,
		const FString& optionsJson);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* SellUserItem(UQuarrowWrapper* quarrowWrapper, const FString& itemId, int32 version, int32 quantity,
		const FString& shopId, bool includeDef);

	// newItemData is text rather than a struct, so Blueprint gives no help with its format.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* UpdateUserItemData(UQuarrowWrapper* quarrowWrapper, const FString& itemId, int32 version,
		const FString& newItemData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* UseUserItem(UQuarrowWrapper* quarrowWrapper, const FString& itemId, int32 version, const FString& newItemData,
		bool includeDef);

	// Takes the same itemId and version pair as RemoveUserItemFromBlockchain, so a graph can feed
	// both nodes from the same two values.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* PublishUserItemToBlockchain(UQuarrowWrapper* quarrowWrapper, const FString& itemId, int32 version);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* RefreshBlockchainUserItems(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|User Items")
	static UQWUserItemsProxy* RemoveUserItemFromBlockchain(UQuarrowWrapper* quarrowWrapper, const FString& itemId, int32 version);
};
