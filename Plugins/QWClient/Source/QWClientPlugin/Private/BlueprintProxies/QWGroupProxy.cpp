/*
 * Implements the group nodes as thin forwards: each passes the wrapper, the shared service getter,
 * one QuarrowGroup member pointer and its pin values to CallService, and returns the proxy that
 * comes back. Control never branches here, and no node validates ids, parses JSON or compares
 * versions. What a maintainer must keep right is the pairing of node and member pointer and the
 * order of the values, since many neighbouring values are strings and the compiler can't tell them
 * apart.
 */
#include "BlueprintProxies/QWGroupProxy.h"

#include "QuarrowClient.h"
#include "QuarrowGroup.h"

namespace
{
	// Selects the service for all the nodes below, so they can't drift to different getters. The
	// anonymous namespace keeps the name local to this translation unit; in a unity build several
	// .cpp files share one unit, so the name must also differ from those in the other proxies,
	// such as GlobalFile.
	constexpr auto Group = &QuarrowClient::getGroupService;
}

// Only the group is named, and no profile is passed on. CancelGroupInvitation differs in that it
// also says whose invitation is meant.
UQWGroupProxy* UQWGroupProxy::AcceptGroupInvitation(UQuarrowWrapper* quarrowWrapper, const FString& groupId)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::acceptGroupInvitation, groupId);
}

// Group id comes before profile id. The role travels as the enum value itself, with no conversion
// to text at this point.
UQWGroupProxy* UQWGroupProxy::AddGroupMember(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& profileId,
	ERole role, const FString& jsonAttributes)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::addGroupMember, groupId, profileId, role, jsonAttributes);
}

// Passes the same four values in the same order as AddGroupMember, InviteGroupMember and
// UpdateGroupMember. A node copied from one of them with the old member pointer left in would
// compile and start the wrong operation.
UQWGroupProxy* UQWGroupProxy::ApproveGroupJoinRequest(UQuarrowWrapper* quarrowWrapper, const FString& groupId,
	const FString& profileId, ERole role, const FString& jsonAttributes)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::approveGroupJoinRequest, groupId, profileId, role, jsonAttributes);
}

// Takes a single group type; the strategy sits between the two strings, so swapping either string
// with it fails to compile.
UQWGroupProxy* UQWGroupProxy::AutoJoinGroup(UQuarrowWrapper* quarrowWrapper, const FString& groupType,
	EAutoJoinStrategy autoJoinStrategy, const FString& dataQueryJson)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::autoJoinGroup, groupType, autoJoinStrategy, dataQueryJson);
}

// The list of types is handed over whole, so one request covers all of them and there is one proxy
// to listen to, where a loop over AutoJoinGroup would start a request for each type.
UQWGroupProxy* UQWGroupProxy::AutoJoinGroupMulti(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& groupTypes,
	EAutoJoinStrategy autoJoinStrategy, const FString& dataQueryJson)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::autoJoinGroupMulti, groupTypes, autoJoinStrategy, dataQueryJson);
}

UQWGroupProxy* UQWGroupProxy::CancelGroupInvitation(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& profileId)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::cancelGroupInvitation, groupId, profileId);
}

// The last three values are all JSON strings: group data, then the owner's attributes, then the
// default member attributes. Their order is the only thing that tells them apart, so a swap would
// go unnoticed until the service gets the wrong text.
UQWGroupProxy* UQWGroupProxy::CreateGroup(UQuarrowWrapper* quarrowWrapper, const FString& name, const FString& type,
	bool isOpenGroup, UQuarrowGroupACL* acl, const FString& jsonData, const FString& jsonOwnerAttributes,
	const FString& jsonDefaultMemberAttributes)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::createGroup, name, type, isOpenGroup, acl, jsonData,
		jsonOwnerAttributes, jsonDefaultMemberAttributes);
}

// Repeats the values of CreateGroup in the same order and adds the summary data as the fourth JSON
// string at the end. A change to the shared values has to be made in both nodes.
UQWGroupProxy* UQWGroupProxy::CreateGroupWithSummaryData(UQuarrowWrapper* quarrowWrapper, const FString& name, const FString& type,
	bool isOpenGroup, UQuarrowGroupACL* acl, const FString& jsonData, const FString& jsonOwnerAttributes,
	const FString& jsonDefaultMemberAttributes, const FString& jsonSummaryData)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::createGroupWithSummaryData, name, type, isOpenGroup, acl,
		jsonData, jsonOwnerAttributes, jsonDefaultMemberAttributes, jsonSummaryData);
}

// The ACL pointer is passed on as it arrives, null included when the pin is unconnected; this
// function doesn't look inside it.
UQWGroupProxy* UQWGroupProxy::CreateGroupEntity(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& entityType,
	bool isOwnedByGroupMember, UQuarrowGroupACL* acl, const FString& jsonData)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::createGroupEntity, groupId, entityType, isOwnedByGroupMember,
		acl, jsonData);
}

UQWGroupProxy* UQWGroupProxy::DeleteGroup(UQuarrowWrapper* quarrowWrapper, const FString& groupId, int32 version)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::deleteGroup, groupId, version);
}

// Both ids precede the version, group first. DeleteGroup takes the version straight after its
// single id.
UQWGroupProxy* UQWGroupProxy::DeleteGroupEntity(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& entityId,
	int32 version)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::deleteGroupEntity, groupId, entityId, version);
}

UQWGroupProxy* UQWGroupProxy::DeleteGroupJoinRequest(UQuarrowWrapper* quarrowWrapper, const FString& groupId)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::deleteGroupJoinRequest, groupId);
}

// With no pins besides the wrapper, nothing follows the member pointer. To list the groups of a
// given profile, ListGroupsWithMember takes the id.
UQWGroupProxy* UQWGroupProxy::GetMyGroups(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::getMyGroups);
}

// No version goes along, unlike UpdateGroupData, so the caller needn't read the group first to
// learn one.
UQWGroupProxy* UQWGroupProxy::IncrementGroupData(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& jsonData)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::incrementGroupData, groupId, jsonData);
}

// The increment for an entity inside a group: the entity id goes between the group id and the
// JSON, and again there is no version.
UQWGroupProxy* UQWGroupProxy::IncrementGroupEntityData(UQuarrowWrapper* quarrowWrapper, const FString& groupId,
	const FString& entityId, const FString& jsonData)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::incrementGroupEntityData, groupId, entityId, jsonData);
}

UQWGroupProxy* UQWGroupProxy::InviteGroupMember(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& profileId,
	ERole role, const FString& jsonAttributes)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::inviteGroupMember, groupId, profileId, role, jsonAttributes);
}

UQWGroupProxy* UQWGroupProxy::JoinGroup(UQuarrowWrapper* quarrowWrapper, const FString& groupId)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::joinGroup, groupId);
}

UQWGroupProxy* UQWGroupProxy::LeaveGroup(UQuarrowWrapper* quarrowWrapper, const FString& groupId)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::leaveGroup, groupId);
}

// The context text is passed on unparsed, so malformed JSON is not caught here.
UQWGroupProxy* UQWGroupProxy::ListGroupsPage(UQuarrowWrapper* quarrowWrapper, const FString& jsonContext)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::listGroupsPage, jsonContext);
}

// Adds an offset to the context of a page. The integer is forwarded without a range check, so zero
// and negative offsets also go out.
UQWGroupProxy* UQWGroupProxy::ListGroupsPageByOffset(UQuarrowWrapper* quarrowWrapper, const FString& context, int32 pageOffset)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::listGroupsPageByOffset, context, pageOffset);
}

UQWGroupProxy* UQWGroupProxy::ListGroupsWithMember(UQuarrowWrapper* quarrowWrapper, const FString& profileId)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::listGroupsWithMember, profileId);
}

UQWGroupProxy* UQWGroupProxy::ReadGroup(UQuarrowWrapper* quarrowWrapper, const FString& groupId)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::readGroup, groupId);
}

UQWGroupProxy* UQWGroupProxy::ReadGroupData(UQuarrowWrapper* quarrowWrapper, const FString& groupId)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::readGroupData, groupId);
}

// Takes only a context, with no group id pin, so a graph that wants the entities of one group has
// to say so in the context.
UQWGroupProxy* UQWGroupProxy::ReadGroupEntitiesPage(UQuarrowWrapper* quarrowWrapper, const FString& jsonContext)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::readGroupEntitiesPage, jsonContext);
}

UQWGroupProxy* UQWGroupProxy::ReadGroupEntitiesPageByOffset(UQuarrowWrapper* quarrowWrapper, const FString& context, int32 pageOffset)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::readGroupEntitiesPageByOffset, context, pageOffset);
}

// The group id is needed beside the entity id, and comes first, as in the other nodes for a single
// group entity.
UQWGroupProxy* UQWGroupProxy::ReadGroupEntity(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& entityId)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::readGroupEntity, groupId, entityId);
}

UQWGroupProxy* UQWGroupProxy::ReadGroupMembers(UQuarrowWrapper* quarrowWrapper, const FString& groupId)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::readGroupMembers, groupId);
}

UQWGroupProxy* UQWGroupProxy::RejectGroupInvitation(UQuarrowWrapper* quarrowWrapper, const FString& groupId)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::rejectGroupInvitation, groupId);
}

// Names the requesting profile, as ApproveGroupJoinRequest does, but carries no role or
// attributes. DeleteGroupJoinRequest takes the group alone.
UQWGroupProxy* UQWGroupProxy::RejectGroupJoinRequest(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& profileId)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::rejectGroupJoinRequest, groupId, profileId);
}

UQWGroupProxy* UQWGroupProxy::RemoveGroupMember(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& profileId)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::removeGroupMember, groupId, profileId);
}

// Has no version to send, although UpdateGroupData does; don't add one by analogy without a
// matching service parameter.
UQWGroupProxy* UQWGroupProxy::UpdateGroupAcl(UQuarrowWrapper* quarrowWrapper, const FString& groupId, UQuarrowGroupACL* acl)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::updateGroupAcl, groupId, acl);
}

UQWGroupProxy* UQWGroupProxy::UpdateGroupData(UQuarrowWrapper* quarrowWrapper, const FString& groupId, int32 version,
	const FString& jsonData)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::updateGroupData, groupId, version, jsonData);
}

UQWGroupProxy* UQWGroupProxy::UpdateGroupEntityAcl(UQuarrowWrapper* quarrowWrapper, const FString& groupId,
	const FString& entityId, UQuarrowGroupACL* acl)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::updateGroupEntityAcl, groupId, entityId, acl);
}

// Values run from the outer id to the inner one, then version, then data. For group "g1", entity
// "e7", version 3 and data {"hp":5}, the service method gets "g1", "e7", 3 and {"hp":5} in that
// order.
UQWGroupProxy* UQWGroupProxy::UpdateGroupEntityData(UQuarrowWrapper* quarrowWrapper, const FString& groupId,
	const FString& entityId, int32 version, const FString& jsonData)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::updateGroupEntityData, groupId, entityId, version, jsonData);
}

UQWGroupProxy* UQWGroupProxy::UpdateGroupMember(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& profileId,
	ERole role, const FString& jsonAttributes)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::updateGroupMember, groupId, profileId, role, jsonAttributes);
}

// The id goes before the new name. Both are strings, so reversing them would compile and use the
// name as a group id.
UQWGroupProxy* UQWGroupProxy::UpdateGroupName(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& name)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::updateGroupName, groupId, name);
}

UQWGroupProxy* UQWGroupProxy::SetGroupOpen(UQuarrowWrapper* quarrowWrapper, const FString& groupId, bool isOpenGroup)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::setGroupOpen, groupId, isOpenGroup);
}

// Summary data has its own update, separate from UpdateGroupData, though both take id, version and
// JSON. Only the member pointer decides which of the two is written.
UQWGroupProxy* UQWGroupProxy::UpdateGroupSummaryData(UQuarrowWrapper* quarrowWrapper, const FString& groupId, int32 version,
	const FString& jsonSummaryData)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::updateGroupSummaryData, groupId, version, jsonSummaryData);
}

// The filter is forwarded as raw JSON text and maxReturn as given, with no upper or lower limit
// applied here.
UQWGroupProxy* UQWGroupProxy::GetRandomGroupsMatching(UQuarrowWrapper* quarrowWrapper, const FString& jsonWhere, int32 maxReturn)
{
	return CallService<ThisClass>(quarrowWrapper, Group, &QuarrowGroup::getRandomGroupsMatching, jsonWhere, maxReturn);
}
