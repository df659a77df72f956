/*
 * Turns calls about custom entities into backend requests. A method builds a temporary
 * ServiceRequest, adds its arguments under OperationParam keys and ends the chain with send, which
 * receives the client, the CustomEntity service, one operation and the caller's callback. The
 * temporary dies at the semicolon, so a parameter has to be added before send in the same
 * expression. Arguments are not checked here and the methods return nothing, so the callback is
 * what a caller has for learning the outcome. The entity type goes into each request, while the
 * singleton calls leave out the entity id.
 */
#include "QuarrowCustomEntity.h"

#include "ServiceRequest.h"

// The pointer is stored without a null check and handed to send on each call, so the client must
// stay valid for as long as this object is used.
QuarrowCustomEntity::QuarrowCustomEntity(QuarrowClient* client)
	: _client(client)
{
}

// isOwned is sent by this call alone; updateEntity and updateSingleton carry the ACL and time to
// live again but not the ownership flag. timeToLive goes out as a plain number, with no unit or
// limit applied here.
void QuarrowCustomEntity::createEntity(const FString& entityType, const FString& jsonEntityData, IAcl* jsonEntityAcl, int64 timeToLive, bool isOwned, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::CustomEntityServiceEntityType, entityType)
		.object(OperationParam::CustomEntityServiceJsonEntityData, jsonEntityData)
		.acl(OperationParam::CustomEntityServiceAcl, jsonEntityAcl)
		.number(OperationParam::CustomEntityServiceTimeToLive, timeToLive)
		.flag(OperationParam::CustomEntityServiceIsOwned, isOwned)
		.send(_client, ServiceName::CustomEntity, ServiceOperation::CreateEntity, callback);
}

// The version must come from the caller, as nothing here looks up the current one. deleteEntities,
// which works by criteria, sends none.
void QuarrowCustomEntity::deleteEntity(const FString& entityType, const FString& entityId, int32 version, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::CustomEntityServiceEntityType, entityType)
		.str(OperationParam::CustomEntityServiceEntityId, entityId)
		.number(OperationParam::CustomEntityServiceVersion, version)
		.send(_client, ServiceName::CustomEntity, ServiceOperation::DeleteEntity, callback);
}

void QuarrowCustomEntity::getCount(const FString& entityType, const FString& whereJson, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::CustomEntityServiceEntityType, entityType)
		.object(OperationParam::CustomEntityServiceWhereJson, whereJson)
		.send(_client, ServiceName::CustomEntity, ServiceOperation::GetCount, callback);
}

// The context is added with object here but with str in getEntityPageOffset, so keep the two apart
// when editing. The operation is the CustomEntity-prefixed one, distinct from the GetPage that
// QuarrowEntity uses.
void QuarrowCustomEntity::getEntityPage(const FString& entityType, const FString& context, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::CustomEntityServiceEntityType, entityType)
		.object(OperationParam::CustomEntityServiceContext, context)
		.send(_client, ServiceName::CustomEntity, ServiceOperation::CustomEntityGetEntityPage, callback);
}

// No paging state is kept between calls, so the caller supplies both the context string and the
// offset each time. A negative offset is passed on as it is.
void QuarrowCustomEntity::getEntityPageOffset(const FString& entityType, const FString& context, int32 pageOffset, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::CustomEntityServiceEntityType, entityType)
		.str(OperationParam::CustomEntityServiceContext, context)
		.number(OperationParam::CustomEntityServicePageOffset, pageOffset)
		.send(_client, ServiceName::CustomEntity, ServiceOperation::CustomEntityGetEntityPageOffset, callback);
}

// Needs both type and id, unlike QuarrowEntity::getEntity, which sends the id alone.
void QuarrowCustomEntity::readEntity(const FString& entityType, const FString& entityId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::CustomEntityServiceEntityType, entityType)
		.str(OperationParam::CustomEntityServiceEntityId, entityId)
		.send(_client, ServiceName::CustomEntity, ServiceOperation::ReadEntity, callback);
}

// The JSON travels under the same FieldsJson key that updateEntityFields uses, so the operation is
// what marks it as increments rather than new values. No version accompanies an increment.
void QuarrowCustomEntity::incrementData(const FString& entityType, const FString& entityId, const FString& fieldsJson, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::CustomEntityServiceEntityType, entityType)
		.str(OperationParam::CustomEntityServiceEntityId, entityId)
		.object(OperationParam::CustomEntityServiceFieldsJson, fieldsJson)
		.send(_client, ServiceName::CustomEntity, ServiceOperation::IncrementData, callback);
}

void QuarrowCustomEntity::incrementSingletonData(const FString& entityType, const FString& fieldsJson, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::CustomEntityServiceEntityType, entityType)
		.object(OperationParam::CustomEntityServiceFieldsJson, fieldsJson)
		.send(_client, ServiceName::CustomEntity, ServiceOperation::IncrementSingletonData, callback);
}

// The where key is the one getCount uses, so the same filter string can serve both calls.
// maxReturn is neither defaulted nor clamped here.
void QuarrowCustomEntity::getRandomEntitiesMatching(const FString& entityType, const FString& whereJson, const int64& maxReturn, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::CustomEntityServiceEntityType, entityType)
		.object(OperationParam::CustomEntityServiceWhereJson, whereJson)
		.number(OperationParam::CustomEntityServiceMaxReturn, maxReturn)
		.send(_client, ServiceName::CustomEntity, ServiceOperation::GetRandomEntitiesMatching, callback);
}

// The data goes under DataJson, whereas createEntity uses JsonEntityData; the two keys must not be
// swapped. ACL and time to live are part of each such request, so the caller has to supply them
// even when only the data changes.
void QuarrowCustomEntity::updateEntity(const FString& entityType, const FString& entityId, int32 version, const FString& dataJson, IAcl* jsonEntityAcl, int64 timeToLive, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::CustomEntityServiceEntityType, entityType)
		.str(OperationParam::CustomEntityServiceEntityId, entityId)
		.number(OperationParam::CustomEntityServiceVersion, version)
		.object(OperationParam::CustomEntityServiceDataJson, dataJson)
		.acl(OperationParam::CustomEntityServiceAcl, jsonEntityAcl)
		.number(OperationParam::CustomEntityServiceTimeToLive, timeToLive)
		.send(_client, ServiceName::CustomEntity, ServiceOperation::UpdateEntity, callback);
}

void QuarrowCustomEntity::updateEntityFields(const FString& entityType, const FString& entityId, int32 version, const FString& fieldsJson, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::CustomEntityServiceEntityType, entityType)
		.str(OperationParam::CustomEntityServiceEntityId, entityId)
		.number(OperationParam::CustomEntityServiceVersion, version)
		.object(OperationParam::CustomEntityServiceFieldsJson, fieldsJson)
		.send(_client, ServiceName::CustomEntity, ServiceOperation::UpdateEntityFields, callback);
}

// Sends what updateEntityFields sends plus the shard key, which is a separate argument and is not
// extracted from fieldsJson.
void QuarrowCustomEntity::updateEntityFieldsSharded(const FString& entityType, const FString& entityId, int32 version, const FString& fieldsJson, const FString& shardKeyJson, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::CustomEntityServiceEntityType, entityType)
		.str(OperationParam::CustomEntityServiceEntityId, entityId)
		.number(OperationParam::CustomEntityServiceVersion, version)
		.object(OperationParam::CustomEntityServiceFieldsJson, fieldsJson)
		.object(OperationParam::CustomEntityServiceShardKeyJson, shardKeyJson)
		.send(_client, ServiceName::CustomEntity, ServiceOperation::UpdateEntityFieldsSharded, callback);
}

void QuarrowCustomEntity::deleteEntities(const FString& entityType, const FString& deleteCriteria, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::CustomEntityServiceEntityType, entityType)
		.object(OperationParam::CustomEntityServiceDeleteCriteria, deleteCriteria)
		.send(_client, ServiceName::CustomEntity, ServiceOperation::DeleteEntities, callback);
}

// QuarrowEntity::getSingleton sends the same ReadSingleton operation; the service name passed to
// send tells the two requests apart.
void QuarrowCustomEntity::readSingleton(const FString& entityType, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::CustomEntityServiceEntityType, entityType)
		.send(_client, ServiceName::CustomEntity, ServiceOperation::ReadSingleton, callback);
}

void QuarrowCustomEntity::deleteSingleton(const FString& entityType, int32 version, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::CustomEntityServiceEntityType, entityType)
		.number(OperationParam::CustomEntityServiceVersion, version)
		.send(_client, ServiceName::CustomEntity, ServiceOperation::DeleteSingleton, callback);
}

// Takes the same values as updateEntity except the id, since the entity type alone identifies a
// singleton.
void QuarrowCustomEntity::updateSingleton(const FString& entityType, int32 version, const FString& dataJson, IAcl* jsonEntityAcl, int64 timeToLive, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::CustomEntityServiceEntityType, entityType)
		.number(OperationParam::CustomEntityServiceVersion, version)
		.object(OperationParam::CustomEntityServiceDataJson, dataJson)
		.acl(OperationParam::CustomEntityServiceAcl, jsonEntityAcl)
		.number(OperationParam::CustomEntityServiceTimeToLive, timeToLive)
		.send(_client, ServiceName::CustomEntity, ServiceOperation::UpdateSingleton, callback);
}

void QuarrowCustomEntity::updateSingletonFields(const FString& entityType, int32 version, const FString& fieldsJson, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::CustomEntityServiceEntityType, entityType)
		.number(OperationParam::CustomEntityServiceVersion, version)
		.object(OperationParam::CustomEntityServiceFieldsJson, fieldsJson)
		.send(_client, ServiceName::CustomEntity, ServiceOperation::UpdateSingletonFields, callback);
}
