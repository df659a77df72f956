#pragma once

#include "CoreMinimal.h"

#if __has_include("IWebSocket.h")
#define QW_HAS_RELAY_WEBSOCKET 1

#include "IRelaySocket.h"
#include "IWebSocket.h"

class QuarrowClient;

namespace Quarrow
{
	// The relay link over a WebSocket of the engine's WebSockets module: one binary message per
	// packet sent; received binary data is handed on in the fragments it arrives in, and the relay
	// comms cut packets from them by their length field, as on TCP.
	//
	// The transport is invalid for good once its socket could not be made (the URL), the
	// connection failed to open (the module bounds an opening by its connect time-out, 30 s by
	// default), the connection closed, or after close. What arrived before a close stays to be
	// read: the pump reads it before it treats the transport as failed. The WebSocket moves only
	// while the engine ticks.
	class RelayWebSocket : public IRelaySocket
	{
	public:
		RelayWebSocket(const FString& host, int port, bool useTls, QuarrowClient* client);
		~RelayWebSocket() override;

		bool isConnected() override;
		bool isValid() override;
		// Writes every queued packet, one binary message each, once the socket is open.
		void update() override;
		void updateConnection() override;
		// Queues the packet; packets given before the socket is open wait for it.
		void send(const uint8* data, int size) override;
		bool take(TArray<uint8>& chunk) override;
		void close() override;

	private:
		void log(const FString& message) const;

		bool m_isValid = true;
		// The connection has ended (failed, closed, or close was called).
		bool m_ended = false;
		QuarrowClient* m_client = nullptr;
		TSharedPtr<IWebSocket> m_webSocket;
		FDelegateHandle m_connectedHandle;
		FDelegateHandle m_errorHandle;
		FDelegateHandle m_closedHandle;
		FDelegateHandle m_rawMessageHandle;
		FRelayChunkQueue m_receivedQueue;
		FRelayChunkQueue m_sendQueue;
		// The packet being sent, taken from the send queue.
		TArray<uint8> m_sending;
	};
}

#else
#define QW_HAS_RELAY_WEBSOCKET 0
#endif
