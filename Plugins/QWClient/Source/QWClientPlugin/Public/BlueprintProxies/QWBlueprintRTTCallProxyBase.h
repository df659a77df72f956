#pragma once

#include "CoreMinimal.h"
#include "IRTTCallback.h"
#include "UObject/Object.h"
#include "BlueprintProxies/QWBlueprintDelegates.h"
#include "QWBlueprintRTTCallProxyBase.generated.h"

// A persistent listener of the RTT link for one service: every message of that service that the
// link routes to it is broadcast on OnRTTCallback with the message's complete JSON text. Rooted
// from its constructor on; a message never ends its life (deregistration does). Game thread only.
UCLASS()
class QWCLIENTPLUGIN_API UQWBlueprintRTTCallProxyBase : public UObject, public IRTTCallback
{
	GENERATED_BODY()

public:
	// The delegate empty; the listener is rooted.
	explicit UQWBlueprintRTTCallProxyBase(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(BlueprintAssignable, Category = "Quarrow")
	FQuarrowRTTCallbackDelegate OnRTTCallback;

	virtual void rttCallback(const FString& jsonData) override;
};
