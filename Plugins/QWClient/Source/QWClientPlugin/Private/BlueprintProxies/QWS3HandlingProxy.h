#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWS3HandlingProxy.generated.h"

// The Blueprint face of the downloadable file service: the files of a category that changed
// against the details the caller holds, a category's file list, and a file's CDN address. Every
// node starts one request through the node pattern of UQWBlueprintCallProxyBase, its pins passed on
// in order.
UCLASS(MinimalAPI)
class UQWS3HandlingProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|S3 Handling")
	static UQWS3HandlingProxy* GetUpdatedFiles(UQuarrowWrapper* quarrowWrapper, FString category, FString fileDetails);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|S3 Handling")
	static UQWS3HandlingProxy* GetFileList(UQuarrowWrapper* quarrowWrapper, FString category);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|S3 Handling")
	static UQWS3HandlingProxy* GetCDNUrl(UQuarrowWrapper* quarrowWrapper, const FString& fileId);
};
