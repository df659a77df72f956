#include "BlueprintProxies/QWBlueprintRTTCallProxyBase.h"

UQWBlueprintRTTCallProxyBase::UQWBlueprintRTTCallProxyBase(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	AddToRoot();
}

void UQWBlueprintRTTCallProxyBase::rttCallback(const FString& jsonData)
{
	OnRTTCallback.Broadcast(jsonData);
}
