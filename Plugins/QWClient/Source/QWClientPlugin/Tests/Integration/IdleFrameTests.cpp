// An idle game frame takes no memory from the heap. With a client signed in over the engine's HTTP
// module against the local backend, on the real clock, and nothing queued, FEngineLoop::Tick and
// runCallbacks allocate nothing, neither through operator new nor through malloc, on any thread of
// the process (see AllocationCounter.h). With the RTT link and a relay link connected and idle as
// well, the frames between the links' heartbeats and pings (and the request pipeline's heartbeat)
// allocate nothing either.

#include "AllocationCounter.h"
#include "LocalBackendFixture.h"

#include "CoreMinimal.h"
#include "IServerCallback.h"
#include "Misc/EngineLoop.h"
#include "Misc/Guid.h"
#include "QuarrowAuthentication.h"
#include "QuarrowClient.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#if __has_include("WebSocketsModule.h")
#include "CommsTestPeer.h"
#include "QuarrowRTT.h"
#include "QuarrowRTTComms.h"
#include "RTTTestDoubles.h"
#include "RelayBackendSupport.h"
#include "RelayTestPeers.h"
#include "RelayWebSocket.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "WebSocketsModule.h"

#include <unistd.h>
#include <vector>
#endif

namespace
{
	class FCountingCallback final : public IServerCallback
	{
	public:
		void serverCallback(ServiceName, ServiceOperation, const FString&) override { ++Successes; }
		void serverError(ServiceName, ServiceOperation, int, int, const FString&) override { ++Errors; }
		int32 Successes = 0;
		int32 Errors = 0;
	};

	// Keeps the optimiser from dropping an allocation that nothing uses.
	void Use(void* Block) { asm volatile("" : : "r"(Block) : "memory"); }

	void SignIn(QuarrowClient& Client, const std::string& DispatcherUrl)
	{
		Client.initialize(FString(DispatcherUrl), TEXT("local-main-secret"), TEXT("10001"), TEXT("1.0.0"));
		Client.initializeIdentity(FString(), FGuid::NewGuid().ToString(EGuidFormats::DigitsWithHyphens));
		FCountingCallback Login;
		Client.getAuthenticationService()->authenticateAnonymous(true, &Login);
		ASSERT_TRUE(FEngineLoop::TickUntil([&]() { Client.runCallbacks(); return Login.Successes + Login.Errors > 0; }, 10.0));
		ASSERT_EQ(Login.Successes, 1);
		ASSERT_TRUE(Client.isAuthenticated());
	}

	// What the sign-in or a connect left behind (a request's completion, the modules' bookkeeping) settles.
	void Settle(QuarrowClient& Client, int32 Frames = 10)
	{
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			FEngineLoop::Tick();
			Client.runCallbacks();
		}
	}
}

class IdleFrameTest : public QWLocalBackend::LocalBackendTest
{
};

// The counter sees both kinds of allocation, on this thread and on another, so that a count of
// zero below means something.
TEST_F(IdleFrameTest, TheCounterSeesOperatorNewAndMallocOnEveryThread)
{
	// The other thread has started (what starting a thread allocates is done) before the count.
	std::atomic<int> Step{ 0 };
	std::thread Other([&Step] {
		Step.store(1);
		while (Step.load() != 2) std::this_thread::yield();
		void* const Block = std::malloc(40);
		Use(Block);
		std::free(Block);
		Step.store(3);
	});
	while (Step.load() != 1) std::this_thread::yield();
	FAllocationCount Count;
	void* const Block = std::malloc(24);
	Use(Block);
	std::free(Block);
	std::string* const Text = new std::string(100, 'x');
	Use(Text);
	delete Text; // two allocations: the object and its text
	Step.store(2);
	while (Step.load() != 3) std::this_thread::yield();
	const uint64 Allocations = Count.Allocations();
	Other.join();
	EXPECT_EQ(Allocations, 4u);
}

TEST_F(IdleFrameTest, AnIdleFrameOfASignedInClientAllocatesNothing)
{
	QuarrowClient Client;
	SignIn(Client, backend().dispatcherUrl());
	if (HasFatalFailure()) return;
	Settle(Client);

	uint64 Allocations = 0;
	{
		FAllocationCount Count;
		for (int32 Frame = 0; Frame < 20000; ++Frame)
		{
			FEngineLoop::Tick();
			Client.runCallbacks();
		}
		Allocations = Count.Allocations();
	}
	EXPECT_EQ(Allocations, 0u);
	EXPECT_TRUE(Client.isAuthenticated());
}

#if __has_include("WebSocketsModule.h")

// Reads when the RTT link last sent a heartbeat and whether its reply came.
class FRTTCommsTestPeer
{
public:
	static bool HeartbeatSent(const QuarrowRTTComms& Link) { return Link.m_heartbeatSent; }
	static bool HeartbeatReplied(const QuarrowRTTComms& Link) { return Link.m_heartbeatReplied; }
	static double IdleTime(const QuarrowRTTComms& Link) { return Link.m_idleTime; }
};

namespace
{
	// What one frame can show of the links' traffic, read before and after it.
	struct FLinkState
	{
		bool bRestBusy = false;
		bool bHeartbeatSent = false;
		bool bHeartbeatReplied = false;
		double RttIdle = 0.0;
		double LastPing = 0.0;
		double LastRecv = 0.0;

		static FLinkState Of(QuarrowClient& Client)
		{
			const FQuarrowCommsTestPeer Rest(*Client.getComms());
			const QuarrowRTTComms& Rtt = *Client.getRTTComms();
			const FRelayCommsTestPeer Relay(*Client.getRelayComms());
			return { Rest.HasActiveRequest() || Rest.HasActivePacket() || Rest.QueueNum() > 0, FRTTCommsTestPeer::HeartbeatSent(Rtt),
				FRTTCommsTestPeer::HeartbeatReplied(Rtt), FRTTCommsTestPeer::IdleTime(Rtt), Relay.LastPingTime(), Relay.LastRecvTime() };
		}
	};

	// The traffic of one frame, from the states around it.
	struct FFrameTraffic
	{
		bool bRest = false;          // the pipeline's heartbeat was queued, in flight or answered
		bool bRttHeartbeat = false;  // a heartbeat went out
		bool bRttReply = false;      // its reply came
		bool bRelayPing = false;     // a PING was queued
		bool bRelayRecv = false;     // bytes came in (the PONG)

		FFrameTraffic(const FLinkState& Before, const FLinkState& After)
			: bRest(Before.bRestBusy || After.bRestBusy)
			, bRttHeartbeat(After.bHeartbeatSent && After.RttIdle < Before.RttIdle)
			, bRttReply(!Before.bHeartbeatReplied && After.bHeartbeatReplied)
			, bRelayPing(After.LastPing != Before.LastPing)
			, bRelayRecv(After.LastRecv != Before.LastRecv)
		{
		}
	};

	// The exchanges under way: each runs from the frame that sends to the frame that reads the
	// answer, both included, and so also holds the frame in which a transport that queues (TCP,
	// WebSocket) writes the PING that the frame before it queued.
	struct FExchanges
	{
		bool bRttWaiting = false;
		bool bRelayWaiting = false;

		// Whether the frame belongs to an exchange.
		bool Take(const FFrameTraffic& Traffic)
		{
			const bool bBusy = bRttWaiting || bRelayWaiting || Traffic.bRest || Traffic.bRttHeartbeat || Traffic.bRttReply
				|| Traffic.bRelayPing || Traffic.bRelayRecv;
			if (Traffic.bRttHeartbeat) bRttWaiting = true;
			if (Traffic.bRttReply) bRttWaiting = false;
			if (Traffic.bRelayPing) bRelayWaiting = true;
			else if (Traffic.bRelayRecv) bRelayWaiting = false;
			return bBusy;
		}
	};
}

class IdleFrameRealTimeTest : public QWLocalBackend::LocalBackendTlsTest
{
protected:
	void SetUp() override
	{
		LocalBackendTlsTest::SetUp();
		FWebSocketsModule::Get().SetCaFilePath(FString(backend().caFile()));
	}
	void TearDown() override
	{
		for (int32 Frame = 0; Frame < 5; ++Frame) FEngineLoop::Tick();
		CollectGarbage();
	}

	int RelayPort(QWRelayConnectionType Type) const { return RelayPortOf(backend(), Type); }
};

// A signed-in client with the RTT link and a relay link connected, over each relay transport, and
// nothing sent: frames at about a thousand a second for five seconds of the real clock, in which
// the RTT link sends a heartbeat every two seconds (it waits as long for the reply), the relay link
// a PING every second and the request pipeline a heartbeat every two seconds (its interval of one
// second, counted in whole seconds). The frames of those exchanges (from the
// frame that sends to the frame that reads the answer, and every frame of the HTTP request) are
// set aside; every other frame must allocate nothing.
TEST_F(IdleFrameRealTimeTest, FramesBetweenTheLinksHeartbeatsAndPingsAllocateNothing)
{
	ASSERT_TRUE(backend().rttSettings("{\"heartbeatSeconds\":2}"));
	int32 Match = 0;
	for (QWRelayConnectionType Type : RelayTransports())
	{
		SCOPED_TRACE(ToUtf8(QuarrowRelayComms::connectionTypeName(Type)));
		// The connect callback outlives the client, whose relay link holds it.
		FRecordingConnectCallback Connected;
		QuarrowClient Client;
		SignIn(Client, backend().dispatcherUrl());
		if (HasFatalFailure()) return;
		Client.getComms()->SetHeartbeatInterval(1);

		URecordingRTTProxy* const Proxy = NewObject<URecordingRTTProxy>(GetTransientPackage());
		Client.getRTTService()->enableRTT(QWRTTConnectionType::WEBSOCKET, Proxy);
		ASSERT_TRUE(FEngineLoop::TickUntil([&]() { Client.runCallbacks(); return Client.getRTTService()->isRTTEnabled() || !Proxy->Reports.IsEmpty(); }, 10.0));
		ASSERT_TRUE(Client.getRTTService()->isRTTEnabled());
		ASSERT_EQ(Client.getRTTComms()->getHeartbeatSeconds(), 2.0);

		const std::string LobbyId = "idle" + std::to_string(++Match);
		const std::string CxId = ToUtf8(Client.getRTTComms()->getConnectionId());
		ASSERT_NE(backend().createRelayMatch("{\"lobbyId\":\"" + LobbyId + "\",\"members\":[{\"cxId\":\"" + CxId + "\",\"passcode\":\"pass\"}]}")
			.find(LobbyId), std::string::npos);
		Client.getRelayService()->connect(Type, TEXT("127.0.0.1"), RelayPort(Type), TEXT("pass"), FString(LobbyId), &Connected);
		ASSERT_TRUE(FEngineLoop::TickUntil([&]() { Client.runCallbacks(); return Client.getRelayService()->isConnected() || !Connected.Failures.IsEmpty(); }, 10.0));
		ASSERT_TRUE(Client.getRelayService()->isConnected()) << backend().relayLog();
		Settle(Client, 50);

		int32 Frames = 0;
		int32 QuietFrames = 0;
		uint64 QuietAllocations = 0;
		int32 QuietFramesThatAllocated = 0;
		uint64 BusyAllocations = 0;
		int32 RestFrames = 0, RttHeartbeats = 0, RttReplies = 0, RelayPings = 0, RelayReceipts = 0;
		FExchanges Exchanges;
		const double End = FPlatformTime::Seconds() + 5.0;
		while (FPlatformTime::Seconds() < End)
		{
			const FLinkState Before = FLinkState::Of(Client);
			const FAllocationCount Count;
			FEngineLoop::Tick();
			Client.runCallbacks();
			const uint64 Allocations = Count.Allocations();
			const FFrameTraffic Traffic(Before, FLinkState::Of(Client));
			++Frames;
			RestFrames += Traffic.bRest;
			RttHeartbeats += Traffic.bRttHeartbeat;
			RttReplies += Traffic.bRttReply;
			RelayPings += Traffic.bRelayPing;
			RelayReceipts += Traffic.bRelayRecv;
			if (Exchanges.Take(Traffic))
			{
				BusyAllocations += Allocations;
			}
			else
			{
				++QuietFrames;
				QuietAllocations += Allocations;
				QuietFramesThatAllocated += Allocations > 0;
			}
			usleep(1000);
		}
		std::printf("[ %s ] %d frames: %d quiet with %llu allocations (in %d frames); busy: rest %d, rtt heartbeats %d, replies %d, "
			"relay pings %d, receipts %d, with %llu allocations\n", ToUtf8(QuarrowRelayComms::connectionTypeName(Type)).c_str(), Frames,
			QuietFrames, static_cast<unsigned long long>(QuietAllocations), QuietFramesThatAllocated, RestFrames, RttHeartbeats, RttReplies,
			RelayPings, RelayReceipts, static_cast<unsigned long long>(BusyAllocations));

		EXPECT_EQ(QuietAllocations, 0u);
		// The exchanges took place, and the frames between them are most of the run.
		EXPECT_GE(RttHeartbeats, 2);
		EXPECT_GE(RttReplies, 2);
		EXPECT_GE(RelayPings, 3);
		EXPECT_GE(RelayReceipts, 3);
		EXPECT_GT(RestFrames, 0);
		EXPECT_GT(QuietFrames, Frames / 2);
		EXPECT_TRUE(Client.getRTTService()->isRTTEnabled());
		EXPECT_TRUE(Client.getRelayService()->isConnected());
		EXPECT_TRUE(Connected.Failures.IsEmpty());
	}
}

#endif
