#pragma once

// Loopback peers over plain POSIX sockets for the relay transports' tests and benchmarks: a TCP
// listener with its accepted connection and a UDP endpoint. Non-blocking; nothing here waits
// except the bounded polls of the Wait* helpers.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace PosixPeers
{
	inline void SetNonBlocking(int Fd) { fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL, 0) | O_NONBLOCK); }

	inline sockaddr_in Loopback(int Port)
	{
		sockaddr_in Addr{};
		Addr.sin_family = AF_INET;
		Addr.sin_port = htons(static_cast<uint16_t>(Port));
		Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		return Addr;
	}

	inline int PortOf(int Fd)
	{
		sockaddr_in Addr{};
		socklen_t Len = sizeof(Addr);
		getsockname(Fd, reinterpret_cast<sockaddr*>(&Addr), &Len);
		return ntohs(Addr.sin_port);
	}

	// A loopback port on which nothing listens (bound and closed again).
	inline int RefusedTcpPort()
	{
		const int Fd = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Addr = Loopback(0);
		bind(Fd, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr));
		const int Port = PortOf(Fd);
		close(Fd);
		return Port;
	}

	// Runs Step until Done holds or the time is up; true when Done held.
	inline bool Until(const std::function<bool()>& Done, const std::function<void()>& Step, double Seconds = 5.0)
	{
		const auto End = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
		while (!Done())
		{
			if (std::chrono::steady_clock::now() > End) return false;
			Step();
			usleep(200);
		}
		return true;
	}

	class TcpListener
	{
	public:
		explicit TcpListener(int Backlog = 16)
		{
			Listen = socket(AF_INET, SOCK_STREAM, 0);
			const int One = 1;
			setsockopt(Listen, SOL_SOCKET, SO_REUSEADDR, &One, sizeof(One));
			sockaddr_in Addr = Loopback(0);
			bind(Listen, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr));
			listen(Listen, Backlog);
			SetNonBlocking(Listen);
			Port = PortOf(Listen);
		}
		~TcpListener()
		{
			if (Conn >= 0) close(Conn);
			close(Listen);
		}

		bool Accept()
		{
			if (Conn >= 0) return true;
			Conn = accept(Listen, nullptr, nullptr);
			if (Conn < 0) return false;
			SetNonBlocking(Conn);
			return true;
		}
		// Reads what is waiting into Received.
		void Read()
		{
			if (!Accept()) return;
			uint8_t Buffer[65536];
			for (;;)
			{
				const ssize_t N = recv(Conn, Buffer, sizeof(Buffer), 0);
				if (N <= 0) break;
				Received.insert(Received.end(), Buffer, Buffer + N);
			}
		}
		// Whole packets read so far (cut by their length field), taken out of Received.
		std::vector<std::vector<uint8_t>> TakePackets()
		{
			std::vector<std::vector<uint8_t>> Packets;
			size_t Offset = 0;
			while (Received.size() - Offset >= 2)
			{
				const size_t Length = (Received[Offset] << 8) | Received[Offset + 1];
				if (Length < 3 || Received.size() - Offset < Length) break;
				Packets.emplace_back(Received.begin() + static_cast<long>(Offset), Received.begin() + static_cast<long>(Offset + Length));
				Offset += Length;
			}
			Received.erase(Received.begin(), Received.begin() + static_cast<long>(Offset));
			return Packets;
		}
		bool Write(const std::vector<uint8_t>& Bytes)
		{
			size_t Sent = 0;
			while (Sent < Bytes.size())
			{
				const ssize_t N = send(Conn, Bytes.data() + Sent, Bytes.size() - Sent, MSG_NOSIGNAL);
				if (N <= 0)
				{
					pollfd P{ Conn, POLLOUT, 0 };
					if (poll(&P, 1, 1000) <= 0) return false;
					continue;
				}
				Sent += static_cast<size_t>(N);
			}
			return true;
		}
		// Ends the connection: in order (a FIN after everything written; what the client sends
		// later is still taken, so that no unread bytes turn the close into a reset), or with Reset
		// at once with an RST.
		void CloseConnection(bool Reset)
		{
			if (Conn < 0) return;
			if (!Reset)
			{
				shutdown(Conn, SHUT_WR);
				return;
			}
			linger L{ 1, 0 };
			setsockopt(Conn, SOL_SOCKET, SO_LINGER, &L, sizeof(L));
			close(Conn);
			Conn = -1;
		}

		int Listen = -1;
		int Conn = -1;
		int Port = 0;
		std::vector<uint8_t> Received;
	};

	class UdpPeer
	{
	public:
		UdpPeer()
		{
			Fd = socket(AF_INET, SOCK_DGRAM, 0);
			sockaddr_in Addr = Loopback(0);
			bind(Fd, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr));
			SetNonBlocking(Fd);
			Port = PortOf(Fd);
		}
		~UdpPeer() { close(Fd); }

		// The next datagram, or an empty vector; the sender's address is remembered.
		std::vector<uint8_t> Receive()
		{
			uint8_t Buffer[65536];
			socklen_t Len = sizeof(Last);
			const ssize_t N = recvfrom(Fd, Buffer, sizeof(Buffer), 0, reinterpret_cast<sockaddr*>(&Last), &Len);
			if (N <= 0) return {};
			HasLast = true;
			return std::vector<uint8_t>(Buffer, Buffer + N);
		}
		void SendTo(const sockaddr_in& To, const std::vector<uint8_t>& Bytes)
		{
			sendto(Fd, Bytes.data(), Bytes.size(), 0, reinterpret_cast<const sockaddr*>(&To), sizeof(To));
		}
		void Reply(const std::vector<uint8_t>& Bytes) { SendTo(Last, Bytes); }

		int Fd = -1;
		int Port = 0;
		sockaddr_in Last{};
		bool HasLast = false;
	};
}
