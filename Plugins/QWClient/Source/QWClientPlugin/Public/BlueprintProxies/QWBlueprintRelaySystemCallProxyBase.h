#pragma once

#include "CoreMinimal.h"
#include "IRelaySystemCallback.h"
#include "UObject/Object.h"
#include "BlueprintProxies/QWBlueprintDelegates.h"
#include "QWBlueprintRelaySystemCallProxyBase.generated.h"

// A persistent listener of the relay server's system messages: each one delivered is broadcast
// on OnRelaySystemCallback. Rooted from its construction; the relay link releases it when it is
// deregistered or the link is destroyed. A notification never ends its life.
UCLASS()
class QWCLIENTPLUGIN_API UQWBlueprintRelaySystemCallProxyBase : public UObject, public IRelaySystemCallback
{
	GENERATED_UCLASS_BODY()

public:
	UPROPERTY(BlueprintAssignable, Category = "Quarrow")
	FQuarrowRelaySystemCallbackDelegate OnRelaySystemCallback;

	virtual void relaySystemCallback(const FString& jsonResponse) override;
};
