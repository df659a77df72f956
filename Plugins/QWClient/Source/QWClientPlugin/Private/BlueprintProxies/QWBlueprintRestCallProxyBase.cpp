/*
 * Funnels events, rewards, network and global errors, file uploads and auto-reconnect results into
 * the single OnCallback delegate, so handlers tell them apart by the text and the return record.
 * RegisterWith attaches a proxy to the comms through a member function pointer, and Deregister
 * detaches through another.
 */
#include "BlueprintProxies/QWBlueprintRestCallProxyBase.h"

#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowClient.h"
#include "QuarrowComms.h"
#include "QuarrowWrapper.h"

void UQWBlueprintRestCallProxyBase::eventCallback(const FString& jsonData)
{
	OnCallback.Broadcast(jsonData, FQW_ReturnData());
}

void UQWBlueprintRestCallProxyBase::rewardCallback(const FString& jsonData)
{
	OnCallback.Broadcast(jsonData, FQW_ReturnData());
}

void UQWBlueprintRestCallProxyBase::networkError()
{
	// There is no server answer to pass on, so handlers get an empty string and a default record.
	OnCallback.Broadcast(FString(), FQW_ReturnData());
}

void UQWBlueprintRestCallProxyBase::globalError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode, const FString& jsonError)
{
	OnCallback.Broadcast(jsonError, FQW_ReturnData(serviceName.getValue(), serviceOperation.getValue(), statusCode, reasonCode));
}

void UQWBlueprintRestCallProxyBase::fileUploadCompleted(const FString& fileUploadId, const FString& jsonResponse)
{
	// An upload has no service or operation name, so its id fills both places in the record;
	// success is given as 200 and 0.
	OnCallback.Broadcast(jsonResponse, FQW_ReturnData(fileUploadId, fileUploadId, 200, 0));
}

void UQWBlueprintRestCallProxyBase::fileUploadFailed(const FString& fileUploadId, int statusCode, int reasonCode, const FString& jsonResponse)
{
	OnCallback.Broadcast(jsonResponse, FQW_ReturnData(fileUploadId, fileUploadId, statusCode, reasonCode));
}

void UQWBlueprintRestCallProxyBase::autoReconnectSuccess(const FString& jsonData)
{
	OnCallback.Broadcast(jsonData, FQW_ReturnData());
}

void UQWBlueprintRestCallProxyBase::autoReconnectFailed(const FString& jsonError)
{
	OnCallback.Broadcast(jsonError, FQW_ReturnData());
}

void UQWBlueprintRestCallProxyBase::RegisterWith(UQuarrowWrapper* quarrowWrapper,
	void (QuarrowComms::*registration)(UQWBlueprintRestCallProxyBase*), const TCHAR* functionName)
{
	// Being constexpr, it can be used in the lambda below without a capture.
	constexpr int32 reason = UQWBlueprintCallProxyBase::NoWrapperReason;
	// The registration runs only when a client is returned. The lambda holds the report for a
	// missing wrapper, with the same status, reason and error JSON that a service-call node gives.
	if (QuarrowClient* client = UQWBlueprintCallProxyBase::ClientForListener(this, quarrowWrapper, functionName, [this]() {
			OnCallback.Broadcast(UQWBlueprintCallProxyBase::MakeUnstartableErrorJson(reason),
				FQW_ReturnData(FString(), FString(), UQWBlueprintCallProxyBase::NoWrapperStatus, reason));
		}))
	{
		(client->getComms()->*registration)(this);
	}
}

void UQWBlueprintRestCallProxyBase::Deregister(UQuarrowWrapper* quarrowWrapper, void (QuarrowComms::*deregistration)(), const TCHAR* functionName)
{
	// The deregistration method takes no listener, so a caller cannot name which proxy to remove.
	UQWBlueprintCallProxyBase::WithClient(quarrowWrapper, functionName, [&](QuarrowClient& client) { (client.getComms()->*deregistration)(); });
}
