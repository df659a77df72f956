#pragma once

#include "CoreMinimal.h"
#include "QuarrowGroup.generated.h"

class QuarrowClient;
class IServerCallback;
class UQuarrowGroupACL;

// A group member's role, sent as its own name ("OWNER", ...).
UENUM(BlueprintType)
enum class ERole : uint8
{
	OWNER = 0,
	ADMIN = 1,
	MEMBER = 2,
	OTHER = 3
};

// How autoJoinGroup picks among the matching groups, sent as its own name.
UENUM(BlueprintType)
enum class EAutoJoinStrategy : uint8
{
	JoinFirstGroup = 0,
	JoinRandomGroup = 1
};

namespace QWRole
{
	// The role's name; a value past OTHER gives "TYPE_NOT_FOUND".
	QWCLIENTPLUGIN_API FString EnumToString(ERole role);
}

namespace QWAutoJoinStrategy
{
	// The strategy's name; any other value gives "STRATEGY_NOT_FOUND".
	QWCLIENTPLUGIN_API FString EnumToString(EAutoJoinStrategy strategy);
}

// Requests of the backend's group service ("group"): groups and their life, membership by
// invitation, join request, direct add and automatic joining, and group entities. Each method
// queues one call through the client and returns; its outcome reaches the callback (which may be
// null) from inside runCallbacks. JSON texts are sent as the objects they hold (JSON null when
// they hold none); a null ACL leaves its key out.
class QWCLIENTPLUGIN_API QuarrowGroup
{
public:
	explicit QuarrowGroup(QuarrowClient* client);

	void acceptGroupInvitation(const FString& groupId, IServerCallback* callback);
	void addGroupMember(const FString& groupId, const FString& profileId, ERole role, const FString& jsonAttributes, IServerCallback* callback);
	void approveGroupJoinRequest(const FString& groupId, const FString& profileId, ERole role, const FString& jsonAttributes, IServerCallback* callback);
	void autoJoinGroup(const FString& groupType, EAutoJoinStrategy autoJoinStrategy, const FString& dataQueryJson, IServerCallback* callback);
	void autoJoinGroupMulti(const TArray<FString>& groupTypes, EAutoJoinStrategy autoJoinStrategy, const FString& dataQueryJson, IServerCallback* callback);
	void cancelGroupInvitation(const FString& groupId, const FString& profileId, IServerCallback* callback);
	void createGroup(const FString& name, const FString& type, bool isOpenGroup, UQuarrowGroupACL* acl, const FString& jsonData,
		const FString& jsonOwnerAttributes, const FString& jsonDefaultMemberAttributes, IServerCallback* callback);
	void createGroupWithSummaryData(const FString& name, const FString& type, bool isOpenGroup, UQuarrowGroupACL* acl, const FString& jsonData,
		const FString& jsonOwnerAttributes, const FString& jsonDefaultMemberAttributes, const FString& jsonSummaryData, IServerCallback* callback);
	void createGroupEntity(const FString& groupId, const FString& entityType, bool isOwnedByGroupMember, UQuarrowGroupACL* acl,
		const FString& jsonData, IServerCallback* callback);
	void deleteGroup(const FString& groupId, int32 version, IServerCallback* callback);
	void deleteGroupEntity(const FString& groupId, const FString& entityId, int32 version, IServerCallback* callback);
	void deleteGroupJoinRequest(const FString& groupId, IServerCallback* callback);
	void getMyGroups(IServerCallback* callback);
	void incrementGroupData(const FString& groupId, const FString& jsonData, IServerCallback* callback);
	void incrementGroupEntityData(const FString& groupId, const FString& entityId, const FString& jsonData, IServerCallback* callback);
	void inviteGroupMember(const FString& groupId, const FString& profileId, ERole role, const FString& jsonAttributes, IServerCallback* callback);
	void joinGroup(const FString& groupId, IServerCallback* callback);
	void leaveGroup(const FString& groupId, IServerCallback* callback);
	// The first page: the context is a JSON text, sent as its object.
	void listGroupsPage(const FString& jsonContext, IServerCallback* callback);
	// A later page: the context string of an earlier page, sent as a string.
	void listGroupsPageByOffset(const FString& context, int32 pageOffset, IServerCallback* callback);
	void listGroupsWithMember(const FString& profileId, IServerCallback* callback);
	void readGroup(const FString& groupId, IServerCallback* callback);
	void readGroupData(const FString& groupId, IServerCallback* callback);
	void readGroupEntitiesPage(const FString& jsonContext, IServerCallback* callback);
	void readGroupEntitiesPageByOffset(const FString& context, int32 pageOffset, IServerCallback* callback);
	void readGroupEntity(const FString& groupId, const FString& entityId, IServerCallback* callback);
	void readGroupMembers(const FString& groupId, IServerCallback* callback);
	void rejectGroupInvitation(const FString& groupId, IServerCallback* callback);
	void rejectGroupJoinRequest(const FString& groupId, const FString& profileId, IServerCallback* callback);
	void removeGroupMember(const FString& groupId, const FString& profileId, IServerCallback* callback);
	void updateGroupAcl(const FString& groupId, UQuarrowGroupACL* acl, IServerCallback* callback);
	void updateGroupEntityAcl(const FString& groupId, const FString& entityId, UQuarrowGroupACL* acl, IServerCallback* callback);
	void updateGroupData(const FString& groupId, int32 version, const FString& jsonData, IServerCallback* callback);
	void updateGroupEntityData(const FString& groupId, const FString& entityId, int32 version, const FString& jsonData, IServerCallback* callback);
	void updateGroupMember(const FString& groupId, const FString& profileId, ERole role, const FString& jsonAttributes, IServerCallback* callback);
	void updateGroupName(const FString& groupId, const FString& name, IServerCallback* callback);
	void setGroupOpen(const FString& groupId, bool isOpenGroup, IServerCallback* callback);
	void updateGroupSummaryData(const FString& groupId, int32 version, const FString& jsonSummaryData, IServerCallback* callback);
	void getRandomGroupsMatching(const FString& jsonWhere, int32 maxReturn, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
