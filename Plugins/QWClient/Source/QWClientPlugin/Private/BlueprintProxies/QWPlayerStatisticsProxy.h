#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWPlayerStatisticsProxy.generated.h"

// The Blueprint face of the player statistics service: reading all of the user's statistics, a
// subset or a category (sent to the gamification service), resetting and incrementing them,
// processing statistics, and experience points and levels. Every node starts one request through the
// node pattern of UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWPlayerStatisticsProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player Statistics")
	static UQWPlayerStatisticsProxy* ReadAllUserStats(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player Statistics")
	static UQWPlayerStatisticsProxy* ReadUserStatsSubset(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& userStats);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player Statistics")
	static UQWPlayerStatisticsProxy* ReadUserStatisticsByCategory(UQuarrowWrapper* quarrowWrapper, FString category);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player Statistics")
	static UQWPlayerStatisticsProxy* ResetAllUserStats(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player Statistics")
	static UQWPlayerStatisticsProxy* IncrementUserStats(UQuarrowWrapper* quarrowWrapper, FString jsonData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player Statistics")
	static UQWPlayerStatisticsProxy* GetNextExperienceLevel(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player Statistics")
	static UQWPlayerStatisticsProxy* IncrementExperiencePoints(UQuarrowWrapper* quarrowWrapper, int32 xpValue);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player Statistics")
	static UQWPlayerStatisticsProxy* SetExperiencePoints(UQuarrowWrapper* quarrowWrapper, int32 xpValue);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Player Statistics")
	static UQWPlayerStatisticsProxy* ProcessStatistics(UQuarrowWrapper* quarrowWrapper, FString jsonData);
};
