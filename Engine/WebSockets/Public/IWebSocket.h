#pragma once

#include "CoreMinimal.h"

// One WebSocket client connection ("ws://" or "wss://"), made by FWebSocketsModule::CreateWebSocket.
//
// Every event is broadcast on the game thread inside the engine tick (FEngineLoop::Tick), in the
// order in which it happened on the connection; never inside Connect, Send or Close. A
// connection's messages always come before its closing event.
//
// Of the events of one Connect, exactly one of OnConnectionError and OnClosed ends it:
// - OnConnectionError: the connection never opened (name not found, refused, TLS handshake or
//   certificate refused, upgrade refused, time-out), or Close was called before it opened.
// - OnClosed: the connection had opened. bWasClean is true when the closing handshake was
//   completed (either side may have begun it); StatusCode and Reason are those of the peer's close
//   frame (1005 when it held no code). When the connection broke without that handshake (the peer
//   vanished, the TCP connection was reset, a protocol violation), bWasClean is false, StatusCode
//   is 1006 (1002, 1007 or 1009 when this side failed the connection for a protocol error, invalid
//   UTF-8 or an oversized message) and Reason tells what happened.
//
// A socket can connect again once its earlier connection has ended.
class IWebSocket
{
public:
	DECLARE_MULTICAST_DELEGATE(FWebSocketConnectedEvent);
	DECLARE_MULTICAST_DELEGATE_OneParam(FWebSocketConnectionErrorEvent, const FString& /* Error */);
	DECLARE_MULTICAST_DELEGATE_ThreeParams(FWebSocketClosedEvent, int32 /* StatusCode */, const FString& /* Reason */, bool /* bWasClean */);
	DECLARE_MULTICAST_DELEGATE_OneParam(FWebSocketMessageEvent, const FString& /* MessageString */);
	DECLARE_MULTICAST_DELEGATE_ThreeParams(FWebSocketRawMessageEvent, const void* /* Data */, SIZE_T /* Size */, SIZE_T /* BytesRemaining */);
	DECLARE_MULTICAST_DELEGATE_OneParam(FWebSocketMessageSentEvent, const FString& /* MessageString */);

	virtual ~IWebSocket() = default;

	// Opens the connection. Ignored (and logged) while a connection is opening, open or closing.
	virtual void Connect() = 0;
	// Begins the closing handshake with the code and the reason (at most 123 bytes of UTF-8; a
	// longer reason is cut). A code that may not be sent (other than 1000-1003, 1007-1014 and
	// 3000-4999) becomes 1000. Messages sent before are written first. Before the connection opened, the
	// attempt is abandoned and ends with OnConnectionError.
	virtual void Close(int32 Code = 1000, const FString& Reason = FString()) = 0;
	// True from OnConnected until Close is called or the connection ends.
	virtual bool IsConnected() = 0;
	// Sends one text message (UTF-8 on the wire). While not connected the message is dropped and
	// a warning logged.
	virtual void Send(const FString& Data) = 0;
	// Sends one binary message (or a text message when bIsBinary is false: the bytes must then be
	// UTF-8). While not connected the message is dropped and a warning logged.
	virtual void Send(const void* Data, SIZE_T Size, bool bIsBinary = false) = 0;

	virtual FWebSocketConnectedEvent& OnConnected() = 0;
	virtual FWebSocketConnectionErrorEvent& OnConnectionError() = 0;
	virtual FWebSocketClosedEvent& OnClosed() = 0;
	// Each complete text message, once, as a whole.
	virtual FWebSocketMessageEvent& OnMessage() = 0;
	// Each received fragment of every message (text and binary), in order: a fragment is one frame
	// as the peer sent it, or a piece of at most FWebSocketsModule::GetReceiveFragmentSize bytes of
	// a longer frame. BytesRemaining counts the bytes of the message that follow this fragment; it
	// is 0 for the last. A message's fragments are broadcast once the whole message has arrived,
	// before its OnMessage; an empty message has one fragment of size 0. A message cut off by the
	// end of the connection is not delivered at all.
	virtual FWebSocketRawMessageEvent& OnRawMessage() = 0;
	// Each text message sent with Send(const FString&), once it has been written.
	virtual FWebSocketMessageSentEvent& OnMessageSent() = 0;
};
