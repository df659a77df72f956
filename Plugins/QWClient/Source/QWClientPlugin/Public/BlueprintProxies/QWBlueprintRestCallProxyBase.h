#pragma once

#include "CoreMinimal.h"
#include "IAutoReconnectCallback.h"
#include "IEventCallback.h"
#include "IFileUploadCallback.h"
#include "IGlobalErrorCallback.h"
#include "INetworkErrorCallback.h"
#include "IRewardCallback.h"
#include "UObject/Object.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "BlueprintProxies/QWBlueprintDelegates.h"
#include "QWBlueprintRestCallProxyBase.generated.h"

class QuarrowComms;
class UQuarrowWrapper;

// A persistent listener of the request pipeline: it implements every application-level listener
// interface and turns each notification into one broadcast of OnCallback. The comms keep one per
// kind (events, rewards, uploads, global errors, network loss, automatic re-authentication) and
// call only the interface of the kind it was registered for. Registration roots the object,
// deregistration unroots it; a notification never ends its life.
UCLASS()
class QWCLIENTPLUGIN_API UQWBlueprintRestCallProxyBase : public UObject, public IEventCallback, public IRewardCallback,
	public INetworkErrorCallback, public IGlobalErrorCallback, public IFileUploadCallback, public IAutoReconnectCallback
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintAssignable, Category = "Quarrow")
	FQuarrowRestCallbackDelegate OnCallback;

	// (jsonData, an empty record)
	virtual void eventCallback(const FString& jsonData) override;
	// (jsonData, an empty record)
	virtual void rewardCallback(const FString& jsonData) override;
	// (an empty text, an empty record)
	virtual void networkError() override;
	// (jsonError, the service, the operation, the status, the reason)
	virtual void globalError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode, const FString& jsonError) override;
	// (jsonResponse, the upload id twice, 200, 0)
	virtual void fileUploadCompleted(const FString& fileUploadId, const FString& jsonResponse) override;
	// (jsonResponse, the upload id twice, the status, the reason)
	virtual void fileUploadFailed(const FString& fileUploadId, int statusCode, int reasonCode, const FString& jsonResponse) override;
	// (jsonData, an empty record)
	virtual void autoReconnectSuccess(const FString& jsonData) override;
	// (jsonError, an empty record)
	virtual void autoReconnectFailed(const FString& jsonError) override;

	// --- The registration nodes of the listener classes ---------------------------------------------
	//
	//   return RegisterNew<ThisClass>(quarrowWrapper, &QuarrowComms::RegisterEventCallback, TEXT("RegisterEventCallback"));
	//   Deregister(quarrowWrapper, &QuarrowComms::DeregisterEventCallback, TEXT("DeregisterEventCallback"));
	//
	// The wrapper is found by the wrapper rule (UQWBlueprintCallProxyBase::FindWrapper). Without
	// one, a warning names the function; the new listener is not registered and, in the next engine
	// tick, reports once on OnCallback (the error JSON, (empty, empty, 900,
	// UQWBlueprintCallProxyBase::NoWrapperReason)) and is released.

	template <typename TListener>
	static TListener* RegisterNew(UQuarrowWrapper* quarrowWrapper, void (QuarrowComms::*registration)(UQWBlueprintRestCallProxyBase*),
		const TCHAR* functionName)
	{
		TListener* listener = NewObject<TListener>(GetTransientPackage());
		listener->RegisterWith(quarrowWrapper, registration, functionName);
		return listener;
	}

	static void Deregister(UQuarrowWrapper* quarrowWrapper, void (QuarrowComms::*deregistration)(), const TCHAR* functionName);

private:
	void RegisterWith(UQuarrowWrapper* quarrowWrapper, void (QuarrowComms::*registration)(UQWBlueprintRestCallProxyBase*),
		const TCHAR* functionName);
};
