/*
 * Declares the entity nodes as static functions that each return a proxy of this class, with their
 * definitions in the matching .cpp file. The class holds no data of its own, so two nodes running
 * at once share nothing through it. Parameter names and types become the node's pins, which makes
 * a change to a signature a change to existing graphs as well. The generated header must stay the
 * last include, as Unreal's header tool requires.
 */
#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowACL.h"
#include "QuarrowWrapper.h"
#include "QWEntityProxy.generated.h"

// The Blueprint face of the entity service: the user's own entities and singletons, entities other
// users share, and lists, counts and pages. Every node starts one request through the node pattern
// of UQWBlueprintCallProxyBase, its pins passed on in order; an ACL pin goes as its IAcl (none when
// unconnected), and GetSharedEntityForProfileId hands the profile id first, as the service takes it.
UCLASS(MinimalAPI)
class UQWEntityProxy : public UQWBlueprintCallProxyBase
{
	// Brings in the reflection code and the ThisClass alias that the definitions use as the proxy
	// type for CallService.
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* CreateEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& jsonEntityData,
		UQuarrowACL* jsonEntityAcl);

	// The version pin is called in_version, unlike the version pins of UQWCustomEntityProxy. The
	// name is part of the node, so making it uniform would affect graphs that already use it.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* UpdateEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId, const FString& entityType,
		const FString& jsonEntityData, UQuarrowACL* jsonEntityAcl, int32 in_version);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* GetEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* GetSingleton(UQuarrowWrapper* quarrowWrapper, const FString& entityType);

	// Has no id pin because the type selects the singleton, and no version or ACL pin either.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* UpdateSingleton(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& jsonEntityData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* DeleteEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* DeleteSingleton(UQuarrowWrapper* quarrowWrapper, const FString& entityType);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* GetEntitiesByType(UQuarrowWrapper* quarrowWrapper, const FString& entityType);

	// Has neither a version nor an ACL pin, in contrast to UpdateEntity; the added targetProfileId
	// tells whose entity is to be changed.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* UpdateSharedEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId, const FString& targetProfileId,
		const FString& entityType, const FString& jsonEntityData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* GetList(UQuarrowWrapper* quarrowWrapper, const FString& whereJson, const FString& orderByJson, int32 maxReturn);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* GetListCount(UQuarrowWrapper* quarrowWrapper, const FString& whereJson);

	// The context is one opaque text as far as this node is concerned; filter, order and limit
	// have no pins of their own as they do on GetList.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* GetPage(UQuarrowWrapper* quarrowWrapper, const FString& context);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* GetPageOffset(UQuarrowWrapper* quarrowWrapper, const FString& context, int32 pageOffset);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* IncrementUserEntityData(UQuarrowWrapper* quarrowWrapper, const FString& entityId, const FString& jsonData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* IncrementSharedUserEntityData(UQuarrowWrapper* quarrowWrapper, const FString& entityId,
		const FString& targetProfileId, const FString& jsonData);

	// The entity id is the first pin here although the service method wants the profile id first.
	// Reordering the pins to match would also mean undoing the exchange in the definition, and the
	// compiler would not report a mismatch between two texts.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* GetSharedEntityForProfileId(UQuarrowWrapper* quarrowWrapper, const FString& entityId, const FString& profileId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* GetSharedEntitiesForProfileId(UQuarrowWrapper* quarrowWrapper, const FString& profileId);

	// The unfiltered counterpart is GetSharedEntitiesForProfileId, which needs only the profile
	// id.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Entity")
	static UQWEntityProxy* GetSharedEntitiesListForProfileId(UQuarrowWrapper* quarrowWrapper, const FString& profileId,
		const FString& whereJson, const FString& orderByJson, int32 maxReturn);
};
