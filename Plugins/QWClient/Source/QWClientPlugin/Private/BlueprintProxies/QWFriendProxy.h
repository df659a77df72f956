/*
 * Declares the friend nodes as static functions that each return a proxy object, which is where a
 * graph gets the outcome of its request. The functions keep nothing in the class itself, so
 * several requests can be under way with one proxy each. The enum headers are included because the
 * authentication and platform types appear as pins, and the generated header has to stay the last
 * include.
 */
#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QWAuthenticationType.h"
#include "QuarrowFriend.h"
#include "QuarrowWrapper.h"
#include "QWFriendProxy.generated.h"

// The Blueprint face of the friend service: looking profiles up, reading friends' entities and
// state, searching users, listing, adding and removing friends and reading online status. Every node
// starts one request through the node pattern of UQWBlueprintCallProxyBase, its pins passed on in
// order.
UCLASS(MinimalAPI)
class UQWFriendProxy : public UQWBlueprintCallProxyBase
{
	// Supplies among other things the ThisClass alias, which the .cpp passes to CallService so
	// that each node creates a proxy of this class.
	GENERATED_BODY()

public:
	// The authentication type is an enum pin, so a graph picks it from a list. The nodes for
	// external auth ids below take it as text.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* GetProfileInfoForCredential(UQuarrowWrapper* quarrowWrapper, const FString& externalId,
		EQWAuthType authenticationType);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* GetProfileInfoForCredentialIfExists(UQuarrowWrapper* quarrowWrapper, const FString& externalId,
		EQWAuthType authenticationType);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* GetProfileInfoForExternalAuthId(UQuarrowWrapper* quarrowWrapper, const FString& externalId,
		const FString& externalAuthType);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* GetProfileInfoForExternalAuthIdIfExists(UQuarrowWrapper* quarrowWrapper, const FString& externalId,
		const FString& externalAuthType);

	// The authentication type is text here, although GetProfileInfoForCredential has an enum pin
	// of the same name.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* GetExternalIdForProfileId(UQuarrowWrapper* quarrowWrapper, const FString& profileId,
		const FString& authenticationType);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* GetSummaryDataForProfileId(UQuarrowWrapper* quarrowWrapper, const FString& profileId);

	// The entity id comes before the friend id. Changing the order of two string pins would not
	// break the build, but it would change what the .cpp sends.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* ReadFriendEntity(UQuarrowWrapper* quarrowWrapper, const FString& entityId, const FString& friendId);

	// Takes an entity type and no friend id, so the request is not narrowed to one friend.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* ReadFriendsEntities(UQuarrowWrapper* quarrowWrapper, const FString& entityType);

	// Without a C++ default the limit pin starts at 0 in a graph, and that 0 is passed on unless
	// the graph sets it.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* FindUsersByExactName(UQuarrowWrapper* quarrowWrapper, const FString& searchText, int32 maxResults);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* FindUsersBySubstrName(UQuarrowWrapper* quarrowWrapper, const FString& searchText, int32 maxResults);

	// Has no limit pin, unlike the other searches.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* FindUserByExactUniversalId(UQuarrowWrapper* quarrowWrapper, const FString& searchText);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* FindUsersByUniversalIdStartingWith(UQuarrowWrapper* quarrowWrapper, const FString& searchText, int32 maxResults);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* FindUsersByNameStartingWith(UQuarrowWrapper* quarrowWrapper, const FString& searchText, int32 maxResults);

	// A friend platform the service has no wire text for sends nothing; the service reports
	// (900, 90400) at the next pump and the proxy goes as after any report.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* ListFriends(UQuarrowWrapper* quarrowWrapper, EFriendPlatform friendPlatform, bool includeSummaryData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* GetMySocialInfo(UQuarrowWrapper* quarrowWrapper, EFriendPlatform friendPlatform, bool includeSummaryData);

	// An array taken by const reference has to be wired in the graph, even for an empty list,
	// because no AutoCreateRefTerm is given.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* AddFriends(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& profileIds);

	// The ids are external ones of the chosen platform, while AddFriends takes profile ids. The
	// mode is a text pin, so the editor offers no choice of values.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* AddFriendsFromPlatform(UQuarrowWrapper* quarrowWrapper, EFriendPlatform friendPlatform, FString mode,
		const TArray<FString>& externalIds);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* RemoveFriends(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& profileIds);

	// One request covers all the given profiles; the array pin has to be wired here too.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* GetUsersOnlineStatus(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& profileIds);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Friend")
	static UQWFriendProxy* ReadFriendUserState(UQuarrowWrapper* quarrowWrapper, const FString& friendId);
};
