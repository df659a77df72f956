#include "BlueprintProxies/QWRestEventCallbackProxy.h"

#include "QuarrowComms.h"
#include "UObject/Package.h"

UQWRestEventCallbackProxy* UQWRestEventCallbackProxy::RegisterEventCallback(UQuarrowWrapper* quarrowWrapper)
{
	UQWRestEventCallbackProxy* listener = NewObject<UQWRestEventCallbackProxy>(GetTransientPackage());
	if (QuarrowComms* comms = GetCommsOfWrapper(quarrowWrapper, TEXT("RegisterEventCallback")))
	{
		comms->RegisterEventCallback(listener);
	}
	return listener;
}

void UQWRestEventCallbackProxy::DeregisterEventCallback(UQuarrowWrapper* quarrowWrapper)
{
	if (QuarrowComms* comms = GetCommsOfWrapper(quarrowWrapper, TEXT("DeregisterEventCallback")))
	{
		comms->DeregisterEventCallback();
	}
}
