/*
 * Creates a listener for relay system messages and registers it with the relay service of the
 * wrapper's client.
 */
#include "BlueprintProxies/QWRelaySystemCallbackProxy.h"

#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowClient.h"
#include "QuarrowRelay.h"

UQWRelaySystemCallbackProxy* UQWRelaySystemCallbackProxy::RegisterSystemCallback(UQuarrowWrapper* quarrowWrapper)
{
	UQWRelaySystemCallbackProxy* listener = NewObject<UQWRelaySystemCallbackProxy>(GetTransientPackage());
	// A null client skips the registration, yet the graph still gets its listener; the lambda
	// carries the missing-wrapper error to that same listener as JSON.
	if (QuarrowClient* client = UQWBlueprintCallProxyBase::ClientForListener(listener, quarrowWrapper, TEXT("RegisterSystemCallback"), [listener]() { listener->relaySystemCallback(UQWBlueprintCallProxyBase::MakeUnstartableErrorJson(UQWBlueprintCallProxyBase::NoWrapperReason)); }))
	{
		client->getRelayService()->registerSystemCallback(listener);
	}
	return listener;
}
