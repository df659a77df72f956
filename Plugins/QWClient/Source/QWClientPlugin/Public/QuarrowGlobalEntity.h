#pragma once

#include "CoreMinimal.h"

class IAcl;
class IServerCallback;
class QuarrowClient;

// Requests of the backend's global entity service ("globalEntity"): app-wide entities with a
// version, an optional indexed id, an owner, an ACL and a time to live, and queries over them.
// Every method queues one call through the client and returns at once; its outcome reaches the
// callback (which may be null) from inside runCallbacks. A null ACL sends no "acl" key, and the
// ACL is always written after every other key of its request.
class QWCLIENTPLUGIN_API QuarrowGlobalEntity
{
public:
	explicit QuarrowGlobalEntity(QuarrowClient* client);

	void createEntity(const FString& entityType, int64 timeToLive, IAcl* entityAcl, const FString& jsonEntityData, IServerCallback* callback);
	void createEntityWithIndexedId(const FString& entityType, const FString& indexedId, int64 timeToLive, IAcl* entityAcl, const FString& jsonEntityData, IServerCallback* callback);
	void updateEntity(const FString& entityId, int32 version, const FString& jsonEntityData, IServerCallback* callback);
	void updateEntityAcl(const FString& entityId, int32 version, IAcl* entityAcl, IServerCallback* callback);
	void updateEntityTimeToLive(const FString& entityId, int32 version, int64 timeToLive, IServerCallback* callback);
	void deleteEntity(const FString& entityId, int32 version, IServerCallback* callback);
	void readEntity(const FString& entityId, IServerCallback* callback);
	// "where" and "orderBy" only when their texts are not empty.
	void getList(const FString& whereQuery, const FString& orderBy, int32 maxReturn, IServerCallback* callback);
	void getListByIndexedId(const FString& entityIndexedId, int32 maxReturn, IServerCallback* callback);
	void getListCount(const FString& whereQuery, IServerCallback* callback);
	void getPage(const FString& context, IServerCallback* callback);
	// The context of an earlier page goes back as the text it is, not parsed.
	void getPageOffset(const FString& context, int32 pageOffset, IServerCallback* callback);
	void incrementGlobalEntityData(const FString& entityId, const FString& jsonData, IServerCallback* callback);
	void getRandomEntitiesMatching(const FString& whereQuery, int32 maxReturn, IServerCallback* callback);
	void updateEntityIndexedId(const FString& entityId, int32 version, const FString& entityIndexedId, IServerCallback* callback);
	// Sends "ownerId" before "version".
	void updateEntityOwnerAndAcl(const FString& entityId, int32 version, const FString& ownerId, IAcl* entityAcl, IServerCallback* callback);
	void makeSystemEntity(const FString& entityId, int32 version, IAcl* entityAcl, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
