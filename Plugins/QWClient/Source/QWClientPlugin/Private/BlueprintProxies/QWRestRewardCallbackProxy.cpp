/*
 * Ties this listener type to the reward callback of QuarrowComms; RegisterNew creates the listener
 * as ThisClass, so the graph receives this type and not the base.
 */
#include "BlueprintProxies/QWRestRewardCallbackProxy.h"

#include "QuarrowComms.h"

UQWRestRewardCallbackProxy* UQWRestRewardCallbackProxy::RegisterRewardCallback(UQuarrowWrapper* quarrowWrapper)
{
	return RegisterNew<ThisClass>(quarrowWrapper, &QuarrowComms::RegisterRewardCallback, TEXT("RegisterRewardCallback"));
}

void UQWRestRewardCallbackProxy::DeregisterRewardCallback(UQuarrowWrapper* quarrowWrapper)
{
	Deregister(quarrowWrapper, &QuarrowComms::DeregisterRewardCallback, TEXT("DeregisterRewardCallback"));
}
