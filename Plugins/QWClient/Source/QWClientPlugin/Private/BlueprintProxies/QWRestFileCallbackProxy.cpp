#include "BlueprintProxies/QWRestFileCallbackProxy.h"

#include "QuarrowComms.h"
#include "UObject/Package.h"

UQWRestFileCallbackProxy* UQWRestFileCallbackProxy::RegisterFileCallback(UQuarrowWrapper* quarrowWrapper)
{
	UQWRestFileCallbackProxy* listener = NewObject<UQWRestFileCallbackProxy>(GetTransientPackage());
	if (QuarrowComms* comms = GetCommsOfWrapper(quarrowWrapper, TEXT("RegisterFileCallback")))
	{
		comms->RegisterFileUploadCallback(listener);
	}
	return listener;
}

void UQWRestFileCallbackProxy::DeregisterFileCallback(UQuarrowWrapper* quarrowWrapper)
{
	if (QuarrowComms* comms = GetCommsOfWrapper(quarrowWrapper, TEXT("DeregisterFileCallback")))
	{
		comms->DeregisterFileUploadCallback();
	}
}
