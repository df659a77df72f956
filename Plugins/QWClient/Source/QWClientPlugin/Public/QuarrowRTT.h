#pragma once

#include "CoreMinimal.h"
#include "QWRTTConnectionStatus.h"
#include "QWRTTConnectionType.h"

class IServerCallback;
class QuarrowClient;
class QuarrowRTTComms;
class UQWBlueprintRTTCallProxyBase;
class UQWRTTProxy;

// The RTT service as the game and the Blueprint layer see it: forwards to the client's RTT link
// (QuarrowRTTComms) and sends the link's one service call, the connection request. Made by the
// client on first use (QuarrowClient::getRTTService) and owned by it. Game thread only.
class QWCLIENTPLUGIN_API QuarrowRTT
{
public:
	QuarrowRTT(QuarrowRTTComms* comms, QuarrowClient* client);

	// "rttRegistration" "REQUEST_CLIENT_CONNECTION" with an empty object, answered to the callback.
	void requestClientConnection(IServerCallback* callback);
	void enableRTT(QWRTTConnectionType connectionType, UQWRTTProxy* proxy);
	void disableRTT();
	// True exactly while CONNECTED.
	bool isRTTEnabled() const;
	QWRTTConnectionStatus getConnectionStatus() const;
	// The link's connection id; empty while not connected. Read by the relay's CONNECT.
	const FString& getRTTConnectionId() const;
	// Seconds between heartbeats; values below 1 are ignored.
	void setRTTHeartBeatSeconds(int32 seconds);

	void deregisterAllRTTCallbacks();
	void registerRTTEventCallback(UQWBlueprintRTTCallProxyBase* listener);
	void deregisterRTTEventCallback();
	void registerRTTChatCallback(UQWBlueprintRTTCallProxyBase* listener);
	void deregisterRTTChatCallback();
	void registerRTTMessagingCallback(UQWBlueprintRTTCallProxyBase* listener);
	void deregisterRTTMessagingCallback();
	void registerRTTPresenceCallback(UQWBlueprintRTTCallProxyBase* listener);
	void deregisterRTTPresenceCallback();
	void registerRTTLobbyCallback(UQWBlueprintRTTCallProxyBase* listener);
	void deregisterRTTLobbyCallback();

private:
	QuarrowRTTComms* m_commsRTT;
};
