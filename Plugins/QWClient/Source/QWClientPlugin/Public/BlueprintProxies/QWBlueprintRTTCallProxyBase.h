#pragma once

#include "CoreMinimal.h"
#include "IRTTCallback.h"
#include "UObject/Object.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "BlueprintProxies/QWBlueprintDelegates.h"
#include "QWBlueprintRTTCallProxyBase.generated.h"

class QuarrowRTT;
class UQuarrowWrapper;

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

	// --- The registration nodes of the RTT listener classes -------------------------------------------
	//
	//   return RegisterNew<ThisClass>(quarrowWrapper, &QuarrowRTT::registerRTTChatCallback, TEXT("RegisterRTTChatCallback"));
	//   Deregister(quarrowWrapper, &QuarrowRTT::deregisterRTTChatCallback, TEXT("DeregisterRTTChatCallback"));
	//
	// The wrapper is found by the wrapper rule (UQWBlueprintCallProxyBase::FindWrapper) and the RTT
	// service is the client's (made on first use). Without a wrapper, a warning names the function;
	// the new listener is not registered and, in the next engine tick, broadcasts the client-side
	// error JSON (900, UQWBlueprintCallProxyBase::NoWrapperReason) once and is released.

	template <typename TListener>
	static TListener* RegisterNew(UQuarrowWrapper* quarrowWrapper, void (QuarrowRTT::*registration)(UQWBlueprintRTTCallProxyBase*),
		const TCHAR* functionName)
	{
		TListener* listener = NewObject<TListener>(GetTransientPackage());
		listener->RegisterWith(quarrowWrapper, registration, functionName);
		return listener;
	}

	static void Deregister(UQuarrowWrapper* quarrowWrapper, void (QuarrowRTT::*deregistration)(), const TCHAR* functionName);

private:
	void RegisterWith(UQuarrowWrapper* quarrowWrapper, void (QuarrowRTT::*registration)(UQWBlueprintRTTCallProxyBase*),
		const TCHAR* functionName);
};
