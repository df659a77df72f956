// The relay session over scripted transports: connect sequences, the pump's pings, time-outs and
// connection checks, the event queue and its callbacks, the end of a match and the clean-up.

#include "RelayTestSupport.h"

#include "CommsTestSupport.h"

#include <algorithm>

namespace
{
	using namespace RelayBytes;

	// Drives whole relay sessions with a clock and transports that the tests control. Errors and
	// received messages are queued, and Pump does the timed work, reads the transport and hands
	// the queue to the callbacks. A session is live from the server's CONNECT for this member
	// until an error, a DISCONNECT or the end of the match. Only the end of the match keeps the
	// transport, with later link errors muted, until the game closes it. Each event belongs to the
	// connect that queued it, which matters when a callback itself connects again.
	class RelaySessionTest : public FRelayTest
	{
	};

	TEST_F(RelaySessionTest, ConnectBeforeAuthenticationFailsOnceAtTheNextPump)
	{
		for (const bool KillSwitch : { false, true })
		{
			ConnectCallback.Failures.Reset();
			// One flag drives both rounds: first signed out with the kill switch off, then signed
			// in with it on. Each condition alone has to refuse the connect, with the same error.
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
		// The cast makes a type outside those the client can open. It is refused at the connect
		// but, like other errors, reported only at the next pump.
		Relay->connect(static_cast<QWRelayConnectionType>(3), TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &ConnectCallback);
		Pump();
		EXPECT_EQ(ConnectCallback.Failures, TArray<FString>({ TEXT("Protocol Unimplemented Unknown (3)") }));
		EXPECT_FALSE(Peer->HasTransport());
		EXPECT_EQ(QuarrowRelayComms::connectionTypeName(QWRelayConnectionType::UDP), TEXT("UDP"));
	}

	TEST_F(RelaySessionTest, TcpConnectSendsTheRequestAtOnceAndTheOwnConnectConfirms)
	{
		Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &ConnectCallback);
		// SentOf picks out packets by control byte without removing them, so counts add up until
		// TakeSent.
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
		// One text has two receivers: the connect callback takes it as the success, and the system
		// listener gets it as a message like any other.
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
		// The first request over UDP already goes out through the repeat, which is why the log
		// speaks of resending.
		EXPECT_EQ(Log.Count(TEXT("LogQuarrowRelayComms"), ELogVerbosity::Log, TEXT("RelayComms Resending connect request")), 1);
		Clock.Advance(2.01);
		Pump();
		EXPECT_EQ(SentOf(0).size(), 2u);
		Deliver(Rsmg(1, ConnectMessage(0, "app:ProfileMe:rtt1")));
		Pump();
		EXPECT_TRUE(Relay->isConnected());
		// 5 s is more than two repeat intervals but short of the ten-second time-out, so a third
		// request would show here if the CONNECT had not stopped them.
		Clock.Advance(5.0);
		Deliver(Pong());
		Pump();
		EXPECT_EQ(SentOf(0).size(), 2u);
	}

	TEST_F(RelaySessionTest, UdpTransportThatConnectsLateSendsTheRequestThen)
	{
		Relay->connect(QWRelayConnectionType::UDP, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &ConnectCallback);
		Transport().Connected = false;
		// The transport becomes connected at its second update, and the request goes out in that
		// same pump. The clock stands still until then, so it is the late connection that sends
		// the request and not the 2 s repeat.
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
		// A ping is due at 1 s exactly, whereas the UDP connect request needs more than its 2 s.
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
		// Only what is received breaks the silence. The ping sent at 10 s does not save the
		// session, which is still alive at that point and has timed out at 10.5 s.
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
		// Every pump asks the transport again; only the log line is held back after the first.
		EXPECT_EQ(Transport().ConnectionUpdates, 5);
		EXPECT_EQ(Log.Count(TEXT("LogQuarrowRelayComms"), ELogVerbosity::Log, TEXT("RelayComms Socket valid but not connected - updating connection")), 1);
		// The first pump that finds the transport invalid destroys it, which leaves the four later
		// ones nothing to report.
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
		// The order matters. A refused END_MATCH leaves the session open, so the send after it
		// still reaches its own size check. The other way round, the packet that is too big would
		// end the session, and endMatch does nothing while not connected.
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
		// The length says 12 bytes but only 4 arrive, so they wait in the buffer. If they survived
		// the reconnect, the first 8 bytes of the new CONNECT would be taken for the rest of this
		// packet.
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
		// No transport is left for the second call, so the log line comes once.
		Client->getRelayComms()->socketCleanup();
		EXPECT_EQ(Log.Count(TEXT("LogQuarrowRelayComms"), ELogVerbosity::Log, TEXT("Socket Destroyed")), 1);
		EXPECT_FALSE(Relay->isConnected());
	}

	// After END_MATCH the transport stays open and pumped (pings, payloads) and the link's own
	// errors are muted without closing it: only the game closes it, by disconnect, socketCleanup,
	// resetCommunication or the next connect.
	TEST_F(RelaySessionTest, EndMatchKeepsTheTransportThroughLinkErrorsUntilTheGameClosesIt)
	{
		enum class EClose { Disconnect, Cleanup, Reset, NextConnect };
		struct FCase
		{
			const char* Name;
			QWRelayConnectionType Type;
			FBytes Error; // none: silence past the UDP time-out
			EClose How;
		};
		// Each of these errors would end a live session. Together the cases go through all four
		// ways to close and both connection types.
		const FCase Cases[] = {
			{ "unknown control byte", QWRelayConnectionType::TCP, { 0x00, 0x03, 0x09 }, EClose::Disconnect },
			{ "server DISCONNECT packet", QWRelayConnectionType::TCP, Disconnect(), EClose::Cleanup },
			{ "system message too short", QWRelayConnectionType::UDP, { 0x00, 0x04, 0x00, 0x00 }, EClose::Reset },
			{ "system message not JSON", QWRelayConnectionType::TCP, Rsmg(3, "not json"), EClose::NextConnect },
			{ "own DISCONNECT message", QWRelayConnectionType::UDP, Rsmg(3, "{\"op\":\"DISCONNECT\",\"cxId\":\"app:ProfileMe:rtt1\"}"), EClose::Disconnect },
			{ "UDP receive time-out", QWRelayConnectionType::UDP, {}, EClose::Reset },
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			ConnectCallback.Failures.Reset();
			Probe->Payloads.Reset();
			ConnectAs(Case.Type);
			Deliver(Rsmg(2, "{\"op\":\"END_MATCH\"}"));
			Pump();
			EXPECT_FALSE(Relay->isConnected());
			EXPECT_EQ(Probe->Texts.Num(), 1);
			const auto Kept = Transports.back();
			if (Case.Error.empty())
			{
				Clock.Advance(10.5);
			}
			else
			{
				Deliver(Case.Error);
			}
			Pump();
			EXPECT_FALSE(Kept->Closed) << "an error of the link closes nothing after the end";

			// The pump above may already have sent a ping, as it does after the 10.5 s, so the
			// count below has to start from nothing.
			TakeSent();
			Clock.Advance(1.0);
			Deliver(RelayPacket(Flags(false, false, 0, 0), Recipients({ 0 }), 3, { 9 }));
			Pump();
			EXPECT_EQ(SentOf(4).size(), 1u) << "pings go on after the end";
			EXPECT_EQ(Probe->Payloads.Num(), 1);
			EXPECT_TRUE(ConnectCallback.Failures.IsEmpty());
			// Sending is over with the match, even though payloads are still received.
			Relay->send(TArray<uint8>({ 1 }), 1, false, false, QWRelayChannel::HighPriority1);
			EXPECT_TRUE(SentOf(2).empty());

			switch (Case.How)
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
			// Byte 2 is the control byte, and 1 is DISCONNECT. After the end of the match even
			// disconnect only closes the transport.
			EXPECT_EQ(std::count_if(Kept->Sent.begin(), Kept->Sent.end(), [](const FBytes& P) { return P[2] == 1; }), 0) << "no DISCONNECT after the end";
			// A reset signs the client out, and the next case's connect would be refused.
			if (Case.How == EClose::Reset) FQuarrowCommsTestPeer(*Client->getComms()).SetAuthenticated(true);
			Client->getAuthenticationService()->setProfileId(OwnProfileId);
			// This pump would hand out an error queued by the closing itself; there must be none.
			Pump();
			EXPECT_TRUE(ConnectCallback.Failures.IsEmpty());
		}
	}

	// The Blueprint proxy of a match that the server ended is let go when the game closes the
	// link kept after it (by disconnect or reset), not only at the next connect.
	TEST_F(RelaySessionTest, ClosingTheLinkKeptAfterEndMatchReleasesTheConnectProxy)
	{
		for (const bool Reset : { false, true })
		{
			auto* Proxy = NewObject<UQWBlueprintRelayConnectCallProxyBase>(GetTransientPackage());
			Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), Proxy);
			Deliver(Rsmg(1, ConnectMessage(0, "app:ProfileMe:rtt1")));
			Deliver(Rsmg(2, "{\"op\":\"END_MATCH\"}"));
			Pump();
			EXPECT_TRUE(Proxy->IsRooted()) << "the match has ended, its link is still open";
			if (Reset)
			{
				Client->resetCommunication();
				FQuarrowCommsTestPeer(*Client->getComms()).SetAuthenticated(true);
				Client->getAuthenticationService()->setProfileId(OwnProfileId);
			}
			else
			{
				Relay->disconnect();
			}
			EXPECT_TRUE(Transport().Destroyed);
			EXPECT_FALSE(Proxy->IsRooted()) << Reset;
			EXPECT_TRUE(Proxy->HasBegunDestroy()) << Reset;
			// A queued event that still pointed at the released proxy would be handed out here,
			// before the next round makes another.
			Pump();
		}
	}

	// A success or an error reaches the callback of the connect that queued it, muted by that
	// connection's own end of match: a connect made from a callback hears only its own outcome.
	TEST_F(RelaySessionTest, EventsReachOnlyTheConnectionThatQueuedThem)
	{
		struct FCase
		{
			const char* Name;
			FBytes Read;
			bool ServerCloses;
			TArray<FString> FirstHears;
		};
		FBytes OwnerAndDisconnect = Rsmg(2, "{\"op\":\"MIGRATE_OWNER\",\"cxId\":\"app:ProfileMe:rtt1\"}");
		// The three bytes are a DISCONNECT packet. As it comes in one read with the owner change,
		// its error is already queued when the callback for the owner change connects again.
		OwnerAndDisconnect.insert(OwnerAndDisconnect.end(), { 0x00, 0x03, 0x01 });
		const FCase Cases[] = {
			{ "end of match, and the server closes the link in the same frame", Rsmg(2, "{\"op\":\"END_MATCH\"}"), true, {} },
			{ "an owner change and the server's DISCONNECT in one read", OwnerAndDisconnect, false, { TEXT("Relay: Disconnected by server") } },
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			FRecordingConnectCallback First;
			FRecordingConnectCallback Next;
			Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &First);
			Deliver(Rsmg(1, ConnectMessage(0, "app:ProfileMe:rtt1")));
			Pump();
			ASSERT_TRUE(Relay->isConnected());
			bool Reconnected = false;
			// Runs inside the pump, on the first text of the round, while later events of the
			// first connection may still wait. An error among them must go to First, or to nobody
			// once its match has ended, and never to Next, although Next is the current callback
			// by then.
			Probe->OnText = [&]
			{
				if (Reconnected) return;
				Reconnected = true;
				Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9001, TEXT("p"), TEXT("l"), &Next);
			};
			Deliver(Case.Read);
			if (Case.ServerCloses)
			{
				// Set before the pump, so that the same pump reads END_MATCH and finds the link
				// gone.
				Transport().Connected = false;
				Transport().Valid = false;
			}
			Pump();
			Probe->OnText = nullptr;
			ASSERT_TRUE(Reconnected);
			Pump();
			EXPECT_TRUE(Next.Failures.IsEmpty());
			EXPECT_EQ(First.Failures, Case.FirstHears);
			Deliver(Rsmg(1, ConnectMessage(0, "app:ProfileMe:rtt1")));
			Pump();
			EXPECT_TRUE(Relay->isConnected());
			EXPECT_EQ(Next.Successes.Num(), 1);
			EXPECT_EQ(First.Successes.Num(), 1);
			// First and Next are locals of this round. Connecting with the fixture's callback
			// makes sure that no later event is sent to them after they are gone.
			Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &ConnectCallback);
			Pump();
		}
	}

	// A connect refused from inside the failure callback of a refused one: the first proxy is let
	// go, the second hears its own refusal once and is let go after it.
	TEST_F(RelaySessionTest, RefusedRetryFromAFailureCallbackHearsItsOwnError)
	{
		enum class ERefusal { SignedOut, KillSwitch, UnknownType };
		for (const ERefusal Why : { ERefusal::SignedOut, ERefusal::KillSwitch, ERefusal::UnknownType })
		{
			SCOPED_TRACE(static_cast<int>(Why));
			// Only one reason holds in each round: signed out with the kill switch off, signed in
			// with it on, or signed in with it off and a connection type of 3.
			FQuarrowCommsTestPeer(*Client->getComms()).SetAuthenticated(Why != ERefusal::SignedOut);
			FQuarrowCommsTestPeer(*Client->getComms()).SetKillSwitchEngaged(Why == ERefusal::KillSwitch);
			const QWRelayConnectionType Type = Why == ERefusal::UnknownType ? static_cast<QWRelayConnectionType>(3) : QWRelayConnectionType::TCP;
			const FString Error = Why == ERefusal::UnknownType ? TEXT("Protocol Unimplemented Unknown (3)") : TEXT("Connect called before Authenticate. Disabling Relay.");
			UQWRelayProbe* FirstHeard = UQWRelayProbe::Make();
			UQWRelayProbe* NextHeard = UQWRelayProbe::Make();
			auto* First = NewObject<UQWBlueprintRelayConnectCallProxyBase>(GetTransientPackage());
			First->OnRelayConnectFailureCallback.AddDynamic(FirstHeard, &UQWRelayProbe::ReceiveFailure);
			UQWBlueprintRelayConnectCallProxyBase* Next = nullptr;
			// The retry is refused while the first refusal is being delivered. Its error waits for
			// the next pump, so Next has to stay rooted although no transport was opened for it.
			FirstHeard->OnFailure = [&]
			{
				Next = NewObject<UQWBlueprintRelayConnectCallProxyBase>(GetTransientPackage());
				Next->OnRelayConnectFailureCallback.AddDynamic(NextHeard, &UQWRelayProbe::ReceiveFailure);
				Relay->connect(Type, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), Next);
			};
			Relay->connect(Type, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), First);
			Pump();
			EXPECT_EQ(FirstHeard->Failures, TArray<FString>({ Error }));
			ASSERT_NE(Next, nullptr);
			EXPECT_FALSE(First->IsRooted());
			EXPECT_TRUE(Next->IsRooted()) << "let go only once it has heard its own error";
			Pump();
			// One pump more than needed, to show that the refusal is heard only once.
			Pump();
			EXPECT_EQ(NextHeard->Failures, TArray<FString>({ Error }));
			EXPECT_FALSE(Next->IsRooted());
			EXPECT_TRUE(Next->HasBegunDestroy());
			EXPECT_EQ(FirstHeard->Failures.Num(), 1);
			FirstHeard->Release();
			NextHeard->Release();
		}
	}

	// Once a packet of a read has ended the session (or the match), the own CONNECT later in the
	// same read confirms nothing; its system message is still handed on.
	TEST_F(RelaySessionTest, NothingLaterInTheReadThatEndedTheSessionConfirmsIt)
	{
		struct FCase
		{
			const char* Name;
			FBytes Ender;
			const TCHAR* Error; // null: the end of the match, whose errors are muted
		};
		const FCase Cases[] = {
			{ "server DISCONNECT packet", Disconnect(), TEXT("Relay: Disconnected by server") },
			{ "unknown control byte", { 0x00, 0x03, 0x09 }, TEXT("Relay Recv Error: Unknown control byte: 9") },
			{ "own DISCONNECT message", Rsmg(5, "{\"op\":\"DISCONNECT\",\"cxId\":\"app:ProfileMe:rtt1\"}"), TEXT("Disconnected by server") },
			{ "end of match", Rsmg(5, "{\"op\":\"END_MATCH\"}"), nullptr },
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			ConnectCallback.Failures.Reset();
			ConnectCallback.Successes.Reset();
			Probe->Texts.Reset();
			// No CONNECT is delivered before the read, so a success could only come from the one
			// placed behind the ender.
			Relay->connect(QWRelayConnectionType::TCP, TEXT("127.0.0.1"), 9000, TEXT("p"), TEXT("l"), &ConnectCallback);
			const std::string Own = ConnectMessage(0, "app:ProfileMe:rtt1");
			FBytes Read = Case.Ender;
			const FBytes Connect = Rsmg(6, Own);
			Read.insert(Read.end(), Connect.begin(), Connect.end());
			Deliver(Read);
			Pump();
			Pump();
			EXPECT_FALSE(Relay->isConnected());
			EXPECT_TRUE(ConnectCallback.Successes.IsEmpty());
			EXPECT_EQ(ConnectCallback.Failures, Case.Error ? TArray<FString>({ Case.Error }) : TArray<FString>());
			// The end of a match is handed on as a text of its own, so the CONNECT is looked for
			// as the last one.
			ASSERT_FALSE(Probe->Texts.IsEmpty());
			EXPECT_EQ(Probe->Texts.Last(), FString(Own.c_str()));
			EXPECT_EQ(Peer->HasTransport(), Case.Error == nullptr) << "only the end of a match keeps the transport";
			// Closes the transport kept after the end of the match; in the other cases none is
			// left to close.
			Relay->disconnect();
			EXPECT_FALSE(Peer->HasTransport());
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
		// This member's own DISCONNECT is reported as a failure and not handed on as a text. The
		// two texts are the other member's CONNECT and DISCONNECT.
		EXPECT_EQ(Probe->Texts.Num(), 2);
		EXPECT_EQ(Relay->getNetIdForCxId(TEXT("app:ProfileOther:rtt9")), 4) << "a clean-up keeps the maps";
	}

	// A connect from inside a relay callback starts a new connection while the old events are
	// still being delivered; none of them is handed out again or lost.
	TEST_F(RelaySessionTest, ConnectFromInsideACallbackIsSafe)
	{
		ConnectAs(QWRelayConnectionType::TCP);
		// One pump queues all four payloads before it hands them out, so three are still waiting
		// when the callback of the first reconnects.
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
		// One success is from ConnectAs, the other from the reconnect.
		EXPECT_EQ(ConnectCallback.Successes.Num(), 2);
		// Every event has gone back to its pool: one lost during the reconnect would leave fewer
		// free than were made.
		EXPECT_EQ(Peer->EventsFree(), Peer->EventsMade());
	}

	TEST_F(RelaySessionTest, SteadyTrafficReusesPooledEventsAndPackets)
	{
		ConnectAs(QWRelayConnectionType::UDP);
		for (int Round = 0; Round < 50; ++Round)
		{
			for (int I = 0; I < 8; ++I)
			{
				// Ids run from 0 to 399 without a gap, for example 3 * 8 + 2 = 26, so each ordered
				// packet can be delivered as it comes.
				const int Id = Round * 8 + I;
				Deliver(RelayPacket(Flags(true, true, 0, Id), Recipients({ 0 }), 2, { 1, 2, 3 }));
				Relay->send(TArray<uint8>({ 1 }), 2, true, true, QWRelayChannel::HighPriority1);
			}
			Pump();
			for (const FBytes& Sent : SentOf(2))
			{
				// An ACK names its packet by repeating bytes 3 to 10: flags, channel, id and
				// recipients.
				FBytes Header(Sent.begin() + 3, Sent.begin() + 11);
				Deliver(Frame(3, Header));
			}
			// Without this the next round would acknowledge the old packets again, as SentOf does
			// not remove them.
			TakeSent();
			Pump();
		}
		EXPECT_EQ(Probe->Payloads.Num(), 400);
		EXPECT_EQ(Peer->Reliables(), 0);
		// 16 is twice the eight packets that a round moves each way. Without reuse, 50 rounds
		// would make 400.
		EXPECT_LE(Peer->EventsMade(), 16);
		EXPECT_LE(Peer->PacketsMade(), 16);
	}
}
