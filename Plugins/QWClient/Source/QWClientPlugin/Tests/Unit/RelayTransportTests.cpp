// The TCP and UDP transports against loopback peers written over plain POSIX sockets: the connect
// sequences, draining both ways in one pump, refused, reset and closed connections reported once,
// the connect's time bound, and the datagrams the UDP transport drops.

#include "RelayTestSupport.h"

#include "CommsTestSupport.h"
#include "PosixTestPeers.h"
#include "RelayTCPSocket.h"
#include "RelayUDPSocket.h"

namespace
{
	using namespace RelayBytes;

	class RelayTransportTest : public FRelayTest
	{
	protected:
		void SetUp() override
		{
			FRelayTest::SetUp();
			Peer->UseRealTransports();
		}

		bool PumpUntil(const std::function<bool()>& Done) { return PosixPeers::Until(Done, [this] { Pump(); }); }

		// Connects over TCP to the listener and has it confirm this member.
		void ConnectTcp(PosixPeers::TcpListener& Listener)
		{
			Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), Listener.Port, TEXT("pass"), TEXT("lobby"), &ConnectCallback);
			std::vector<FBytes> Packets;
			ASSERT_TRUE(PumpUntil([&] { Listener.Read(); for (auto& P : Listener.TakePackets()) Packets.push_back(P); return !Packets.empty(); }));
			EXPECT_EQ(Packets[0][2], 0) << "the CONNECT request comes first";
			ASSERT_TRUE(Listener.Write(Rsmg(0, ConnectMessage(1, "app:ProfileMe:rtt1"))));
			ASSERT_TRUE(PumpUntil([&] { return Relay->isConnected(); }));
		}

		// Connects over UDP to the peer and has it confirm this member.
		void ConnectUdp(PosixPeers::UdpPeer& Server)
		{
			Relay->connect(QWRelayConnectionType::UDP, TEXT("127.0.0.1"), Server.Port, TEXT("pass"), TEXT("lobby"), &ConnectCallback);
			Pump();
			Clock.Advance(2.01);
			Pump();
			FBytes Request;
			// The first datagrams may be PINGs; the CONNECT request follows.
			ASSERT_TRUE(PosixPeers::Until([&] { Request = Server.Receive(); return Request.size() >= 3 && Request[2] == 0; }, [] {}, 2.0));
			Server.Reply(Rsmg(0, ConnectMessage(1, "app:ProfileMe:rtt1")));
			ASSERT_TRUE(PumpUntil([&] { return Relay->isConnected(); }));
		}
	};

	TEST_F(RelayTransportTest, TcpConnectSequenceAndEveryPumpDrainsBothWays)
	{
		PosixPeers::TcpListener Listener;
		ConnectTcp(Listener);
		EXPECT_EQ(ConnectCallback.Successes.Num(), 1);

		// Fifty packets handed over in one frame all leave in the next pump.
		for (int I = 0; I < 50; ++I) Relay->send(TArray<uint8>({ static_cast<uint8>(I) }), 0, true, true, QWRelayChannel::HighPriority1);
		Pump();
		size_t Relays = 0;
		PosixPeers::Until([&] { Listener.Read(); for (auto& P : Listener.TakePackets()) Relays += P[2] == 2; return Relays >= 50; }, [] {}, 2.0);
		EXPECT_EQ(Relays, 50u);

		// Thirty kilobytes waiting are all read in one pump.
		FBytes Burst;
		for (int I = 0; I < 30; ++I)
		{
			const FBytes P = RelayPacket(Flags(false, false, 0, I), Recipients({ 1 }), 2, FBytes(1000, static_cast<uint8>(I)));
			Burst.insert(Burst.end(), P.begin(), P.end());
		}
		ASSERT_TRUE(Listener.Write(Burst));
		usleep(50 * 1000);
		Pump();
		EXPECT_EQ(Probe->Payloads.Num(), 30);
	}

	TEST_F(RelayTransportTest, RefusedAndBadAddressesAreReportedOnceWithoutALinePerFrame)
	{
		struct FCase
		{
			QWRelayConnectionType Type;
			FString Host;
			int Port;
			const TCHAR* LogLine;
		};
		const FCase Cases[] = {
			{ QWRelayConnectionType::TCP, TEXT("127.0.0.1"), PosixPeers::RefusedTcpPort(), nullptr },
			{ QWRelayConnectionType::TCP, TEXT("localhost"), 9000, TEXT("RelayTCPSocket Socket IP address was not valid! localhost") },
			{ QWRelayConnectionType::UDP, TEXT("relay.example"), 9000, TEXT("RelayUDPSocket Socket IP address was not valid! relay.example") },
		};
		for (const FCase& Case : Cases)
		{
			FLogCapture Log;
			ConnectCallback.Failures.Reset();
			Relay->connect(Case.Type, Case.Host, Case.Port, TEXT("p"), TEXT("l"), &ConnectCallback);
			PumpUntil([&] { return ConnectCallback.Failures.Num() > 0; });
			for (int I = 0; I < 20; ++I) Pump();
			EXPECT_EQ(ConnectCallback.Failures, TArray<FString>({ TEXT("Relay Socket Error: failed to connect - invalid socket") })) << TCHAR_TO_UTF8(*Case.Host);
			EXPECT_FALSE(Peer->HasTransport());
			EXPECT_LE(Log.Count(TEXT("LogQuarrowRelayComms"), ELogVerbosity::Log, TEXT("RelayTCPSocket Can't update because socket not connected")), 1);
			EXPECT_LE(Log.Count(TEXT("LogQuarrowRelayComms"), ELogVerbosity::Log, TEXT("RelayComms Socket valid but not connected - updating connection")), 1);
			if (Case.LogLine) { EXPECT_EQ(Log.Count(TEXT("LogQuarrowRelayComms"), ELogVerbosity::Log, Case.LogLine), 1); }
		}
	}

	// A server that closes (after a last packet) or resets the connection ends the session once.
	TEST_F(RelayTransportTest, ClosedOrResetConnectionEndsTheSessionOnce)
	{
		for (const bool Reset : { false, true })
		{
			ConnectCallback.Failures.Reset();
			Probe->Payloads.Reset();
			PosixPeers::TcpListener Listener;
			ConnectTcp(Listener);
			if (!Reset) { ASSERT_TRUE(Listener.Write(RelayPacket(Flags(false, false, 0, 0), Recipients({ 1 }), 3, { 42 }))); }
			Listener.CloseConnection(Reset);
			PumpUntil([&] { return ConnectCallback.Failures.Num() > 0; });
			for (int I = 0; I < 10; ++I) Pump();
			EXPECT_EQ(ConnectCallback.Failures, TArray<FString>({ TEXT("Relay Socket Error: failed to connect - invalid socket") })) << Reset;
			if (!Reset) { EXPECT_EQ(Probe->Payloads.Num(), 1) << "bytes sent before the close are read first"; }
		}
	}

	// A connect that stays under way (the listener's queue is full, so its SYN goes unanswered)
	// gives up after the transport's time bound.
	TEST_F(RelayTransportTest, TcpConnectIsBoundedInTime)
	{
		PosixPeers::TcpListener Listener(0);
		std::vector<int> Fillers;
		for (int I = 0; I < 3; ++I)
		{
			const int Fd = socket(AF_INET, SOCK_STREAM, 0);
			PosixPeers::SetNonBlocking(Fd);
			sockaddr_in Addr = PosixPeers::Loopback(Listener.Port);
			connect(Fd, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr));
			Fillers.push_back(Fd);
		}
		usleep(20 * 1000);
		Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), Listener.Port, TEXT("p"), TEXT("l"), &ConnectCallback);
		for (int I = 0; I < 20; ++I)
		{
			Pump();
			usleep(1000);
		}
		EXPECT_TRUE(ConnectCallback.Failures.IsEmpty());
		EXPECT_FALSE(Relay->isConnected());
		Clock.Advance(Quarrow::RelayTCPSocket::ConnectTimeoutSeconds - 0.5);
		Pump();
		EXPECT_TRUE(ConnectCallback.Failures.IsEmpty());
		Clock.Advance(1.0);
		Pump();
		Pump();
		EXPECT_EQ(ConnectCallback.Failures, TArray<FString>({ TEXT("Relay Socket Error: failed to connect - invalid socket") }));
		for (int Fd : Fillers) close(Fd);
	}

	TEST_F(RelayTransportTest, UdpConnectSequenceAndTheDatagramsThatAreDropped)
	{
		PosixPeers::UdpPeer Server;
		ConnectUdp(Server);
		FBytes Ack;
		ASSERT_TRUE(PosixPeers::Until([&] { Ack = Server.Receive(); return !Ack.empty() && Ack[2] == 5; }, [] {}, 2.0));
		EXPECT_EQ(Ack, FBytes({ 0x00, 0x05, 0x05, 0x00, 0x00 }));

		// Two packets in one datagram: only the first; a datagram shorter than its length field,
		// one of a single byte, one with a length below 3: dropped; one from another sender: dropped.
		FBytes Two = RelayPacket(Flags(false, false, 0, 0), Recipients({ 1 }), 2, { 1 });
		const FBytes Second = RelayPacket(Flags(false, false, 0, 1), Recipients({ 1 }), 2, { 2 });
		Two.insert(Two.end(), Second.begin(), Second.end());
		Server.Reply(Two);
		FBytes Short = RelayPacket(Flags(false, false, 0, 2), Recipients({ 1 }), 2, { 3, 3, 3 });
		Short.resize(Short.size() - 2);
		Server.Reply(Short);
		Server.Reply({ 0x00 });
		Server.Reply({ 0x00, 0x02, 0x04 });
		PosixPeers::UdpPeer Stranger;
		Stranger.SendTo(PosixPeers::Loopback(ntohs(Server.Last.sin_port)), RelayPacket(Flags(false, false, 0, 3), Recipients({ 1 }), 2, { 4 }));
		Server.Reply(RelayPacket(Flags(false, false, 0, 4), Recipients({ 1 }), 2, { 5 }));
		ASSERT_TRUE(PumpUntil([&] { return Probe->Payloads.Num() >= 2; }));
		for (int I = 0; I < 5; ++I) Pump();
		ASSERT_EQ(Probe->Payloads.Num(), 2);
		EXPECT_EQ(Probe->Payloads[0].Data, TArray<uint8>({ 1 }));
		EXPECT_EQ(Probe->Payloads[1].Data, TArray<uint8>({ 5 }));
		EXPECT_TRUE(Relay->isConnected());
		EXPECT_TRUE(ConnectCallback.Failures.IsEmpty());
	}

	// One pump reads at most its budget (bytes over TCP, datagrams over UDP, strangers' ones
	// included); the rest waits in the socket for the next frames and is not lost.
	TEST_F(RelayTransportTest, OnePumpReadsAtMostItsBudget)
	{
		// UDP: strangers' datagrams first, then the server's.
		{
			PosixPeers::UdpPeer Server;
			ConnectUdp(Server);
			const sockaddr_in Client = Server.Last;
			PosixPeers::UdpPeer Stranger;
			constexpr int Strangers = 600;
			constexpr int FromServer = 1000;
			for (int I = 0; I < Strangers; ++I) Stranger.SendTo(Client, RelayPacket(Flags(false, false, 0, I), Recipients({ 1 }), 2, { 0 }));
			for (int I = 0; I < FromServer; ++I) Server.Reply(RelayPacket(Flags(false, false, 0, I), Recipients({ 1 }), 2, { 1 }));
			usleep(50 * 1000);
			Pump();
			const int32 First = Probe->Payloads.Num();
			EXPECT_GT(First, 0);
			EXPECT_LE(First, Quarrow::RelayUDPSocket::MaxDatagramsPerUpdate - Strangers);
			ASSERT_TRUE(PumpUntil([&] { return Probe->Payloads.Num() >= FromServer; }));
			EXPECT_EQ(Probe->Payloads.Num(), FromServer);
			Relay->disconnect();
		}

		// TCP: far more bytes than the budget, waiting at once.
		{
			Probe->Payloads.Reset();
			PosixPeers::TcpListener Listener;
			ConnectTcp(Listener);
			const int Buffer = 4 * 1024 * 1024;
			setsockopt(Listener.Conn, SOL_SOCKET, SO_SNDBUF, &Buffer, sizeof(Buffer));
			constexpr int Packets = 400;
			FBytes Burst;
			for (int I = 0; I < Packets; ++I)
			{
				const FBytes P = RelayPacket(Flags(false, false, 0, I), Recipients({ 1 }), 2, FBytes(1000, static_cast<uint8>(I)));
				Burst.insert(Burst.end(), P.begin(), P.end());
			}
			ASSERT_TRUE(Listener.Write(Burst));
			usleep(50 * 1000);
			Pump();
			const int32 First = Probe->Payloads.Num();
			EXPECT_GT(First, 0);
			EXPECT_LE(First * 1011, Quarrow::RelayTCPSocket::MaxReadBytesPerUpdate);
			ASSERT_TRUE(PumpUntil([&] { return Probe->Payloads.Num() >= Packets; }));
			EXPECT_EQ(Probe->Payloads.Num(), Packets);
			EXPECT_EQ(Probe->Payloads.Last().Data[0], static_cast<uint8>(Packets - 1));
		}
	}

	TEST(RelayUdpFramingTest, PacketSizeOfADatagramNeverExceedsWhatArrived)
	{
		const uint8 Bytes[] = { 0x00, 0x05, 0x04, 0x00, 0x01, 0xEE };
		EXPECT_EQ(Quarrow::RelayUDPSocket::packetSizeOfDatagram(Bytes, 6), 5);
		EXPECT_EQ(Quarrow::RelayUDPSocket::packetSizeOfDatagram(Bytes, 5), 5);
		EXPECT_EQ(Quarrow::RelayUDPSocket::packetSizeOfDatagram(Bytes, 4), 0);
		EXPECT_EQ(Quarrow::RelayUDPSocket::packetSizeOfDatagram(Bytes, 1), 0);
		EXPECT_EQ(Quarrow::RelayUDPSocket::packetSizeOfDatagram(nullptr, 0), 0);
		const uint8 Tiny[] = { 0x00, 0x02 };
		EXPECT_EQ(Quarrow::RelayUDPSocket::packetSizeOfDatagram(Tiny, 2), 0);
	}
}
