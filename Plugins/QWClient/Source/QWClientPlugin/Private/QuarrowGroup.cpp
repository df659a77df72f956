/*
 * Sends the requests of the Group service and turns the role and auto-join enums into the text
 * that goes into them. Each public call collects its parameters in a ServiceRequest and finishes
 * with one send, which gets the stored client, the operation and the callback. Two local helpers
 * prepare the parameter sets that several calls share, but leave the sending to the caller so that
 * it can choose the operation or add more. No group state is kept here: ids, versions and paging
 * contexts have to come from the caller every time.
 */
#include "QuarrowGroup.h"

#include "EnumWireNames.h"
#include "QuarrowGroupACL.h"
#include "ServiceRequest.h"

namespace
{
	// The names carry no key of their own, so only their position can tie them to an ERole value.
	// Adding or reordering roles means changing this list in step.
	const TCHAR* const RoleWireNames[] = { TEXT("OWNER"), TEXT("ADMIN"), TEXT("MEMBER"), TEXT("OTHER") };
	// Bound by position to EAutoJoinStrategy in the same way as the role names.
	const TCHAR* const AutoJoinStrategyWireNames[] = { TEXT("JoinFirstGroup"), TEXT("JoinRandomGroup") };

	// The request of the four member calls that take a role.
	ServiceRequest MemberRequest(const FString& groupId, const FString& profileId, ERole role, const FString& jsonAttributes)
	{
		ServiceRequest request;
		// Parameters are added to a named local and that local is returned by value, so the caller
		// goes on with a complete request of its own. The attributes are the one part added as
		// optional; group, profile and role are added for each member call.
		request.str(OperationParam::GroupId, groupId)
			.str(OperationParam::GroupProfileId, profileId)
			.str(OperationParam::GroupRole, QWRole::EnumToString(role))
			.optObject(OperationParam::GroupAttributes, jsonAttributes);
		return request;
	}

	// Holds what both create calls have in common. It stops short of sending, because
	// createGroupWithSummaryData still has a parameter to add.
	ServiceRequest CreateGroupRequest(const FString& name, const FString& type, bool isOpenGroup, UQuarrowGroupACL* acl, const FString& jsonData,
		const FString& jsonOwnerAttributes, const FString& jsonDefaultMemberAttributes)
	{
		ServiceRequest request;
		// The name is added as an optional string but the type as a plain one. The three JSON
		// texts are optional too, while the open flag is added whether true or false.
		request.optStr(OperationParam::GroupName, name)
			.str(OperationParam::GroupType, type)
			.flag(OperationParam::GroupIsOpenGroup, isOpenGroup)
			.acl(OperationParam::GroupAcl, acl)
			.optObject(OperationParam::GroupData, jsonData)
			.optObject(OperationParam::GroupOwnerAttributes, jsonOwnerAttributes)
			.optObject(OperationParam::GroupDefaultMemberAttributes, jsonDefaultMemberAttributes);
		return request;
	}
}

// Supplies the text that MemberRequest puts into the role parameter. TypeNotFoundWireName is
// handed over as the name for a role that has no entry in the table.
FString QWRole::EnumToString(ERole role)
{
	return WireNameOf(role, RoleWireNames, TypeNotFoundWireName);
}

// Used by both auto-join calls. It brings its own fallback text instead of the shared one used for
// roles.
FString QWAutoJoinStrategy::EnumToString(EAutoJoinStrategy strategy)
{
	return WireNameOf(strategy, AutoJoinStrategyWireNames, TEXT("STRATEGY_NOT_FOUND"));
}

QuarrowGroup::QuarrowGroup(QuarrowClient* client)
	: _client(client)
{
}

// Sends no profile id, just as rejectGroupInvitation does; cancelGroupInvitation is the invitation
// call that names a profile.
void QuarrowGroup::acceptGroupInvitation(const FString& groupId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.send(_client, ServiceName::Group, ServiceOperation::AcceptGroupInvitation, callback);
}

// The request has the same content as in approveGroupJoinRequest, inviteGroupMember and
// updateGroupMember. The operation is all that separates the four, so a wrong one here would still
// send a well-formed request, but with another effect.
void QuarrowGroup::addGroupMember(const FString& groupId, const FString& profileId, ERole role, const FString& jsonAttributes, IServerCallback* callback)
{
	MemberRequest(groupId, profileId, role, jsonAttributes).send(_client, ServiceName::Group, ServiceOperation::AddGroupMember, callback);
}

void QuarrowGroup::approveGroupJoinRequest(const FString& groupId, const FString& profileId, ERole role, const FString& jsonAttributes, IServerCallback* callback)
{
	MemberRequest(groupId, profileId, role, jsonAttributes).send(_client, ServiceName::Group, ServiceOperation::ApproveGroupJoinRequest, callback);
}

// The strategy travels as text, for example "JoinRandomGroup", and the query is optional JSON that
// goes under the same parameter as the filter of getRandomGroupsMatching.
void QuarrowGroup::autoJoinGroup(const FString& groupType, EAutoJoinStrategy autoJoinStrategy, const FString& dataQueryJson, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupType, groupType)
		.str(OperationParam::GroupAutoJoinStrategy, QWAutoJoinStrategy::EnumToString(autoJoinStrategy))
		.optObject(OperationParam::GroupWhere, dataQueryJson)
		.send(_client, ServiceName::Group, ServiceOperation::AutoJoinGroup, callback);
}

// Differs from autoJoinGroup in sending a list under GroupTypes in place of one string under
// GroupType, and in its operation. The list is passed on as given, even if empty.
void QuarrowGroup::autoJoinGroupMulti(const TArray<FString>& groupTypes, EAutoJoinStrategy autoJoinStrategy, const FString& dataQueryJson, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::GroupTypes, groupTypes)
		.str(OperationParam::GroupAutoJoinStrategy, QWAutoJoinStrategy::EnumToString(autoJoinStrategy))
		.optObject(OperationParam::GroupWhere, dataQueryJson)
		.send(_client, ServiceName::Group, ServiceOperation::AutoJoinGroupMulti, callback);
}

void QuarrowGroup::cancelGroupInvitation(const FString& groupId, const FString& profileId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::GroupProfileId, profileId)
		.send(_client, ServiceName::Group, ServiceOperation::CancelGroupInvitation, callback);
}

// Sends the shared parameters as they are, without summary data.
void QuarrowGroup::createGroup(const FString& name, const FString& type, bool isOpenGroup, UQuarrowGroupACL* acl, const FString& jsonData,
	const FString& jsonOwnerAttributes, const FString& jsonDefaultMemberAttributes, IServerCallback* callback)
{
	CreateGroupRequest(name, type, isOpenGroup, acl, jsonData, jsonOwnerAttributes, jsonDefaultMemberAttributes)
		.send(_client, ServiceName::Group, ServiceOperation::CreateGroup, callback);
}

void QuarrowGroup::createGroupWithSummaryData(const FString& name, const FString& type, bool isOpenGroup, UQuarrowGroupACL* acl, const FString& jsonData,
	const FString& jsonOwnerAttributes, const FString& jsonDefaultMemberAttributes, const FString& jsonSummaryData, IServerCallback* callback)
{
	// The summary data must be added before send. The operation is the same CreateGroup that
	// createGroup uses, so this is a variant of that request and not a separate service call.
	CreateGroupRequest(name, type, isOpenGroup, acl, jsonData, jsonOwnerAttributes, jsonDefaultMemberAttributes)
		.optObject(OperationParam::GroupSummaryData, jsonSummaryData)
		.send(_client, ServiceName::Group, ServiceOperation::CreateGroup, callback);
}

// The entity's access list and data use the general GroupAcl and GroupData parameters, the same
// ones that serve for the group itself. The operation and the entity type mark the request as one
// about an entity.
void QuarrowGroup::createGroupEntity(const FString& groupId, const FString& entityType, bool isOwnedByGroupMember, UQuarrowGroupACL* acl,
	const FString& jsonData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::GroupEntityType, entityType)
		.flag(OperationParam::GroupIsOwnedByGroupMember, isOwnedByGroupMember)
		.acl(OperationParam::GroupAcl, acl)
		.optObject(OperationParam::GroupData, jsonData)
		.send(_client, ServiceName::Group, ServiceOperation::CreateGroupEntity, callback);
}

// The version comes from the caller and is not checked here, so the caller must have one at hand
// before deleting.
void QuarrowGroup::deleteGroup(const FString& groupId, int32 version, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.number(OperationParam::GroupVersion, version)
		.send(_client, ServiceName::Group, ServiceOperation::DeleteGroup, callback);
}

// Both ids are needed, since an entity is addressed through its group. The version goes under the
// same GroupVersion parameter that deleteGroup uses for the group.
void QuarrowGroup::deleteGroupEntity(const FString& groupId, const FString& entityId, int32 version, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::GroupEntityId, entityId)
		.number(OperationParam::GroupVersion, version)
		.send(_client, ServiceName::Group, ServiceOperation::DeleteGroupEntity, callback);
}

// Names only the group. To turn down the request of a particular profile, rejectGroupJoinRequest
// takes the profile id as well.
void QuarrowGroup::deleteGroupJoinRequest(const FString& groupId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.send(_client, ServiceName::Group, ServiceOperation::DeleteGroupJoinRequest, callback);
}

// Has no parameters at all, whereas listGroupsWithMember needs a profile id.
void QuarrowGroup::getMyGroups(IServerCallback* callback)
{
	ServiceRequest().send(_client, ServiceName::Group, ServiceOperation::GetMyGroups, callback);
}

// Needs no version, unlike updateGroupData. Both put their JSON under GroupData, so the operation
// decides whether it is meant as increments or as an update.
void QuarrowGroup::incrementGroupData(const FString& groupId, const FString& jsonData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.object(OperationParam::GroupData, jsonData)
		.send(_client, ServiceName::Group, ServiceOperation::IncrementGroupData, callback);
}

// The entity counterpart of incrementGroupData: the entity id is added and the operation changes,
// while the JSON stays under the same parameter.
void QuarrowGroup::incrementGroupEntityData(const FString& groupId, const FString& entityId, const FString& jsonData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::GroupEntityId, entityId)
		.object(OperationParam::GroupData, jsonData)
		.send(_client, ServiceName::Group, ServiceOperation::IncrementGroupEntityData, callback);
}

// Role and attributes are already part of the invitation request, which is why accepting it takes
// nothing but the group id.
void QuarrowGroup::inviteGroupMember(const FString& groupId, const FString& profileId, ERole role, const FString& jsonAttributes, IServerCallback* callback)
{
	MemberRequest(groupId, profileId, role, jsonAttributes).send(_client, ServiceName::Group, ServiceOperation::InviteGroupMember, callback);
}

void QuarrowGroup::joinGroup(const FString& groupId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.send(_client, ServiceName::Group, ServiceOperation::JoinGroup, callback);
}

void QuarrowGroup::leaveGroup(const FString& groupId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.send(_client, ServiceName::Group, ServiceOperation::LeaveGroup, callback);
}

// Expects the context as JSON object text, in contrast to the offset variant below.
void QuarrowGroup::listGroupsPage(const FString& jsonContext, IServerCallback* callback)
{
	ServiceRequest()
		.object(OperationParam::GroupContext, jsonContext)
		.send(_client, ServiceName::Group, ServiceOperation::ListGroupsPage, callback);
}

// Adds the context with str, as a plain string, although the parameter name is the one
// listGroupsPage uses for its JSON object. The offset goes along as given, and negative values are
// not rejected here.
void QuarrowGroup::listGroupsPageByOffset(const FString& context, int32 pageOffset, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupContext, context)
		.number(OperationParam::GroupPageOffset, pageOffset)
		.send(_client, ServiceName::Group, ServiceOperation::ListGroupsPageByOffset, callback);
}

void QuarrowGroup::listGroupsWithMember(const FString& profileId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupProfileId, profileId)
		.send(_client, ServiceName::Group, ServiceOperation::ListGroupsWithMember, callback);
}

void QuarrowGroup::readGroup(const FString& groupId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.send(_client, ServiceName::Group, ServiceOperation::ReadGroup, callback);
}

void QuarrowGroup::readGroupData(const FString& groupId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.send(_client, ServiceName::Group, ServiceOperation::ReadGroupData, callback);
}

// Takes no group id, so a caller who wants the entities of one group has to express that in the
// JSON context.
void QuarrowGroup::readGroupEntitiesPage(const FString& jsonContext, IServerCallback* callback)
{
	ServiceRequest()
		.object(OperationParam::GroupContext, jsonContext)
		.send(_client, ServiceName::Group, ServiceOperation::ReadGroupEntitiesPage, callback);
}

// Follows the same pattern as listGroupsPageByOffset: a string context plus an offset.
void QuarrowGroup::readGroupEntitiesPageByOffset(const FString& context, int32 pageOffset, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupContext, context)
		.number(OperationParam::GroupPageOffset, pageOffset)
		.send(_client, ServiceName::Group, ServiceOperation::ReadGroupEntitiesPageByOffset, callback);
}

void QuarrowGroup::readGroupEntity(const FString& groupId, const FString& entityId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::GroupEntityId, entityId)
		.send(_client, ServiceName::Group, ServiceOperation::ReadGroupEntity, callback);
}

void QuarrowGroup::readGroupMembers(const FString& groupId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.send(_client, ServiceName::Group, ServiceOperation::ReadGroupMembers, callback);
}

void QuarrowGroup::rejectGroupInvitation(const FString& groupId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.send(_client, ServiceName::Group, ServiceOperation::RejectGroupInvitation, callback);
}

// Takes the profile id because one group can have requests from several profiles.
void QuarrowGroup::rejectGroupJoinRequest(const FString& groupId, const FString& profileId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::GroupProfileId, profileId)
		.send(_client, ServiceName::Group, ServiceOperation::RejectGroupJoinRequest, callback);
}

void QuarrowGroup::removeGroupMember(const FString& groupId, const FString& profileId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::GroupProfileId, profileId)
		.send(_client, ServiceName::Group, ServiceOperation::RemoveGroupMember, callback);
}

// Takes no version, so there is nothing to read from the group before calling it. The access list
// object is handed straight to the request.
void QuarrowGroup::updateGroupAcl(const FString& groupId, UQuarrowGroupACL* acl, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.acl(OperationParam::GroupAcl, acl)
		.send(_client, ServiceName::Group, ServiceOperation::UpdateGroupAcl, callback);
}

// Uses the same access list parameter as updateGroupAcl; the entity id and the operation direct it
// at the entity.
void QuarrowGroup::updateGroupEntityAcl(const FString& groupId, const FString& entityId, UQuarrowGroupACL* acl, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::GroupEntityId, entityId)
		.acl(OperationParam::GroupAcl, acl)
		.send(_client, ServiceName::Group, ServiceOperation::UpdateGroupEntityAcl, callback);
}

// The JSON is added as a required object here, while updateGroupEntityData and
// updateGroupSummaryData add theirs with optObject.
void QuarrowGroup::updateGroupData(const FString& groupId, int32 version, const FString& jsonData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.number(OperationParam::GroupVersion, version)
		.object(OperationParam::GroupData, jsonData)
		.send(_client, ServiceName::Group, ServiceOperation::UpdateGroupData, callback);
}

// The operation is called UpdateGroupEntity, without the "Data" of the method name, so a search
// for the method name will not find it. Group id, entity id and version are all sent.
void QuarrowGroup::updateGroupEntityData(const FString& groupId, const FString& entityId, int32 version, const FString& jsonData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::GroupEntityId, entityId)
		.number(OperationParam::GroupVersion, version)
		.optObject(OperationParam::GroupData, jsonData)
		.send(_client, ServiceName::Group, ServiceOperation::UpdateGroupEntity, callback);
}

void QuarrowGroup::updateGroupMember(const FString& groupId, const FString& profileId, ERole role, const FString& jsonAttributes, IServerCallback* callback)
{
	MemberRequest(groupId, profileId, role, jsonAttributes).send(_client, ServiceName::Group, ServiceOperation::UpdateGroupMember, callback);
}

// The name is added with str here but with optStr when a group is created, and no version is asked
// for.
void QuarrowGroup::updateGroupName(const FString& groupId, const FString& name, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::GroupName, name)
		.send(_client, ServiceName::Group, ServiceOperation::UpdateGroupName, callback);
}

// Covers both directions: true opens the group and false closes it, using the same flag parameter
// that createGroup sends.
void QuarrowGroup::setGroupOpen(const FString& groupId, bool isOpenGroup, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.flag(OperationParam::GroupIsOpenGroup, isOpenGroup)
		.send(_client, ServiceName::Group, ServiceOperation::SetGroupOpen, callback);
}

// The summary data has its own parameter and operation, so it is updated apart from the group
// data, although both calls send the version under GroupVersion.
void QuarrowGroup::updateGroupSummaryData(const FString& groupId, int32 version, const FString& jsonSummaryData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.number(OperationParam::GroupVersion, version)
		.optObject(OperationParam::GroupSummaryData, jsonSummaryData)
		.send(_client, ServiceName::Group, ServiceOperation::UpdateGroupSummaryData, callback);
}

// The filter is optional JSON, and the limit is passed on without a range check.
void QuarrowGroup::getRandomGroupsMatching(const FString& jsonWhere, int32 maxReturn, IServerCallback* callback)
{
	ServiceRequest()
		.optObject(OperationParam::GroupWhere, jsonWhere)
		.number(OperationParam::GroupMaxReturn, maxReturn)
		.send(_client, ServiceName::Group, ServiceOperation::GetRandomGroupsMatching, callback);
}
