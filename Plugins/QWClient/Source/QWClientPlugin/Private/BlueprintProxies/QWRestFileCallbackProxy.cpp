/*
 * Ties this listener type to the file upload callback of QuarrowComms; the text arguments carry
 * the node names, which lack the "Upload" of the member functions.
 */
#include "BlueprintProxies/QWRestFileCallbackProxy.h"

#include "QuarrowComms.h"

UQWRestFileCallbackProxy* UQWRestFileCallbackProxy::RegisterFileCallback(UQuarrowWrapper* quarrowWrapper)
{
	return RegisterNew<ThisClass>(quarrowWrapper, &QuarrowComms::RegisterFileUploadCallback, TEXT("RegisterFileCallback"));
}

void UQWRestFileCallbackProxy::DeregisterFileCallback(UQuarrowWrapper* quarrowWrapper)
{
	Deregister(quarrowWrapper, &QuarrowComms::DeregisterFileUploadCallback, TEXT("DeregisterFileCallback"));
}
