/*
 * Handles friend lists, user searches, profile lookups and reads of friends' data through the
 * Friend service. Most methods put their arguments straight into a ServiceRequest and send it.
 * Those that take an EFriendPlatform first translate it through the _platforms table; if the value
 * has no entry, no request is made and an error is delivered to the callback on a later pump
 * instead. Callers therefore get failures for a bad platform in the same way as other results,
 * through the callback and not through a return value.
 */
#include "QuarrowFriend.h"

#include "IServerCallback.h"
#include "QuarrowClient.h"
#include "QuarrowWrapper.h"
#include "ServiceRequest.h"

namespace
{
	// Status given to callbacks for errors raised locally. It is used both in the error JSON and
	// as the separate status argument, so the two agree.
	constexpr int32 ClientErrorStatus = 900;
}

QuarrowFriend::QuarrowFriend(QuarrowClient* client)
	: _client(client)
{
	// These strings are what goes into the request, so their spelling and mixed case matter. A
	// platform added to the enum also needs an entry here, or calls using it end in
	// reportInvalidPlatform.
	_platforms.Add(EFriendPlatform::ALL, TEXT("All"));
	_platforms.Add(EFriendPlatform::QUARROW, TEXT("quarrow"));
	_platforms.Add(EFriendPlatform::FACEBOOK, TEXT("Facebook"));
}

// Returns a pointer into the map, or null for a platform without an entry. The pointer is valid
// only while the map is not changed, so callers use it at once and do not keep it.
const FString* QuarrowFriend::findPlatform(EFriendPlatform friendPlatform) const
{
	return _platforms.Find(friendPlatform);
}

// Stands in for send when the platform has no name: it takes the operation the caller meant to
// run, so the callback can tell which call failed.
void QuarrowFriend::reportInvalidPlatform(const ServiceOperation& operation, EFriendPlatform friendPlatform, IServerCallback* callback) const
{
	// Without a callback there is nobody to tell, so the error is dropped before any text is
	// built.
	if (!callback)
	{
		return;
	}
	// The number in the text is the enum's underlying value: an unregistered platform with value
	// 42 gives "Invalid friend platform 42".
	const FString message = FString::Printf(TEXT("Invalid friend platform %d"), static_cast<int32>(friendPlatform));
	const FString errorJson = UQuarrowWrapper::buildErrorJson(ClientErrorStatus, InvalidFriendPlatformReason, message);
	// Deferring keeps the callback from running inside the caller's own call. The operation and
	// JSON are captured by copy because the reference and the local are gone by the time the pump
	// runs. The callback is captured as a bare pointer, so it must still exist then; this object
	// need not, as it is not captured.
	_client->runOnNextPump([operation, errorJson, callback]() {
		callback->serverError(ServiceName::Friend, operation, ClientErrorStatus, InvalidFriendPlatformReason, errorJson);
	});
}

// The enum is converted to its string form for the message. getExternalIdForProfileId uses the
// same authentication key but takes the string directly from its caller.
void QuarrowFriend::getProfileInfoForCredential(const FString& externalId, EQWAuthType authenticationType, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::FriendServiceExternalId, externalId)
		.str(OperationParam::FriendServiceAuthenticationType, QWAuthType::EnumToString(authenticationType))
		.send(_client, ServiceName::Friend, ServiceOperation::GetProfileInfoForCredential, callback);
}

void QuarrowFriend::getProfileInfoForCredentialIfExists(const FString& externalId, EQWAuthType authenticationType, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::FriendServiceExternalId, externalId)
		.str(OperationParam::FriendServiceAuthenticationType, QWAuthType::EnumToString(authenticationType))
		.send(_client, ServiceName::Friend, ServiceOperation::GetProfileInfoForCredentialIfExists, callback);
}

// Here the type is an external one, sent as free text under ExternalAuthType and not under the
// authentication type key used for credentials.
void QuarrowFriend::getProfileInfoForExternalAuthId(const FString& externalId, const FString& externalAuthType, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::FriendServiceExternalId, externalId)
		.str(OperationParam::ExternalAuthType, externalAuthType)
		.send(_client, ServiceName::Friend, ServiceOperation::GetProfileInfoForExternalAuthId, callback);
}

void QuarrowFriend::getProfileInfoForExternalAuthIdIfExists(const FString& externalId, const FString& externalAuthType, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::FriendServiceExternalId, externalId)
		.str(OperationParam::ExternalAuthType, externalAuthType)
		.send(_client, ServiceName::Friend, ServiceOperation::GetProfileInfoForExternalAuthIdIfExists, callback);
}

void QuarrowFriend::getExternalIdForProfileId(const FString& profileId, const FString& authenticationType, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::FriendServiceProfileId, profileId)
		.str(OperationParam::FriendServiceAuthenticationType, authenticationType)
		.send(_client, ServiceName::Friend, ServiceOperation::GetExternalIdForProfileId, callback);
}

void QuarrowFriend::getSummaryDataForProfileId(const FString& profileId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::FriendServiceProfileId, profileId)
		.send(_client, ServiceName::Friend, ServiceOperation::GetSummaryDataForProfileId, callback);
}

void QuarrowFriend::readFriendEntity(const FString& entityId, const FString& friendId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::FriendServiceEntityId, entityId)
		.str(OperationParam::FriendServiceFriendId, friendId)
		.send(_client, ServiceName::Friend, ServiceOperation::ReadFriendEntity, callback);
}

void QuarrowFriend::readFriendsEntities(const FString& entityType, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::FriendServiceEntityType, entityType)
		.send(_client, ServiceName::Friend, ServiceOperation::ReadFriendsEntities, callback);
}

// The friend id has a key of its own for this request, different from the FriendServiceFriendId
// used by readFriendEntity.
void QuarrowFriend::readFriendUserState(const FString& friendId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::FriendServiceReadPlayerStateFriendId, friendId)
		.send(_client, ServiceName::Friend, ServiceOperation::ReadFriendsPlayerState, callback);
}

// The name and universal-id searches share the SearchText key, and the operation decides how the
// text is matched. maxResults is sent without a lower or upper limit; findUserByExactUniversalId
// has none, as it looks for one user.
void QuarrowFriend::findUsersByExactName(const FString& searchText, int32 maxResults, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::FriendServiceSearchText, searchText)
		.number(OperationParam::FriendServiceMaxResults, maxResults)
		.send(_client, ServiceName::Friend, ServiceOperation::FindUsersByExactName, callback);
}

void QuarrowFriend::findUsersBySubstrName(const FString& searchText, int32 maxResults, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::FriendServiceSearchText, searchText)
		.number(OperationParam::FriendServiceMaxResults, maxResults)
		.send(_client, ServiceName::Friend, ServiceOperation::FindUsersBySubstrName, callback);
}

void QuarrowFriend::findUserByExactUniversalId(const FString& searchText, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::FriendServiceSearchText, searchText)
		.send(_client, ServiceName::Friend, ServiceOperation::FindUserByExactUniversalId, callback);
}

void QuarrowFriend::findUsersByUniversalIdStartingWith(const FString& searchText, int32 maxResults, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::FriendServiceSearchText, searchText)
		.number(OperationParam::FriendServiceMaxResults, maxResults)
		.send(_client, ServiceName::Friend, ServiceOperation::FindUsersByUniversalIdStartingWith, callback);
}

void QuarrowFriend::findUsersByNameStartingWith(const FString& searchText, int32 maxResults, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::FriendServiceSearchText, searchText)
		.number(OperationParam::FriendServiceMaxResults, maxResults)
		.send(_client, ServiceName::Friend, ServiceOperation::FindUsersByNameStartingWith, callback);
}

// Common path of listFriends and getMySocialInfo, which differ only in the operation. The same
// operation is used for the request and for the error report, so a callback sees the one it asked
// for in either case.
void QuarrowFriend::sendSocialRequest(const ServiceOperation& operation, EFriendPlatform friendPlatform, bool includeSummaryData,
	IServerCallback* callback)
{
	const FString* platform = findPlatform(friendPlatform);
	// Leaving here is required, since the request below dereferences the pointer.
	if (!platform)
	{
		reportInvalidPlatform(operation, friendPlatform, callback);
		return;
	}
	ServiceRequest()
		.flag(OperationParam::FriendServiceIncludeSummaryData, includeSummaryData)
		.str(OperationParam::FriendServiceFriendPlatform, *platform)
		.send(_client, ServiceName::Friend, operation, callback);
}

void QuarrowFriend::listFriends(EFriendPlatform friendPlatform, bool includeSummaryData, IServerCallback* callback)
{
	sendSocialRequest(ServiceOperation::ListFriends, friendPlatform, includeSummaryData, callback);
}

void QuarrowFriend::getMySocialInfo(EFriendPlatform friendPlatform, bool includeSummaryData, IServerCallback* callback)
{
	sendSocialRequest(ServiceOperation::GetMySocialInfo, friendPlatform, includeSummaryData, callback);
}

// The ids are profile ids; ids from another platform belong in addFriendsFromPlatform, which uses
// a separate key. An empty array is sent like any other.
void QuarrowFriend::addFriends(const TArray<FString>& profileIds, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::FriendServiceProfileIds, profileIds)
		.send(_client, ServiceName::Friend, ServiceOperation::AddFriends, callback);
}

// Makes the same platform check as sendSocialRequest but has its own request, because it sends a
// mode and external ids in place of the summary flag. The mode text is passed on without being
// compared with known values.
void QuarrowFriend::addFriendsFromPlatform(const EFriendPlatform& friendPlatform, FString mode, const TArray<FString>& externalIds,
	IServerCallback* callback)
{
	const FString* platform = findPlatform(friendPlatform);
	if (!platform)
	{
		reportInvalidPlatform(ServiceOperation::AddFriendsFromPlatform, friendPlatform, callback);
		return;
	}
	ServiceRequest()
		.str(OperationParam::FriendServiceFriendPlatform, *platform)
		.str(OperationParam::FriendServiceMode, mode)
		.strings(OperationParam::FriendServiceExternalIds, externalIds)
		.send(_client, ServiceName::Friend, ServiceOperation::AddFriendsFromPlatform, callback);
}

void QuarrowFriend::removeFriends(const TArray<FString>& profileIds, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::FriendServiceProfileIds, profileIds)
		.send(_client, ServiceName::Friend, ServiceOperation::RemoveFriends, callback);
}

// Uses the same ProfileIds key as addFriends and removeFriends, so the operation alone separates a
// harmless query from a change to the friend list.
void QuarrowFriend::getUsersOnlineStatus(const TArray<FString>& profileIds, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::FriendServiceProfileIds, profileIds)
		.send(_client, ServiceName::Friend, ServiceOperation::GetUsersOnlineStatus, callback);
}
