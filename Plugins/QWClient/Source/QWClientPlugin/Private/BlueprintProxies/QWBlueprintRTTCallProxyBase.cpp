#include "BlueprintProxies/QWBlueprintRTTCallProxyBase.h"

UQWBlueprintRTTCallProxyBase::UQWBlueprintRTTCallProxyBase(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	AddToRoot();
}

void UQWBlueprintRTTCallProxyBase::rttCallback(const FString& jsonData)
{
	// A broadcast copies the text for its handlers: none bound, nothing to copy.
	if (OnRTTCallback.IsBound())
	{
		OnRTTCallback.Broadcast(jsonData);
	}
}
