/*
 * Declares the gamification nodes as static functions that each return the proxy of the request
 * they start. The pins follow one pattern: the wrapper first, then a category where there is one,
 * and the metadata flag last. That order is the graph's view only, as the .cpp rearranges it for
 * the service, so a new read with a flag should go through the helper there.
 */
#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWGamificationProxy.generated.h"

// The Blueprint face of the gamification service: all gamification data, achievements, milestones,
// quests and experience levels, with or without their metadata, by status or by category, and
// awarding achievements. Every node starts one request through the node pattern of
// UQWBlueprintCallProxyBase, its pins passed on in the service's order (its reads take the callback
// before the metadata flag).
UCLASS(MinimalAPI)
class UQWGamificationProxy : public UQWBlueprintCallProxyBase
{
	// Supplies the ThisClass alias that the .cpp uses for the two nodes going through CallService.
	GENERATED_BODY()

public:
	// The flag has no C++ default, so its pin starts as false in a graph and the metadata has to
	// be asked for. The same holds for the other reads with this pin.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Gamification")
	static UQWGamificationProxy* ReadAllGamification(UQuarrowWrapper* quarrowWrapper, bool includeMetaData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Gamification")
	static UQWGamificationProxy* ReadMilestones(UQuarrowWrapper* quarrowWrapper, bool includeMetaData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Gamification")
	static UQWGamificationProxy* ReadAchievements(UQuarrowWrapper* quarrowWrapper, bool includeMetaData);

	// The only read without a metadata flag.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Gamification")
	static UQWGamificationProxy* ReadXpLevelsMetaData(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Gamification")
	static UQWGamificationProxy* ReadAchievedAchievements(UQuarrowWrapper* quarrowWrapper, bool includeMetaData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Gamification")
	static UQWGamificationProxy* ReadCompletedMilestones(UQuarrowWrapper* quarrowWrapper, bool includeMetaData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Gamification")
	static UQWGamificationProxy* ReadInProgressMilestones(UQuarrowWrapper* quarrowWrapper, bool includeMetaData);

	// The category is taken by value as a single text, so reading two categories takes two nodes.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Gamification")
	static UQWGamificationProxy* ReadMilestonesByCategory(UQuarrowWrapper* quarrowWrapper, FString category, bool includeMetaData);

	// The only node here that is not a read. Its array pin has to be wired, even for an empty
	// list, as no AutoCreateRefTerm is given.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Gamification")
	static UQWGamificationProxy* AwardAchievements(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& achievements);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Gamification")
	static UQWGamificationProxy* ReadQuests(UQuarrowWrapper* quarrowWrapper, bool includeMetaData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Gamification")
	static UQWGamificationProxy* ReadCompletedQuests(UQuarrowWrapper* quarrowWrapper, bool includeMetaData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Gamification")
	static UQWGamificationProxy* ReadInProgressQuests(UQuarrowWrapper* quarrowWrapper, bool includeMetaData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Gamification")
	static UQWGamificationProxy* ReadNotStartedQuests(UQuarrowWrapper* quarrowWrapper, bool includeMetaData);

	// Has the same pins as ReadQuests; the difference lies wholly in the service method it runs.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Gamification")
	static UQWGamificationProxy* ReadQuestsWithStatus(UQuarrowWrapper* quarrowWrapper, bool includeMetaData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Gamification")
	static UQWGamificationProxy* ReadQuestsWithBasicPercentage(UQuarrowWrapper* quarrowWrapper, bool includeMetaData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Gamification")
	static UQWGamificationProxy* ReadQuestsWithComplexPercentage(UQuarrowWrapper* quarrowWrapper, bool includeMetaData);

	// Like ReadMilestonesByCategory, it puts the category between the wrapper and the flag.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Gamification")
	static UQWGamificationProxy* ReadQuestsByCategory(UQuarrowWrapper* quarrowWrapper, FString category, bool includeMetaData);
};
