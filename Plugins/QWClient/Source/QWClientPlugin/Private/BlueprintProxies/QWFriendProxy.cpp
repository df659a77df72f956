/*
 * Turns each friend node into one call on the client's friend service. Every function here has the
 * same form: it gives CallService the wrapper, the service getter, the service method to run and
 * its own pins, then returns the proxy that CallService hands back. Nothing is checked or
 * converted on the way, so limits, platforms and empty lists reach the service as the graph
 * supplied them. No state is shared between the nodes.
 */
#include "BlueprintProxies/QWFriendProxy.h"

#include "QuarrowClient.h"
#include "QuarrowFriend.h"

namespace
{
	// Shared by every node below. It names the getter only, and the service itself is looked up
	// from the wrapper's client for each call.
	constexpr auto Friend = &QuarrowClient::getFriendService;
}

UQWFriendProxy* UQWFriendProxy::GetProfileInfoForCredential(UQuarrowWrapper* quarrowWrapper, const FString& externalId,
	EQWAuthType authenticationType)
{
	// The authentication type travels as the enum value; turning it into anything else is left to
	// the service.
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::getProfileInfoForCredential, externalId, authenticationType);
}

UQWFriendProxy* UQWFriendProxy::GetProfileInfoForCredentialIfExists(UQuarrowWrapper* quarrowWrapper, const FString& externalId,
	EQWAuthType authenticationType)
{
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::getProfileInfoForCredentialIfExists, externalId, authenticationType);
}

UQWFriendProxy* UQWFriendProxy::GetProfileInfoForExternalAuthId(UQuarrowWrapper* quarrowWrapper, const FString& externalId,
	const FString& externalAuthType)
{
	// Here the type is free text, not an EQWAuthType, so a graph can pass a name that the enum
	// does not list.
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::getProfileInfoForExternalAuthId, externalId, externalAuthType);
}

UQWFriendProxy* UQWFriendProxy::GetProfileInfoForExternalAuthIdIfExists(UQuarrowWrapper* quarrowWrapper, const FString& externalId,
	const FString& externalAuthType)
{
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::getProfileInfoForExternalAuthIdIfExists, externalId,
		externalAuthType);
}

UQWFriendProxy* UQWFriendProxy::GetExternalIdForProfileId(UQuarrowWrapper* quarrowWrapper, const FString& profileId,
	const FString& authenticationType)
{
	// Despite the pin's name this is text, unlike the EQWAuthType of GetProfileInfoForCredential.
	// Both arguments are strings, so the compiler would not notice them being swapped.
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::getExternalIdForProfileId, profileId, authenticationType);
}

UQWFriendProxy* UQWFriendProxy::GetSummaryDataForProfileId(UQuarrowWrapper* quarrowWrapper, const FString& profileId)
{
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::getSummaryDataForProfileId, profileId);
}

UQWFriendProxy* UQWFriendProxy::ReadFriendEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId, const FString& friendId)
{
	// The entity comes first and the friend second. Both are strings, so a changed order would
	// still compile and ask for the wrong thing.
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::readFriendEntity, entityId, friendId);
}

UQWFriendProxy* UQWFriendProxy::ReadFriendsEntities(UQuarrowWrapper* quarrowWrapper, const FString& entityType)
{
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::readFriendsEntities, entityType);
}

UQWFriendProxy* UQWFriendProxy::FindUsersByExactName(UQuarrowWrapper* quarrowWrapper, const FString& searchText, int32 maxResults)
{
	// The limit is passed on as given, so zero or a negative number is not adjusted here.
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::findUsersByExactName, searchText, maxResults);
}

UQWFriendProxy* UQWFriendProxy::FindUsersBySubstrName(UQuarrowWrapper* quarrowWrapper, const FString& searchText, int32 maxResults)
{
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::findUsersBySubstrName, searchText, maxResults);
}

UQWFriendProxy* UQWFriendProxy::FindUserByExactUniversalId(UQuarrowWrapper* quarrowWrapper, const FString& searchText)
{
	// The one search node without a limit pin.
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::findUserByExactUniversalId, searchText);
}

UQWFriendProxy* UQWFriendProxy::FindUsersByUniversalIdStartingWith(UQuarrowWrapper* quarrowWrapper, const FString& searchText,
	int32 maxResults)
{
	// The search nodes with a limit pass the same kinds of pins, so the method pointer alone
	// selects how the text is matched. Check it first when adding or copying such a node.
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::findUsersByUniversalIdStartingWith, searchText, maxResults);
}

UQWFriendProxy* UQWFriendProxy::FindUsersByNameStartingWith(UQuarrowWrapper* quarrowWrapper, const FString& searchText, int32 maxResults)
{
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::findUsersByNameStartingWith, searchText, maxResults);
}

UQWFriendProxy* UQWFriendProxy::ListFriends(UQuarrowWrapper* quarrowWrapper, EFriendPlatform friendPlatform, bool includeSummaryData)
{
	// The platform is not tested here. One without a wire text still goes through this call, and
	// its failure comes back through the callback at a later pump.
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::listFriends, friendPlatform, includeSummaryData);
}

UQWFriendProxy* UQWFriendProxy::GetMySocialInfo(UQuarrowWrapper* quarrowWrapper, EFriendPlatform friendPlatform, bool includeSummaryData)
{
	// Takes the same pins as ListFriends, so only the method pointer sets the two requests apart.
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::getMySocialInfo, friendPlatform, includeSummaryData);
}

UQWFriendProxy* UQWFriendProxy::AddFriends(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& profileIds)
{
	// The whole array is one argument of one request: three profile ids make one call, not three.
	// An empty array is passed on too.
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::addFriends, profileIds);
}

UQWFriendProxy* UQWFriendProxy::AddFriendsFromPlatform(UQuarrowWrapper* quarrowWrapper, EFriendPlatform friendPlatform,
	FString mode, const TArray<FString>& externalIds)
{
	// The mode is plain text and is not compared with any list of known modes here. The external
	// ids belong to the given platform and are not profile ids as in AddFriends.
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::addFriendsFromPlatform, friendPlatform, mode, externalIds);
}

UQWFriendProxy* UQWFriendProxy::RemoveFriends(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& profileIds)
{
	// Differs from AddFriends only in the method pointer, so a copying slip between the two would
	// compile and do the opposite.
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::removeFriends, profileIds);
}

UQWFriendProxy* UQWFriendProxy::GetUsersOnlineStatus(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& profileIds)
{
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::getUsersOnlineStatus, profileIds);
}

UQWFriendProxy* UQWFriendProxy::ReadFriendUserState(UQuarrowWrapper* quarrowWrapper, const FString& friendId)
{
	// Only the friend's id is needed, in contrast to ReadFriendEntity, which also names an entity.
	return CallService<ThisClass>(quarrowWrapper, Friend, &QuarrowFriend::readFriendUserState, friendId);
}
