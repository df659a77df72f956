// The relay session over scripted transports: connect sequences, the pump's pings, time-outs and
// connection checks, the event queue and its callbacks, the end of a match and the clean-up.

#include "RelayTestSupport.h"

#include "CommsTestSupport.h"

namespace
{
	using namespace RelayBytes;

	class RelaySessionTest : public FRelayTest
	{
	};

	TEST_F(RelaySessionTest, ConnectBeforeAuthenticationFailsOnceAtTheNextPump)
	{
		for (const bool KillSwitch : { false, true })
		{
			ConnectCallback.Failures.Reset();
			FQuarrowCommsTestPeer(*Client->getComms()).SetAuthenticated(KillSwitch);
			FQuarrowCommsTestPeer(*Client->getComms()).SetKillSwitchEngaged(KillSwitch);
			Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &ConnectCallback);
			EXPECT_TRUE(ConnectCallback.Failures.IsEmpty());
			Pump();
			Pump();
			EXPECT_EQ(ConnectCallback.Failures, TArray<FString>({ TEXT("Connect called before Authenticate. Disabling Relay.") }));
			EXPECT_TRUE(Transports.empty());
		}
	}

	TEST_F(RelaySessionTest, UnknownConnectionTypeIsRefusedWithItsName)
	{
		Relay->connect(static_cast<QWRelayConnectionType>(3), TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &ConnectCallback);
		Pump();
		EXPECT_EQ(ConnectCallback.Failures, TArray<FString>({ TEXT("Protocol Unimplemented Unknown (3)") }));
		EXPECT_FALSE(Peer->HasTransport());
		EXPECT_EQ(QuarrowRelayComms::connectionTypeName(QWRelayConnectionType::UDP), TEXT("UDP"));
	}

	TEST_F(RelaySessionTest, TcpConnectSendsTheRequestAtOnceAndTheOwnConnectConfirms)
	{
		Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &ConnectCallback);
		ASSERT_EQ(SentOf(0).size(), 1u);
		EXPECT_FALSE(Relay->isConnected());
		const std::string Own = ConnectMessage(5, "APP:profileme:RTT1", "app:ProfileOwner:rtt0");
		Deliver(Rsmg(1, Own));
		Pump();
		// The connection id compares without regard to case.
		EXPECT_TRUE(Relay->isConnected());
		EXPECT_EQ(Client->getRelayComms()->getNetId(), 5);
		EXPECT_EQ(Relay->getOwnerCxId(), TEXT("app:ProfileOwner:rtt0"));
		EXPECT_EQ(Relay->getOwnerProfileId(), TEXT("ProfileOwner"));
		EXPECT_EQ(ConnectCallback.Successes, TArray<FString>({ FString(Own.c_str()) }));
		EXPECT_EQ(Probe->Texts, TArray<FString>({ FString(Own.c_str()) }));
		EXPECT_EQ(Relay->getNetIdForProfileId(TEXT("PROFILEME")), 5);
	}

	TEST_F(RelaySessionTest, UdpConnectSendsTheRequestAfterTwoSecondsAndRepeatsUntilConfirmed)
	{
		FLogCapture Log;
		Relay->connect(QWRelayConnectionType::UDP, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &ConnectCallback);
		Pump();
		EXPECT_TRUE(SentOf(0).empty());
		Clock.Advance(2.0);
		Pump();
		EXPECT_TRUE(SentOf(0).empty()) << "only more than 2 s after the connect";
		Clock.Advance(0.01);
		Pump();
		EXPECT_EQ(SentOf(0).size(), 1u);
		EXPECT_EQ(Log.Count(TEXT("LogQuarrowRelayComms"), ELogVerbosity::Log, TEXT("RelayComms Resending connect request")), 1);
		Clock.Advance(2.01);
		Pump();
		EXPECT_EQ(SentOf(0).size(), 2u);
		Deliver(Rsmg(1, ConnectMessage(0, "app:ProfileMe:rtt1")));
		Pump();
		EXPECT_TRUE(Relay->isConnected());
		Clock.Advance(5.0);
		Deliver(Pong());
		Pump();
		EXPECT_EQ(SentOf(0).size(), 2u);
	}

	TEST_F(RelaySessionTest, UdpTransportThatConnectsLateSendsTheRequestThen)
	{
		Relay->connect(QWRelayConnectionType::UDP, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &ConnectCallback);
		Transport().Connected = false;
		Transport().ConnectAfterUpdates = 2;
		Pump();
		EXPECT_TRUE(SentOf(0).empty());
		Pump();
		EXPECT_EQ(SentOf(0).size(), 1u);
		Clock.Advance(2.01);
		Pump();
		EXPECT_EQ(SentOf(0).size(), 2u);
	}

	TEST_F(RelaySessionTest, PingsGoOutOncePerSecondOnceConnected)
	{
		ConnectAs(QWRelayConnectionType::TCP);
		Pump();
		EXPECT_TRUE(SentOf(4).empty()) << "the own CONNECT restarted the ping interval";
		Clock.Advance(0.99);
		Pump();
		EXPECT_TRUE(SentOf(4).empty());
		Clock.Advance(0.01);
		Pump();
		EXPECT_EQ(SentOf(4).size(), 1u);
		Clock.Advance(0.5);
		Pump();
		Clock.Advance(0.5);
		Pump();
		EXPECT_EQ(SentOf(4).size(), 2u);
	}

	TEST_F(RelaySessionTest, UdpSessionTimesOutAfterTenSilentSecondsTcpNever)
	{
		ConnectAs(QWRelayConnectionType::UDP);
		Clock.Advance(10.0);
		Pump();
		EXPECT_TRUE(Relay->isConnected());
		Clock.Advance(0.5);
		Pump();
		EXPECT_FALSE(Relay->isConnected());
		EXPECT_EQ(ConnectCallback.Failures, TArray<FString>({ TEXT("Relay Socket Timeout!") }));

		ConnectCallback.Failures.Reset();
		ConnectAs(QWRelayConnectionType::TCP);
		Clock.Advance(60.0);
		Pump();
		EXPECT_TRUE(Relay->isConnected());
		EXPECT_TRUE(ConnectCallback.Failures.IsEmpty());
	}

	// A transport that fails is reported once, however many frames follow, and the waiting is
	// logged once, not once per frame.
	TEST_F(RelaySessionTest, InvalidTransportIsReportedOnceAndWaitingIsLoggedOnce)
	{
		FLogCapture Log;
		Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &ConnectCallback);
		Transport().Connected = false;
		for (int I = 0; I < 5; ++I) Pump();
		EXPECT_EQ(Transport().ConnectionUpdates, 5);
		EXPECT_EQ(Log.Count(TEXT("LogQuarrowRelayComms"), ELogVerbosity::Log, TEXT("RelayComms Socket valid but not connected - updating connection")), 1);
		Transport().Valid = false;
		for (int I = 0; I < 5; ++I) Pump();
		EXPECT_EQ(ConnectCallback.Failures, TArray<FString>({ TEXT("Relay Socket Error: failed to connect - invalid socket") }));
		EXPECT_TRUE(Transport().Destroyed);
	}

	TEST_F(RelaySessionTest, ErrorsReachTheCallbackInQueueOrderAtTheNextPump)
	{
		ConnectAs(QWRelayConnectionType::TCP);
		TArray<uint8> Big;
		Big.SetNum(2000);
		Relay->endMatch(FString::ChrN(2000, TEXT('x')));
		Relay->send(Big, 1, false, false, QWRelayChannel::HighPriority1);
		EXPECT_TRUE(ConnectCallback.Failures.IsEmpty());
		Pump();
		EXPECT_EQ(ConnectCallback.Failures,
			TArray<FString>({ TEXT("Relay Error: Message is too big 2000 > max 1024"), TEXT("Relay Error: Packet is too big 2000 > max 1024") }));
	}

	TEST_F(RelaySessionTest, SecondConnectClosesTheFirstTransportAndHalfPacketsDoNotCarryOver)
	{
		ConnectAs(QWRelayConnectionType::TCP);
		const FBytes Half = { 0x00, 0x0C, 0x02, 0x00 };
		Peer->Feed(Half);
		EXPECT_EQ(Peer->BufferedBytes(), 4);
		auto First = Transports.back();
		Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9001, TEXT("p"), TEXT("l"), &ConnectCallback);
		EXPECT_TRUE(First->Closed);
		EXPECT_TRUE(First->Destroyed);
		EXPECT_EQ(Peer->BufferedBytes(), 0);
		Deliver(Rsmg(1, ConnectMessage(1, "app:ProfileMe:rtt1")));
		Pump();
		EXPECT_TRUE(Relay->isConnected());
		EXPECT_TRUE(ConnectCallback.Failures.IsEmpty());
	}

	TEST_F(RelaySessionTest, CleanupTwiceDoesNothingTheSecondTime)
	{
		ConnectAs(QWRelayConnectionType::TCP);
		FLogCapture Log;
		Client->getRelayComms()->socketCleanup();
		Client->getRelayComms()->socketCleanup();
		EXPECT_EQ(Log.Count(TEXT("LogQuarrowRelayComms"), ELogVerbosity::Log, TEXT("Socket Destroyed")), 1);
		EXPECT_FALSE(Relay->isConnected());
	}

	// After END_MATCH the transport stays open and pumped (pings, payloads) and errors are muted;
	// disconnect, socketCleanup and resetCommunication each close it, and the pings stop.
	TEST_F(RelaySessionTest, EndMatchKeepsTheTransportUntilDisconnectCleanupOrReset)
	{
		enum class EClose { Disconnect, Cleanup, Reset, NextConnect };
		for (const EClose How : { EClose::Disconnect, EClose::Cleanup, EClose::Reset, EClose::NextConnect })
		{
			ConnectCallback.Failures.Reset();
			Probe->Payloads.Reset();
			ConnectAs(QWRelayConnectionType::TCP);
			Deliver(Rsmg(2, "{\"op\":\"END_MATCH\"}"));
			Pump();
			EXPECT_FALSE(Relay->isConnected());
			EXPECT_EQ(Probe->Texts.Num(), 1);
			auto Kept = Transports.back();
			EXPECT_FALSE(Kept->Closed);
			Clock.Advance(1.0);
			Deliver(RelayPacket(Flags(false, false, 0, 0), Recipients({ 0 }), 3, { 9 }));
			Deliver({ 0x00, 0x03, 0x09 }); // an error of the link: muted
			Pump();
			EXPECT_EQ(Probe->Payloads.Num(), 1);
			EXPECT_TRUE(ConnectCallback.Failures.IsEmpty());
			EXPECT_TRUE(Kept->Closed) << "a link error after the end closes the kept transport";

			// Again, closed by the game this time.
			ConnectAs(QWRelayConnectionType::TCP);
			Deliver(Rsmg(2, "{\"op\":\"END_MATCH\"}"));
			Pump();
			Kept = Transports.back();
			Clock.Advance(1.0);
			Pump();
			EXPECT_EQ(SentOf(4).size(), 1u) << "pings go on after the end";
			Relay->send(TArray<uint8>({ 1 }), 1, false, false, QWRelayChannel::HighPriority1);
			EXPECT_TRUE(SentOf(2).empty());
			switch (How)
			{
			case EClose::Disconnect: Relay->disconnect(); break;
			case EClose::Cleanup: Client->getRelayComms()->socketCleanup(); break;
			case EClose::Reset: Client->resetCommunication(); break;
			case EClose::NextConnect:
				Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &ConnectCallback);
				break;
			}
			EXPECT_TRUE(Kept->Closed);
			EXPECT_TRUE(Kept->Destroyed);
			EXPECT_TRUE(SentOf(1).empty() || How == EClose::NextConnect);
			if (How == EClose::Reset) FQuarrowCommsTestPeer(*Client->getComms()).SetAuthenticated(true);
			Client->getAuthenticationService()->setProfileId(OwnProfileId);
		}
	}

	TEST_F(RelaySessionTest, ServerDisconnectsOwnAndOtherMembers)
	{
		ConnectAs(QWRelayConnectionType::TCP);
		Deliver(Rsmg(2, ConnectMessage(4, "app:ProfileOther:rtt9")));
		Deliver(Rsmg(3, "{\"op\":\"DISCONNECT\",\"cxId\":\"app:ProfileOther:rtt9\"}"));
		Pump();
		EXPECT_TRUE(Relay->isConnected());
		EXPECT_EQ(Probe->Texts.Num(), 2);
		EXPECT_EQ(Relay->getNetIdForCxId(TEXT("app:ProfileOther:rtt9")), 4) << "departed members stay in the maps";
		Deliver(Rsmg(4, "{\"op\":\"DISCONNECT\",\"cxId\":\"app:ProfileMe:rtt1\"}"));
		Pump();
		EXPECT_FALSE(Relay->isConnected());
		EXPECT_EQ(ConnectCallback.Failures, TArray<FString>({ TEXT("Disconnected by server") }));
		EXPECT_EQ(Probe->Texts.Num(), 2);
		EXPECT_EQ(Relay->getNetIdForCxId(TEXT("app:ProfileOther:rtt9")), 4) << "a clean-up keeps the maps";
	}

	// A connect from inside a relay callback starts a new connection while the old events are
	// still being delivered; none of them is handed out again or lost.
	TEST_F(RelaySessionTest, ConnectFromInsideACallbackIsSafe)
	{
		ConnectAs(QWRelayConnectionType::TCP);
		for (uint8 I = 0; I < 4; ++I) Deliver(RelayPacket(Flags(false, false, 0, I), Recipients({ 0 }), 2, { I }));
		bool Reconnected = false;
		Probe->OnRelay = [&]
		{
			if (Reconnected) return;
			Reconnected = true;
			Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &ConnectCallback);
			Client->getRelayComms()->endMatch(TEXT("x")); // not connected: nothing
			Deliver(Rsmg(1, ConnectMessage(0, "app:ProfileMe:rtt1")));
		};
		Pump();
		ASSERT_EQ(Probe->Payloads.Num(), 4);
		for (int I = 0; I < 4; ++I) EXPECT_EQ(Probe->Payloads[I].Data, TArray<uint8>({ static_cast<uint8>(I) }));
		Probe->OnRelay = nullptr;
		Pump();
		EXPECT_TRUE(Relay->isConnected());
		EXPECT_EQ(ConnectCallback.Successes.Num(), 2);
		EXPECT_EQ(Peer->EventsFree(), Peer->EventsMade());
	}

	TEST_F(RelaySessionTest, SteadyTrafficReusesPooledEventsAndPackets)
	{
		ConnectAs(QWRelayConnectionType::UDP);
		for (int Round = 0; Round < 50; ++Round)
		{
			for (int I = 0; I < 8; ++I)
			{
				const int Id = Round * 8 + I;
				Deliver(RelayPacket(Flags(true, true, 0, Id), Recipients({ 0 }), 2, { 1, 2, 3 }));
				Relay->send(TArray<uint8>({ 1 }), 2, true, true, QWRelayChannel::HighPriority1);
			}
			Pump();
			for (const FBytes& Sent : SentOf(2))
			{
				FBytes Header(Sent.begin() + 3, Sent.begin() + 11);
				Deliver(Frame(3, Header));
			}
			TakeSent();
			Pump();
		}
		EXPECT_EQ(Probe->Payloads.Num(), 400);
		EXPECT_EQ(Peer->Reliables(), 0);
		EXPECT_LE(Peer->EventsMade(), 16);
		EXPECT_LE(Peer->PacketsMade(), 16);
	}
}
