#include "BlueprintProxies/QWAutoReconnectCallbackProxy.h"

#include "QuarrowComms.h"
#include "UObject/Package.h"

UQWAutoReconnectCallbackProxy* UQWAutoReconnectCallbackProxy::RegisterAutoReconnectCallback(UQuarrowWrapper* quarrowWrapper)
{
	UQWAutoReconnectCallbackProxy* listener = NewObject<UQWAutoReconnectCallbackProxy>(GetTransientPackage());
	if (QuarrowComms* comms = GetCommsOfWrapper(quarrowWrapper, TEXT("RegisterAutoReconnectCallback")))
	{
		comms->RegisterAutoReconnectCallback(listener);
	}
	return listener;
}

void UQWAutoReconnectCallbackProxy::DeregisterAutoReconnectCallback(UQuarrowWrapper* quarrowWrapper)
{
	if (QuarrowComms* comms = GetCommsOfWrapper(quarrowWrapper, TEXT("DeregisterAutoReconnectCallback")))
	{
		comms->DeregisterAutoReconnectCallback();
	}
}
