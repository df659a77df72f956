/*
 * Creates access objects and writes them as JSON whose single field, "other", holds the access
 * level as a number.
 */
#include "QuarrowACL.h"

#include "QuarrowWrapper.h"
#include "UObject/Package.h"

UQuarrowACL* UQuarrowACL::CreateNewACL(EAcl access)
{
	// Nothing here roots the object against garbage collection.
	UQuarrowACL* acl = NewObject<UQuarrowACL>(GetTransientPackage());
	acl->Other = access;
	return acl;
}

FString UQuarrowACL::toJsonString()
{
	return UQuarrowWrapper::GetJsonString(toJsonObject());
}

TSharedRef<FJsonObject> UQuarrowACL::toJsonObject()
{
	TSharedRef<FJsonObject> json = MakeShared<FJsonObject>();
	json->SetNumberField(TEXT("other"), static_cast<uint8>(Other));
	return json;
}
