#pragma once

#include "CoreMinimal.h"
#include "IRelayConnectCallback.h"
#include "UObject/Object.h"
#include "BlueprintProxies/QWBlueprintDelegates.h"
#include "QWBlueprintRelayConnectCallProxyBase.generated.h"

// A persistent receiver of the outcomes of a relay connect: a confirmed connection is broadcast
// on OnRelayConnectSuccessCallback, every error of the link on OnRelayConnectFailureCallback.
// Rooted from its construction; a notification never ends its life.
UCLASS()
class QWCLIENTPLUGIN_API UQWBlueprintRelayConnectCallProxyBase : public UObject, public IRelayConnectCallback
{
	GENERATED_UCLASS_BODY()

public:
	UPROPERTY(BlueprintAssignable, Category = "Quarrow")
	FQuarrowRelayConnectCallbackDelegate OnRelayConnectSuccessCallback;

	UPROPERTY(BlueprintAssignable, Category = "Quarrow")
	FQuarrowRelayConnectCallbackDelegate OnRelayConnectFailureCallback;

	virtual void relayConnectSuccess(const FString& jsonResponse) override;
	virtual void relayConnectFailure(const FString& errorMessage) override;
};
