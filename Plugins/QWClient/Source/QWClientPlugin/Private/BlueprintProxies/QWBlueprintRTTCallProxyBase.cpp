#include "BlueprintProxies/QWBlueprintRTTCallProxyBase.h"

#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowClient.h"
#include "QuarrowRTT.h"

UQWBlueprintRTTCallProxyBase::UQWBlueprintRTTCallProxyBase(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	AddToRoot();
}

void UQWBlueprintRTTCallProxyBase::rttCallback(const FString& jsonData)
{
	// A broadcast copies the text for its handlers: none bound, nothing to copy.
	if (OnRTTCallback.IsBound())
	{
		OnRTTCallback.Broadcast(jsonData);
	}
}

void UQWBlueprintRTTCallProxyBase::RegisterWith(UQuarrowWrapper* quarrowWrapper,
	void (QuarrowRTT::*registration)(UQWBlueprintRTTCallProxyBase*), const TCHAR* functionName)
{
	if (QuarrowClient* client = UQWBlueprintCallProxyBase::ClientForListener(this, quarrowWrapper, functionName, [this]() {
			rttCallback(UQWBlueprintCallProxyBase::MakeUnstartableErrorJson(UQWBlueprintCallProxyBase::NoWrapperReason));
		}))
	{
		(client->getRTTService()->*registration)(this);
	}
}

void UQWBlueprintRTTCallProxyBase::Deregister(UQuarrowWrapper* quarrowWrapper, void (QuarrowRTT::*deregistration)(), const TCHAR* functionName)
{
	UQWBlueprintCallProxyBase::WithClient(quarrowWrapper, functionName, [&](QuarrowClient& client) { (client.getRTTService()->*deregistration)(); });
}
