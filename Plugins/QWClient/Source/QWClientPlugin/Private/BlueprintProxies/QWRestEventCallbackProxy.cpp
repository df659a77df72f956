/*
 * Ties this listener type to the event callback of QuarrowComms; the register and deregister
 * member functions must stay a matching pair, or a listener could not be removed.
 */
#include "BlueprintProxies/QWRestEventCallbackProxy.h"

#include "QuarrowComms.h"

UQWRestEventCallbackProxy* UQWRestEventCallbackProxy::RegisterEventCallback(UQuarrowWrapper* quarrowWrapper)
{
	return RegisterNew<ThisClass>(quarrowWrapper, &QuarrowComms::RegisterEventCallback, TEXT("RegisterEventCallback"));
}

void UQWRestEventCallbackProxy::DeregisterEventCallback(UQuarrowWrapper* quarrowWrapper)
{
	Deregister(quarrowWrapper, &QuarrowComms::DeregisterEventCallback, TEXT("DeregisterEventCallback"));
}
