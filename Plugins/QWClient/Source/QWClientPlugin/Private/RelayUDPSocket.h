#pragma once

#include "CoreMinimal.h"
#include "IRelaySocket.h"

class FInternetAddr;
class FSocket;

namespace Quarrow
{
	// The relay link over UDP: one datagram per packet, to and from the relay server only.
	class RelayUDPSocket : public IRelaySocket
	{
	public:
		// The most datagrams one update takes from the socket, the server's and strangers' alike;
		// the rest wait in the socket for the next frame.
		static constexpr int32 MaxDatagramsPerUpdate = 1024;

		RelayUDPSocket(const FString& host, int port);
		~RelayUDPSocket() override;

		// The packet that one received datagram carries: its length field when the datagram holds
		// at least that many bytes and the length covers a control byte (3 or more); otherwise 0,
		// and the datagram is dropped. Bytes past the length are never looked at.
		static int packetSizeOfDatagram(const uint8* data, int size);

		bool isConnected() override;
		bool isValid() override;
		// Takes in the datagrams waiting, at most MaxDatagramsPerUpdate.
		void update() override;
		void updateConnection() override;
		// Sends the packet at once as one datagram.
		void send(const uint8* data, int size) override;
		bool take(TArray<uint8>& chunk) override;
		void close() override;

	private:
		bool m_isValid = true;
		TSharedPtr<FInternetAddr> m_serverAddress;
		TSharedPtr<FInternetAddr> m_sourceAddress;
		FSocket* m_socket = nullptr;
		FRelayChunkQueue m_receivedQueue;
		TArray<uint8> m_receiveBuffer;
	};
}
