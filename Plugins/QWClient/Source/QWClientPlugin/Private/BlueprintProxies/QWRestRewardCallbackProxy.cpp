#include "BlueprintProxies/QWRestRewardCallbackProxy.h"

#include "QuarrowComms.h"
#include "UObject/Package.h"

UQWRestRewardCallbackProxy* UQWRestRewardCallbackProxy::RegisterRewardCallback(UQuarrowWrapper* quarrowWrapper)
{
	UQWRestRewardCallbackProxy* listener = NewObject<UQWRestRewardCallbackProxy>(GetTransientPackage());
	if (QuarrowComms* comms = GetCommsOfWrapper(quarrowWrapper, TEXT("RegisterRewardCallback")))
	{
		comms->RegisterRewardCallback(listener);
	}
	return listener;
}

void UQWRestRewardCallbackProxy::DeregisterRewardCallback(UQuarrowWrapper* quarrowWrapper)
{
	if (QuarrowComms* comms = GetCommsOfWrapper(quarrowWrapper, TEXT("DeregisterRewardCallback")))
	{
		comms->DeregisterRewardCallback();
	}
}
