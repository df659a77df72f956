/*
 * Sends requests about user entities, the user's own as well as those shared by another profile,
 * to the Entity service. Methods fill a ServiceRequest and finish with send, passing the stored
 * client and the caller's callback; nothing is cached or validated on the way. Shared-entity calls
 * that address another user put that profile id under EntityServiceTargetPlayerId. List, count and
 * page calls reuse the GlobalEntityService parameter keys, but the service they are sent to is
 * still Entity, so those keys do not make them global-entity requests.
 */
#include "QuarrowEntity.h"

#include "ServiceRequest.h"

// The client is kept as a raw pointer and used by each later call, so it has to remain valid until
// the last request has been sent.
QuarrowEntity::QuarrowEntity(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowEntity::getEntity(const FString& entityId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EntityServiceEntityId, entityId)
		.send(_client, ServiceName::Entity, ServiceOperation::Read, callback);
}

// Addresses the entity by type only. getEntitiesByType sends the same single parameter, and the
// operation alone decides between the singleton and the list of that type.
void QuarrowEntity::getSingleton(const FString& entityType, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EntityServiceEntityType, entityType)
		.send(_client, ServiceName::Entity, ServiceOperation::ReadSingleton, callback);
}

// The ACL is passed on as the pointer received, without a null check here. Unlike the
// custom-entity version, this request has no time to live or ownership flag.
void QuarrowEntity::createEntity(const FString& entityType, const FString& jsonEntityData, IAcl* jsonEntityAcl, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EntityServiceEntityType, entityType)
		.object(OperationParam::EntityServiceData, jsonEntityData)
		.acl(OperationParam::EntityServiceAcl, jsonEntityAcl)
		.send(_client, ServiceName::Entity, ServiceOperation::Create, callback);
}

void QuarrowEntity::getEntitiesByType(const FString& entityType, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EntityServiceEntityType, entityType)
		.send(_client, ServiceName::Entity, ServiceOperation::ReadByType, callback);
}

// The id selects the entity, yet the type is sent as well. The version is the caller's number and
// is not fetched or incremented here.
void QuarrowEntity::updateEntity(const FString& entityId, const FString& entityType, const FString& jsonEntityData, IAcl* jsonEntityAcl, int32 version, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EntityServiceEntityId, entityId)
		.str(OperationParam::EntityServiceEntityType, entityType)
		.object(OperationParam::EntityServiceData, jsonEntityData)
		.acl(OperationParam::EntityServiceAcl, jsonEntityAcl)
		.number(OperationParam::EntityServiceVersion, version)
		.send(_client, ServiceName::Entity, ServiceOperation::Update, callback);
}

// Only type and data are sent, so this call offers no way to pass an ACL or a version.
void QuarrowEntity::updateSingleton(const FString& entityType, const FString& jsonEntityData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EntityServiceEntityType, entityType)
		.object(OperationParam::EntityServiceData, jsonEntityData)
		.send(_client, ServiceName::Entity, ServiceOperation::UpdateSingleton, callback);
}

void QuarrowEntity::deleteEntity(const FString& entityId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EntityServiceEntityId, entityId)
		.send(_client, ServiceName::Entity, ServiceOperation::Delete, callback);
}

void QuarrowEntity::deleteSingleton(const FString& entityType, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EntityServiceEntityType, entityType)
		.send(_client, ServiceName::Entity, ServiceOperation::DeleteSingleton, callback);
}

// Two ids of the same C++ type stand side by side: the owner's profile comes first, the entity
// second. updateSharedEntity and incrementSharedUserEntityData take them in the opposite order, so
// a swap compiles without complaint.
void QuarrowEntity::getSharedEntityForProfileId(const FString& profileId, const FString& entityId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EntityServiceTargetPlayerId, profileId)
		.str(OperationParam::EntityServiceEntityId, entityId)
		.send(_client, ServiceName::Entity, ServiceOperation::ReadSharedEntity, callback);
}

void QuarrowEntity::getSharedEntitiesForProfileId(const FString& profileId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EntityServiceTargetPlayerId, profileId)
		.send(_client, ServiceName::Entity, ServiceOperation::ReadShared, callback);
}

// Filter and ordering use optObject because either may be left out, whereas maxReturn is added as
// a number in each request with no default.
void QuarrowEntity::getSharedEntitiesListForProfileId(const FString& profileId, const FString& whereJson, const FString& orderByJson, int32 maxReturn, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EntityServiceTargetPlayerId, profileId)
		.optObject(OperationParam::GlobalEntityServiceWhere, whereJson)
		.optObject(OperationParam::GlobalEntityServiceOrderBy, orderByJson)
		.number(OperationParam::GlobalEntityServiceMaxReturn, maxReturn)
		.send(_client, ServiceName::Entity, ServiceOperation::ReadSharedEntitesList, callback);
}

// The target profile is the other user whose shared entity is changed. No ACL or version is part
// of this request.
void QuarrowEntity::updateSharedEntity(const FString& entityId, const FString& targetProfileId, const FString& entityType, const FString& jsonEntityData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EntityServiceEntityId, entityId)
		.str(OperationParam::EntityServiceTargetPlayerId, targetProfileId)
		.str(OperationParam::EntityServiceEntityType, entityType)
		.object(OperationParam::EntityServiceData, jsonEntityData)
		.send(_client, ServiceName::Entity, ServiceOperation::UpdateShared, callback);
}

// Same filter, order and limit as getSharedEntitiesListForProfileId, but without a target profile.
void QuarrowEntity::getList(const FString& whereJson, const FString& orderByJson, int32 maxReturn, IServerCallback* callback)
{
	ServiceRequest()
		.optObject(OperationParam::GlobalEntityServiceWhere, whereJson)
		.optObject(OperationParam::GlobalEntityServiceOrderBy, orderByJson)
		.number(OperationParam::GlobalEntityServiceMaxReturn, maxReturn)
		.send(_client, ServiceName::Entity, ServiceOperation::GetList, callback);
}

// The filter is added with object here, not with optObject as in getList, so a caller should
// supply one even when counting broadly.
void QuarrowEntity::getListCount(const FString& whereJson, IServerCallback* callback)
{
	ServiceRequest()
		.object(OperationParam::GlobalEntityServiceWhere, whereJson)
		.send(_client, ServiceName::Entity, ServiceOperation::GetListCount, callback);
}

// The context is JSON text here, while getPageOffset takes it as a plain string. Neither method
// remembers a previous page, so the caller has to hold on to the context.
void QuarrowEntity::getPage(const FString& context, IServerCallback* callback)
{
	ServiceRequest()
		.object(OperationParam::GlobalEntityServiceContext, context)
		.send(_client, ServiceName::Entity, ServiceOperation::GetPage, callback);
}

void QuarrowEntity::getPageOffset(const FString& context, int32 pageOffset, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalEntityServiceContext, context)
		.number(OperationParam::GlobalEntityServicePageOffset, pageOffset)
		.send(_client, ServiceName::Entity, ServiceOperation::GetPageOffset, callback);
}

// The increments go under the same EntityServiceData key that carries whole entity data in
// updateEntity; the operation is what gives them their different meaning.
void QuarrowEntity::incrementUserEntityData(const FString& entityId, const FString& jsonData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EntityServiceEntityId, entityId)
		.object(OperationParam::EntityServiceData, jsonData)
		.send(_client, ServiceName::Entity, ServiceOperation::IncrementUserEntityData, callback);
}

void QuarrowEntity::incrementSharedUserEntityData(const FString& entityId, const FString& targetProfileId, const FString& jsonData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EntityServiceEntityId, entityId)
		.str(OperationParam::EntityServiceTargetPlayerId, targetProfileId)
		.object(OperationParam::EntityServiceData, jsonData)
		.send(_client, ServiceName::Entity, ServiceOperation::IncrementSharedUserEntityData, callback);
}
