#pragma once

#include "CoreMinimal.h"

// Application-wide listener for the outcome of an automatic re-authentication after the session
// expired: the JSON text of the authentication's result, or its error JSON.
class QWCLIENTPLUGIN_API IAutoReconnectCallback
{
public:
	virtual ~IAutoReconnectCallback() = default;
	virtual void autoReconnectSuccess(const FString& jsonData) = 0;
	virtual void autoReconnectFailed(const FString& jsonError) = 0;
};
