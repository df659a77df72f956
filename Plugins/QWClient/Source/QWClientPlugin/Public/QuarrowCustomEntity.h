#pragma once

#include "CoreMinimal.h"

class IAcl;
class IServerCallback;
class QuarrowClient;

// Requests of the backend's custom entity service ("customEntity"): entities of the app's own
// types, each named by its type and id (a singleton by its type alone), with a version, an ACL, a
// time to live and an owned flag. Every request carries "entityType" first. Every method queues
// one call through the client and returns at once; its outcome reaches the callback (which may be
// null) from inside runCallbacks. A null ACL sends no "acl" key.
class QWCLIENTPLUGIN_API QuarrowCustomEntity
{
public:
	explicit QuarrowCustomEntity(QuarrowClient* client);

	void createEntity(const FString& entityType, const FString& jsonEntityData, IAcl* jsonEntityAcl, int64 timeToLive, bool isOwned, IServerCallback* callback);
	void deleteEntity(const FString& entityType, const FString& entityId, int32 version, IServerCallback* callback);
	void getCount(const FString& entityType, const FString& whereJson, IServerCallback* callback);
	void getEntityPage(const FString& entityType, const FString& context, IServerCallback* callback);
	// The context of an earlier page goes back as the text it is, not parsed.
	void getEntityPageOffset(const FString& entityType, const FString& context, int32 pageOffset, IServerCallback* callback);
	void readEntity(const FString& entityType, const FString& entityId, IServerCallback* callback);
	void incrementData(const FString& entityType, const FString& entityId, const FString& fieldsJson, IServerCallback* callback);
	void incrementSingletonData(const FString& entityType, const FString& fieldsJson, IServerCallback* callback);
	void getRandomEntitiesMatching(const FString& entityType, const FString& whereJson, const int64& maxReturn, IServerCallback* callback);
	void updateEntity(const FString& entityType, const FString& entityId, int32 version, const FString& dataJson, IAcl* jsonEntityAcl, int64 timeToLive, IServerCallback* callback);
	void updateEntityFields(const FString& entityType, const FString& entityId, int32 version, const FString& fieldsJson, IServerCallback* callback);
	void updateEntityFieldsSharded(const FString& entityType, const FString& entityId, int32 version, const FString& fieldsJson, const FString& shardKeyJson, IServerCallback* callback);
	void deleteEntities(const FString& entityType, const FString& deleteCriteria, IServerCallback* callback);
	void readSingleton(const FString& entityType, IServerCallback* callback);
	void deleteSingleton(const FString& entityType, int32 version, IServerCallback* callback);
	void updateSingleton(const FString& entityType, int32 version, const FString& dataJson, IAcl* jsonEntityAcl, int64 timeToLive, IServerCallback* callback);
	void updateSingletonFields(const FString& entityType, int32 version, const FString& fieldsJson, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
