/*
 * Turns the custom entity Blueprint nodes into calls on the client's custom entity service. Each
 * static function is a single CallService call that hands over the wrapper, the getter that finds
 * the service on a client, the service method to run and then that method's arguments in its own
 * order. The functions keep no state and return the proxy that CallService gives them, so any
 * order between requests has to come from the calling graph. Time to live texts are converted to
 * numbers here, while JSON texts go on unparsed.
 */
#include "BlueprintProxies/QWCustomEntityProxy.h"

#include "QuarrowClient.h"
#include "QuarrowCustomEntity.h"
#include "TimeToLiveText.h"

namespace
{
	// Points to the getter and not to a service, so no client has to exist when this constant is
	// formed; the wrapper that leads to one arrives with each call. The auto deduction holds only
	// while getCustomEntityService has one overload. Keep the name different from the constants in
	// the sibling proxies: Unreal's unity builds can join several .cpp files into one translation
	// unit, where equal names in unnamed namespaces clash.
	constexpr auto CustomEntity = &QuarrowClient::getCustomEntityService;
}

UQWCustomEntityProxy* UQWCustomEntityProxy::CreateEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityType,
	const FString& jsonEntityData, UQuarrowACL* jsonEntityAcl, const FString& timeToLive, bool isOwned)
{
	// FromText runs while the arguments are evaluated, so the service method gets a number and
	// never sees the typed text. Ownership is given only here; the update nodes have no such
	// argument.
	return CallService<ThisClass>(quarrowWrapper, CustomEntity, &QuarrowCustomEntity::createEntity, entityType, jsonEntityData, jsonEntityAcl,
		QWTimeToLive::FromText(timeToLive), isOwned);
}

UQWCustomEntityProxy* UQWCustomEntityProxy::DeleteEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& entityId,
	int32 version)
{
	// Type and id are both FString, so swapping them would still compile and send the request with
	// the wrong key. The type comes first throughout this service, the reverse of
	// UQWEntityProxy::UpdateEntity.
	return CallService<ThisClass>(quarrowWrapper, CustomEntity, &QuarrowCustomEntity::deleteEntity, entityType, entityId, version);
}

UQWCustomEntityProxy* UQWCustomEntityProxy::GetCount(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& whereJson)
{
	return CallService<ThisClass>(quarrowWrapper, CustomEntity, &QuarrowCustomEntity::getCount, entityType, whereJson);
}

UQWCustomEntityProxy* UQWCustomEntityProxy::GetEntityPage(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& context)
{
	return CallService<ThisClass>(quarrowWrapper, CustomEntity, &QuarrowCustomEntity::getEntityPage, entityType, context);
}

UQWCustomEntityProxy* UQWCustomEntityProxy::GetEntityPageOffset(UQuarrowWrapper* quarrowWrapper, const FString& entityType,
	const FString& context, int32 pageOffset)
{
	// The offset goes on signed and without a range check here, so zero and negative values reach
	// the service method as typed.
	return CallService<ThisClass>(quarrowWrapper, CustomEntity, &QuarrowCustomEntity::getEntityPageOffset, entityType, context, pageOffset);
}

UQWCustomEntityProxy* UQWCustomEntityProxy::GetRandomEntitiesMatching(UQuarrowWrapper* quarrowWrapper, const FString& entityType,
	const FString& whereJson, const int64& maxReturn)
{
	// The limit is 64 bits wide here, unlike the int32 maxReturn of UQWEntityProxy::GetList.
	return CallService<ThisClass>(quarrowWrapper, CustomEntity, &QuarrowCustomEntity::getRandomEntitiesMatching, entityType, whereJson,
		maxReturn);
}

UQWCustomEntityProxy* UQWCustomEntityProxy::ReadEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& entityId)
{
	return CallService<ThisClass>(quarrowWrapper, CustomEntity, &QuarrowCustomEntity::readEntity, entityType, entityId);
}

UQWCustomEntityProxy* UQWCustomEntityProxy::IncrementData(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& entityId,
	const FString& fieldsJson)
{
	// Increments carry no version, in contrast to the field updates below, which pass one along
	// with the fields.
	return CallService<ThisClass>(quarrowWrapper, CustomEntity, &QuarrowCustomEntity::incrementData, entityType, entityId, fieldsJson);
}

UQWCustomEntityProxy* UQWCustomEntityProxy::IncrementSingletonData(UQuarrowWrapper* quarrowWrapper, const FString& entityType,
	const FString& fieldsJson)
{
	return CallService<ThisClass>(quarrowWrapper, CustomEntity, &QuarrowCustomEntity::incrementSingletonData, entityType, fieldsJson);
}

UQWCustomEntityProxy* UQWCustomEntityProxy::UpdateEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityType, const FString& entityId,
	int32 version, const FString& dataJson, UQuarrowACL* jsonEntityAcl, const FString& timeToLive)
{
	// The version stands between the id and the data, and being the only integer pin it is easy to
	// misplace when copying from UQWEntityProxy::UpdateEntity, where it comes last.
	return CallService<ThisClass>(quarrowWrapper, CustomEntity, &QuarrowCustomEntity::updateEntity, entityType, entityId, version, dataJson,
		jsonEntityAcl, QWTimeToLive::FromText(timeToLive));
}

UQWCustomEntityProxy* UQWCustomEntityProxy::UpdateEntityFields(UQuarrowWrapper* quarrowWrapper, const FString& entityType,
	const FString& entityId, int32 version, const FString& fieldsJson)
{
	return CallService<ThisClass>(quarrowWrapper, CustomEntity, &QuarrowCustomEntity::updateEntityFields, entityType, entityId, version,
		fieldsJson);
}

UQWCustomEntityProxy* UQWCustomEntityProxy::DeleteEntities(UQuarrowWrapper* quarrowWrapper, const FString& entityType,
	const FString& deleteCriteria)
{
	// Takes criteria instead of an id and version, so one call can address several entities; the
	// criteria text is passed on exactly as the graph supplies it.
	return CallService<ThisClass>(quarrowWrapper, CustomEntity, &QuarrowCustomEntity::deleteEntities, entityType, deleteCriteria);
}

UQWCustomEntityProxy* UQWCustomEntityProxy::ReadSingleton(UQuarrowWrapper* quarrowWrapper, const FString& entityType)
{
	return CallService<ThisClass>(quarrowWrapper, CustomEntity, &QuarrowCustomEntity::readSingleton, entityType);
}

UQWCustomEntityProxy* UQWCustomEntityProxy::DeleteSingleton(UQuarrowWrapper* quarrowWrapper, const FString& entityType, int32 version)
{
	return CallService<ThisClass>(quarrowWrapper, CustomEntity, &QuarrowCustomEntity::deleteSingleton, entityType, version);
}

UQWCustomEntityProxy* UQWCustomEntityProxy::UpdateSingleton(UQuarrowWrapper* quarrowWrapper, const FString& entityType, int32 version,
	const FString& dataJson, UQuarrowACL* jsonEntityAcl, const FString& timeToLive)
{
	// Same argument order as UpdateEntity with the id left out, including the conversion of the
	// time to live.
	return CallService<ThisClass>(quarrowWrapper, CustomEntity, &QuarrowCustomEntity::updateSingleton, entityType, version, dataJson,
		jsonEntityAcl, QWTimeToLive::FromText(timeToLive));
}

UQWCustomEntityProxy* UQWCustomEntityProxy::UpdateSingletonFields(UQuarrowWrapper* quarrowWrapper, const FString& entityType, int32 version,
	const FString& fieldsJson)
{
	return CallService<ThisClass>(quarrowWrapper, CustomEntity, &QuarrowCustomEntity::updateSingletonFields, entityType, version, fieldsJson);
}

UQWCustomEntityProxy* UQWCustomEntityProxy::UpdateEntityFieldsSharded(UQuarrowWrapper* quarrowWrapper, const FString& entityType,
	const FString& entityId, int32 version, const FString& fieldsJson, const FString& shardKeyJson)
{
	// Matches UpdateEntityFields up to fieldsJson and adds the shard key as the last argument.
	// Both are JSON texts, so the compiler would not notice if they were exchanged.
	return CallService<ThisClass>(quarrowWrapper, CustomEntity, &QuarrowCustomEntity::updateEntityFieldsSharded, entityType, entityId, version,
		fieldsJson, shardKeyJson);
}
