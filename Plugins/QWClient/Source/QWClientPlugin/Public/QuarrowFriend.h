#pragma once

#include "CoreMinimal.h"
#include "QWAuthenticationType.h"
#include "QuarrowFriend.generated.h"

class QuarrowClient;
class IServerCallback;
class ServiceOperation;

// The platform whose friends a friend request concerns, sent as "All", "quarrow" or "Facebook".
UENUM(BlueprintType)
enum class EFriendPlatform : uint8
{
	ALL = 0,
	QUARROW = 1,
	FACEBOOK = 2
};

// Requests of the backend's friend service ("friend"): finding users, reading other users' and
// friends' data, listing, adding and removing friends, and online status. Each method queues one
// call through the client and returns; its outcome reaches the callback (which may be null) from
// inside runCallbacks.
//
// A friend platform that is none of the three enumerators sends nothing: its callback gets, at the
// client's next pump, serverError "friend", the operation, 900 and InvalidFriendPlatformReason.
class QWCLIENTPLUGIN_API QuarrowFriend
{
public:
	static constexpr int32 InvalidFriendPlatformReason = 90400;

	explicit QuarrowFriend(QuarrowClient* client);

	void getProfileInfoForCredential(const FString& externalId, EQWAuthType authenticationType, IServerCallback* callback);
	void getProfileInfoForCredentialIfExists(const FString& externalId, EQWAuthType authenticationType, IServerCallback* callback);
	void getProfileInfoForExternalAuthId(const FString& externalId, const FString& externalAuthType, IServerCallback* callback);
	void getProfileInfoForExternalAuthIdIfExists(const FString& externalId, const FString& externalAuthType, IServerCallback* callback);
	// The authentication type is free text here, sent unchanged.
	void getExternalIdForProfileId(const FString& profileId, const FString& authenticationType, IServerCallback* callback);
	void getSummaryDataForProfileId(const FString& profileId, IServerCallback* callback);
	void readFriendEntity(const FString& entityId, const FString& friendId, IServerCallback* callback);
	void readFriendsEntities(const FString& entityType, IServerCallback* callback);
	void readFriendUserState(const FString& friendId, IServerCallback* callback);
	void findUsersByExactName(const FString& searchText, int32 maxResults, IServerCallback* callback);
	void findUsersBySubstrName(const FString& searchText, int32 maxResults, IServerCallback* callback);
	void findUserByExactUniversalId(const FString& searchText, IServerCallback* callback);
	void findUsersByUniversalIdStartingWith(const FString& searchText, int32 maxResults, IServerCallback* callback);
	void findUsersByNameStartingWith(const FString& searchText, int32 maxResults, IServerCallback* callback);
	void listFriends(EFriendPlatform friendPlatform, bool includeSummaryData, IServerCallback* callback);
	void getMySocialInfo(EFriendPlatform friendPlatform, bool includeSummaryData, IServerCallback* callback);
	void addFriends(const TArray<FString>& profileIds, IServerCallback* callback);
	void addFriendsFromPlatform(const EFriendPlatform& friendPlatform, FString mode, const TArray<FString>& externalIds, IServerCallback* callback);
	void removeFriends(const TArray<FString>& profileIds, IServerCallback* callback);
	void getUsersOnlineStatus(const TArray<FString>& profileIds, IServerCallback* callback);

private:
	// The platform's wire string, or null for a value without an entry.
	const FString* findPlatform(EFriendPlatform friendPlatform) const;
	// Reports the invalid platform to the callback at the client's next pump.
	void reportInvalidPlatform(const ServiceOperation& operation, EFriendPlatform friendPlatform, IServerCallback* callback) const;
	void sendSocialRequest(const ServiceOperation& operation, EFriendPlatform friendPlatform, bool includeSummaryData, IServerCallback* callback);

	QuarrowClient* _client;
	TMap<EFriendPlatform, FString> _platforms;
};
