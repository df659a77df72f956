#pragma once

#include "CoreMinimal.h"
#include "IServerCallback.h"
#include "Templates/Function.h"
#include "UObject/Object.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "BlueprintProxies/QWBlueprintDelegates.h"
#include "QWBlueprintCallProxyBase.generated.h"

#include <functional>
#include <type_traits>

class UQuarrowWrapper;

// The base of every one-shot Blueprint node. A node is a static Blueprint function of a class
// derived from this one: it makes a proxy (rooted from its constructor on), finds the wrapper,
// starts one call with the proxy as the call's IServerCallback and returns the proxy, whose
// OnSuccess and OnFailure the graph binds. The one report broadcasts the JSON text and an
// FQW_ReturnData and then releases the proxy: it leaves the root set and its destruction begins.
//
// A node is written in one of three ways, each a line or two (ThisClass is the proxy class):
//
//   return CallService<ThisClass>(quarrowWrapper, &QuarrowClient::getIdentityService,
//       &QuarrowIdentity::attachEmailIdentity, email, password);
//   return CallWrapper<ThisClass>(quarrowWrapper, &UQuarrowWrapper::authenticateEmailPassword, email, password, forceCreate);
//   return StartCall<ThisClass>(quarrowWrapper, [&](UQuarrowWrapper& wrapper, IServerCallback* callback) {
//       wrapper.authenticateAnonymous(callback, true); });
//
// CallService calls a method of the client's service object (the accessor makes it on first use)
// with the pins in order and the proxy last; CallWrapper does the same with a method of the
// wrapper; StartCall runs any other start (overloaded methods, adapted pins) with the wrapper and
// the proxy.
//
// Reports never reach a graph before its node has returned. A node that finds no wrapper (a null
// pin and no valid default wrapper instance) or whose wrapper's client is not initialised starts
// nothing and uses no client: in the next engine tick it reports OnFailure with status 900, reason
// NoWrapperReason or NotInitializedReason and the client-side error JSON, and is released. A report
// that the pipeline makes while the node is still running is delivered in the next engine tick as
// well.
//
// Game thread only.
UCLASS()
class QWCLIENTPLUGIN_API UQWBlueprintCallProxyBase : public UObject, public IServerCallback
{
	GENERATED_BODY()

public:
	// Both delegates empty; the proxy is rooted.
	explicit UQWBlueprintCallProxyBase(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(BlueprintAssignable, Category = "Quarrow")
	FQuarrowCallbackDelegate OnSuccess;

	UPROPERTY(BlueprintAssignable, Category = "Quarrow")
	FQuarrowCallbackDelegate OnFailure;

	// OnSuccess with (the JSON text, (service, operation, 200, 0)), then the release.
	virtual void serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData) override;
	// OnFailure with (the error JSON, (service, operation, status, reason)), then the release.
	virtual void serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode,
		const FString& jsonError) override;

	// The client-side failures of a node that cannot start (with empty service and operation).
	static constexpr int32 NoWrapperStatus = 900;
	static constexpr int32 NoWrapperReason = 90500;
	static constexpr int32 NotInitializedReason = 90501;

	// --- The node pattern -------------------------------------------------------------------------

	template <typename TProxy, typename TStart>
	static TProxy* StartCall(UQuarrowWrapper* quarrowWrapper, TStart&& start)
	{
		static_assert(std::is_base_of_v<UQWBlueprintCallProxyBase, TProxy>, "a node's proxy derives from UQWBlueprintCallProxyBase");
		TProxy* proxy = NewObject<TProxy>(GetTransientPackage());
		proxy->RunStart(quarrowWrapper, [&](UQuarrowWrapper& wrapper) { start(wrapper, static_cast<IServerCallback*>(proxy)); });
		return proxy;
	}

	template <typename TProxy, typename TAccessor, typename TMethod, typename... TArgs>
	static TProxy* CallService(UQuarrowWrapper* quarrowWrapper, TAccessor service, TMethod method, const TArgs&... args)
	{
		return StartCall<TProxy>(quarrowWrapper, [&](auto& wrapper, IServerCallback* callback) {
			(std::invoke(service, *wrapper.getClient())->*method)(args..., callback);
		});
	}

	template <typename TProxy, typename TMethod, typename... TArgs>
	static TProxy* CallWrapper(UQuarrowWrapper* quarrowWrapper, TMethod method, const TArgs&... args)
	{
		return StartCall<TProxy>(quarrowWrapper, [&](auto& wrapper, IServerCallback* callback) { (wrapper.*method)(args..., callback); });
	}

	// --- The wrapper rule -------------------------------------------------------------------------

	// The wrapper pin when it is not null, else the default wrapper instance when it is valid
	// (UQWWrapperProxy::DefaultQuarrowInstance). A wrapper whose destruction has begun counts as
	// none; the default never stands in for a pin that names one.
	static UQuarrowWrapper* FindWrapper(UQuarrowWrapper* quarrowWrapper);
	// FindWrapper, with a warning naming the function when there is no wrapper: for the Blueprint
	// functions that answer at once.
	static UQuarrowWrapper* FindWrapperOrWarn(UQuarrowWrapper* quarrowWrapper, const TCHAR* functionName);

	// Runs report in the next engine tick (the game-thread tasks of FEngineLoop::Tick), unless the
	// node's destruction has begun by then: the road of every report that must wait until the node
	// that made it has returned. Works with and without a world.
	static void ReportAfterNodeReturns(UObject* node, TFunction<void()> report);

	// The error JSON of a node that cannot start.
	static FString MakeUnstartableErrorJson(int32 reasonCode);

protected:
	// Released after its one report; the RTT proxy, which reports many times, clears it.
	bool autoCleanup = true;

private:
	// Starts the call, or reports why it cannot start.
	void RunStart(UQuarrowWrapper* quarrowWrapper, const TFunction<void(UQuarrowWrapper&)>& start);
	void Report(FQuarrowCallbackDelegate UQWBlueprintCallProxyBase::*delegate, const FString& json, const FQW_ReturnData& record);
	// With autoCleanup: leaves the root set and begins destruction.
	void cleanup();

	// True while the node that made the proxy is running.
	bool m_isStarting = false;
};
