#pragma once

#include "CoreMinimal.h"

// A plain receiver of one WebSocket adapter's events (UWinWebSocketBase::mListener), called on
// the game thread before the adapter's delegates are broadcast. The adapter never destroys it.
class QWCLIENTPLUGIN_API IWinWebSocketListener
{
public:
	virtual ~IWinWebSocketListener() = default;

	virtual void OnConnectError(const FString& error) = 0;
	virtual void OnClosed() = 0;
	virtual void OnConnectComplete() = 0;
	// One whole received message, text or binary, as bytes.
	virtual void OnReceiveData(const TArray<uint8>& data) = 0;
};
