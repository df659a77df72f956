/*
 * Carries a service-call node from start to answer. RunStart looks up a usable wrapper and hands
 * it to the start function; the answer returns through serverCallback or serverError, and both
 * pass through Report, which broadcasts and then runs cleanup. While m_isStarting is set, a report
 * is queued instead of broadcast. The static wrapper lookups also serve proxies that make no
 * service call.
 */
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"

#include "BlueprintProxies/QWWrapperProxy.h"
#include "Misc/EngineLoop.h"
#include "QWClientPlugin.h"
#include "QuarrowClient.h"
#include "QuarrowComms.h"
#include "QuarrowWrapper.h"
#include "UObject/Class.h"

namespace
{
	const TCHAR* const NoWrapperMessage = TEXT("No wrapper: the node was given none and no default wrapper instance is set");
	const TCHAR* const NotInitializedMessage = TEXT("The wrapper's client is not initialized");
}

UQWBlueprintCallProxyBase::UQWBlueprintCallProxyBase(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	// The garbage collector leaves rooted objects alone, so the proxy can wait for its answer with
	// no graph variable holding it. The matching RemoveFromRoot is in cleanup.
	AddToRoot();
}

void UQWBlueprintCallProxyBase::serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData)
{
	// The success callback brings no codes, so the record is given 200 and 0.
	Report(&UQWBlueprintCallProxyBase::OnSuccess, jsonData, FQW_ReturnData(serviceName.getValue(), serviceOperation.getValue(), 200, 0));
}

void UQWBlueprintCallProxyBase::serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode,
	const FString& jsonError)
{
	Report(&UQWBlueprintCallProxyBase::OnFailure, jsonError,
		FQW_ReturnData(serviceName.getValue(), serviceOperation.getValue(), statusCode, reasonCode));
}

void UQWBlueprintCallProxyBase::Report(FQuarrowCallbackDelegate UQWBlueprintCallProxyBase::*delegate, const FString& json,
	const FQW_ReturnData& record)
{
	// A released proxy has made its one report.
	if (HasBegunDestroy())
	{
		return;
	}
	// An uninitialized client shows the path: RunStart calls serverError while the flag is up, the
	// report is queued, RunStart lowers the flag, and the queued call then broadcasts. The lambda
	// copies json and record because the caller's references may be gone by then.
	if (m_isStarting)
	{
		// The graph binds its handlers only once the node has returned.
		ReportAfterNodeReturns(this, [this, delegate, json, record]() { Report(delegate, json, record); });
		return;
	}
	// The broadcast gets copies: a handler may keep or change what it receives.
	(this->*delegate).Broadcast(FString(json), FQW_ReturnData(record));
	// Has to follow the broadcast: once destruction has begun, the check at the top drops every
	// further report.
	cleanup();
}

void UQWBlueprintCallProxyBase::cleanup()
{
	// With autoCleanup off the proxy stays rooted and can report again.
	if (autoCleanup)
	{
		RemoveFromRoot();
		ConditionalBeginDestroy();
	}
}

void UQWBlueprintCallProxyBase::RunStart(UQuarrowWrapper* quarrowWrapper, const TFunction<void(UQuarrowWrapper&)>& start)
{
	m_isStarting = true;
	UQuarrowWrapper* wrapper = FindWrapper(quarrowWrapper);
	// The null test comes first, so the client is reached only through a wrapper that FindWrapper
	// has accepted.
	const int32 reason = !wrapper ? NoWrapperReason : !wrapper->getClient()->getComms()->IsInitialized() ? NotInitializedReason : 0;
	if (reason == 0)
	{
		start(*wrapper);
	}
	else
	{
		UE_LOG(LogQuarrow, Warning, TEXT("%s: %s; the node starts nothing and reports OnFailure (%d, %d)"), *GetClass()->GetName(),
			reason == NoWrapperReason ? NoWrapperMessage : NotInitializedMessage, NoWrapperStatus, reason);
		// Nothing will ever answer: the proxy goes after this one report, whatever its kind.
		autoCleanup = true;
		serverError(ServiceName(FString()), ServiceOperation(FString()), NoWrapperStatus, reason, MakeUnstartableErrorJson(reason));
	}
	// Lowered last, because start or serverError may report before returning.
	m_isStarting = false;
}

FString UQWBlueprintCallProxyBase::MakeUnstartableErrorJson(int32 reasonCode)
{
	return UQuarrowWrapper::buildErrorJson(NoWrapperStatus, reasonCode, reasonCode == NoWrapperReason ? NoWrapperMessage : NotInitializedMessage);
}

UQuarrowWrapper* UQWBlueprintCallProxyBase::FindWrapper(UQuarrowWrapper* quarrowWrapper)
{
	// The default stands in for a null pin only; a given wrapper that is invalid or has no client
	// yields null.
	UQuarrowWrapper* wrapper = quarrowWrapper ? quarrowWrapper : UQWWrapperProxy::DefaultQuarrowInstance.Get();
	return IsValid(wrapper) && wrapper->getClient() ? wrapper : nullptr;
}

UQuarrowWrapper* UQWBlueprintCallProxyBase::FindWrapperOrWarn(UQuarrowWrapper* quarrowWrapper, const TCHAR* functionName)
{
	UQuarrowWrapper* wrapper = FindWrapper(quarrowWrapper);
	if (!wrapper)
	{
		UE_LOG(LogQuarrow, Warning, TEXT("%s: no wrapper given and no default wrapper set"), functionName);
	}
	return wrapper;
}

void UQWBlueprintCallProxyBase::ReportAfterNodeReturns(UObject* node, TFunction<void()> report)
{
	// The report may hold a raw pointer to the node, so it runs only if the node still exists.
	FEngineLoop::EnqueueGameThreadTask([weakNode = MakeWeakObjectPtr(node), report = std::move(report)]() {
		if (weakNode.IsValid())
		{
			report();
		}
	});
}
