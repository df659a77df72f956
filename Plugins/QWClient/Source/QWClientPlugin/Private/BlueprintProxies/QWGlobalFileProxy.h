#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWGlobalFileProxy.generated.h"

// The Blueprint face of the global file service: a global file's information by id or by name and
// folder, its CDN address, and a folder's file list. Every node starts one request through the node
// pattern of UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWGlobalFileProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global File")
	static UQWGlobalFileProxy* GetFileInfo(UQuarrowWrapper* quarrowWrapper, const FString& fileId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global File")
	static UQWGlobalFileProxy* GetFileInfoSimple(UQuarrowWrapper* quarrowWrapper, const FString& fileName, const FString& folderPath);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global File")
	static UQWGlobalFileProxy* GetGlobalCDNUrl(UQuarrowWrapper* quarrowWrapper, const FString& fileId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Global File")
	static UQWGlobalFileProxy* GetGlobalFileList(UQuarrowWrapper* quarrowWrapper, const FString& folderPath, bool recurse);
};
