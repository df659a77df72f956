/*
 * Registers a freshly made proxy as the auto-reconnect listener of a wrapper's comms, or removes
 * the listener again, handing on the node's name for the log.
 */
#include "BlueprintProxies/QWAutoReconnectCallbackProxy.h"

#include "QuarrowComms.h"

UQWAutoReconnectCallbackProxy* UQWAutoReconnectCallbackProxy::RegisterAutoReconnectCallback(UQuarrowWrapper* quarrowWrapper)
{
	return RegisterNew<ThisClass>(quarrowWrapper, &QuarrowComms::RegisterAutoReconnectCallback, TEXT("RegisterAutoReconnectCallback"));
}

void UQWAutoReconnectCallbackProxy::DeregisterAutoReconnectCallback(UQuarrowWrapper* quarrowWrapper)
{
	Deregister(quarrowWrapper, &QuarrowComms::DeregisterAutoReconnectCallback, TEXT("DeregisterAutoReconnectCallback"));
}
