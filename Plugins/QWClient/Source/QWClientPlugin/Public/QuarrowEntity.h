#pragma once

#include "CoreMinimal.h"

class IAcl;
class IServerCallback;
class QuarrowClient;

// Requests of the backend's entity service ("entity"): the signed-in user's entities and
// singletons, the entities other users share, increments, lists, counts and pages. Every method
// queues one call through the client and returns at once; its outcome reaches the callback (which
// may be null) from inside runCallbacks. A null ACL sends no "acl" key.
class QWCLIENTPLUGIN_API QuarrowEntity
{
public:
	explicit QuarrowEntity(QuarrowClient* client);

	void getEntity(const FString& entityId, IServerCallback* callback);
	void getSingleton(const FString& entityType, IServerCallback* callback);
	void createEntity(const FString& entityType, const FString& jsonEntityData, IAcl* jsonEntityAcl, IServerCallback* callback);
	void getEntitiesByType(const FString& entityType, IServerCallback* callback);
	void updateEntity(const FString& entityId, const FString& entityType, const FString& jsonEntityData, IAcl* jsonEntityAcl, int32 version, IServerCallback* callback);
	void updateSingleton(const FString& entityType, const FString& jsonEntityData, IServerCallback* callback);
	void deleteEntity(const FString& entityId, IServerCallback* callback);
	void deleteSingleton(const FString& entityType, IServerCallback* callback);
	// The profile id first here, the entity id first in the two shared updates below.
	void getSharedEntityForProfileId(const FString& profileId, const FString& entityId, IServerCallback* callback);
	void getSharedEntitiesForProfileId(const FString& profileId, IServerCallback* callback);
	void getSharedEntitiesListForProfileId(const FString& profileId, const FString& whereJson, const FString& orderByJson, int32 maxReturn, IServerCallback* callback);
	void updateSharedEntity(const FString& entityId, const FString& targetProfileId, const FString& entityType, const FString& jsonEntityData, IServerCallback* callback);
	// "where" and "orderBy" only when their texts are not empty.
	void getList(const FString& whereJson, const FString& orderByJson, int32 maxReturn, IServerCallback* callback);
	void getListCount(const FString& whereJson, IServerCallback* callback);
	void getPage(const FString& context, IServerCallback* callback);
	// The context of an earlier page goes back as the text it is, not parsed.
	void getPageOffset(const FString& context, int32 pageOffset, IServerCallback* callback);
	void incrementUserEntityData(const FString& entityId, const FString& jsonData, IServerCallback* callback);
	void incrementSharedUserEntityData(const FString& entityId, const FString& targetProfileId, const FString& jsonData, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
