/*
 * Roots the relay listener proxy against garbage collection and broadcasts each packet's net id
 * and bytes to bound handlers.
 */
#include "BlueprintProxies/QWBlueprintRelayCallProxyBase.h"

UQWBlueprintRelayCallProxyBase::UQWBlueprintRelayCallProxyBase(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	AddToRoot();
}

void UQWBlueprintRelayCallProxyBase::relayCallback(int netId, const TArray<uint8>& data)
{
	OnRelayCallback.Broadcast(netId, data);
}
