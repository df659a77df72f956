#pragma once

#include "CoreMinimal.h"
#include "IRelayCallback.h"
#include "UObject/Object.h"
#include "BlueprintProxies/QWBlueprintDelegates.h"
#include "QWBlueprintRelayCallProxyBase.generated.h"

// A persistent listener of relay payloads: each one received is broadcast on OnRelayCallback.
// Rooted from its construction; the relay link releases it when it is deregistered or the link
// is destroyed. A notification never ends its life.
UCLASS()
class QWCLIENTPLUGIN_API UQWBlueprintRelayCallProxyBase : public UObject, public IRelayCallback
{
	GENERATED_UCLASS_BODY()

public:
	UPROPERTY(BlueprintAssignable, Category = "Quarrow")
	FQuarrowRelayCallbackDelegate OnRelayCallback;

	virtual void relayCallback(int netId, const TArray<uint8>& data) override;
};
