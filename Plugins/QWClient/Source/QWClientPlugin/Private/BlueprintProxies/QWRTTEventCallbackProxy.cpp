/*
 * Supplies the link's event methods to the register and deregister steps of the base; removal
 * takes just the wrapper, so a graph need not keep the listener for it.
 */
#include "BlueprintProxies/QWRTTEventCallbackProxy.h"

#include "QuarrowRTT.h"

UQWRTTEventCallbackProxy* UQWRTTEventCallbackProxy::RegisterRTTEventCallback(UQuarrowWrapper* quarrowWrapper)
{
	return RegisterNew<ThisClass>(quarrowWrapper, &QuarrowRTT::registerRTTEventCallback, TEXT("RegisterRTTEventCallback"));
}

void UQWRTTEventCallbackProxy::DeregisterRTTEventCallback(UQuarrowWrapper* quarrowWrapper)
{
	Deregister(quarrowWrapper, &QuarrowRTT::deregisterRTTEventCallback, TEXT("DeregisterRTTEventCallback"));
}
