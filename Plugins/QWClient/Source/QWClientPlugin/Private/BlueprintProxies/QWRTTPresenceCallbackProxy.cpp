/*
 * Hands the link's presence methods to the base, which makes and registers the listener; both
 * nodes are static, so removal works from any graph that has the wrapper.
 */
#include "BlueprintProxies/QWRTTPresenceCallbackProxy.h"

#include "QuarrowRTT.h"

UQWRTTPresenceCallbackProxy* UQWRTTPresenceCallbackProxy::RegisterRTTPresenceCallback(UQuarrowWrapper* quarrowWrapper)
{
	return RegisterNew<ThisClass>(quarrowWrapper, &QuarrowRTT::registerRTTPresenceCallback, TEXT("RegisterRTTPresenceCallback"));
}

void UQWRTTPresenceCallbackProxy::DeregisterRTTPresenceCallback(UQuarrowWrapper* quarrowWrapper)
{
	Deregister(quarrowWrapper, &QuarrowRTT::deregisterRTTPresenceCallback, TEXT("DeregisterRTTPresenceCallback"));
}
