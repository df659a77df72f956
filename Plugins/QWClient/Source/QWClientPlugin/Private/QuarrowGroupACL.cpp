/*
 * Holds a pair of access levels in a UObject and turns them into JSON, as an object or as text.
 */
#include "QuarrowGroupACL.h"

#include "QuarrowWrapper.h"
#include "UObject/Package.h"

UQuarrowGroupACL* UQuarrowGroupACL::CreateNewGroupACL(EAcl other, EAcl member)
{
	// Nothing here roots the object, so a caller keeping it across garbage collection must hold
	// its own reference.
	UQuarrowGroupACL* acl = NewObject<UQuarrowGroupACL>(GetTransientPackage());
	acl->Other = other;
	acl->Member = member;
	return acl;
}

FString UQuarrowGroupACL::toJsonString()
{
	return UQuarrowWrapper::GetJsonString(toJsonObject());
}

TSharedRef<FJsonObject> UQuarrowGroupACL::toJsonObject()
{
	TSharedRef<FJsonObject> json = MakeShared<FJsonObject>();
	json->SetNumberField(TEXT("other"), static_cast<uint8>(Other));
	json->SetNumberField(TEXT("member"), static_cast<uint8>(Member));
	return json;
}
