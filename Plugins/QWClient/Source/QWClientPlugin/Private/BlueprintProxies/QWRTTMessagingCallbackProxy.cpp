/*
 * Binds the base's listener steps to the link's messaging methods. Registering makes a new
 * listener on each call, while deregistering needs no listener object, only the wrapper.
 */
#include "BlueprintProxies/QWRTTMessagingCallbackProxy.h"

#include "QuarrowRTT.h"

UQWRTTMessagingCallbackProxy* UQWRTTMessagingCallbackProxy::RegisterRTTMessagingCallback(UQuarrowWrapper* quarrowWrapper)
{
	return RegisterNew<ThisClass>(quarrowWrapper, &QuarrowRTT::registerRTTMessagingCallback, TEXT("RegisterRTTMessagingCallback"));
}

void UQWRTTMessagingCallbackProxy::DeregisterRTTMessagingCallback(UQuarrowWrapper* quarrowWrapper)
{
	Deregister(quarrowWrapper, &QuarrowRTT::deregisterRTTMessagingCallback, TEXT("DeregisterRTTMessagingCallback"));
}
