#pragma once

#include "CoreMinimal.h"

// Receiver of the RTT messages of one service: called on the game thread, inside the WebSocket
// message handler, with the JSON text that arrived. Never destroyed through this interface.
class QWCLIENTPLUGIN_API IRTTCallback
{
public:
	virtual void rttCallback(const FString& jsonData) = 0;

protected:
	~IRTTCallback() = default;
};
