#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWPresenceProxy.generated.h"

// The Blueprint face of the presence service: the presence of friends, groups and profiles,
// listening for their changes, and the player's own visibility and activity. Every node starts one
// request through the node pattern of UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWPresenceProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Presence")
	static UQWPresenceProxy* ForcePush(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Presence")
	static UQWPresenceProxy* GetPresenceOfFriends(UQuarrowWrapper* quarrowWrapper, const FString& platform, bool includeOffline);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Presence")
	static UQWPresenceProxy* GetPresenceOfGroup(UQuarrowWrapper* quarrowWrapper, const FString& groupId, bool includeOffline);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Presence")
	static UQWPresenceProxy* GetPresenceOfUsers(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& profileIds, bool includeOffline);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Presence")
	static UQWPresenceProxy* RegisterListenersForFriends(UQuarrowWrapper* quarrowWrapper, const FString& platform, bool biderectional);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Presence")
	static UQWPresenceProxy* RegisterListenersForGroup(UQuarrowWrapper* quarrowWrapper, const FString& groupId, bool biderectional);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Presence")
	static UQWPresenceProxy* RegisterListenersForProfiles(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& profileIds,
		bool biderectional);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Presence")
	static UQWPresenceProxy* SetVisibility(UQuarrowWrapper* quarrowWrapper, bool visible);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Presence")
	static UQWPresenceProxy* StopListening(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Presence")
	static UQWPresenceProxy* UpdateActivity(UQuarrowWrapper* quarrowWrapper, const FString& activity);
};
