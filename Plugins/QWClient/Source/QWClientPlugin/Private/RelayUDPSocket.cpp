#include "RelayUDPSocket.h"

#include "Common/UdpSocketBuilder.h"
#include "IPAddress.h"
#include "QWClientPlugin.h"
#include "SocketSubsystem.h"
#include "Sockets.h"

namespace Quarrow
{
	namespace
	{
		constexpr int32 BufferSize = 2 * 1024 * 1024;
		constexpr int32 ReceiveBufferSize = 57344;
	}

	RelayUDPSocket::RelayUDPSocket(const FString& host, int port)
	{
		ISocketSubsystem* subsystem = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
		m_serverAddress = subsystem->CreateInternetAddr();
		m_serverAddress->SetIp(*host, m_isValid);
		m_serverAddress->SetPort(port);
		m_isValid = m_isValid && m_serverAddress->IsValid();
		m_sourceAddress = subsystem->CreateInternetAddr();
		if (!m_isValid)
		{
			UE_LOG(LogQuarrowRelayComms, Log, TEXT("RelayUDPSocket Socket IP address was not valid! %s"), *host);
			return;
		}
		m_socket = FUdpSocketBuilder(TEXT("UDP Socket"))
			.WithBroadcast()
			.AsReusable()
			.AsNonBlocking()
			.WithReceiveBufferSize(BufferSize)
			.WithSendBufferSize(BufferSize)
			.Build();
		if (!m_socket)
		{
			// The builder has logged why; a transport without a socket can never connect.
			m_isValid = false;
			return;
		}
		UE_LOG(LogQuarrowRelayComms, Log, TEXT("RelayUDPSocket Socket initialized [!]"));
	}

	RelayUDPSocket::~RelayUDPSocket()
	{
		close();
	}

	int RelayUDPSocket::packetSizeOfDatagram(const uint8* data, int size)
	{
		if (!data || size < 2)
		{
			return 0;
		}
		const int length = (static_cast<int>(data[0]) << 8) | data[1];
		if (length < 3 || length > size)
		{
			return 0;
		}
		return length;
	}

	bool RelayUDPSocket::isConnected()
	{
		if (!m_socket)
		{
			UE_LOG(LogQuarrowRelayComms, Log, TEXT("RelayUDPSocket socket is null"));
			return false;
		}
		return m_socket->GetConnectionState() == SCS_Connected;
	}

	bool RelayUDPSocket::isValid()
	{
		return m_isValid;
	}

	void RelayUDPSocket::update()
	{
		if (!m_socket || !isConnected())
		{
			UE_LOG(LogQuarrowRelayComms, Log, TEXT("RelayUDPSocket Can't update because socket not connected"));
			return;
		}
		m_receiveBuffer.SetNum(ReceiveBufferSize);
		// The waiting datagrams, until none is left (one call each, and one that finds none) or the
		// budget of one frame is spent: a flood never keeps the game thread here.
		int32 read = 0;
		for (int32 taken = 0; taken < MaxDatagramsPerUpdate && m_socket->RecvFrom(m_receiveBuffer.GetData(), ReceiveBufferSize, read, *m_sourceAddress); ++taken)
		{
			// Only the relay server is heard; its address is never changed by a datagram.
			if (read <= 0 || !m_sourceAddress->CompareEndpoints(*m_serverAddress))
			{
				continue;
			}
			const int packetSize = packetSizeOfDatagram(m_receiveBuffer.GetData(), read);
			if (packetSize == 0)
			{
				UE_LOG(LogQuarrowRelayComms, Log, TEXT("RelayUDPSocket dropped a datagram of %d bytes that does not hold the packet its length field gives"), read);
				continue;
			}
			m_receivedQueue.Push(m_receiveBuffer.GetData(), packetSize);
		}
	}

	void RelayUDPSocket::updateConnection()
	{
	}

	void RelayUDPSocket::send(const uint8* data, int size)
	{
		if (!m_socket || !isConnected())
		{
			UE_LOG(LogQuarrowRelayComms, Log, TEXT("RelayUDPSocket Can't send message because socket not connected"));
			return;
		}
		int32 sent = 0;
		m_socket->SendTo(data, size, sent, *m_serverAddress);
		if (sent <= 0)
		{
			UE_LOG(LogQuarrowRelayComms, Log, TEXT("RelayUDPSocket %s"), TEXT("Socket is valid but the receiver received 0 bytes, make sure it is listening properly!"));
		}
	}

	bool RelayUDPSocket::take(TArray<uint8>& chunk)
	{
		// The queue holds each datagram cut to its packet's own length.
		return m_receivedQueue.Pop(chunk);
	}

	void RelayUDPSocket::close()
	{
		if (m_socket)
		{
			m_socket->Close();
			delete m_socket;
			m_socket = nullptr;
		}
		m_isValid = false;
		m_receivedQueue.Clear();
	}
}
