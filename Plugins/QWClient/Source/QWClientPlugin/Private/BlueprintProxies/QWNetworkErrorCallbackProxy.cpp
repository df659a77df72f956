#include "BlueprintProxies/QWNetworkErrorCallbackProxy.h"

#include "QuarrowComms.h"
#include "UObject/Package.h"

UQWNetworkErrorCallbackProxy* UQWNetworkErrorCallbackProxy::RegisterNetworkErrorCallback(UQuarrowWrapper* quarrowWrapper)
{
	UQWNetworkErrorCallbackProxy* listener = NewObject<UQWNetworkErrorCallbackProxy>(GetTransientPackage());
	if (QuarrowComms* comms = GetCommsOfWrapper(quarrowWrapper, TEXT("RegisterNetworkErrorCallback")))
	{
		comms->RegisterNetworkErrorCallback(listener);
	}
	return listener;
}

void UQWNetworkErrorCallbackProxy::DeregisterNetworkErrorCallback(UQuarrowWrapper* quarrowWrapper)
{
	if (QuarrowComms* comms = GetCommsOfWrapper(quarrowWrapper, TEXT("DeregisterNetworkErrorCallback")))
	{
		comms->DeregisterNetworkErrorCallback();
	}
}
