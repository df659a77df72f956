#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "Misc/DateTime.h"
#include "QuarrowWrapper.h"
#include "QWScriptProxy.generated.h"

// The Blueprint face of the cloud script service: running a script now, at a UTC time or some minutes
// from now, running a parent or peer script, cancelling a scheduled one, and listing scheduled and
// running ones. Every node starts one request through the node pattern of
// UQWBlueprintCallProxyBase, its pins passed on in order; the date of GetScheduledCloudScripts is the
// service's to convert.
UCLASS(MinimalAPI)
class UQWScriptProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Script")
	static UQWScriptProxy* RunScript(UQuarrowWrapper* quarrowWrapper, FString scriptName, FString jsonScriptData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Script")
	static UQWScriptProxy* ScheduleRunScriptMillisUTC(UQuarrowWrapper* quarrowWrapper, FString scriptName, FString jsonScriptData,
		int64 startDateInUTC);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Script")
	static UQWScriptProxy* ScheduleRunScriptMinutes(UQuarrowWrapper* quarrowWrapper, FString scriptName, FString jsonScriptData,
		int32 minutesFromNow);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Script")
	static UQWScriptProxy* RunParentScript(UQuarrowWrapper* quarrowWrapper, FString scriptName, FString jsonScriptData, FString parentLevel);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Script")
	static UQWScriptProxy* CancelScheduledScript(UQuarrowWrapper* quarrowWrapper, const FString& jobId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Script")
	static UQWScriptProxy* RunPeerScript(UQuarrowWrapper* quarrowWrapper, const FString& scriptName, const FString& jsonScriptData,
		const FString& peer);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Script")
	static UQWScriptProxy* RunPeerScriptAsync(UQuarrowWrapper* quarrowWrapper, const FString& scriptName, const FString& jsonScriptData,
		const FString& peer);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Script")
	static UQWScriptProxy* GetRunningOrQueuedCloudScripts(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Script")
	static UQWScriptProxy* GetScheduledCloudScripts(UQuarrowWrapper* quarrowWrapper, FDateTime startDateInUTC);
};
