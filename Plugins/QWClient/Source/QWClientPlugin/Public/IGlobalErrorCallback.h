#pragma once

#include "CoreMinimal.h"
#include "ServiceName.h"
#include "ServiceOperation.h"

// Application-wide listener for failed calls: receives every error that a call's own callback
// receives (and the backend's errors of calls that have no callback).
class QWCLIENTPLUGIN_API IGlobalErrorCallback
{
public:
	virtual ~IGlobalErrorCallback() = default;
	virtual void globalError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode, const FString& jsonError) = 0;
};
