#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWGlobalStatisticsProxy.generated.h"

// The Blueprint face of the global statistics service: reading all of them, a subset or a category
// (sent to the gamification service), incrementing them and processing statistics operations.
// Every node starts one request through the node pattern of UQWBlueprintCallProxyBase, its pins
// passed on in order.
UCLASS(MinimalAPI)
class UQWGlobalStatisticsProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Statistics")
	static UQWGlobalStatisticsProxy* ReadAllGlobalStats(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Statistics")
	static UQWGlobalStatisticsProxy* ReadGlobalStatsSubset(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& globalStats);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Statistics")
	static UQWGlobalStatisticsProxy* ReadGlobalStatsForCategory(UQuarrowWrapper* quarrowWrapper, FString category);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Statistics")
	static UQWGlobalStatisticsProxy* IncrementGlobalGameStat(UQuarrowWrapper* quarrowWrapper, FString jsonData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global Statistics")
	static UQWGlobalStatisticsProxy* ProcessStatistics(UQuarrowWrapper* quarrowWrapper, FString jsonData);
};
