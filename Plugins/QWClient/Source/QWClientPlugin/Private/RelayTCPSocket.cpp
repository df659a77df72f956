/*
 * Runs one non-blocking TCP connection that is polled from outside rather than waited on. The
 * constructor starts the connect, and updateConnection gives up on it after the deadline. Until
 * the socket is connected, send only queues packets; update then drains that queue and fills the
 * received queue, which take empties chunk by chunk. A failure clears m_isValid, which is not set
 * again after construction, while close also destroys the socket and drops unread chunks.
 */
#include "RelayTCPSocket.h"

#include "Common/TcpSocketBuilder.h"
#include "HAL/PlatformTime.h"
#include "IPAddress.h"
#include "QWClientPlugin.h"
#include "SocketSubsystem.h"
#include "Sockets.h"

#include <algorithm>

namespace Quarrow
{
	namespace
	{
		constexpr int32 ReceiveBufferSize = 4096;
	}

	RelayTCPSocket::RelayTCPSocket(const FString& host, int port)
	{
		ISocketSubsystem* subsystem = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
		m_serverAddress = subsystem->CreateInternetAddr();
		m_serverAddress->SetIp(*host, m_isValid);
		m_serverAddress->SetPort(port);
		m_isValid = m_isValid && m_serverAddress->IsValid();
		m_connectDeadline = FPlatformTime::Seconds() + ConnectTimeoutSeconds;
		if (!m_isValid)
		{
			UE_LOG(LogQuarrowRelayComms, Log, TEXT("RelayTCPSocket Socket IP address was not valid! %s"), *host);
			return;
		}
		m_socket = FTcpSocketBuilder(TEXT("TCP Socket")).AsReusable().AsNonBlocking().Build();
		if (!m_socket)
		{
			m_isValid = false;
			return;
		}
		// The connect may still be under way when this returns, so its outcome is read from the
		// connection state, here and on later calls.
		m_socket->Connect(*m_serverAddress);
		checkFailed();
		UE_LOG(LogQuarrowRelayComms, Log, TEXT("RelayTCPSocket Socket initialized"));
	}

	RelayTCPSocket::~RelayTCPSocket()
	{
		close();
	}

	void RelayTCPSocket::checkFailed()
	{
		// A socket that is still connecting does not count as failed; only the error state ends
		// the transport.
		if (m_socket && m_socket->GetConnectionState() == SCS_ConnectionError)
		{
			m_isValid = false;
		}
	}

	bool RelayTCPSocket::isConnected()
	{
		if (!m_socket)
		{
			return false;
		}
		return m_socket->GetConnectionState() == SCS_Connected;
	}

	bool RelayTCPSocket::isValid()
	{
		checkFailed();
		return m_isValid;
	}

	void RelayTCPSocket::update()
	{
		if (!m_socket || !isConnected())
		{
			// Said once per connection, not once per frame while the connect is under way.
			if (!m_loggedNotConnected)
			{
				m_loggedNotConnected = true;
				UE_LOG(LogQuarrowRelayComms, Log, TEXT("RelayTCPSocket Can't update because socket not connected"));
			}
			checkFailed();
			return;
		}

		// Write until the queue is empty or the socket takes no more.
		while (m_sendQueue.Num() > 0)
		{
			TArray<uint8>& packet = m_sendQueue[0];
			int32 sent = 0;
			if (!m_socket->Send(packet.GetData() + m_sendOffset, packet.Num() - m_sendOffset, sent) || sent <= 0)
			{
				break;
			}
			m_sendOffset += sent;
			// The socket took part of the packet. With 600 of 1000 bytes written, the next update
			// resumes at offset 600, so the byte stream stays in order.
			if (m_sendOffset < packet.Num())
			{
				break;
			}
			m_sendOffset = 0;
			// The packet reference points into the queue, so it must not be used after this
			// removal.
			m_sendQueue.RemoveAt(0);
		}

		// Read until nothing more waits, within the budget of one frame: a server that sends faster
		// than the game reads never keeps the game thread here.
		m_receiveBuffer.SetNum(ReceiveBufferSize);
		for (int32 total = 0; total < MaxReadBytesPerUpdate;)
		{
			int32 read = 0;
			// The last read shrinks to what the budget leaves: after 65000 bytes it asks for at
			// most 536.
			if (!m_socket->Recv(m_receiveBuffer.GetData(), std::min(ReceiveBufferSize, MaxReadBytesPerUpdate - total), read) || read <= 0)
			{
				break;
			}
			m_receivedQueue.Push(m_receiveBuffer.GetData(), read);
			total += read;
		}
		checkFailed();
	}

	void RelayTCPSocket::updateConnection()
	{
		checkFailed();
		if (m_isValid && !isConnected() && FPlatformTime::Seconds() > m_connectDeadline)
		{
			UE_LOG(LogQuarrowRelayComms, Log, TEXT("RelayTCPSocket connect timed out after %.0f s"), ConnectTimeoutSeconds);
			close();
		}
	}

	void RelayTCPSocket::send(const uint8* data, int size)
	{
		if (size <= 0)
		{
			return;
		}
		// Copies the bytes, so the caller may reuse its buffer at once.
		m_sendQueue.Add(TArray<uint8>(data, size));
	}

	bool RelayTCPSocket::take(TArray<uint8>& chunk)
	{
		return m_receivedQueue.Pop(chunk);
	}

	void RelayTCPSocket::close()
	{
		if (m_socket)
		{
			m_socket->Close();
			ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->DestroySocket(m_socket);
			// The null pointer makes a second close harmless, such as the destructor's after an
			// explicit one.
			m_socket = nullptr;
		}
		m_isValid = false;
		m_receivedQueue.Clear();
	}
}
