/*
 * Turns the global entity nodes into calls on the client's global entity service, each through
 * CallService with one service method and its pins in order. The one conversion made here is the
 * time to live, which graphs supply as text and which QWTimeToLive::FromText changes into the form
 * the service takes. Versions, access lists, queries and paging contexts are passed on unchecked,
 * so their rules are those of the service.
 */
#include "BlueprintProxies/QWGlobalEntityProxy.h"

#include "QuarrowClient.h"
#include "QuarrowGlobalEntity.h"
#include "TimeToLiveText.h"

namespace
{
	// Every node below goes through this getter, applied to the client of the wrapper it was
	// given.
	constexpr auto GlobalEntity = &QuarrowClient::getGlobalEntityService;
}

UQWGlobalEntityProxy* UQWGlobalEntityProxy::CreateEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityType,
	const FString& timeToLive, UQuarrowACL* entityAcl, const FString& jsonEntityData)
{
	// The text is converted while the arguments are evaluated, so before CallService runs and even
	// if there turns out to be no wrapper. The access list is passed as the pointer the graph
	// gave, with no null test here.
	return CallService<ThisClass>(quarrowWrapper, GlobalEntity, &QuarrowGlobalEntity::createEntity, entityType,
		QWTimeToLive::FromText(timeToLive), entityAcl, jsonEntityData);
}

UQWGlobalEntityProxy* UQWGlobalEntityProxy::CreateEntityWithIndexedId(UQuarrowWrapper* quarrowWrapper, const FString& entityType,
	const FString& indexedId, const FString& timeToLive, UQuarrowACL* entityAcl, const FString& jsonEntityData)
{
	// The indexed id goes right after the entity type, ahead of the time to live. Both are
	// strings, so swapping them would still compile.
	return CallService<ThisClass>(quarrowWrapper, GlobalEntity, &QuarrowGlobalEntity::createEntityWithIndexedId, entityType, indexedId,
		QWTimeToLive::FromText(timeToLive), entityAcl, jsonEntityData);
}

UQWGlobalEntityProxy* UQWGlobalEntityProxy::UpdateEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId, int32 version,
	const FString& jsonEntityData)
{
	// The version is sent as the graph gave it; nothing here looks up the current one. The graph
	// has to carry it over from an earlier answer.
	return CallService<ThisClass>(quarrowWrapper, GlobalEntity, &QuarrowGlobalEntity::updateEntity, entityId, version, jsonEntityData);
}

UQWGlobalEntityProxy* UQWGlobalEntityProxy::UpdateEntityAcl(UQuarrowWrapper* quarrowWrapper, const FString& entityId, int32 version,
	UQuarrowACL* entityAcl)
{
	// Sends the access list without any entity data, whereas UpdateEntity sends data without an
	// access list.
	return CallService<ThisClass>(quarrowWrapper, GlobalEntity, &QuarrowGlobalEntity::updateEntityAcl, entityId, version, entityAcl);
}

UQWGlobalEntityProxy* UQWGlobalEntityProxy::UpdateEntityTimeToLive(UQuarrowWrapper* quarrowWrapper, const FString& entityId, int32 version,
	const FString& timeToLive)
{
	// Uses the same conversion as the two create nodes, so a given text means the same when
	// creating and when updating.
	return CallService<ThisClass>(quarrowWrapper, GlobalEntity, &QuarrowGlobalEntity::updateEntityTimeToLive, entityId, version,
		QWTimeToLive::FromText(timeToLive));
}

UQWGlobalEntityProxy* UQWGlobalEntityProxy::DeleteEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId, int32 version)
{
	// Needs the version as well as the id, unlike ReadEntity.
	return CallService<ThisClass>(quarrowWrapper, GlobalEntity, &QuarrowGlobalEntity::deleteEntity, entityId, version);
}

UQWGlobalEntityProxy* UQWGlobalEntityProxy::ReadEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId)
{
	return CallService<ThisClass>(quarrowWrapper, GlobalEntity, &QuarrowGlobalEntity::readEntity, entityId);
}

UQWGlobalEntityProxy* UQWGlobalEntityProxy::GetList(UQuarrowWrapper* quarrowWrapper, const FString& whereQuery, const FString& orderBy,
	int32 maxReturn)
{
	// The filter and the sort order are both strings, so their order matters and the compiler does
	// not guard it. An empty one is passed on as it is.
	return CallService<ThisClass>(quarrowWrapper, GlobalEntity, &QuarrowGlobalEntity::getList, whereQuery, orderBy, maxReturn);
}

UQWGlobalEntityProxy* UQWGlobalEntityProxy::GetListByIndexedId(UQuarrowWrapper* quarrowWrapper, const FString& entityIndexedId,
	int32 maxReturn)
{
	return CallService<ThisClass>(quarrowWrapper, GlobalEntity, &QuarrowGlobalEntity::getListByIndexedId, entityIndexedId, maxReturn);
}

UQWGlobalEntityProxy* UQWGlobalEntityProxy::GetListCount(UQuarrowWrapper* quarrowWrapper, const FString& whereQuery)
{
	// Takes only the filter, as neither an order nor a limit is among its pins.
	return CallService<ThisClass>(quarrowWrapper, GlobalEntity, &QuarrowGlobalEntity::getListCount, whereQuery);
}

UQWGlobalEntityProxy* UQWGlobalEntityProxy::GetPage(UQuarrowWrapper* quarrowWrapper, const FString& context)
{
	// The context is an opaque text to this code: it is neither read nor changed before it goes to
	// the service.
	return CallService<ThisClass>(quarrowWrapper, GlobalEntity, &QuarrowGlobalEntity::getPage, context);
}

UQWGlobalEntityProxy* UQWGlobalEntityProxy::GetPageOffset(UQuarrowWrapper* quarrowWrapper, const FString& context, int32 pageOffset)
{
	// The offset is a signed number and is passed on unchanged, so a negative one reaches the
	// service too.
	return CallService<ThisClass>(quarrowWrapper, GlobalEntity, &QuarrowGlobalEntity::getPageOffset, context, pageOffset);
}

UQWGlobalEntityProxy* UQWGlobalEntityProxy::IncrementGlobalEntityData(UQuarrowWrapper* quarrowWrapper, const FString& entityId,
	const FString& jsonData)
{
	// Takes no version, in contrast to UpdateEntity, so the graph need not know the current one.
	return CallService<ThisClass>(quarrowWrapper, GlobalEntity, &QuarrowGlobalEntity::incrementGlobalEntityData, entityId, jsonData);
}

UQWGlobalEntityProxy* UQWGlobalEntityProxy::GetRandomEntitiesMatching(UQuarrowWrapper* quarrowWrapper, const FString& whereQuery,
	int32 maxReturn)
{
	// Has a filter and a limit but no sort order, unlike GetList.
	return CallService<ThisClass>(quarrowWrapper, GlobalEntity, &QuarrowGlobalEntity::getRandomEntitiesMatching, whereQuery, maxReturn);
}

UQWGlobalEntityProxy* UQWGlobalEntityProxy::UpdateEntityIndexedId(UQuarrowWrapper* quarrowWrapper, const FString& entityId, int32 version,
	const FString& entityIndexedId)
{
	// Here the version stands between two strings, the entity id first and the new indexed id
	// last.
	return CallService<ThisClass>(quarrowWrapper, GlobalEntity, &QuarrowGlobalEntity::updateEntityIndexedId, entityId, version, entityIndexedId);
}

UQWGlobalEntityProxy* UQWGlobalEntityProxy::UpdateEntityOwnerAndAcl(UQuarrowWrapper* quarrowWrapper, const FString& entityId, int32 version,
	const FString& ownerId, UQuarrowACL* entityAcl)
{
	// Owner and access list travel in one request, so a graph does not have to chain two updates
	// and carry a version between them.
	return CallService<ThisClass>(quarrowWrapper, GlobalEntity, &QuarrowGlobalEntity::updateEntityOwnerAndAcl, entityId, version, ownerId,
		entityAcl);
}

UQWGlobalEntityProxy* UQWGlobalEntityProxy::MakeSystemEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId, int32 version,
	UQuarrowACL* entityAcl)
{
	// Has the same pins as UpdateEntityAcl, so the method pointer alone decides which of the two
	// requests is made.
	return CallService<ThisClass>(quarrowWrapper, GlobalEntity, &QuarrowGlobalEntity::makeSystemEntity, entityId, version, entityAcl);
}
