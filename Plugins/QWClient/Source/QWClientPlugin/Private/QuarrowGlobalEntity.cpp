/*
 * Builds and sends the requests of the GlobalEntity service, one per call. Each method fills a
 * temporary ServiceRequest with its parameters and ends with send, which takes the stored client,
 * the operation and the callback. Nothing is validated or remembered in between: ids, versions and
 * JSON text go on as the caller gave them. A caller therefore has to keep an entity's id and
 * version itself, for the later updates and the delete that ask for them.
 */
#include "QuarrowGlobalEntity.h"

#include "ServiceRequest.h"

QuarrowGlobalEntity::QuarrowGlobalEntity(QuarrowClient* client)
	: _client(client)
{
}

// The entity data is JSON text and is added with object, not str, which keeps it apart from plain
// string parameters such as the type. The time to live is passed on without any unit conversion.
void QuarrowGlobalEntity::createEntity(const FString& entityType, int64 timeToLive, IAcl* entityAcl, const FString& jsonEntityData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalEntityServiceEntityType, entityType)
		.number(OperationParam::GlobalEntityServiceTimeToLive, timeToLive)
		.object(OperationParam::GlobalEntityServiceData, jsonEntityData)
		.acl(OperationParam::GlobalEntityServiceAcl, entityAcl)
		.send(_client, ServiceName::GlobalEntity, ServiceOperation::Create, callback);
}

// Same parameters as createEntity plus the indexed id, but under an operation of its own. The id
// given here is the kind of key that getListByIndexedId takes. A parameter added to one of the two
// create calls is not picked up by the other.
void QuarrowGlobalEntity::createEntityWithIndexedId(const FString& entityType, const FString& indexedId, int64 timeToLive, IAcl* entityAcl, const FString& jsonEntityData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalEntityServiceEntityType, entityType)
		.str(OperationParam::GlobalEntityServiceIndexedId, indexedId)
		.number(OperationParam::GlobalEntityServiceTimeToLive, timeToLive)
		.object(OperationParam::GlobalEntityServiceData, jsonEntityData)
		.acl(OperationParam::GlobalEntityServiceAcl, entityAcl)
		.send(_client, ServiceName::GlobalEntity, ServiceOperation::CreateWithIndexedId, callback);
}

// Carries data only. The access list and the time to live have their own calls, each of which also
// takes a version, so changing all three means three requests with three callbacks.
void QuarrowGlobalEntity::updateEntity(const FString& entityId, int32 version, const FString& jsonEntityData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalEntityServiceEntityId, entityId)
		.number(OperationParam::GlobalEntityServiceVersion, version)
		.object(OperationParam::GlobalEntityServiceData, jsonEntityData)
		.send(_client, ServiceName::GlobalEntity, ServiceOperation::Update, callback);
}

void QuarrowGlobalEntity::updateEntityAcl(const FString& entityId, int32 version, IAcl* entityAcl, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalEntityServiceEntityId, entityId)
		.number(OperationParam::GlobalEntityServiceVersion, version)
		.acl(OperationParam::GlobalEntityServiceAcl, entityAcl)
		.send(_client, ServiceName::GlobalEntity, ServiceOperation::UpdateAcl, callback);
}

void QuarrowGlobalEntity::updateEntityTimeToLive(const FString& entityId, int32 version, int64 timeToLive, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalEntityServiceEntityId, entityId)
		.number(OperationParam::GlobalEntityServiceVersion, version)
		.number(OperationParam::GlobalEntityServiceTimeToLive, timeToLive)
		.send(_client, ServiceName::GlobalEntity, ServiceOperation::UpdateTimeToLive, callback);
}

// Takes a version as the updates do, so knowing the id alone is not enough to call this.
void QuarrowGlobalEntity::deleteEntity(const FString& entityId, int32 version, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalEntityServiceEntityId, entityId)
		.number(OperationParam::GlobalEntityServiceVersion, version)
		.send(_client, ServiceName::GlobalEntity, ServiceOperation::Delete, callback);
}

void QuarrowGlobalEntity::readEntity(const FString& entityId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalEntityServiceEntityId, entityId)
		.send(_client, ServiceName::GlobalEntity, ServiceOperation::Read, callback);
}

// Both the filter and the ordering are added with optObject, whereas getListCount and
// getRandomEntitiesMatching add the same filter parameter with object. Keep that difference in
// mind when moving code between them.
void QuarrowGlobalEntity::getList(const FString& whereQuery, const FString& orderBy, int32 maxReturn, IServerCallback* callback)
{
	ServiceRequest()
		.optObject(OperationParam::GlobalEntityServiceWhere, whereQuery)
		.optObject(OperationParam::GlobalEntityServiceOrderBy, orderBy)
		.number(OperationParam::GlobalEntityServiceMaxReturn, maxReturn)
		.send(_client, ServiceName::GlobalEntity, ServiceOperation::GetList, callback);
}

// Looks entities up by the indexed id, not by the entity id that readEntity uses. The limit is
// passed on as given, including zero or a negative number.
void QuarrowGlobalEntity::getListByIndexedId(const FString& entityIndexedId, int32 maxReturn, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalEntityServiceIndexedId, entityIndexedId)
		.number(OperationParam::GlobalEntityServiceMaxReturn, maxReturn)
		.send(_client, ServiceName::GlobalEntity, ServiceOperation::GetListByIndexedId, callback);
}

void QuarrowGlobalEntity::getListCount(const FString& whereQuery, IServerCallback* callback)
{
	ServiceRequest()
		.object(OperationParam::GlobalEntityServiceWhere, whereQuery)
		.send(_client, ServiceName::GlobalEntity, ServiceOperation::GetListCount, callback);
}

// The context is a JSON object here.
void QuarrowGlobalEntity::getPage(const FString& context, IServerCallback* callback)
{
	ServiceRequest()
		.object(OperationParam::GlobalEntityServiceContext, context)
		.send(_client, ServiceName::GlobalEntity, ServiceOperation::GetPage, callback);
}

// The context goes under the same parameter as in getPage but is added with str, as a plain
// string. The two are therefore not interchangeable: the text for getPage is JSON, while this one
// is sent as an ordinary string value next to the offset.
void QuarrowGlobalEntity::getPageOffset(const FString& context, int32 pageOffset, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalEntityServiceContext, context)
		.number(OperationParam::GlobalEntityServicePageOffset, pageOffset)
		.send(_client, ServiceName::GlobalEntity, ServiceOperation::GetPageOffset, callback);
}

// Takes no version, unlike updateEntity, so the caller can send it without having read the entity
// first. The JSON goes under the same data parameter that updateEntity uses; only the operation
// tells the two apart.
void QuarrowGlobalEntity::incrementGlobalEntityData(const FString& entityId, const FString& jsonData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalEntityServiceEntityId, entityId)
		.object(OperationParam::GlobalEntityServiceData, jsonData)
		.send(_client, ServiceName::GlobalEntity, ServiceOperation::IncrementGlobalEntityData, callback);
}

void QuarrowGlobalEntity::getRandomEntitiesMatching(const FString& whereQuery, int32 maxReturn, IServerCallback* callback)
{
	ServiceRequest()
		.object(OperationParam::GlobalEntityServiceWhere, whereQuery)
		.number(OperationParam::GlobalEntityServiceMaxReturn, maxReturn)
		.send(_client, ServiceName::GlobalEntity, ServiceOperation::GetRandomEntitiesMatching, callback);
}

// Replaces the indexed id of an entity that is itself addressed by its entity id, so both ids are
// needed and they must not be swapped.
void QuarrowGlobalEntity::updateEntityIndexedId(const FString& entityId, int32 version, const FString& entityIndexedId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalEntityServiceEntityId, entityId)
		.number(OperationParam::GlobalEntityServiceVersion, version)
		.str(OperationParam::GlobalEntityServiceIndexedId, entityIndexedId)
		.send(_client, ServiceName::GlobalEntity, ServiceOperation::UpdateEntityIndexedId, callback);
}

// The owner goes under the general OwnerId parameter and not under one of the GlobalEntityService
// names. Owner and access list travel in a single request, where updateEntityAcl sends the access
// list alone.
void QuarrowGlobalEntity::updateEntityOwnerAndAcl(const FString& entityId, int32 version, const FString& ownerId, IAcl* entityAcl, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalEntityServiceEntityId, entityId)
		.str(OperationParam::OwnerId, ownerId)
		.number(OperationParam::GlobalEntityServiceVersion, version)
		.acl(OperationParam::GlobalEntityServiceAcl, entityAcl)
		.send(_client, ServiceName::GlobalEntity, ServiceOperation::UpdateEntityOwnerAndAcl, callback);
}

// Sends the same three parameters as updateEntityAcl; the operation alone makes the difference. No
// owner is part of the request.
void QuarrowGlobalEntity::makeSystemEntity(const FString& entityId, int32 version, IAcl* entityAcl, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalEntityServiceEntityId, entityId)
		.number(OperationParam::GlobalEntityServiceVersion, version)
		.acl(OperationParam::GlobalEntityServiceAcl, entityAcl)
		.send(_client, ServiceName::GlobalEntity, ServiceOperation::MakeSystemEntity, callback);
}
