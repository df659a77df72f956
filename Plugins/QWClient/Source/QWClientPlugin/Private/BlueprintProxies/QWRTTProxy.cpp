/*
 * Clears autoCleanup once the base is constructed, so one proxy can report repeatedly.
 */
#include "BlueprintProxies/QWRTTProxy.h"

UQWRTTProxy::UQWRTTProxy(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	autoCleanup = false;
}
