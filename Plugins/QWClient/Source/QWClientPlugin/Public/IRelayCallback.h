#pragma once

#include "CoreMinimal.h"

// Receiver of relay payloads, called from the relay pump once per received payload: the
// sender's net id and the payload without its relay header.
class QWCLIENTPLUGIN_API IRelayCallback
{
public:
	virtual ~IRelayCallback() = default;
	virtual void relayCallback(int netId, const TArray<uint8>& data) = 0;
};
