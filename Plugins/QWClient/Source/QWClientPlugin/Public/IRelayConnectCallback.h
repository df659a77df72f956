#pragma once

#include "CoreMinimal.h"

// Receiver of the outcome of a relay connect, called from the relay pump inside runCallbacks:
// success with the connection's JSON text, failure with a plain error message (also when an
// established link is lost).
class QWCLIENTPLUGIN_API IRelayConnectCallback
{
public:
	virtual ~IRelayConnectCallback() = default;
	virtual void relayConnectSuccess(const FString& jsonResponse) = 0;
	virtual void relayConnectFailure(const FString& errorMessage) = 0;
};
