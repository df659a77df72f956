#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "IServerCallback.h"
#include "QWRTTConnectionStatus.h"
#include "QWRTTConnectionType.h"
#include "QWWebsocketStatus.h"

class QuarrowClient;
class UClass;
class UQWBlueprintRTTCallProxyBase;
class UQWRTTCommsProxy;
class UQWRTTProxy;
class UWinWebSocketBase;

// The RTT link of one client: the real-time event connection to the backend over WebSocket.
//
// Enabling asks the backend for a connection ("rttRegistration" "REQUEST_CLIENT_CONNECTION"),
// opens "wss://host:port/?<auth pairs>" to the first "ws" endpoint of the answer (only when its
// "ssl" is true), sends CONNECT when the socket opens, learns the connection id and the heartbeat
// interval from the server's CONNECT reply, and then sends a HEARTBEAT every interval and expects
// its reply within the reply wait. Received messages are routed at once, inside the WebSocket
// handler, to the listener registered for their service; the link's own events go to the RTT
// proxy that enabled it.
//
// States: DISCONNECTED -> (enable) CONNECTING -> (server's CONNECT) CONNECTED. Every failure, in
// CONNECTING or CONNECTED, is reported once to the kept proxy and requests a teardown, which the
// next pump carries out: DISCONNECTING, then DISCONNECTED with the adapter, the sink and the proxy
// released. Failures that follow the first before that pump are not reported again.
//
// Owned by the client, which pumps it after the request pipeline. Game thread only; nothing waits.
class QWCLIENTPLUGIN_API QuarrowRTTComms : public IServerCallback
{
public:
	explicit QuarrowRTTComms(QuarrowClient* client);
	virtual ~QuarrowRTTComms();

	QuarrowRTTComms(const QuarrowRTTComms&) = delete;
	QuarrowRTTComms& operator=(const QuarrowRTTComms&) = delete;

	static constexpr double DefaultHeartbeatSeconds = 10.0;
	static constexpr double DefaultHeartbeatReplyWait = 2.0;

	// Refused (nothing reported, the proxy not kept) while CONNECTED or CONNECTING. Without a
	// session or with the kill switch engaged, keeps the proxy and decides at the next pump: the
	// registration is sent then if the client has authenticated meanwhile, else 403/90600 is
	// reported. Otherwise keeps the proxy, sends the registration and becomes CONNECTING. A proxy
	// that a new enable replaces is released.
	void enableRTT(QWRTTConnectionType connectionType, UQWRTTProxy* proxy);
	// Whether the link holds this proxy, to report to it and to release it in its teardown.
	bool keepsProxy(const UQWRTTProxy* proxy) const { return proxy && m_rttProxy == proxy; }
	// While CONNECTED or CONNECTING: reports 400/-1 (403/80300 "DisableRTT Called") and tears the
	// link down at the next pump. While an enable waits for a session: calls it off; its proxy
	// hears the same report and is released at once.
	void disableRTT();
	// The link's per-tick step, called from QuarrowClient::runCallbacks on the game thread.
	void RunCallbacks();
	// The teardown: releases the adapter, the sink and the proxy; DISCONNECTED.
	void disconnect();

	// Sends the registration request with the callback.
	void requestClientConnection(IServerCallback* callback);

	// --- Listeners by service (names stored in lower case, compared without regard to case) ----
	// A listener may serve several services; one that is replaced or deregistered is unrooted only
	// when no other service still routes to it.
	void registerRTTCallback(const ServiceName& serviceName, UQWBlueprintRTTCallProxyBase* listener);
	void deregisterRTTCallback(const ServiceName& serviceName);
	void deregisterAllRTTCallbacks();
	void processRegisteredListeners(const FString& service, const FString& operation, const FString& jsonData);

	// --- State --------------------------------------------------------------------------------
	QWRTTConnectionStatus getConnectionStatus() const { return m_connectionStatus; }
	QWWebsocketStatus getWebsocketStatus() const { return m_websocketStatus; }
	// The connection id ("cxId") of the RTT link; empty until the link has connected.
	const FString& getConnectionId() const { return m_connectionId; }
	const FString& getEventServer() const { return m_eventServer; }
	double getHeartbeatSeconds() const { return m_heartbeatSeconds; }
	double getHeartbeatReplyWait() const { return m_heartbeatReplyWait; }
	// Values below 1 second are ignored; the reply wait is lowered to the interval when larger.
	void setHeartbeatSeconds(double seconds);

	// --- IServerCallback: the registration reply ------------------------------------------------
	virtual void serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData) override;
	virtual void serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode,
		const FString& jsonError) override;

	// --- WebSocket events, from the sink ------------------------------------------------------
	void websocket_OnOpen();
	void webSocket_OnClose();
	// One whole message as UTF-8 bytes.
	void webSocket_OnMessage(const TArray<uint8>& data);
	void webSocket_OnError(const FString& error);

	// The adapter class the link makes; a test puts a scripted subclass here. Null: the adapter.
	static void SetWebSocketClassForTests(UClass* webSocketClass);

private:
	friend class FRTTCommsTestPeer;
	friend class FRelayCommsTestPeer;
	class FRegistrationCall;

	// One whole message: its UTF-8 bytes and their text.
	void onRecv(const TArray<uint8>& bytes, const FString& text);
	// The text of the last received message, kept as room for the next one's.
	FString m_receivedText;
	void startWebSocket();
	FString buildUrl(bool maskValues) const;
	void reportSuccess(const FString& jsonData);
	// The first failure since the last teardown reaches the proxy; later ones are dropped.
	void reportFailure(const ServiceName& service, const ServiceOperation& operation, int32 status, int32 reason, const FString& json);
	// A failure of the link itself: 400/-1 with the client-side error JSON of (403, reason, message).
	void linkEvent(const FString& operation, int32 reason, const FString& message);
	void requestTeardown() { m_disconnectRequested = true; }
	void releaseProxy();
	// Forgets the call; true when its attempt is the current one.
	bool registrationReplied(FRegistrationCall* call, uint32 attempt);

	QuarrowClient* m_client;
	UQWRTTProxy* m_rttProxy = nullptr;
	TMap<FString, UQWBlueprintRTTCallProxyBase*> m_rttBlueprintCallbacks;
	UWinWebSocketBase* m_webSocket = nullptr;
	UQWRTTCommsProxy* m_commsProxy = nullptr;
	FString m_connectionId;
	FString m_eventServer;
	TSharedPtr<FJsonObject> m_auth;
	TSharedPtr<FJsonObject> m_endpoint;
	TSharedPtr<FJsonObject> m_disconnectJson;
	// Seconds of the platform clock, as doubles: a float of the clock loses the interval.
	double m_heartbeatSeconds = DefaultHeartbeatSeconds;
	double m_heartbeatReplyWait = DefaultHeartbeatReplyWait;
	double m_idleTime = 0.0;
	double m_lastTime = 0.0;
	bool m_heartbeatReplied = true;
	bool m_heartbeatSent = false;
	QWRTTConnectionStatus m_connectionStatus = QWRTTConnectionStatus::DISCONNECTED;
	QWWebsocketStatus m_websocketStatus = QWWebsocketStatus::NONE;
	bool m_disconnectRequested = false;
	bool m_enableBeforeAuthPending = false;
	QWRTTConnectionType m_connectionType = QWRTTConnectionType::WEBSOCKET;

	// Registration requests in flight; a reply counts only for the attempt that sent it.
	TArray<FRegistrationCall*> m_registrations;
	uint32 m_attempt = 0;

	static UClass* s_webSocketClass;
};
