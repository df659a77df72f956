/*
 * Connects the entity nodes of Blueprint to the client's entity service. Each function makes one
 * CallService call, which receives the wrapper, the service getter, the method to run and the
 * arguments in the order that method takes them. The pin order and the service order agree except
 * in GetSharedEntityForProfileId. No state is kept between calls, and the functions neither parse
 * the JSON texts nor check ids, versions or limits themselves.
 */
#include "BlueprintProxies/QWEntityProxy.h"

#include "QuarrowClient.h"
#include "QuarrowEntity.h"

namespace
{
	// The address of the getter, shared by all the functions below, so the choice of service is
	// made in one place. It must stay a getter without overloads for auto to deduce its type, and
	// its name must remain unique among the proxies that a unity build may compile together.
	constexpr auto Entity = &QuarrowClient::getEntityService;
}

UQWEntityProxy* UQWEntityProxy::CreateEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& jsonEntityData,
	UQuarrowACL* jsonEntityAcl)
{
	// The ACL is handed over as the Blueprint object; turning it into what createEntity takes
	// happens beyond this call, not in this function.
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::createEntity, entityType, jsonEntityData, jsonEntityAcl);
}

UQWEntityProxy* UQWEntityProxy::UpdateEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId, const FString& entityType,
	const FString& jsonEntityData, UQuarrowACL* jsonEntityAcl, int32 in_version)
{
	// Here the id precedes the type and the version closes the list. The custom entity service
	// puts the type first and the version third, so a call copied from there would still match for
	// the two leading texts but send them exchanged.
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::updateEntity, entityId, entityType, jsonEntityData, jsonEntityAcl,
		in_version);
}

UQWEntityProxy* UQWEntityProxy::GetEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId)
{
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::getEntity, entityId);
}

UQWEntityProxy* UQWEntityProxy::GetSingleton(UQuarrowWrapper* quarrowWrapper, const FString& entityType)
{
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::getSingleton, entityType);
}

UQWEntityProxy* UQWEntityProxy::UpdateSingleton(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& jsonEntityData)
{
	// Only type and data are sent: this service method is given neither a version nor an ACL,
	// unlike updateEntity above.
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::updateSingleton, entityType, jsonEntityData);
}

UQWEntityProxy* UQWEntityProxy::DeleteEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId)
{
	// The id alone is enough for this service, whereas deleting a custom entity also takes its
	// type and a version.
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::deleteEntity, entityId);
}

UQWEntityProxy* UQWEntityProxy::DeleteSingleton(UQuarrowWrapper* quarrowWrapper, const FString& entityType)
{
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::deleteSingleton, entityType);
}

UQWEntityProxy* UQWEntityProxy::GetEntitiesByType(UQuarrowWrapper* quarrowWrapper, const FString& entityType)
{
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::getEntitiesByType, entityType);
}

UQWEntityProxy* UQWEntityProxy::UpdateSharedEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId, const FString& targetProfileId,
	const FString& entityType, const FString& jsonEntityData)
{
	// The owner's profile id goes between the entity id and the type. All four arguments are
	// texts, so only their order tells them apart.
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::updateSharedEntity, entityId, targetProfileId, entityType,
		jsonEntityData);
}

UQWEntityProxy* UQWEntityProxy::GetList(UQuarrowWrapper* quarrowWrapper, const FString& whereJson, const FString& orderByJson, int32 maxReturn)
{
	// The filter comes before the sort order, both as JSON text, and maxReturn goes on as given,
	// zero and negative values included.
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::getList, whereJson, orderByJson, maxReturn);
}

UQWEntityProxy* UQWEntityProxy::GetListCount(UQuarrowWrapper* quarrowWrapper, const FString& whereJson)
{
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::getListCount, whereJson);
}

UQWEntityProxy* UQWEntityProxy::GetPage(UQuarrowWrapper* quarrowWrapper, const FString& context)
{
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::getPage, context);
}

UQWEntityProxy* UQWEntityProxy::GetPageOffset(UQuarrowWrapper* quarrowWrapper, const FString& context, int32 pageOffset)
{
	// Passes the same context argument as GetPage, plus a signed offset that is not limited here.
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::getPageOffset, context, pageOffset);
}

UQWEntityProxy* UQWEntityProxy::IncrementUserEntityData(UQuarrowWrapper* quarrowWrapper, const FString& entityId, const FString& jsonData)
{
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::incrementUserEntityData, entityId, jsonData);
}

UQWEntityProxy* UQWEntityProxy::IncrementSharedUserEntityData(UQuarrowWrapper* quarrowWrapper, const FString& entityId,
	const FString& targetProfileId, const FString& jsonData)
{
	// Differs from IncrementUserEntityData by the profile id in the middle, which names whose
	// entity is meant.
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::incrementSharedUserEntityData, entityId, targetProfileId, jsonData);
}

UQWEntityProxy* UQWEntityProxy::GetSharedEntityForProfileId(UQuarrowWrapper* quarrowWrapper, const FString& entityId, const FString& profileId)
{
	// The service takes the profile first.
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::getSharedEntityForProfileId, profileId, entityId);
}

UQWEntityProxy* UQWEntityProxy::GetSharedEntitiesForProfileId(UQuarrowWrapper* quarrowWrapper, const FString& profileId)
{
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::getSharedEntitiesForProfileId, profileId);
}

UQWEntityProxy* UQWEntityProxy::GetSharedEntitiesListForProfileId(UQuarrowWrapper* quarrowWrapper, const FString& profileId,
	const FString& whereJson, const FString& orderByJson, int32 maxReturn)
{
	// Extends GetSharedEntitiesForProfileId with the filter, sort order and limit of GetList, in
	// that same order after the profile id.
	return CallService<ThisClass>(quarrowWrapper, Entity, &QuarrowEntity::getSharedEntitiesListForProfileId, profileId, whereJson, orderByJson,
		maxReturn);
}
