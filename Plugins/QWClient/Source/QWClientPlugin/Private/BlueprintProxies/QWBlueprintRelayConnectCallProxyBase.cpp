/*
 * Roots the relay connection listener against garbage collection and sends a connect result to one
 * of two delegates: the response on success, the error message on failure.
 */
#include "BlueprintProxies/QWBlueprintRelayConnectCallProxyBase.h"

UQWBlueprintRelayConnectCallProxyBase::UQWBlueprintRelayConnectCallProxyBase(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	AddToRoot();
}

void UQWBlueprintRelayConnectCallProxyBase::relayConnectSuccess(const FString& jsonResponse)
{
	OnRelayConnectSuccessCallback.Broadcast(jsonResponse);
}

void UQWBlueprintRelayConnectCallProxyBase::relayConnectFailure(const FString& errorMessage)
{
	OnRelayConnectFailureCallback.Broadcast(errorMessage);
}
