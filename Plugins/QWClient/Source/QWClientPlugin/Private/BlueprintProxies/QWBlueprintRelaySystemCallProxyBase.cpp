/*
 * Keeps the relay system listener alive by rooting it, and broadcasts each system message's JSON
 * to bound handlers.
 */
#include "BlueprintProxies/QWBlueprintRelaySystemCallProxyBase.h"

UQWBlueprintRelaySystemCallProxyBase::UQWBlueprintRelaySystemCallProxyBase(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	AddToRoot();
}

void UQWBlueprintRelaySystemCallProxyBase::relaySystemCallback(const FString& jsonResponse)
{
	OnRelaySystemCallback.Broadcast(jsonResponse);
}
