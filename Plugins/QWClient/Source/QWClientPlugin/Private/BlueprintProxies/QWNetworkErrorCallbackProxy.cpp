/*
 * Connects the network error listener nodes to the wrapper's client by passing the matching
 * QuarrowComms member function and a text label to the base-class helpers.
 */
#include "BlueprintProxies/QWNetworkErrorCallbackProxy.h"

#include "QuarrowComms.h"

UQWNetworkErrorCallbackProxy* UQWNetworkErrorCallbackProxy::RegisterNetworkErrorCallback(UQuarrowWrapper* quarrowWrapper)
{
	return RegisterNew<ThisClass>(quarrowWrapper, &QuarrowComms::RegisterNetworkErrorCallback, TEXT("RegisterNetworkErrorCallback"));
}

void UQWNetworkErrorCallbackProxy::DeregisterNetworkErrorCallback(UQuarrowWrapper* quarrowWrapper)
{
	// Takes no listener, so the wrapper alone selects whose registration ends.
	Deregister(quarrowWrapper, &QuarrowComms::DeregisterNetworkErrorCallback, TEXT("DeregisterNetworkErrorCallback"));
}
