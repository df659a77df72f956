/*
 * Declares the global entity nodes as static functions, so a graph calls them without holding an
 * instance and gets back a proxy of this class. The wrapper is the first pin of each node, and the
 * values for the service follow it. Nodes that change or delete an existing entity name it by id
 * and, except for the increment, also take a version. Saved graphs find a node and its pins by the
 * names declared here, so a rename needs a redirect or the graphs must be repaired.
 */
#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowACL.h"
#include "QuarrowWrapper.h"
#include "QWGlobalEntityProxy.generated.h"

// The Blueprint face of the global entity service: app-wide entities with an ACL, an owner, a time
// to live and an indexed id, their lists, counts, pages and random picks, and system entities.
// Every node starts one request through the node pattern of UQWBlueprintCallProxyBase, its pins
// passed on in order; an ACL pin goes as its IAcl (none when unconnected) and a time to live typed
// as text as its number (QWTimeToLive).
UCLASS(MinimalAPI)
class UQWGlobalEntityProxy : public UQWBlueprintCallProxyBase
{
	// The macro's text comes from QWGlobalEntityProxy.generated.h, which Unreal requires to be the
	// last include.
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Entity")
	static UQWGlobalEntityProxy* CreateEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& timeToLive,
		UQuarrowACL* entityAcl, const FString& jsonEntityData);

	// Takes the pins of CreateEntity with the indexed id placed before the time to live. Type, id
	// and time to live are then three strings in a row, so C++ callers can swap them without a
	// compile error.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Entity")
	static UQWGlobalEntityProxy* CreateEntityWithIndexedId(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& indexedId,
		const FString& timeToLive, UQuarrowACL* entityAcl, const FString& jsonEntityData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Entity")
	static UQWGlobalEntityProxy* UpdateEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId, int32 version,
		const FString& jsonEntityData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Entity")
	static UQWGlobalEntityProxy* UpdateEntityAcl(UQuarrowWrapper* quarrowWrapper, const FString& entityId, int32 version, UQuarrowACL* entityAcl);

	// The time to live is text here too, as in the create nodes, and follows the integer version.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Entity")
	static UQWGlobalEntityProxy* UpdateEntityTimeToLive(UQuarrowWrapper* quarrowWrapper, const FString& entityId, int32 version,
		const FString& timeToLive);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Entity")
	static UQWGlobalEntityProxy* DeleteEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId, int32 version);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Entity")
	static UQWGlobalEntityProxy* ReadEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId);

	// The filter comes before the ordering, and both are strings. maxReturn is a plain int32 with
	// no declared range, so the pin also accepts zero and negative numbers.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Entity")
	static UQWGlobalEntityProxy* GetList(UQuarrowWrapper* quarrowWrapper, const FString& whereQuery, const FString& orderBy, int32 maxReturn);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Entity")
	static UQWGlobalEntityProxy* GetListByIndexedId(UQuarrowWrapper* quarrowWrapper, const FString& entityIndexedId, int32 maxReturn);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Entity")
	static UQWGlobalEntityProxy* GetListCount(UQuarrowWrapper* quarrowWrapper, const FString& whereQuery);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Entity")
	static UQWGlobalEntityProxy* GetPage(UQuarrowWrapper* quarrowWrapper, const FString& context);

	// Same context pin as GetPage plus a signed offset, so the pin type allows negative steps.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Entity")
	static UQWGlobalEntityProxy* GetPageOffset(UQuarrowWrapper* quarrowWrapper, const FString& context, int32 pageOffset);

	// Unlike UpdateEntity this takes no version, so a graph can increment without knowing the
	// entity's current one.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Entity")
	static UQWGlobalEntityProxy* IncrementGlobalEntityData(UQuarrowWrapper* quarrowWrapper, const FString& entityId, const FString& jsonData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Entity")
	static UQWGlobalEntityProxy* GetRandomEntitiesMatching(UQuarrowWrapper* quarrowWrapper, const FString& whereQuery, int32 maxReturn);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Entity")
	static UQWGlobalEntityProxy* UpdateEntityIndexedId(UQuarrowWrapper* quarrowWrapper, const FString& entityId, int32 version,
		const FString& entityIndexedId);

	// Changes owner and ACL in one request; UpdateEntityAcl is the node without an owner pin.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Entity")
	static UQWGlobalEntityProxy* UpdateEntityOwnerAndAcl(UQuarrowWrapper* quarrowWrapper, const FString& entityId, int32 version,
		const FString& ownerId, UQuarrowACL* entityAcl);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Entity")
	static UQWGlobalEntityProxy* MakeSystemEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId, int32 version, UQuarrowACL* entityAcl);
};
