#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

// An access control list as the services read it: its JSON form, sent under the service's key
// ("acl" and the like) when an item is created or updated.
class QWCLIENTPLUGIN_API IAcl
{
public:
	virtual ~IAcl() = default;

	// The pretty-printed text of toJsonObject.
	virtual FString toJsonString() = 0;

	// A new JSON object holding the list.
	virtual TSharedRef<FJsonObject> toJsonObject() = 0;
};
