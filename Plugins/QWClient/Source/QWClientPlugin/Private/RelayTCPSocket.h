#pragma once

#include "CoreMinimal.h"
#include "IRelaySocket.h"

class FInternetAddr;
class FSocket;

namespace Quarrow
{
	// The relay link over one TCP connection. Packets follow each other on the byte stream; the
	// relay comms cut them by their length field.
	//
	// The connect is non-blocking. The transport turns invalid for good when the connection is
	// refused, reset or closed by the server (the socket reports SCS_ConnectionError), and when
	// it has not connected within ConnectTimeoutSeconds of its construction.
	class RelayTCPSocket : public IRelaySocket
	{
	public:
		// How long a connect may take before the transport gives up.
		static constexpr double ConnectTimeoutSeconds = 10.0;
		// The most one update reads; what is left waits in the socket for the next frame.
		static constexpr int32 MaxReadBytesPerUpdate = 64 * 1024;

		RelayTCPSocket(const FString& host, int port);
		~RelayTCPSocket() override;

		bool isConnected() override;
		bool isValid() override;
		// Writes queued packets until the queue is empty or the socket takes no more, then reads
		// until nothing more waits or MaxReadBytesPerUpdate have been read.
		void update() override;
		// Gives up on a connect that has taken longer than ConnectTimeoutSeconds.
		void updateConnection() override;
		void send(const uint8* data, int size) override;
		bool take(TArray<uint8>& chunk) override;
		void close() override;

	private:
		// Turns the transport invalid once the socket has failed.
		void checkFailed();

		bool m_isValid = true;
		bool m_loggedNotConnected = false;
		double m_connectDeadline = 0.0;
		TSharedPtr<FInternetAddr> m_serverAddress;
		FSocket* m_socket = nullptr;
		FRelayChunkQueue m_receivedQueue;
		// Packets waiting to be written, oldest first. Not a chunk queue: that keeps the buffers of
		// taken chunks until it is empty, and a socket that always has a backlog never empties it.
		TArray<TArray<uint8>> m_sendQueue;
		// Bytes of the first queued packet already written.
		int32 m_sendOffset = 0;
		TArray<uint8> m_receiveBuffer;
	};
}
