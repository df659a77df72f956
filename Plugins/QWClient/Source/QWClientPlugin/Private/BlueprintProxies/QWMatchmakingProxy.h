/*
 * Declares the matchmaking nodes that a Blueprint graph can call. The methods are static, so a
 * graph needs no proxy object beforehand: it supplies a wrapper and the request's values, and gets
 * back the proxy that stands for that one request. The class adds no state of its own, so whatever
 * a running request needs is kept by the base class or the wrapper. Requests started one after
 * another each have their own proxy, and nothing declared here makes one wait for another.
 */
#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWMatchmakingProxy.generated.h"

// The Blueprint face of the matchmaking service: the player's rating and shield, finding players to
// match against, and switching matchmaking on and off. Every node starts one request through the
// node pattern of UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWMatchmakingProxy : public UQWBlueprintCallProxyBase
{
	// Expands to code from QWMatchmakingProxy.generated.h, which is why Unreal needs that include
	// to stay last in the list.
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Matchmaking")
	static UQWMatchmakingProxy* Read(UQuarrowWrapper* quarrowWrapper);

	// Takes the rating itself, whereas IncrementPlayerRating and DecrementPlayerRating take an
	// amount of change.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Matchmaking")
	static UQWMatchmakingProxy* SetPlayerRating(UQuarrowWrapper* quarrowWrapper, int32 playerRating);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Matchmaking")
	static UQWMatchmakingProxy* ResetPlayerRating(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Matchmaking")
	static UQWMatchmakingProxy* IncrementPlayerRating(UQuarrowWrapper* quarrowWrapper, int32 increment);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Matchmaking")
	static UQWMatchmakingProxy* DecrementPlayerRating(UQuarrowWrapper* quarrowWrapper, int32 decrement);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Matchmaking")
	static UQWMatchmakingProxy* TurnShieldOn(UQuarrowWrapper* quarrowWrapper);

	// The length is in minutes, as in IncrementShieldOnFor; a graph that holds seconds must
	// convert first, so 7200 seconds is entered as 120.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Matchmaking")
	static UQWMatchmakingProxy* TurnShieldOnFor(UQuarrowWrapper* quarrowWrapper, int32 minutes);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Matchmaking")
	static UQWMatchmakingProxy* TurnShieldOff(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Matchmaking")
	static UQWMatchmakingProxy* IncrementShieldOnFor(UQuarrowWrapper* quarrowWrapper, int32 minutes);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Matchmaking")
	static UQWMatchmakingProxy* FindPlayers(UQuarrowWrapper* quarrowWrapper, int32 rangeDelta, int32 numMatches);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Matchmaking")
	static UQWMatchmakingProxy* FindPlayersWithAttributes(UQuarrowWrapper* quarrowWrapper, int32 rangeDelta, int32 numMatches,
		const FString& jsonAttributes);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Matchmaking")
	static UQWMatchmakingProxy* FindPlayersUsingFilter(UQuarrowWrapper* quarrowWrapper, int32 rangeDelta, int32 numMatches,
		const FString& jsonExtraParms);

	// Both JSON pins are plain strings, so swapping attributes and extra parameters still
	// compiles; keep this order in the declaration, the definition and the forwarded call.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Matchmaking")
	static UQWMatchmakingProxy* FindPlayersWithAttributesUsingFilter(UQuarrowWrapper* quarrowWrapper, int32 rangeDelta,
		int32 numMatches, const FString& jsonAttributes, const FString& jsonExtraParms);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Matchmaking")
	static UQWMatchmakingProxy* EnableMatchMaking(UQuarrowWrapper* quarrowWrapper);

	// The wrapper pin is called quarrow here and quarrowWrapper on the other nodes. Blueprint pins
	// take their names from the parameters, so renaming it can break the links in saved graphs.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Matchmaking")
	static UQWMatchmakingProxy* DisableMatchMaking(UQuarrowWrapper* quarrow);
};
