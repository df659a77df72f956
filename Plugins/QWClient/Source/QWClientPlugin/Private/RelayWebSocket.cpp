/*
 * Moves relay data over a WebSocket whose events arrive through delegates. The constructor binds
 * the handlers and starts the opening; they push incoming bytes to the received queue and record
 * failure or closing in m_isValid and m_ended. Outgoing packets wait in the send queue until
 * update finds the socket open, and take hands out what was received.
 */
#include "RelayWebSocket.h"

#if QW_HAS_RELAY_WEBSOCKET

#include "QWClientPlugin.h"
#include "QuarrowClient.h"
#include "WebSocketsModule.h"

namespace Quarrow
{
	RelayWebSocket::RelayWebSocket(const FString& host, int port, bool useTls, QuarrowClient* client)
		: m_client(client)
	{
		const FString url = FString::Printf(TEXT("%s%s:%d"), useTls ? TEXT("wss://") : TEXT("ws://"), *host, port);
		m_webSocket = FWebSocketsModule::Get().CreateWebSocket(url);
		if (!m_webSocket.IsValid())
		{
			// The socket could not be made: the transport can never connect.
			log(FString::Printf(TEXT("RelayWebSocket setup failed for %s"), *url));
			m_isValid = false;
			return;
		}
		// The handlers capture a raw this, so each handle is kept for the destructor to unbind.
		m_connectedHandle = m_webSocket->OnConnected().AddLambda([this]() { log(TEXT("RelayWebSocket OnConnectComplete")); });
		m_errorHandle = m_webSocket->OnConnectionError().AddLambda([this](const FString& error)
		{
			log(FString::Printf(TEXT("RelayWebSocket OnConnectError: %s"), *error));
			m_isValid = false;
			m_ended = true;
		});
		m_closedHandle = m_webSocket->OnClosed().AddLambda([this](int32, const FString&, bool)
		{
			log(TEXT("RelayWebSocket OnClosed"));
			// What arrived before the close is kept for the pump to read.
			m_isValid = false;
			m_ended = true;
		});
		m_rawMessageHandle = m_webSocket->OnRawMessage().AddLambda([this](const void* data, SIZE_T size, SIZE_T)
		{
			if (size == 0)
			{
				return;
			}
			// A fragment is queued as soon as it comes; the unnamed last parameter, the bytes
			// still to follow, is not used.
			m_receivedQueue.Push(static_cast<const uint8*>(data), static_cast<int32>(size));
		});
		// Connecting comes after the binding, so that no event is missed.
		m_webSocket->Connect();
	}

	RelayWebSocket::~RelayWebSocket()
	{
		close();
		if (m_webSocket.IsValid())
		{
			// No later event of the socket reaches this transport.
			m_webSocket->OnConnected().Remove(m_connectedHandle);
			m_webSocket->OnConnectionError().Remove(m_errorHandle);
			m_webSocket->OnClosed().Remove(m_closedHandle);
			m_webSocket->OnRawMessage().Remove(m_rawMessageHandle);
			m_webSocket.Reset();
		}
	}

	void RelayWebSocket::log(const FString& message) const
	{
		if (m_client && m_client->isLoggingEnabled())
		{
			UE_LOG(LogQuarrowRelayComms, Log, TEXT("%s"), *message);
		}
	}

	bool RelayWebSocket::isConnected()
	{
		return m_webSocket.IsValid() && m_webSocket->IsConnected();
	}

	bool RelayWebSocket::isValid()
	{
		return m_isValid;
	}

	void RelayWebSocket::update()
	{
		if (!isConnected())
		{
			return;
		}
		// Pop puts each packet into the m_sending member, which is reused from one packet to the
		// next.
		while (m_sendQueue.Pop(m_sending))
		{
			m_webSocket->Send(m_sending.GetData(), static_cast<SIZE_T>(m_sending.Num()), true);
		}
	}

	void RelayWebSocket::updateConnection()
	{
	}

	void RelayWebSocket::send(const uint8* data, int size)
	{
		if (size > 0)
		{
			m_sendQueue.Push(data, size);
		}
	}

	bool RelayWebSocket::take(TArray<uint8>& chunk)
	{
		return m_receivedQueue.Pop(chunk);
	}

	void RelayWebSocket::close()
	{
		m_isValid = false;
		m_receivedQueue.Clear();
		// A connection that has already failed or closed is not closed again, and neither is one
		// that close has ended before. 1000 is the WebSocket code for a normal closure.
		if (m_webSocket.IsValid() && !m_ended)
		{
			// Also abandons an opening that is still under way.
			m_ended = true;
			m_webSocket->Close(1000, FString());
		}
	}
}

#endif
