#include "BlueprintProxies/QWGlobalErrorCallbackProxy.h"

#include "QuarrowComms.h"
#include "UObject/Package.h"

UQWGlobalErrorCallbackProxy* UQWGlobalErrorCallbackProxy::RegisterGlobalErrorCallback(UQuarrowWrapper* quarrowWrapper)
{
	UQWGlobalErrorCallbackProxy* listener = NewObject<UQWGlobalErrorCallbackProxy>(GetTransientPackage());
	if (QuarrowComms* comms = GetCommsOfWrapper(quarrowWrapper, TEXT("RegisterGlobalErrorCallback")))
	{
		comms->RegisterGlobalErrorCallback(listener);
	}
	return listener;
}

void UQWGlobalErrorCallbackProxy::DeregisterGlobalErrorCallback(UQuarrowWrapper* quarrowWrapper)
{
	if (QuarrowComms* comms = GetCommsOfWrapper(quarrowWrapper, TEXT("DeregisterGlobalErrorCallback")))
	{
		comms->DeregisterGlobalErrorCallback();
	}
}
