#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWAsyncMatchProxy.generated.h"

// The Blueprint face of the asynchronous (turn-based) match service: creating matches, submitting
// turns, reading, finding, completing, abandoning and deleting matches. Every node starts one
// request through the node pattern of UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWAsyncMatchProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Async Match")
	static UQWAsyncMatchProxy* CreateMatch(UQuarrowWrapper* quarrowWrapper, FString jsonOpponentIds, FString pushNotificationMessage);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Async Match")
	static UQWAsyncMatchProxy* CreateMatchWithInitialTurn(UQuarrowWrapper* quarrowWrapper, FString jsonOpponentIds,
		FString jsonMatchState, FString pushNotificationMessage, FString nextPlayer, FString jsonSummary);

	// The 32-bit version pin of the next three nodes is widened to the service's unsigned 64 bits by the
	// standard conversion: a negative version v is sent as 2^64 + v.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Async Match")
	static UQWAsyncMatchProxy* SubmitTurn(UQuarrowWrapper* quarrowWrapper, FString ownerId, FString matchId, int32 version,
		FString jsonMatchState, FString pushNotificationMessage, FString nextPlayer, FString jsonSummary, FString jsonStatistics);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Async Match")
	static UQWAsyncMatchProxy* UpdateMatchSummaryData(UQuarrowWrapper* quarrowWrapper, FString ownerId, FString matchId,
		int32 version, FString jsonSummary);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Async Match")
	static UQWAsyncMatchProxy* UpdateMatchStateCurrentTurn(UQuarrowWrapper* quarrowWrapper, FString ownerId, FString matchId,
		int32 version, FString matchState, FString statistics);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Async Match")
	static UQWAsyncMatchProxy* CompleteMatch(UQuarrowWrapper* quarrowWrapper, FString ownerId, FString matchId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Async Match")
	static UQWAsyncMatchProxy* ReadMatch(UQuarrowWrapper* quarrowWrapper, FString ownerId, FString matchId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Async Match")
	static UQWAsyncMatchProxy* ReadMatchHistory(UQuarrowWrapper* quarrowWrapper, FString ownerId, FString matchId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Async Match")
	static UQWAsyncMatchProxy* FindMatches(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Async Match")
	static UQWAsyncMatchProxy* FindCompleteMatches(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Async Match")
	static UQWAsyncMatchProxy* AbandonMatch(UQuarrowWrapper* quarrowWrapper, FString ownerId, FString matchId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Async Match")
	static UQWAsyncMatchProxy* DeleteMatch(UQuarrowWrapper* quarrowWrapper, FString ownerId, FString matchId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Async Match")
	static UQWAsyncMatchProxy* AbandonMatchWithSummaryData(UQuarrowWrapper* quarrowWrapper, const FString& ownerId,
		const FString& matchId, const FString& pushContent, const FString& summary);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Async Match")
	static UQWAsyncMatchProxy* CompleteMatchWithSummaryData(UQuarrowWrapper* quarrowWrapper, const FString& ownerId,
		const FString& matchId, const FString& pushContent, const FString& summary);
};
