// Feeds arbitrary server-to-client bytes to the relay link's receive path, over the stream
// framing (TCP and WebSocket: chunks cut by the link) and the datagram framing (UDP: each
// datagram cut to its packet by the transport's rule), with a member whose connection the
// server has confirmed, so that every packet kind is acted on: system messages and membership,
// RELAY with acknowledgement and ordering, ACKs, PONGs, disconnects.
//
// Input: byte 0 chooses the framing (bit 0: datagrams) and bit 1 turns logging on; the rest is
// split at each 0xFE 0xFD pair into chunks (or datagrams), which arrive one pump apart.

#include "CoreMinimal.h"
#include "HAL/PlatformTime.h"
#include "RelayTestPeers.h"
#include "RelayUDPSocket.h"
#include "UObject/UObjectGlobals.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
	struct FHarness
	{
		FHarness()
		{
			FQuarrowCommsTestPeer(*Client.getComms()).SetAuthenticated(true);
			FRelayCommsTestPeer::SetRTTConnectionId(Client, TEXT("app:ProfileMe:rtt1"));
			Client.getAuthenticationService()->setProfileId(TEXT("ProfileMe"));
			FRelayCommsTestPeer(*Client.getRelayComms()).UseFakeTransports(&States);
			Client.getRelayService()->registerRelayCallback(NewObject<UQWBlueprintRelayCallProxyBase>(GetTransientPackage()));
			Client.getRelayService()->registerSystemCallback(NewObject<UQWBlueprintRelaySystemCallProxyBase>(GetTransientPackage()));
		}

		QuarrowClient Client;
		FRecordingConnectCallback Callback;
		std::vector<std::shared_ptr<FFakeRelaySocket::FState>> States;
	};

	FHarness& Harness()
	{
		static FHarness Instance;
		return Instance;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size < 1)
	{
		return 0;
	}
	FHarness& H = Harness();
	H.States.clear();
	const bool bDatagrams = (Data[0] & 1) != 0;
	H.Client.enableLogging((Data[0] & 2) != 0);
	QuarrowRelay* Relay = H.Client.getRelayService();
	Relay->connect(bDatagrams ? QWRelayConnectionType::UDP : QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &H.Callback);
	if (H.States.empty())
	{
		return 0;
	}
	// The server confirms this member first. The own connection id is the one the CONNECT
	// request carries (over UDP the request leaves later; building it sets the id now).
	H.Client.getRelayComms()->buildConnectionRequest();
	H.States.back()->Incoming.push_back(RelayBytes::Rsmg(0, "{\"op\":\"CONNECT\",\"netId\":0,\"cxId\":\"app:ProfileMe:rtt1\",\"ownerCxId\":\"a:b:c\"}"));
	H.Client.runCallbacks(eQWUpdateType::RS);

	size_t Start = 1;
	for (size_t I = 1; I <= Size; ++I)
	{
		const bool bEnd = I == Size;
		if (!bEnd && !(I + 1 < Size && Data[I] == 0xFE && Data[I + 1] == 0xFD))
		{
			continue;
		}
		if (I > Start && !H.States.empty())
		{
			const uint8_t* Chunk = Data + Start;
			int ChunkSize = static_cast<int>(I - Start);
			if (bDatagrams)
			{
				ChunkSize = Quarrow::RelayUDPSocket::packetSizeOfDatagram(Chunk, ChunkSize);
			}
			if (ChunkSize > 0)
			{
				// A copy of exactly the bytes that arrived, so that reading past them is caught.
				H.States.back()->Incoming.emplace_back(Chunk, Chunk + ChunkSize);
			}
			H.Client.runCallbacks(eQWUpdateType::RS);
		}
		Start = I + 2;
		++I;
	}
	// Also the sends that the handlers allow now (ACKs, a payload to everyone).
	Relay->sendToAll(TArray<uint8>({ 1, 2, 3 }), true, true, QWRelayChannel::LowPriority);
	H.Client.runCallbacks(eQWUpdateType::RS);
	H.Client.getRelayComms()->socketCleanup();
	H.Client.runCallbacks(eQWUpdateType::RS);
	return 0;
}
