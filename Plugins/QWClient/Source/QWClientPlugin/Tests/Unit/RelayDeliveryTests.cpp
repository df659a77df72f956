// Reliable and ordered delivery over UDP: resends by channel and the give-up, ACK matching,
// acknowledgement of received packets, the ordered acceptance window across the 12-bit wrap,
// the out-of-order limit and the ids tracked from NET_ID.

#include "RelayTestSupport.h"

namespace
{
	using namespace RelayBytes;

	class RelayDeliveryTest : public FRelayTest
	{
	protected:
		// Payload ids delivered so far, in order (each test payload is its id, two bytes).
		std::vector<int> Delivered() const
		{
			std::vector<int> Ids;
			for (const UQWRelayProbe::FPayload& P : Probe->Payloads) Ids.push_back(P.Data[0] << 8 | P.Data[1]);
			return Ids;
		}
		void Receive(bool Reliable, bool Ordered, int Channel, int Id, int Sender = 2)
		{
			Deliver(RelayPacket(Flags(Reliable, Ordered, Channel, Id), Recipients({ 0 }), Sender, { static_cast<uint8>(Id >> 8), static_cast<uint8>(Id & 0xFF) }));
		}
		void ReceiveAll(bool Reliable, std::initializer_list<int> Ids, int Channel = 0, int Sender = 2)
		{
			for (int Id : Ids) Receive(Reliable, true, Channel, Id, Sender);
			Pump();
		}
	};

	TEST_F(RelayDeliveryTest, ReliablePacketsAreResentByChannelUntilAcknowledged)
	{
		ConnectAs(QWRelayConnectionType::UDP);
		// Channel 0: 50 ms, then a quarter longer each time.
		Relay->send(TArray<uint8>({ 1 }), 1, true, false, QWRelayChannel::HighPriority1);
		ASSERT_EQ(TakeSent().size(), 1u);
		const double Gaps[] = { 0.05, 0.0625, 0.078125 };
		for (double Gap : Gaps)
		{
			Clock.Advance(Gap - 0.002);
			Pump();
			EXPECT_TRUE(SentOf(2).empty()) << Gap;
			Clock.Advance(0.002 + 1e-6);
			Pump();
			EXPECT_EQ(SentOf(2).size(), 1u) << Gap;
			TakeSent();
		}
		// The ACK stops it; an ACK for another header does not.
		const FBytes Header = { 0x80, 0x00, 0x40, 0, 0, 0, 0, 0 };
		FBytes Other = Header;
		Other[1] = 0x01;
		Deliver(Frame(3, Other));
		Pump();
		EXPECT_EQ(Peer->Reliables(), 1);
		Deliver(Frame(3, Header));
		Pump();
		EXPECT_EQ(Peer->Reliables(), 0);
		Clock.Advance(1.0);
		Pump();
		EXPECT_TRUE(SentOf(2).empty());

		// Channel 3: after 0.5 s and then every 0.5 s.
		Relay->send(TArray<uint8>({ 1 }), 1, true, true, QWRelayChannel::LowPriority);
		TakeSent();
		for (int I = 0; I < 3; ++I)
		{
			Clock.Advance(0.49);
			Pump();
			EXPECT_TRUE(SentOf(2).empty());
			Clock.Advance(0.01 + 1e-6);
			Pump();
			EXPECT_EQ(SentOf(2).size(), 1u);
			TakeSent();
		}
	}

	TEST_F(RelayDeliveryTest, UnacknowledgedPacketEndsTheSessionAfterTenSeconds)
	{
		ConnectAs(QWRelayConnectionType::UDP);
		Relay->send(TArray<uint8>({ 1 }), 1, true, false, QWRelayChannel::NormalPriority);
		for (int I = 0; I < 99; ++I)
		{
			Clock.Advance(0.1);
			Deliver(Pong()); // keeps the link alive
			Pump();
		}
		Clock.Advance(0.09);
		Pump();
		EXPECT_TRUE(Relay->isConnected());
		Clock.Advance(0.02);
		Pump();
		EXPECT_FALSE(Relay->isConnected());
		EXPECT_EQ(ConnectCallback.Failures, TArray<FString>({ TEXT("Relay disconnected, too many packet lost") }));
	}

	TEST_F(RelayDeliveryTest, TcpSendsReliablePacketsOnceAndDeliversEverythingAsItComes)
	{
		ConnectAs(QWRelayConnectionType::TCP);
		Relay->send(TArray<uint8>({ 1 }), 1, true, true, QWRelayChannel::HighPriority1);
		EXPECT_EQ(Peer->Reliables(), 0);
		ReceiveAll(true, { 0, 2, 1, 1 });
		EXPECT_EQ(Delivered(), std::vector<int>({ 0, 2, 1, 1 }));
		EXPECT_TRUE(SentOf(3).empty()) << "no ACKs over TCP";
	}

	TEST_F(RelayDeliveryTest, ReceivedReliablePacketsAreAcknowledgedEveryTimeWithTheirHeader)
	{
		ConnectAs(QWRelayConnectionType::UDP);
		ReceiveAll(true, { 0, 0 });
		const std::vector<FBytes> Acks = SentOf(3);
		ASSERT_EQ(Acks.size(), 2u);
		EXPECT_EQ(Acks[0], FBytes({ 0x00, 0x0B, 0x03, 0xC0, 0x00, 0x80, 0, 0, 0, 0, 0x02 }));
		EXPECT_EQ(Delivered(), std::vector<int>({ 0 }));
		// Unordered reliable ones are delivered each time, repeats included; unreliable not acked.
		Receive(true, false, 1, 7);
		Receive(true, false, 1, 7);
		Receive(false, false, 1, 8);
		Pump();
		EXPECT_EQ(Delivered(), std::vector<int>({ 0, 7, 7, 8 }));
		EXPECT_EQ(SentOf(3).size(), 4u);
	}

	TEST_F(RelayDeliveryTest, OrderedStreamsAcrossTheWrap)
	{
		struct FCase
		{
			const char* Name;
			bool Reliable;
			std::vector<int> Ids;
			std::vector<int> Expected;
		};
		const FCase Cases[] = {
			{ "reliable 0 2 1", true, { 0, 2, 1 }, { 0, 1, 2 } },
			{ "unreliable 0 2 1", false, { 0, 2, 1 }, { 0, 2 } },
			{ "repeats queued and delivered", true, { 0, 2, 2, 0, 1, 2 }, { 0, 1, 2 } },
			{ "from 4000 id 10 is new", false, { 0, 1000, 2000, 3000, 4000, 10 }, { 0, 1000, 2000, 3000, 4000, 10 } },
			{ "from 10 id 4000 is stale", false, { 10, 4000, 11 }, { 10, 11 } },
			{ "middle ids are not across the wrap", false, { 0, 2000, 5 }, { 0, 2000 } },
		};
		for (const FCase& Case : Cases)
		{
			Probe->Payloads.Reset();
			ConnectAs(QWRelayConnectionType::UDP);
			for (int Id : Case.Ids) Receive(Case.Reliable, true, 0, Id);
			Pump();
			EXPECT_EQ(Delivered(), Case.Expected) << Case.Name;
		}
	}

	TEST_F(RelayDeliveryTest, QueuedIdsBeforeTheWrapAreDeliveredBeforeThoseAfter)
	{
		ConnectAs(QWRelayConnectionType::UDP);
		// Bring the stream to 4092 in order.
		for (int Id = 0; Id <= 4092; ++Id) Receive(true, true, 0, Id);
		Pump();
		Probe->Payloads.Reset();
		ReceiveAll(true, { 0, 4095, 1, 4094 });
		EXPECT_TRUE(Delivered().empty());
		EXPECT_EQ(Peer->QueuedOutOfOrder(), 4);
		ReceiveAll(true, { 4093 });
		EXPECT_EQ(Delivered(), std::vector<int>({ 4093, 4094, 4095, 0, 1 }));
		EXPECT_EQ(Peer->QueuedOutOfOrder(), 0);
	}

	TEST_F(RelayDeliveryTest, MoreThan600WaitingPacketsEndTheSession)
	{
		ConnectAs(QWRelayConnectionType::UDP);
		for (int Id = 2; Id <= 602; ++Id) Receive(true, true, 0, Id);
		Pump();
		EXPECT_TRUE(Relay->isConnected());
		EXPECT_EQ(Peer->QueuedOutOfOrder(), 601);
		ReceiveAll(true, { 603 });
		EXPECT_FALSE(Relay->isConnected());
		EXPECT_EQ(ConnectCallback.Failures, TArray<FString>({ TEXT("Relay disconnected, too many queued out of order packets.") }));
	}

	// The recipient field is part of an incoming stream's key, so a member can open streams at
	// will by setting other members' bits: the streams, and the packets waiting over all of them,
	// are bounded, and the session ends with an error past either bound.
	TEST_F(RelayDeliveryTest, AMemberCannotGrowStreamsOrWaitingPacketsWithoutBound)
	{
		// A recipient field that holds this member (net id 0) and, by the bits of V, others.
		const auto Field = [](int V)
		{
			FBytes Bits = Recipients({ 0 });
			for (int Bit = 0; Bit < 16; ++Bit)
			{
				if ((V >> Bit) & 1) Bits[static_cast<size_t>((Bit + 1) / 8)] |= static_cast<uint8>(0x80 >> ((Bit + 1) % 8));
			}
			return Bits;
		};
		const auto Send = [&](bool Reliable, int Id, int V) { Deliver(RelayPacket(Flags(Reliable, true, 0, Id), Field(V), 2, FBytes(16, 7))); };

		// Eight streams with 512 packets each waiting for id 0 fill the overall bound; one more ends it.
		ConnectAs(QWRelayConnectionType::UDP);
		for (int V = 0; V < 8; ++V)
		{
			for (int Id = 1; Id <= QuarrowRelayComms::MaxQueuedOutOfOrderTotal / 8; ++Id) Send(true, Id, V);
		}
		Pump();
		EXPECT_TRUE(Relay->isConnected());
		EXPECT_EQ(Peer->QueuedOutOfOrder(), QuarrowRelayComms::MaxQueuedOutOfOrderTotal);
		Send(true, 1, 8);
		Pump();
		EXPECT_FALSE(Relay->isConnected());
		EXPECT_EQ(ConnectCallback.Failures, TArray<FString>({ TEXT("Relay disconnected, too many queued out of order packets.") }));
		EXPECT_EQ(Peer->QueuedOutOfOrder(), 0);

		// Streams opened one packet each: the bound, then one more.
		ConnectCallback.Failures.Reset();
		ConnectAs(QWRelayConnectionType::UDP);
		for (int V = 0; V < QuarrowRelayComms::MaxIncomingOrderedStreams; ++V) Send(false, 0, V);
		Pump();
		EXPECT_TRUE(Relay->isConnected());
		EXPECT_EQ(Peer->OrderedStreams(), QuarrowRelayComms::MaxIncomingOrderedStreams);
		EXPECT_EQ(Probe->Payloads.Num(), QuarrowRelayComms::MaxIncomingOrderedStreams);
		Send(false, 0, QuarrowRelayComms::MaxIncomingOrderedStreams);
		Pump();
		EXPECT_FALSE(Relay->isConnected());
		EXPECT_EQ(ConnectCallback.Failures, TArray<FString>({ TEXT("Relay disconnected, too many ordered streams.") }));
		EXPECT_EQ(Peer->OrderedStreams(), 0);
	}

	TEST_F(RelayDeliveryTest, TrackedIdsFromNetIdContinueTheFirstOrderedStreamOfAMember)
	{
		ConnectAs(QWRelayConnectionType::UDP);
		Deliver(Rsmg(2, "{\"op\":\"NET_ID\",\"netId\":5,\"cxId\":\"app:P5:r\",\"orderedPacketIds\":[0,17,0,3]}"));
		Pump();
		EXPECT_EQ(Peer->TrackedPacketId(1, 5), 17);
		EXPECT_EQ(Peer->TrackedPacketId(3, 5), 3);
		EXPECT_EQ(Peer->TrackedEntries(), 2);
		ReceiveAll(true, { 18 }, 1, 5);
		EXPECT_EQ(Delivered(), std::vector<int>({ 18 }));
		EXPECT_EQ(Peer->TrackedEntries(), 1) << "used once";
		Probe->Payloads.Reset();
		// Unreliable on channel 3: from 3, so 30 is new and a later 12 is late.
		ReceiveAll(false, { 30, 12 }, 3, 5);
		EXPECT_EQ(Delivered(), std::vector<int>({ 30 }));
	}

	// The tracked id becomes the stream's previous id even when the first packet is out of
	// turn, so the stream does not stall on it.
	TEST_F(RelayDeliveryTest, TrackedIdHoldsWhenTheFirstPacketArrivesOutOfTurn)
	{
		ConnectAs(QWRelayConnectionType::UDP);
		Deliver(Rsmg(2, "{\"op\":\"NET_ID\",\"netId\":6,\"cxId\":\"app:P6:r\",\"orderedPacketIds\":[4092]}"));
		Pump();
		ReceiveAll(true, { 4094, 4095, 0, 4093 }, 0, 6);
		EXPECT_EQ(Delivered(), std::vector<int>({ 4093, 4094, 4095, 0 }));
	}
}
