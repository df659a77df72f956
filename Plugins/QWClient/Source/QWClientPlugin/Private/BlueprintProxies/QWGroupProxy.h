/*
 * Declares the group nodes that the .cpp forwards one by one to the group service. Each is static,
 * takes the wrapper first and returns a proxy, so a graph needs no object to start with. Parameter
 * names and types become the pins of the node, which makes these declarations a contract with
 * saved graphs: a renamed function or pin needs a redirect, and a new pin appears on nodes already
 * placed. A changed signature must be changed in the .cpp as well, where the values are listed
 * again.
 */
#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowGroup.h"
#include "QuarrowGroupACL.h"
#include "QuarrowWrapper.h"
#include "QWGroupProxy.generated.h"

// The Blueprint face of the group service: groups and their members, invitations and join requests,
// group data and entities with their ACLs, and listing and searching groups. Every node starts one
// request through the node pattern of UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWGroupProxy : public UQWBlueprintCallProxyBase
{
	// Also supplies the ThisClass alias that the .cpp hands to CallService, which is how the nodes
	// come back typed as this class.
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* AcceptGroupInvitation(UQuarrowWrapper* quarrowWrapper, const FString& groupId);

	// Unreal's header tool accepts ERole as a pin only because it is a reflected enum, and the
	// editor shows it as a drop-down list.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* AddGroupMember(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& profileId,
		ERole role, const FString& jsonAttributes);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* ApproveGroupJoinRequest(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& profileId,
		ERole role, const FString& jsonAttributes);

	// The strategy is an enum pin too, so a graph picks one of the named values and can't type
	// free text.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* AutoJoinGroup(UQuarrowWrapper* quarrowWrapper, const FString& groupType, EAutoJoinStrategy autoJoinStrategy,
		const FString& dataQueryJson);

	// The const on the array reference matters: without it Unreal would treat the parameter as an
	// output, and the list would move to the other side of the node.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* AutoJoinGroupMulti(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& groupTypes,
		EAutoJoinStrategy autoJoinStrategy, const FString& dataQueryJson);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* CancelGroupInvitation(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& profileId);

	// The ACL pin takes a UQuarrowGroupACL, not the UQuarrowACL of the global entity nodes, so the
	// two can't be wired into each other's place. An untouched isOpenGroup pin sends false.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* CreateGroup(UQuarrowWrapper* quarrowWrapper, const FString& name, const FString& type, bool isOpenGroup,
		UQuarrowGroupACL* acl, const FString& jsonData, const FString& jsonOwnerAttributes, const FString& jsonDefaultMemberAttributes);

	// A separate node and not an extra pin on CreateGroup, so graphs that use the shorter one are
	// unaffected by the summary data.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* CreateGroupWithSummaryData(UQuarrowWrapper* quarrowWrapper, const FString& name, const FString& type,
		bool isOpenGroup, UQuarrowGroupACL* acl, const FString& jsonData, const FString& jsonOwnerAttributes,
		const FString& jsonDefaultMemberAttributes, const FString& jsonSummaryData);

	// isOwnedByGroupMember also sends false when left untouched.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* CreateGroupEntity(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& entityType,
		bool isOwnedByGroupMember, UQuarrowGroupACL* acl, const FString& jsonData);

	// The version pin has no declared default, so a graph that leaves it alone sends 0. The same
	// holds for the other version pins in this class.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* DeleteGroup(UQuarrowWrapper* quarrowWrapper, const FString& groupId, int32 version);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* DeleteGroupEntity(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& entityId,
		int32 version);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* DeleteGroupJoinRequest(UQuarrowWrapper* quarrowWrapper, const FString& groupId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* GetMyGroups(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* IncrementGroupData(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& jsonData);

	// The ids must both be given, as the entity is addressed within its group.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* IncrementGroupEntityData(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& entityId,
		const FString& jsonData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* InviteGroupMember(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& profileId,
		ERole role, const FString& jsonAttributes);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* JoinGroup(UQuarrowWrapper* quarrowWrapper, const FString& groupId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* LeaveGroup(UQuarrowWrapper* quarrowWrapper, const FString& groupId);

	// The context is a single string pin, so a graph has to build the JSON text beforehand.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* ListGroupsPage(UQuarrowWrapper* quarrowWrapper, const FString& jsonContext);

	// Here the pin is named context, not jsonContext as on ListGroupsPage. Making the names match
	// would rename a pin that graphs may already use.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* ListGroupsPageByOffset(UQuarrowWrapper* quarrowWrapper, const FString& context, int32 pageOffset);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* ListGroupsWithMember(UQuarrowWrapper* quarrowWrapper, const FString& profileId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* ReadGroup(UQuarrowWrapper* quarrowWrapper, const FString& groupId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* ReadGroupData(UQuarrowWrapper* quarrowWrapper, const FString& groupId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* ReadGroupEntitiesPage(UQuarrowWrapper* quarrowWrapper, const FString& jsonContext);

	// Mirrors ListGroupsPageByOffset pin for pin, with entities as the subject; an untouched
	// offset pin sends 0.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* ReadGroupEntitiesPageByOffset(UQuarrowWrapper* quarrowWrapper, const FString& context, int32 pageOffset);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* ReadGroupEntity(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& entityId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* ReadGroupMembers(UQuarrowWrapper* quarrowWrapper, const FString& groupId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* RejectGroupInvitation(UQuarrowWrapper* quarrowWrapper, const FString& groupId);

	// The profile pin tells whose request is turned down; RejectGroupInvitation has no such pin.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* RejectGroupJoinRequest(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& profileId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* RemoveGroupMember(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& profileId);

	// An unconnected ACL pin arrives as null and is still forwarded, so running the node without
	// an ACL doesn't stop the request from being started here.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* UpdateGroupAcl(UQuarrowWrapper* quarrowWrapper, const FString& groupId, UQuarrowGroupACL* acl);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* UpdateGroupData(UQuarrowWrapper* quarrowWrapper, const FString& groupId, int32 version, const FString& jsonData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* UpdateGroupEntityAcl(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& entityId,
		UQuarrowGroupACL* acl);

	// The version belongs with the data update only: UpdateGroupEntityAcl addresses the same
	// entity without one.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* UpdateGroupEntityData(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& entityId,
		int32 version, const FString& jsonData);

	// Role and attributes are both pins of this one node, so a graph that means to change just one
	// of them still sends a value for the other.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* UpdateGroupMember(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& profileId,
		ERole role, const FString& jsonAttributes);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* UpdateGroupName(UQuarrowWrapper* quarrowWrapper, const FString& groupId, const FString& name);

	// One node serves both directions, with the bool giving the wanted state. It isn't a toggle,
	// and an untouched pin sends false.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* SetGroupOpen(UQuarrowWrapper* quarrowWrapper, const FString& groupId, bool isOpenGroup);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* UpdateGroupSummaryData(UQuarrowWrapper* quarrowWrapper, const FString& groupId, int32 version,
		const FString& jsonSummaryData);

	// maxReturn has no default in the declaration, so an untouched pin asks for 0 groups; graphs
	// should set it.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group")
	static UQWGroupProxy* GetRandomGroupsMatching(UQuarrowWrapper* quarrowWrapper, const FString& jsonWhere, int32 maxReturn);
};
