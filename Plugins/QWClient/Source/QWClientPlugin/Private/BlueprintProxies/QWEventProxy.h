#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWEventProxy.generated.h"

// The Blueprint face of the event service: sending events to a player or to profiles, updating and
// deleting received events, and reading the incoming ones. Every node starts one request through the
// node pattern of UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWEventProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Event")
	static UQWEventProxy* SendEvent(UQuarrowWrapper* quarrowWrapper, const FString& toPlayerId, const FString& eventType,
		const FString& jsonEventData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Event")
	static UQWEventProxy* SendEventToProfiles(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& toIds, const FString& eventType,
		const FString& jsonEventData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Event")
	static UQWEventProxy* UpdateIncomingEventData(UQuarrowWrapper* quarrowWrapper, const FString& evId, const FString& jsonEventData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Event")
	static UQWEventProxy* UpdateIncomingEventDataIfExists(UQuarrowWrapper* quarrowWrapper, const FString& evId, const FString& jsonEventData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Event")
	static UQWEventProxy* DeleteIncomingEvent(UQuarrowWrapper* quarrowWrapper, const FString& evId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Event")
	static UQWEventProxy* DeleteIncomingEvents(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& evIds);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Event")
	static UQWEventProxy* DeleteIncomingEventsOlderThan(UQuarrowWrapper* quarrowWrapper, int64 dateMillis);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Event")
	static UQWEventProxy* DeleteIncomingEventsByTypeOlderThan(UQuarrowWrapper* quarrowWrapper, const FString& eventType, int64 dateMillis);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Event")
	static UQWEventProxy* GetEvents(UQuarrowWrapper* quarrow);
};
