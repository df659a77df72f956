#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWBlockchainProxy.generated.h"

// The Blueprint face of the blockchain service: the items and the uniqs of a blockchain
// integration. Every node starts one request through the node pattern of
// UQWBlueprintCallProxyBase, its pins passed on in order. Every pin name carries the prefix in_, and
// the class is declared without the minimal-API marking.
UCLASS()
class UQWBlockchainProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Blockchain")
	static UQWBlockchainProxy* GetBlockchainItems(UQuarrowWrapper* in_quarrowWrapper, FString in_integrationID, FString in_contextJson);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Blockchain")
	static UQWBlockchainProxy* GetUniqs(UQuarrowWrapper* in_quarrowWrapper, FString in_integrationID, FString in_contextJson);
};
