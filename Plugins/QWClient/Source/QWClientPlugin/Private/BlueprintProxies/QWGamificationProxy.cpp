/*
 * Turns the gamification nodes into calls on the client's gamification service. The reads with a
 * metadata flag cannot use CallService, since the service expects the callback before that flag,
 * so they share a helper that puts the arguments in this order and starts the call through
 * StartCall. The two nodes without the flag, for the experience levels and for awarding
 * achievements, go through CallService. Either way the caller gets back the proxy made for that
 * one request.
 */
#include "BlueprintProxies/QWGamificationProxy.h"

#include "QuarrowClient.h"
#include "QuarrowGamification.h"

namespace
{
	// Used by the helper and by the CallService nodes alike, so both reach the service through the
	// same getter.
	constexpr auto Gamification = &QuarrowClient::getGamificationService;

	// The service's reads take their leading pins, then the callback, then the metadata flag.
	template <typename TMethod, typename... TArgs>
	UQWGamificationProxy* ReadWithMetaData(UQuarrowWrapper* quarrowWrapper, TMethod read, bool includeMetaData, const TArgs&... args)
	{
		// For the category "daily" with metadata the call becomes read("daily", callback, true);
		// with no leading pins it is read(callback, true). The flag must always be written out,
		// because a call through a member pointer cannot use default arguments. This function is
		// outside the class, so the proxy type is named in full instead of ThisClass.
		return UQWBlueprintCallProxyBase::StartCall<UQWGamificationProxy>(quarrowWrapper, [&](UQuarrowWrapper& wrapper, IServerCallback* callback) {
			(std::invoke(Gamification, *wrapper.getClient())->*read)(args..., callback, includeMetaData); });
	}
}

UQWGamificationProxy* UQWGamificationProxy::ReadAllGamification(UQuarrowWrapper* quarrowWrapper, bool includeMetaData)
{
	// No leading pins follow the flag, so the argument pack is empty and the callback becomes the
	// first argument.
	return ReadWithMetaData(quarrowWrapper, &QuarrowGamification::readAllGamification, includeMetaData);
}

UQWGamificationProxy* UQWGamificationProxy::ReadMilestones(UQuarrowWrapper* quarrowWrapper, bool includeMetaData)
{
	return ReadWithMetaData(quarrowWrapper, &QuarrowGamification::readMilestones, includeMetaData);
}

UQWGamificationProxy* UQWGamificationProxy::ReadAchievements(UQuarrowWrapper* quarrowWrapper, bool includeMetaData)
{
	return ReadWithMetaData(quarrowWrapper, &QuarrowGamification::readAchievements, includeMetaData);
}

UQWGamificationProxy* UQWGamificationProxy::ReadXpLevelsMetaData(UQuarrowWrapper* quarrowWrapper)
{
	// This read has no metadata flag, so CallService fits and the helper would pass one argument
	// too many.
	return CallService<ThisClass>(quarrowWrapper, Gamification, &QuarrowGamification::readXpLevelsMetaData);
}

UQWGamificationProxy* UQWGamificationProxy::ReadAchievedAchievements(UQuarrowWrapper* quarrowWrapper, bool includeMetaData)
{
	return ReadWithMetaData(quarrowWrapper, &QuarrowGamification::readAchievedAchievements, includeMetaData);
}

UQWGamificationProxy* UQWGamificationProxy::ReadCompletedMilestones(UQuarrowWrapper* quarrowWrapper, bool includeMetaData)
{
	return ReadWithMetaData(quarrowWrapper, &QuarrowGamification::readCompletedMilestones, includeMetaData);
}

UQWGamificationProxy* UQWGamificationProxy::ReadInProgressMilestones(UQuarrowWrapper* quarrowWrapper, bool includeMetaData)
{
	return ReadWithMetaData(quarrowWrapper, &QuarrowGamification::readInProgressMilestones, includeMetaData);
}

UQWGamificationProxy* UQWGamificationProxy::ReadMilestonesByCategory(UQuarrowWrapper* quarrowWrapper, FString category, bool includeMetaData)
{
	// The category stands last here because the helper's pack must come last, yet it reaches the
	// service first, ahead of the callback.
	return ReadWithMetaData(quarrowWrapper, &QuarrowGamification::readMilestonesByCategory, includeMetaData, category);
}

UQWGamificationProxy* UQWGamificationProxy::AwardAchievements(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& achievements)
{
	// All the achievements go out in one request, and an empty array is passed on as it is.
	return CallService<ThisClass>(quarrowWrapper, Gamification, &QuarrowGamification::awardAchievements, achievements);
}

UQWGamificationProxy* UQWGamificationProxy::ReadQuests(UQuarrowWrapper* quarrowWrapper, bool includeMetaData)
{
	return ReadWithMetaData(quarrowWrapper, &QuarrowGamification::readQuests, includeMetaData);
}

UQWGamificationProxy* UQWGamificationProxy::ReadCompletedQuests(UQuarrowWrapper* quarrowWrapper, bool includeMetaData)
{
	return ReadWithMetaData(quarrowWrapper, &QuarrowGamification::readCompletedQuests, includeMetaData);
}

UQWGamificationProxy* UQWGamificationProxy::ReadInProgressQuests(UQuarrowWrapper* quarrowWrapper, bool includeMetaData)
{
	return ReadWithMetaData(quarrowWrapper, &QuarrowGamification::readInProgressQuests, includeMetaData);
}

UQWGamificationProxy* UQWGamificationProxy::ReadNotStartedQuests(UQuarrowWrapper* quarrowWrapper, bool includeMetaData)
{
	// The quest reads without a category share one form, so a wrong method pointer would compile
	// and quietly run another read.
	return ReadWithMetaData(quarrowWrapper, &QuarrowGamification::readNotStartedQuests, includeMetaData);
}

UQWGamificationProxy* UQWGamificationProxy::ReadQuestsWithStatus(UQuarrowWrapper* quarrowWrapper, bool includeMetaData)
{
	// This and the two percentage reads below are separate service methods, not options of
	// ReadQuests.
	return ReadWithMetaData(quarrowWrapper, &QuarrowGamification::readQuestsWithStatus, includeMetaData);
}

UQWGamificationProxy* UQWGamificationProxy::ReadQuestsWithBasicPercentage(UQuarrowWrapper* quarrowWrapper, bool includeMetaData)
{
	return ReadWithMetaData(quarrowWrapper, &QuarrowGamification::readQuestsWithBasicPercentage, includeMetaData);
}

UQWGamificationProxy* UQWGamificationProxy::ReadQuestsWithComplexPercentage(UQuarrowWrapper* quarrowWrapper, bool includeMetaData)
{
	return ReadWithMetaData(quarrowWrapper, &QuarrowGamification::readQuestsWithComplexPercentage, includeMetaData);
}

UQWGamificationProxy* UQWGamificationProxy::ReadQuestsByCategory(UQuarrowWrapper* quarrowWrapper, FString category, bool includeMetaData)
{
	// As with milestones, the category moves ahead of the callback, giving (category, callback,
	// includeMetaData).
	return ReadWithMetaData(quarrowWrapper, &QuarrowGamification::readQuestsByCategory, includeMetaData, category);
}
