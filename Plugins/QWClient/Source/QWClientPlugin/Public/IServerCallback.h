#pragma once

#include "CoreMinimal.h"
#include "ServiceName.h"
#include "ServiceOperation.h"

// Receives the outcome of one server call. Exactly one of the two functions is called once the
// call is answered, failed or timed out. The call never owns its callback: the callback object
// must outlive every call that refers to it.
class QWCLIENTPLUGIN_API IServerCallback
{
public:
	virtual ~IServerCallback() = default;

	// Success: jsonData is the JSON text of the call's response entry.
	virtual void serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData) = 0;

	// Failure: an HTTP-like status, the backend's or the client's reason code and the error JSON text.
	virtual void serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode, const FString& jsonError) = 0;
};
