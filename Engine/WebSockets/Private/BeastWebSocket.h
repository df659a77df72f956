#pragma once

#include "CoreMinimal.h"
#include "IWebSocket.h"
#include "WebSocketConnection.h"

#include <memory>

// The module's IWebSocket: the game-thread side of a socket. It holds the connection of its
// current attempt; the connection's events come back as game-thread tasks through the Handle
// functions, which broadcast them. Game thread only.
class FBeastWebSocket final : public IWebSocket, public TSharedFromThis<FBeastWebSocket>
{
public:
	explicit FBeastWebSocket(FWebSocketAddress InAddress);
	~FBeastWebSocket() override;

	void Connect() override;
	void Close(int32 Code = 1000, const FString& Reason = FString()) override;
	bool IsConnected() override;
	void Send(const FString& Data) override;
	void Send(const void* Data, SIZE_T Size, bool bIsBinary = false) override;

	FWebSocketConnectedEvent& OnConnected() override { return ConnectedEvent; }
	FWebSocketConnectionErrorEvent& OnConnectionError() override { return ConnectionErrorEvent; }
	FWebSocketClosedEvent& OnClosed() override { return ClosedEvent; }
	FWebSocketMessageEvent& OnMessage() override { return MessageEvent; }
	FWebSocketRawMessageEvent& OnRawMessage() override { return RawMessageEvent; }
	FWebSocketMessageSentEvent& OnMessageSent() override { return MessageSentEvent; }

	// The connection's reports; ignored unless they come from the current connection.
	void HandleConnected(const FWebSocketConnection& From);
	void HandleConnectionError(const FWebSocketConnection& From, const FString& Error);
	void HandleClosed(const FWebSocketConnection& From, int32 StatusCode, const FString& Reason, bool bWasClean);
	void HandleMessage(const FWebSocketConnection& From, const FIncomingMessage& Message);
	void HandleSent(const FWebSocketConnection& From, const FString& Text);

	// The code and reason that Close sends for the ones given.
	static uint16 SendableCloseCode(int32 Code);
	static std::string SendableCloseReason(const FString& Reason);

private:
	enum class EState : uint8 { Idle, Connecting, Open, Closing, Closed };

	bool IsCurrent(const FWebSocketConnection& From) const { return Connection.get() == &From; }
	void SendMessage(FOutgoingMessage&& Message);
	// A connection that the module's shutdown ended counts as ended.
	void Refresh();
	void Ended();

	const FWebSocketAddress Address;
	std::shared_ptr<FWebSocketConnection> Connection;
	EState State = EState::Idle;

	FWebSocketConnectedEvent ConnectedEvent;
	FWebSocketConnectionErrorEvent ConnectionErrorEvent;
	FWebSocketClosedEvent ClosedEvent;
	FWebSocketMessageEvent MessageEvent;
	FWebSocketRawMessageEvent RawMessageEvent;
	FWebSocketMessageSentEvent MessageSentEvent;
};
