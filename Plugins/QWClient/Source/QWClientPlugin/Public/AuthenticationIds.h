#pragma once

#include "CoreMinimal.h"
#include "AuthenticationIds.generated.h"

// The three strings of one advanced login, attach or merge.
USTRUCT(BlueprintType)
struct QWCLIENTPLUGIN_API FAuthenticationIds
{
	GENERATED_BODY()

	// The identity: account id, user name or e-mail address; sent as "externalId".
	UPROPERTY(BlueprintReadWrite, Category = "Quarrow")
	FString externalId;

	// The proof of the identity: password, token or ticket; sent as "authenticationToken".
	UPROPERTY(BlueprintReadWrite, Category = "Quarrow")
	FString authenticationToken;

	// The external authentication service that checks the identity (logins of the kind
	// External); sent as "externalAuthName", and only when not empty.
	UPROPERTY(BlueprintReadWrite, Category = "Quarrow")
	FString authenticationSubType;
};
