/*
 * Connects the lobby listener to the RTT link; the register and deregister methods named here must
 * be a pair for the same service, or removal would miss the listener.
 */
#include "BlueprintProxies/QWRTTLobbyCallbackProxy.h"

#include "QuarrowRTT.h"

UQWRTTLobbyCallbackProxy* UQWRTTLobbyCallbackProxy::RegisterRTTLobbyCallback(UQuarrowWrapper* quarrowWrapper)
{
	return RegisterNew<ThisClass>(quarrowWrapper, &QuarrowRTT::registerRTTLobbyCallback, TEXT("RegisterRTTLobbyCallback"));
}

void UQWRTTLobbyCallbackProxy::DeregisterRTTLobbyCallback(UQuarrowWrapper* quarrowWrapper)
{
	Deregister(quarrowWrapper, &QuarrowRTT::deregisterRTTLobbyCallback, TEXT("DeregisterRTTLobbyCallback"));
}
