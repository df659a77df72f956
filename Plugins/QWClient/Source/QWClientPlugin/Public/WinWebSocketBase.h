#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ScriptDelegates.h"
#include "WinWebSocketBase.generated.h"

class IWebSocket;
class IWinWebSocketListener;
class QuarrowClient;

DECLARE_LOG_CATEGORY_EXTERN(WinWebSocket, Log, All);

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FWinWebSocketReceiveData, const TArray<uint8>&, data);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FWinWebSocketReceiveMessage, FString, data);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FWinWebSocketConnected);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FWinWebSocketClosed);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FWinWebSocketConnectError, FString, error);

// Wraps one WebSocket of the engine's WebSockets module and turns its events into calls on an
// optional plain listener and broadcasts of five dynamic delegates, in that order, on the game
// thread. Every event handler holds the adapter weakly.
//
// Received data: the engine hands a message over in fragments; the adapter joins them and hands
// on each message once, whole, when no bytes of it are still to come (OnReceiveData and the
// listener's OnReceiveData). A message of more than MaxMessageBytes is dropped whole (a warning
// while logging is on), whatever its first fragment announces. The room of the largest message
// so far is kept for the next one until the adapter is released. Complete text messages also go
// to OnReceiveMessage when it was bound before SetupSocket.
//
// The owner makes the adapter with NewObject in the transient package and roots it, binds the
// delegates or sets mListener, calls SetupSocket and Connect, and at the end calls ResetCallbacks
// and Close and releases it. Log lines (category WinWebSocket, one in LogTemp) are written only
// while the client's logging switch is on.
UCLASS()
class QWCLIENTPLUGIN_API UWinWebSocketBase : public UObject
{
	GENERATED_BODY()

public:
	// Loads the engine's WebSockets module.
	UWinWebSocketBase();

	// The largest message that is joined and handed on: the engine's own default limit on a
	// message. Another engine may hand on more, and the count of bytes still to come is the
	// peer's, so neither the room reserved nor the joined size goes past it.
	static constexpr SIZE_T MaxMessageBytes = 16 * 1024 * 1024;

	FWinWebSocketReceiveData OnReceiveData;
	FWinWebSocketReceiveMessage OnReceiveMessage;
	FWinWebSocketConnected OnConnectComplete;
	FWinWebSocketClosed OnClosed;
	FWinWebSocketConnectError OnConnectError;

	IWinWebSocketListener* mListener = nullptr;
	QuarrowClient* mClient = nullptr;
	TSharedPtr<IWebSocket> mWebSocket;
	FString mUrl;
	bool mLoggingEnabled = false;

	// Prepares a socket for the URL without connecting. A null client keeps the earlier one. An
	// empty URL, or one the module makes no socket for, is reported through OnConnectError only
	// ("URL is empty", "WebSocket couldn't setup"), before the call returns.
	virtual void SetupSocket(const FString& url, QuarrowClient* in_client);
	// Connects a socket that is set and not connected; otherwise nothing.
	virtual void Connect();
	// Sends one text message while connected; otherwise the text is dropped.
	virtual void SendText(const FString& data);
	// Begins closing the socket (1000, no reason).
	virtual void Close();
	// Forgets the listener and every delegate binding.
	void ResetCallbacks();

	virtual void BeginDestroy() override;

protected:
	bool IsLogging() const;
	// The engine events, joined and passed on.
	void HandleMessage(const FString& message);
	void HandleRawMessage(const void* data, SIZE_T size, SIZE_T bytesRemaining);
	void HandleConnected();
	void HandleClosed(int32 statusCode, const FString& reason, bool wasClean);
	void HandleConnectionError(const FString& error);
	void DeliverData(const TArray<uint8>& data);

private:
	void UnbindSocket();
	// A message cut off by the end of the connection, or by a new setup, is forgotten with its room.
	void ForgetMessage();
	void WarnDropped(SIZE_T messageBytes) const;

	// The fragments of the message being received, in room kept from one message to the next.
	TArray<uint8> mPendingMessage;
	bool mJoining = false;
	// The message being received is larger than MaxMessageBytes: its fragments are let go.
	bool mDropping = false;
};
