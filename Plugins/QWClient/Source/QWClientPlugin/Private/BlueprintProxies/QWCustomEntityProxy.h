/*
 * Declares the nodes that let a graph work with custom entities, as static functions that each
 * return a proxy of this class. The class adds no data members, so whatever a running request
 * needs is held outside these declarations. Unreal's header tool builds the nodes from the
 * signatures below: a renamed, added or removed parameter changes the pins of graphs already using
 * the node, and the definition in the .cpp file has to follow. The generated header must stay the
 * last include.
 */
#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowACL.h"
#include "QuarrowWrapper.h"
#include "QWCustomEntityProxy.generated.h"

// The Blueprint face of the custom entity service: entities of app-defined types with their ACL,
// time to live and ownership, field updates (also sharded), increments, counts, pages, random
// picks, bulk deletion and singletons. Every node starts one request through the node pattern of
// UQWBlueprintCallProxyBase, its pins passed on in order; an ACL pin goes as its IAcl (none when
// unconnected) and a time to live typed as text as its number (QWTimeToLive).
UCLASS(MinimalAPI)
class UQWCustomEntityProxy : public UQWBlueprintCallProxyBase
{
	// Also supplies ThisClass, which the definitions give to CallService as the type of proxy to
	// make. A proxy class copied from this one therefore needs no change in that template
	// argument.
	GENERATED_BODY()

public:
	// The time to live pin is text, whereas the service method takes a number; the definition
	// converts it. The ACL pin takes an object even though its name begins with json, so a JSON
	// text cannot be connected to it directly.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Custom Entity")
	static UQWCustomEntityProxy* CreateEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& jsonEntityData,
		UQuarrowACL* jsonEntityAcl, const FString& timeToLive, bool isOwned);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Custom Entity")
	static UQWCustomEntityProxy* DeleteEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& entityId, int32 version);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Custom Entity")
	static UQWCustomEntityProxy* GetCount(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& whereJson);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Custom Entity")
	static UQWCustomEntityProxy* GetEntityPage(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& context);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Custom Entity")
	static UQWCustomEntityProxy* GetEntityPageOffset(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& context,
		int32 pageOffset);

	// The const reference keeps maxReturn an input pin. Without the const, the header tool would
	// treat the reference as an output of the node.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Custom Entity")
	static UQWCustomEntityProxy* GetRandomEntitiesMatching(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& whereJson,
		const int64& maxReturn);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Custom Entity")
	static UQWCustomEntityProxy* ReadEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& entityId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Custom Entity")
	static UQWCustomEntityProxy* IncrementData(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& entityId,
		const FString& fieldsJson);

	// The type alone selects the singleton, so the entityId pin of IncrementData has no
	// counterpart here. The same holds for the other singleton nodes.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Custom Entity")
	static UQWCustomEntityProxy* IncrementSingletonData(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& fieldsJson);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Custom Entity")
	static UQWCustomEntityProxy* UpdateEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& entityId, int32 version,
		const FString& dataJson, UQuarrowACL* jsonEntityAcl, const FString& timeToLive);

	// Has no ACL or time to live pin, so a graph that has to pass either of these with an update
	// needs UpdateEntity.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Custom Entity")
	static UQWCustomEntityProxy* UpdateEntityFields(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& entityId,
		int32 version, const FString& fieldsJson);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Custom Entity")
	static UQWCustomEntityProxy* DeleteEntities(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& deleteCriteria);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Custom Entity")
	static UQWCustomEntityProxy* ReadSingleton(UQuarrowWrapper* quarrowWrapper, const FString& entityType);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Custom Entity")
	static UQWCustomEntityProxy* DeleteSingleton(UQuarrowWrapper* quarrowWrapper, const FString& entityType, int32 version);

	// Takes a version as well as an ACL and a time to live, none of which the UpdateSingleton node
	// of UQWEntityProxy offers; the two nodes are not interchangeable.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Custom Entity")
	static UQWCustomEntityProxy* UpdateSingleton(UQuarrowWrapper* quarrowWrapper, const FString& entityType, int32 version,
		const FString& dataJson, UQuarrowACL* jsonEntityAcl, const FString& timeToLive);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Custom Entity")
	static UQWCustomEntityProxy* UpdateSingletonFields(UQuarrowWrapper* quarrowWrapper, const FString& entityType, int32 version,
		const FString& fieldsJson);

	// A separate node and not an optional pin on UpdateEntityFields, because it leads to a
	// different service method that takes the shard key as well.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Custom Entity")
	static UQWCustomEntityProxy* UpdateEntityFieldsSharded(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& entityId,
		int32 version, const FString& fieldsJson, const FString& shardKeyJson);
};
