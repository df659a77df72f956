// The relay link against the local backend's relay server: connect sequences and exchanges over
// each transport, disconnects, the end of a match, abrupt closes and malformed frames, and the
// soak under loss, duplication and reordering on the server's UDP path.

#include "RelayBackendSupport.h"
#include "PosixTestPeers.h"
#include "RelayWebSocket.h"

#include <cstdlib>
#include <map>
#include <set>

namespace
{
	class RelayIntegrationTest : public QWLocalBackend::LocalBackendTest
	{
	protected:
		void SetUp() override
		{
			QWLocalBackend::LocalBackendTest::SetUp();
			A = std::make_unique<FRelayMember>(TEXT("app:ProfileA:cxa"), TEXT("passA"));
			B = std::make_unique<FRelayMember>(TEXT("app:ProfileB:cxb"), TEXT("passB"));
			const std::string Answer = backend().createRelayMatch(MakeTwoMemberMatch("lobbyR", *A, *B));
			ASSERT_NE(Answer.find("lobbyR"), std::string::npos) << Answer;
		}
		void TearDown() override
		{
			A.reset();
			B.reset();
			CollectGarbage();
		}

		int PortOf(QWRelayConnectionType Type) const { return RelayPortOf(backend(), Type); }

		void ConnectBoth(QWRelayConnectionType Type)
		{
			A->Connect(Type, PortOf(Type), TEXT("lobbyR"));
			ASSERT_TRUE(PumpMembersUntil({ A.get() }, [&] { return A->Relay->isConnected(); })) << backend().relayLog();
			B->Connect(Type, PortOf(Type), TEXT("lobbyR"));
			ASSERT_TRUE(PumpMembersUntil({ A.get(), B.get() }, [&] { return B->Relay->isConnected() && A->SystemMessages(TEXT("CONNECT")) == 2; }));
		}

		std::unique_ptr<FRelayMember> A;
		std::unique_ptr<FRelayMember> B;
	};

	// The stream transports: what the server can write as it likes.
	std::vector<QWRelayConnectionType> StreamTransports()
	{
		std::vector<QWRelayConnectionType> Types = { QWRelayConnectionType::TCP };
#if QW_HAS_RELAY_WEBSOCKET
		Types.push_back(QWRelayConnectionType::WEBSOCKET);
#endif
		return Types;
	}

	TEST_F(RelayIntegrationTest, ConnectExchangeAndPingOverEachTransport)
	{
		for (const QWRelayConnectionType Type : RelayTransports())
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(*QuarrowRelayComms::connectionTypeName(Type)));
			backend().createRelayMatch(MakeTwoMemberMatch("lobbyR", *A, *B));
			A->Probe->Texts.Reset();
			A->Probe->Payloads.Reset();
			B->Probe->Payloads.Reset();
			ConnectBoth(Type);
			ASSERT_EQ(A->Callback.Successes.Num(), 1);
			EXPECT_TRUE(A->Callback.Failures.IsEmpty());
			// Owner and members as the server told them.
			EXPECT_EQ(A->Relay->getOwnerProfileId(), TEXT("ProfileA"));
			EXPECT_EQ(B->Relay->getOwnerCxId(), TEXT("app:ProfileA:cxa"));
			const int NetIdA = A->Relay->getNetIdForProfileId(TEXT("profilea"));
			const int NetIdB = A->Relay->getNetIdForProfileId(TEXT("ProfileB"));
			EXPECT_NE(NetIdA, 40);
			EXPECT_NE(NetIdB, 40);
			EXPECT_EQ(B->Relay->getNetIdForCxId(TEXT("APP:PROFILEA:CXA")), NetIdA) << "B learned A from NET_ID";

			A->Relay->sendToAll(TArray<uint8>({ 'h', 'i' }), true, true, QWRelayChannel::HighPriority1);
			B->Relay->send(TArray<uint8>({ 'y', 'o' }), static_cast<uint64>(NetIdA), false, false, QWRelayChannel::LowPriority);
			ASSERT_TRUE(PumpMembersUntil({ A.get(), B.get() }, [&] { return A->Probe->Payloads.Num() == 1 && B->Probe->Payloads.Num() == 1; }));
			EXPECT_EQ(B->Probe->Payloads[0].NetId, NetIdA);
			EXPECT_EQ(B->Probe->Payloads[0].Data, TArray<uint8>({ 'h', 'i' }));
			EXPECT_EQ(A->Probe->Payloads[0].NetId, NetIdB);
			ASSERT_TRUE(PumpMembersUntil({ A.get(), B.get() }, [&] { return A->Relay->getPing() < 999; }, 4.0));

			// A leaves: its own DISCONNECT message ends its session; B is told.
			A->Relay->disconnect();
			ASSERT_TRUE(PumpMembersUntil({ A.get(), B.get() }, [&] { return !A->Relay->isConnected() && B->SystemMessages(TEXT("DISCONNECT")) >= 1; }));
			EXPECT_EQ(A->Callback.Failures, TArray<FString>({ TEXT("Disconnected by server") }));
			A->Callback.Failures.Reset();
			B->Probe->Texts.Reset();
			B->Relay->disconnect();
			PumpMembersUntil({ B.get() }, [&] { return !B->Relay->isConnected(); });
			B->Callback.Failures.Reset();
			A->Callback.Successes.Reset();
		}
	}

	// After the owner's END_MATCH both members are told, their links stay open and pinged, and a
	// disconnect closes the kept link.
	TEST_F(RelayIntegrationTest, EndMatchThenDisconnectClosesTheKeptLink)
	{
		for (const QWRelayConnectionType Type : StreamTransports())
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(*QuarrowRelayComms::connectionTypeName(Type)));
			backend().createRelayMatch(MakeTwoMemberMatch("lobbyR", *A, *B));
			A->Probe->Texts.Reset();
			B->Probe->Texts.Reset();
			ConnectBoth(Type);
			A->Relay->endMatch(TEXT("{\"winner\":\"A\"}"));
			ASSERT_TRUE(PumpMembersUntil({ A.get(), B.get() }, [&] { return A->SystemMessages(TEXT("END_MATCH")) == 1 && B->SystemMessages(TEXT("END_MATCH")) == 1; }));
			EXPECT_FALSE(A->Relay->isConnected());
			EXPECT_FALSE(B->Relay->isConnected());
			EXPECT_TRUE(B->Peer().HasTransport());
			B->Relay->disconnect();
			EXPECT_FALSE(B->Peer().HasTransport());
			A->Client->resetCommunication();
			FQuarrowCommsTestPeer(*A->Client->getComms()).SetAuthenticated(true);
			A->Client->getAuthenticationService()->setProfileId(A->ProfileId);
			EXPECT_FALSE(A->Peer().HasTransport());
			EXPECT_TRUE(A->Callback.Failures.IsEmpty());
			EXPECT_TRUE(B->Callback.Failures.IsEmpty());
		}
	}

	TEST_F(RelayIntegrationTest, AbruptCloseAndMalformedFramesEndTheSessionOnce)
	{
		struct FCase
		{
			const char* Action;
			const TCHAR* Error;
		};
		const FCase Cases[] = {
			{ "{\"action\":\"close\",\"cxId\":\"app:ProfileB:cxb\"}", TEXT("Relay Socket Error: failed to connect - invalid socket") },
			{ "{\"action\":\"raw\",\"hex\":\"0002\",\"cxId\":\"app:ProfileB:cxb\"}", TEXT("Relay Recv Error: Packet length 2 is smaller than 3 bytes") },
			{ "{\"action\":\"raw\",\"hex\":\"000a02c000800000000000\",\"cxId\":\"app:ProfileB:cxb\"}", TEXT("Relay Recv Error: RELAY cannot be smaller than 11 bytes") },
			{ "{\"action\":\"rsmg\",\"text\":\"not json\",\"cxId\":\"app:ProfileB:cxb\"}", TEXT("Invalid Json in RSMG packet") },
			{ "{\"action\":\"disconnect\",\"cxId\":\"app:ProfileB:cxb\",\"close\":true}", TEXT("Relay: Disconnected by server") },
		};
		for (const QWRelayConnectionType Type : StreamTransports())
		{
			for (const FCase& Case : Cases)
			{
				SCOPED_TRACE(std::string(TCHAR_TO_UTF8(*QuarrowRelayComms::connectionTypeName(Type))) + " " + Case.Action);
				backend().createRelayMatch(MakeTwoMemberMatch("lobbyR", *A, *B));
				B->Callback.Failures.Reset();
				A->Probe->Texts.Reset();
				ConnectBoth(Type);
				backend().relayAct(Case.Action);
				ASSERT_TRUE(PumpMembersUntil({ A.get(), B.get() }, [&] { return B->Callback.Failures.Num() > 0; }));
				PumpMembersUntil({ A.get(), B.get() }, [] { return false; }, 0.2);
				EXPECT_EQ(B->Callback.Failures, TArray<FString>({ Case.Error }));
				EXPECT_FALSE(B->Peer().HasTransport());
			}
		}
	}

#if QW_HAS_RELAY_WEBSOCKET
	// What the server sends just before it closes the WebSocket is handled first: a last system
	// message is delivered before the close ends the session (a last DISCONNECT: the table above).
	TEST_F(RelayIntegrationTest, WebSocketDataBeforeACloseIsHandledFirst)
	{
		ConnectBoth(QWRelayConnectionType::WEBSOCKET);
		// A system message and the close in one go: {"op":"LAST_WORD"}.
		backend().relayAct("{\"action\":\"raw\",\"hex\":\"00170000097b226f70223a224c4153545f574f5244227d\",\"close\":true,\"cxId\":\"app:ProfileB:cxb\"}");
		// Both arrive before the next pump of the link, as within one frame of a game.
		FEngineLoop::TickUntil([] { return false; }, 0.3);
		ASSERT_TRUE(PumpMembersUntil({ A.get(), B.get() }, [&] { return B->Callback.Failures.Num() > 0; }));
		EXPECT_EQ(B->SystemMessages(TEXT("LAST_WORD")), 1);
		EXPECT_EQ(B->Callback.Failures, TArray<FString>({ TEXT("Relay Socket Error: failed to connect - invalid socket") }));
	}

	// A WebSocket that cannot be made, or whose server is not there, ends the attempt once.
	TEST_F(RelayIntegrationTest, WebSocketThatCannotConnectFailsOnce)
	{
		for (const FString& Host : { FString(TEXT("bad host")), FString(TEXT("127.0.0.1")) })
		{
			B->Callback.Failures.Reset();
			B->Relay->connect(QWRelayConnectionType::WEBSOCKET, Host, Host.Contains(TEXT(" ")) ? 9000 : PosixPeers::RefusedTcpPort(),
				TEXT("p"), TEXT("lobbyR"), &B->Callback);
			ASSERT_TRUE(PumpMembersUntil({ B.get() }, [&] { return B->Callback.Failures.Num() > 0; }, 35.0)) << TCHAR_TO_UTF8(*Host);
			PumpMembersUntil({ B.get() }, [] { return false; }, 0.2);
			EXPECT_EQ(B->Callback.Failures, TArray<FString>({ TEXT("Relay Socket Error: failed to connect - invalid socket") })) << TCHAR_TO_UTF8(*Host);
		}
	}
#endif

	// Loss, duplication and reordering of a quarter of the datagrams each way on the server's UDP
	// path. Reliable ordered messages arrive exactly once and in order, reliable unordered ones at
	// least once, unreliable ordered ones never twice and never out of order. QW_RELAY_SOAK_MESSAGES
	// sets the count per kind (the long run: 20000).
	TEST_F(RelayIntegrationTest, SoakUnderLossDuplicationAndReorderingOverUdp)
	{
		const char* Env = std::getenv("QW_RELAY_SOAK_MESSAGES");
		const int Count = Env ? std::atoi(Env) : 2000;
		ConnectBoth(QWRelayConnectionType::UDP);
		ASSERT_TRUE(backend().relayFaults("{\"seed\":7,\"reorderWait\":0.02,"
			"\"out\":{\"loss\":0.25,\"duplicate\":0.25,\"reorder\":0.25},\"in\":{\"loss\":0.25,\"duplicate\":0.25,\"reorder\":0.25}}"));
		const int NetIdB = A->Relay->getNetIdForProfileId(TEXT("ProfileB"));

		enum EKind : uint8 { ReliableOrdered = 0, ReliableUnordered = 1, UnreliableOrdered = 2 };
		int Sent[3] = { 0, 0, 0 };
		std::vector<int> OrderedSeen;
		std::map<int, int> UnorderedSeen;
		std::vector<int> UnreliableSeen;
		int OrderViolations = 0;
		B->Probe->OnRelay = [&]
		{
			const TArray<uint8>& Data = B->Probe->Payloads.Last().Data;
			const int Seq = (Data[1] << 24) | (Data[2] << 16) | (Data[3] << 8) | Data[4];
			switch (Data[0])
			{
			case ReliableOrdered:
				if (Seq != static_cast<int>(OrderedSeen.size())) ++OrderViolations;
				OrderedSeen.push_back(Seq);
				break;
			case ReliableUnordered: ++UnorderedSeen[Seq]; break;
			default:
				if (!UnreliableSeen.empty() && Seq <= UnreliableSeen.back()) ++OrderViolations;
				UnreliableSeen.push_back(Seq);
				break;
			}
			B->Probe->Payloads.Reset();
		};
		auto Message = [](uint8 Kind, int Seq)
		{
			TArray<uint8> Data({ Kind, static_cast<uint8>(Seq >> 24), static_cast<uint8>(Seq >> 16), static_cast<uint8>(Seq >> 8), static_cast<uint8>(Seq) });
			Data.SetNum(48);
			return Data;
		};
		// The sender keeps to a game's pace: at most Rate messages per second of each kind, and at
		// most Window of a reliable kind not yet delivered. (A 12-bit packet id comes round again
		// after 4096 messages; a sender much faster than this could still be resending a packet
		// when its namesake of the next round is sent.)
		constexpr int Window = 200;
		constexpr double Rate = 200.0;
		const double Start = FPlatformTime::Seconds();
		const bool Done = PumpMembersUntil({ A.get(), B.get() }, [&]
		{
			const int Allowed = std::min(Count, static_cast<int>((FPlatformTime::Seconds() - Start) * Rate) + 1);
			while (Sent[0] < Allowed && Sent[0] - static_cast<int>(OrderedSeen.size()) < Window)
			{
				A->Relay->send(Message(ReliableOrdered, Sent[0]++), static_cast<uint64>(NetIdB), true, true, QWRelayChannel::HighPriority1);
			}
			while (Sent[1] < Allowed && Sent[1] - static_cast<int>(UnorderedSeen.size()) < Window)
			{
				A->Relay->send(Message(ReliableUnordered, Sent[1]++), static_cast<uint64>(NetIdB), true, false, QWRelayChannel::HighPriority2);
			}
			while (Sent[2] < Allowed)
			{
				A->Relay->send(Message(UnreliableOrdered, Sent[2]++), static_cast<uint64>(NetIdB), false, true, QWRelayChannel::NormalPriority);
			}
			return static_cast<int>(OrderedSeen.size()) == Count && static_cast<int>(UnorderedSeen.size()) == Count && Sent[2] == Count
				&& !A->Callback.Failures.Num();
		}, 30.0 + Count / Rate * 1.5);
		// Let the last unreliable ones and late duplicates arrive.
		PumpMembersUntil({ A.get(), B.get() }, [] { return false; }, 1.0);
		const double Elapsed = FPlatformTime::Seconds() - Start;

		int UnorderedRepeats = 0;
		for (const auto& Entry : UnorderedSeen) UnorderedRepeats += Entry.second - 1;
		const std::string Faults = backend().relayFaultLog(1000000000);
		std::printf("[ soak ] %d messages per kind in %.1f s: reliable ordered %zu delivered (order violations %d), "
			"reliable unordered %zu distinct (%d repeats), unreliable ordered %zu of %d delivered; client resends A %llu B %llu\n"
			"[ soak ] server fault counts: %s\n",
			Count, Elapsed, OrderedSeen.size(), OrderViolations, UnorderedSeen.size(), UnorderedRepeats, UnreliableSeen.size(), Count,
			static_cast<unsigned long long>(A->Peer().ResendCount()), static_cast<unsigned long long>(B->Peer().ResendCount()),
			Faults.substr(0, Faults.find("\"log\"")).c_str());

		if (!Done || static_cast<int>(UnorderedSeen.size()) != Count)
		{
			std::printf("[ soak ] matches: %s\n", backend().relayMatches().c_str());
			int Shown = 0;
			for (int Seq = 0; Seq < Sent[1] && Shown < 20; ++Seq)
			{
				if (!UnorderedSeen.count(Seq)) { std::printf("[ soak ] reliable unordered %d never arrived\n", Seq); ++Shown; }
			}
		}
		ASSERT_TRUE(Done) << "sent " << Sent[0] << "/" << Sent[1] << "/" << Sent[2];
		EXPECT_TRUE(A->Callback.Failures.IsEmpty());
		EXPECT_TRUE(B->Callback.Failures.IsEmpty());
		ASSERT_EQ(static_cast<int>(OrderedSeen.size()), Count);
		for (int I = 0; I < Count; ++I) ASSERT_EQ(OrderedSeen[I], I);
		EXPECT_EQ(OrderViolations, 0);
		EXPECT_EQ(static_cast<int>(UnorderedSeen.size()), Count);
		EXPECT_EQ(std::set<int>(UnreliableSeen.begin(), UnreliableSeen.end()).size(), UnreliableSeen.size());
		EXPECT_GT(UnreliableSeen.size(), 0u);
		EXPECT_GT(A->Peer().ResendCount(), 0u) << "the faults made the sender resend";
	}
}
