#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWMailProxy.generated.h"

// The Blueprint face of the mail service: a basic e-mail to a player's profile, and e-mails described
// by service parameters to a profile, an address or a list of addresses. Every node starts one
// request through the node pattern of UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWMailProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Mail")
	static UQWMailProxy* SendBasicEmail(UQuarrowWrapper* quarrowWrapper, const FString& profileId, const FString& subject, const FString& body);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Mail")
	static UQWMailProxy* SendAdvancedEmail(UQuarrowWrapper* quarrowWrapper, const FString& profileId, const FString& jsonServiceParams);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Mail")
	static UQWMailProxy* SendAdvancedEmailByAddress(UQuarrowWrapper* quarrowWrapper, const FString& emailAddress,
		const FString& jsonServiceParams);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Mail")
	static UQWMailProxy* SendAdvancedEmailByAddresses(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& emailAddresses,
		const FString& jsonServiceParams);
};
