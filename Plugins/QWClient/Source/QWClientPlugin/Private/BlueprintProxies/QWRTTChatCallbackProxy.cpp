/*
 * Registers and removes the Blueprint listener for RTT chat messages through the shared steps of
 * its base, supplying the link's two chat methods and the node names.
 */
#include "BlueprintProxies/QWRTTChatCallbackProxy.h"

#include "QuarrowRTT.h"

UQWRTTChatCallbackProxy* UQWRTTChatCallbackProxy::RegisterRTTChatCallback(UQuarrowWrapper* quarrowWrapper)
{
	return RegisterNew<ThisClass>(quarrowWrapper, &QuarrowRTT::registerRTTChatCallback, TEXT("RegisterRTTChatCallback"));
}

void UQWRTTChatCallbackProxy::DeregisterRTTChatCallback(UQuarrowWrapper* quarrowWrapper)
{
	Deregister(quarrowWrapper, &QuarrowRTT::deregisterRTTChatCallback, TEXT("DeregisterRTTChatCallback"));
}
