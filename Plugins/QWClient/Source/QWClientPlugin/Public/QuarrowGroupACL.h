#pragma once

#include "CoreMinimal.h"
#include "EAcl.h"
#include "IAcl.h"
#include "UObject/Object.h"
#include "QuarrowGroupACL.generated.h"

// The access control list of a group or a group file: {"other": n, "member": m}.
UCLASS(BlueprintType)
class QWCLIENTPLUGIN_API UQuarrowGroupACL : public UObject, public IAcl
{
	GENERATED_BODY()

public:
	// What users outside the group may do.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Quarrow|ACL")
	EAcl Other = EAcl::NONE;

	// What the group's members may do.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Quarrow|ACL")
	EAcl Member = EAcl::NONE;

	// A new list in the transient package.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|ACL")
	static UQuarrowGroupACL* CreateNewGroupACL(EAcl other, EAcl member);

	UFUNCTION()
	virtual FString toJsonString() override;

	virtual TSharedRef<FJsonObject> toJsonObject() override;
};
