/*
 * Registers and removes the failed-call listener through two matching QuarrowComms members. The
 * pair must stay matched, because deregistering through another kind's member would not address
 * this listener.
 */
#include "BlueprintProxies/QWGlobalErrorCallbackProxy.h"

#include "QuarrowComms.h"

UQWGlobalErrorCallbackProxy* UQWGlobalErrorCallbackProxy::RegisterGlobalErrorCallback(UQuarrowWrapper* quarrowWrapper)
{
	return RegisterNew<ThisClass>(quarrowWrapper, &QuarrowComms::RegisterGlobalErrorCallback, TEXT("RegisterGlobalErrorCallback"));
}

void UQWGlobalErrorCallbackProxy::DeregisterGlobalErrorCallback(UQuarrowWrapper* quarrowWrapper)
{
	Deregister(quarrowWrapper, &QuarrowComms::DeregisterGlobalErrorCallback, TEXT("DeregisterGlobalErrorCallback"));
}
