#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWDataStreamProxy.generated.h"

// The Blueprint face of the analytics service: custom page, screen and track events, and crash
// reports. Every node starts one request through the node pattern of UQWBlueprintCallProxyBase, its
// pins passed on in order.
UCLASS(MinimalAPI)
class UQWDataStreamProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Data Stream")
	static UQWDataStreamProxy* CustomPageEvent(UQuarrowWrapper* quarrowWrapper, const FString& eventName, const FString& jsonEventProperties);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Data Stream")
	static UQWDataStreamProxy* CustomScreenEvent(UQuarrowWrapper* quarrowWrapper, const FString& eventName, const FString& jsonEventProperties);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Data Stream")
	static UQWDataStreamProxy* CustomTrackEvent(UQuarrowWrapper* quarrowWrapper, const FString& eventName, const FString& jsonEventProperties);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Data Stream")
	static UQWDataStreamProxy* SubmitCrashReport(UQuarrowWrapper* quarrowWrapper, const FString& crashType, const FString& errorMsg,
		const FString& crashJson, const FString& crashLog, const FString& userName, const FString& userEmail, const FString& userNotes,
		bool userSubmitted);
};
