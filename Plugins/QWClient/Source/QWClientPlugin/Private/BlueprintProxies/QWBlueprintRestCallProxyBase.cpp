#include "BlueprintProxies/QWBlueprintRestCallProxyBase.h"

#include "QWClientPlugin.h"
#include "QuarrowClient.h"
#include "QuarrowWrapper.h"

#if __has_include("BlueprintProxies/QWWrapperProxy.h")
#include "BlueprintProxies/QWWrapperProxy.h"
#define QW_HAS_DEFAULT_WRAPPER 1
#else
#define QW_HAS_DEFAULT_WRAPPER 0
#endif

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
	OnCallback.Broadcast(FString(), FQW_ReturnData());
}

void UQWBlueprintRestCallProxyBase::globalError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode, const FString& jsonError)
{
	OnCallback.Broadcast(jsonError, FQW_ReturnData(serviceName.getValue(), serviceOperation.getValue(), statusCode, reasonCode));
}

void UQWBlueprintRestCallProxyBase::fileUploadCompleted(const FString& fileUploadId, const FString& jsonResponse)
{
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

QuarrowComms* UQWBlueprintRestCallProxyBase::GetCommsOfWrapper(UQuarrowWrapper* quarrowWrapper, const TCHAR* functionName)
{
	UQuarrowWrapper* wrapper = quarrowWrapper;
#if QW_HAS_DEFAULT_WRAPPER
	if (!wrapper && UQWWrapperProxy::DefaultQuarrowInstance.IsValid())
	{
		wrapper = UQWWrapperProxy::DefaultQuarrowInstance.Get();
	}
#endif
	QuarrowClient* client = wrapper ? wrapper->getClient() : nullptr;
	if (!client)
	{
		UE_LOG(LogQuarrow, Warning, TEXT("%s: no wrapper given and no default wrapper set; no listener is registered or deregistered"), functionName);
		return nullptr;
	}
	return client->getComms();
}
