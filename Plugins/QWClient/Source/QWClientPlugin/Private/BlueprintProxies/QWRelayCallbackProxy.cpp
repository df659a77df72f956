/*
 * Makes a relay listener and registers it with the relay service if the wrapper yields a client.
 */
#include "BlueprintProxies/QWRelayCallbackProxy.h"

#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowClient.h"
#include "QuarrowRelay.h"

UQWRelayCallbackProxy* UQWRelayCallbackProxy::RegisterRelayCallback(UQuarrowWrapper* quarrowWrapper)
{
	UQWRelayCallbackProxy* listener = NewObject<UQWRelayCallbackProxy>(GetTransientPackage());
	// No failure action is given, unlike in Connect; without a client the listener is still
	// returned, but unregistered.
	if (QuarrowClient* client = UQWBlueprintCallProxyBase::ClientForListener(listener, quarrowWrapper, TEXT("RegisterRelayCallback"), nullptr))
	{
		client->getRelayService()->registerRelayCallback(listener);
	}
	return listener;
}
