// The relay link's packets on the wire, byte for byte: what the client writes for each kind and
// how it reads each kind the server sends, malformed ones included.

#include "RelayTestSupport.h"

#include "Dom/JsonObject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	using namespace RelayBytes;

	// Pins the wire format in both directions. A packet starts with its whole length in two bytes,
	// high byte first, and a control byte. A RELAY that the client sends adds two bytes of flags,
	// channel and 12-bit packet id, six recipient bytes of which five hold the mask, and the
	// payload. The sending tests compare what the client wrote; the receiving ones put bytes in,
	// pump, and look at the session and the callbacks. The server uses the same bytes, so a
	// changed expectation here is a change of protocol.
	class RelayPacketTest : public FRelayTest
	{
	};

	TEST_F(RelayPacketTest, DisconnectPingAndEndMatchBytes)
	{
		ConnectAs(QWRelayConnectionType::TCP);
		Clock.Advance(1.0);
		Pump();
		// No ping measured yet: 999.
		EXPECT_EQ(SentOf(4), std::vector<FBytes>({ { 0x00, 0x05, 0x04, 0x03, 0xE7 } }));
		TakeSent();

		// While connected, disconnect writes its packet but does not close the link at once, so
		// the END_MATCH after it is still written.
		Relay->disconnect();
		Relay->endMatch(TEXT("{\"r\":\"é\"}"));
		const std::vector<FBytes> Sent = TakeSent();
		ASSERT_EQ(Sent.size(), 2u);
		EXPECT_EQ(Sent[0], FBytes({ 0x00, 0x03, 0x01 }));
		// UTF-8 text body: é is two bytes.
		const FBytes Expected = Frame(6, Text("{\"r\":\"\xC3\xA9\"}"));
		EXPECT_EQ(Sent[1], Expected);
	}

	TEST_F(RelayPacketTest, ConnectRequestCarriesLobbyConnectionIdPasscodeAndVersion)
	{
		Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9000, TEXT("p@ss"), TEXT("lobby-7"), &ConnectCallback);
		const std::vector<FBytes> Sent = TakeSent();
		ASSERT_EQ(Sent.size(), 1u);
		const FBytes& Packet = Sent[0];
		ASSERT_GE(Packet.size(), 3u);
		EXPECT_EQ((Packet[0] << 8 | Packet[1]), static_cast<int>(Packet.size()));
		EXPECT_EQ(Packet[2], 0);
		const std::string Body(Packet.begin() + 3, Packet.end());
		// Compared as text, so the order of the fields and the writer's line breaks and tabs
		// matter too.
		EXPECT_EQ(Body, "{\n\t\"lobbyId\": \"lobby-7\",\n\t\"cxId\": \"app:ProfileMe:rtt1\",\n\t\"passcode\": \"p@ss\",\n\t\"version\": \"6.1.0\"\n}");
		EXPECT_EQ(Peer->OwnCxId(), OwnCxId);
	}

	TEST_F(RelayPacketTest, RelayHeaderFlagsRecipientsAndPayloadLimits)
	{
		ConnectAs(QWRelayConnectionType::TCP, 0);
		struct FCase
		{
			uint64 Target;
			bool Reliable;
			bool Ordered;
			QWRelayChannel Channel;
			FBytes Header; // bytes 3 to 10 of the first packet of its stream
		};
		// The first header byte adds up reliable 0x80, ordered 0x40 and the channel times 0x10:
		// 0x80 + 0x40 + 2 * 0x10 = 0xE0. Its low half and the second byte hold the packet id. In
		// the mask net id 0 is the highest bit of the first byte, so 3 is 0x10 there and 39 is
		// 0x01 in the fifth. A target that is no net id still sends a packet, with an empty mask.
		const FCase Cases[] = {
			{ 0, false, false, QWRelayChannel::HighPriority1, { 0x00, 0x00, 0x80, 0, 0, 0, 0, 0 } },
			{ 39, false, false, QWRelayChannel::HighPriority1, { 0x00, 0x00, 0, 0, 0, 0, 0x01, 0 } },
			{ 3, true, true, QWRelayChannel::NormalPriority, { 0xE0, 0x00, 0x10, 0, 0, 0, 0, 0 } },
			{ 3, false, true, QWRelayChannel::LowPriority, { 0x70, 0x00, 0x10, 0, 0, 0, 0, 0 } },
			// Every member but this one (net id 0).
			{ QuarrowRelay::TO_ALL_PLAYERS, true, false, QWRelayChannel::HighPriority2, { 0x90, 0x00, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0 } },
			// No such member: nobody.
			{ 40, false, false, QWRelayChannel::HighPriority1, { 0x00, 0x00, 0, 0, 0, 0, 0, 0 } },
			{ 0xFFFFFFFFFFFFFFFEull, false, false, QWRelayChannel::HighPriority2, { 0x10, 0x00, 0, 0, 0, 0, 0, 0 } },
		};
		for (const FCase& Case : Cases)
		{
			Relay->send(TArray<uint8>({ 0xAB }), Case.Target, Case.Reliable, Case.Ordered, Case.Channel);
			const std::vector<FBytes> Sent = TakeSent();
			ASSERT_EQ(Sent.size(), 1u) << Case.Target;
			// 0x0C is 12: 3 bytes of length and control, 8 of header and 1 of payload.
			const FBytes Expected = [&] { FBytes P{ 0x00, 0x0C, 0x02 }; P.insert(P.end(), Case.Header.begin(), Case.Header.end()); P.push_back(0xAB); return P; }();
			EXPECT_EQ(Sent[0], Expected) << "target " << Case.Target;
		}

		// Channel 2, reliable and ordered, packet id 5: E0 05.
		for (int I = 1; I <= 5; ++I) Relay->send(TArray<uint8>({ 1 }), 3, true, true, QWRelayChannel::NormalPriority);
		// Packet 0 of this stream went out with the cases above, so the five sent here carry 1 to
		// 5. An id this small leaves the low half of byte 3 at 0.
		EXPECT_EQ(TakeSent().back()[3], 0xE0);

		TArray<uint8> Largest;
		Largest.SetNum(1024);
		Relay->send(Largest, 1, false, false, QWRelayChannel::HighPriority1);
		const std::vector<FBytes> Sent = TakeSent();
		ASSERT_EQ(Sent.size(), 1u);
		// 11 bytes before the payload and 1024 of payload: 1035 is 0x040B.
		EXPECT_EQ(Sent[0].size(), 1035u);
		EXPECT_EQ(Sent[0][0], 0x04);
		EXPECT_EQ(Sent[0][1], 0x0B);

		// One byte over the limit ends the whole session, unlike an END_MATCH that is too big.
		Largest.SetNum(1025);
		Relay->send(Largest, 1, false, false, QWRelayChannel::HighPriority1);
		EXPECT_TRUE(TakeSent().empty());
		EXPECT_FALSE(Relay->isConnected());
		Pump();
		EXPECT_EQ(ConnectCallback.Failures, TArray<FString>({ TEXT("Relay Error: Packet is too big 1025 > max 1024") }));
	}

	TEST_F(RelayPacketTest, PacketIdsCountPerStreamAndWrap)
	{
		ConnectAs(QWRelayConnectionType::TCP);
		auto IdOf = [](const FBytes& P) { return ((P[3] << 8) | P[4]) & 0xFFF; };
		const TArray<uint8> Payload({ 7 });
		// 4096 sends use each 12-bit id once, so the next packet of this stream starts again at 0.
		for (int I = 0; I < 4096; ++I) Relay->send(Payload, 1, false, true, QWRelayChannel::HighPriority1);
		std::vector<FBytes> Sent = TakeSent();
		EXPECT_EQ(IdOf(Sent[0]), 0);
		EXPECT_EQ(IdOf(Sent[1]), 1);
		EXPECT_EQ(IdOf(Sent[4095]), 4095);
		Relay->send(Payload, 1, false, true, QWRelayChannel::HighPriority1);
		// Another channel, flag or recipient is another stream.
		Relay->send(Payload, 1, false, true, QWRelayChannel::HighPriority2);
		Relay->send(Payload, 1, true, true, QWRelayChannel::HighPriority1);
		Relay->send(Payload, 2, false, true, QWRelayChannel::HighPriority1);
		Relay->send(Payload, 1, false, true, QWRelayChannel::HighPriority1);
		Sent = TakeSent();
		EXPECT_EQ(IdOf(Sent[0]), 0) << "after 4095 comes 0";
		EXPECT_EQ(IdOf(Sent[1]), 0);
		EXPECT_EQ(IdOf(Sent[2]), 0);
		EXPECT_EQ(IdOf(Sent[3]), 0);
		// The three sends on other streams did not move this one's count.
		EXPECT_EQ(IdOf(Sent[4]), 1);
	}

	TEST_F(RelayPacketTest, TextBodiesAreUtf8AndOversizeBodiesAreRefusedNotCut)
	{
		ConnectAs(QWRelayConnectionType::TCP);
		// 1024 bytes exactly go; 1025 bytes (one two-byte character past 1023) are refused whole.
		const FString Fits = FString::ChrN(1024, TEXT('a'));
		Relay->endMatch(Fits);
		std::vector<FBytes> Sent = TakeSent();
		ASSERT_EQ(Sent.size(), 1u);
		EXPECT_EQ(Sent[0].size(), 1027u);
		// 1024 characters but 1025 bytes: the limit is on the encoded text. The refusal is
		// reported and the session goes on.
		Relay->endMatch(FString::ChrN(1023, TEXT('a')) + TEXT("é"));
		EXPECT_TRUE(TakeSent().empty());
		EXPECT_TRUE(Relay->isConnected());
		Pump();
		EXPECT_EQ(ConnectCallback.Failures, TArray<FString>({ TEXT("Relay Error: Message is too big 1025 > max 1024") }));

		// A CONNECT that would not fit ends the attempt instead of sending cut JSON.
		ConnectCallback.Failures.Reset();
		// The lobby id of 1100 characters is over the limit by itself.
		Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9000, TEXT("pass"), FString::ChrN(1100, TEXT('L')), &ConnectCallback);
		EXPECT_TRUE(TakeSent().empty());
		EXPECT_FALSE(Peer->HasTransport());
		Pump();
		ASSERT_EQ(ConnectCallback.Failures.Num(), 1);
		EXPECT_TRUE(ConnectCallback.Failures[0].StartsWith(TEXT("Relay Error: CONNECT request is too big ")));
	}

	// Each malformed or unexpected packet from the server, and what it does to the session.
	TEST_F(RelayPacketTest, ReceivedPacketsThatEndTheSession)
	{
		struct FCase
		{
			const char* Name;
			FBytes Packet;
			const TCHAR* Error;
		};
		// The smallest sizes follow from the layout: 3 bytes, plus a 2-byte message id for RSMG is
		// 5, plus 8 header bytes for RELAY and ACK is 11. A 5-byte RSMG therefore passes the size
		// check and fails on its empty body. A length below 3 has to end the session, since with 0
		// the reader would never move on in the stream.
		const FCase Cases[] = {
			{ "DISCONNECT", Disconnect(), TEXT("Relay: Disconnected by server") },
			{ "RSMG of 4 bytes", { 0x00, 0x04, 0x00, 0x01 }, TEXT("Relay Recv Error: RSMG cannot be smaller than 5 bytes") },
			{ "RSMG of 5 bytes", { 0x00, 0x05, 0x00, 0x00, 0x09 }, TEXT("Invalid Json in RSMG packet") },
			{ "RSMG not an object", Rsmg(9, "[1,2]"), TEXT("Invalid Json in RSMG packet") },
			{ "RELAY of 10 bytes", { 0x00, 0x0A, 0x02, 0, 0, 0x80, 0, 0, 0, 0 }, TEXT("Relay Recv Error: RELAY cannot be smaller than 11 bytes") },
			{ "ACK of 10 bytes", { 0x00, 0x0A, 0x03, 0, 0, 0x80, 0, 0, 0, 0 }, TEXT("Relay Recv Error: ACK cannot be smaller than 11 bytes") },
			{ "control byte 7", { 0x00, 0x03, 0x07 }, TEXT("Relay Recv Error: Unknown control byte: 7") },
			{ "control byte 255", { 0x00, 0x04, 0xFF, 0x00 }, TEXT("Relay Recv Error: Unknown control byte: 255") },
			{ "length 2", { 0x00, 0x02, 0x00, 0x05, 0x04 }, TEXT("Relay Recv Error: Packet length 2 is smaller than 3 bytes") },
			{ "length 0", { 0x00, 0x00 }, TEXT("Relay Recv Error: Packet length 0 is smaller than 3 bytes") },
		};
		for (const FCase& Case : Cases)
		{
			ConnectCallback.Failures.Reset();
			ConnectAs(QWRelayConnectionType::TCP);
			Deliver(Case.Packet);
			Pump();
			EXPECT_FALSE(Relay->isConnected()) << Case.Name;
			EXPECT_FALSE(Peer->HasTransport()) << Case.Name;
			EXPECT_EQ(ConnectCallback.Failures, TArray<FString>({ Case.Error })) << Case.Name;
		}
	}

	TEST_F(RelayPacketTest, StreamIsCutByLengthAcrossAndWithinChunks)
	{
		ConnectAs(QWRelayConnectionType::TCP);
		FBytes Stream;
		for (uint8 I = 0; I < 3; ++I)
		{
			const FBytes P = RelayPacket(Flags(false, false, 0, I), Recipients({ 0 }), 4, { I, I });
			Stream.insert(Stream.end(), P.begin(), P.end());
		}
		// Three packets in chunks of 1, 7 and the rest.
		Peer->Feed(Stream.data(), 1);
		Peer->Feed(Stream.data() + 1, 7);
		Peer->Feed(Stream.data() + 8, static_cast<int>(Stream.size()) - 8);
		Pump();
		ASSERT_EQ(Probe->Payloads.Num(), 3);
		for (int I = 0; I < 3; ++I)
		{
			EXPECT_EQ(Probe->Payloads[I].NetId, 4);
			EXPECT_EQ(Probe->Payloads[I].Data, TArray<uint8>({ static_cast<uint8>(I), static_cast<uint8>(I) }));
		}
		EXPECT_EQ(Peer->BufferedBytes(), 0);
	}

	TEST_F(RelayPacketTest, PongSetsThePingInWholeMillisecondsUpTo999)
	{
		ConnectAs(QWRelayConnectionType::TCP);
		Clock.Advance(1.0);
		Pump(); // PING
		// 12.7 ms gives 12: the fraction is cut off, not rounded.
		Clock.Advance(0.0127);
		Deliver(Pong());
		Pump();
		EXPECT_EQ(Relay->getPing(), 12);
		Clock.Advance(1.0);
		Pump(); // next PING carries 12
		EXPECT_EQ(SentOf(4).back(), FBytes({ 0x00, 0x05, 0x04, 0x00, 0x0C }));
		// 1500 ms is above the cap and is kept as 999, the same value as a ping not yet measured.
		Clock.Advance(1.5);
		Deliver(Pong());
		Pump();
		EXPECT_EQ(Relay->getPing(), 999);
	}

	TEST_F(RelayPacketTest, AckOverTcpIsIgnoredAndARelayFromAnImpossibleNetIdIsDropped)
	{
		ConnectAs(QWRelayConnectionType::TCP);
		Deliver(Frame(3, { 0x80, 0x00, 0x40, 0, 0, 0, 0, 0 }));
		// Net id 200 is above 39, so the packet is dropped. Unlike a packet with a bad length, it
		// does not end the session.
		Deliver(RelayPacket(Flags(false, false, 0, 0), Recipients({ 0 }), 200, { 1 }));
		Deliver(RelayPacket(Flags(false, false, 0, 0), Recipients({ 0 }), 39, { 2 }));
		Pump();
		EXPECT_TRUE(Relay->isConnected());
		ASSERT_EQ(Probe->Payloads.Num(), 1);
		EXPECT_EQ(Probe->Payloads[0].NetId, 39);
	}
}
