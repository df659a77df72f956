#pragma once

#include "CoreMinimal.h"
#include "EAcl.h"
#include "IAcl.h"
#include "UObject/Object.h"
#include "QuarrowACL.generated.h"

// The access control list of an entity, a global entity or a custom entity: {"other": n}.
UCLASS(BlueprintType)
class QWCLIENTPLUGIN_API UQuarrowACL : public UObject, public IAcl
{
	GENERATED_BODY()

public:
	// What other users may do with the item.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Quarrow|ACL")
	EAcl Other = EAcl::NONE;

	// A new list in the transient package.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|ACL")
	static UQuarrowACL* CreateNewACL(EAcl access);

	UFUNCTION()
	virtual FString toJsonString() override;

	virtual TSharedRef<FJsonObject> toJsonObject() override;
};
