// RTT events from a server to a registered listener, beside the same bytes read by a plain
// WebSocket client of the engine's module, in the same run.
//
// A server over Beast runs on a thread of its own on loopback, polling its io_context without
// pause. Asked "go <count> <bytes>", it sends that many JSON event messages of that size
// ({"service": "event", ...}, padded with one long string); asked "go <count> 0", that many lobby
// pushes shaped like the backend's (a MEMBER_JOIN with the lobby, its settings and six members
// with their ping data, some names not ASCII; about 2.5 KB). It writes the whole burst at once,
// as text frames of at most 16 KiB that it makes itself, so that it costs next to nothing and the
// clients' own work sets the rate. Two clients, against the same server:
// - link: the RTT link (adapter, event sink, routing by service) to a registered listener;
// - plain: the module's socket directly, each complete text message parsed as JSON and its
//   "service" read, as a hand-written client would.
// Both are driven by the engine tick, as a game's frame loop does, and spin on it while they wait
// (no sleep between ticks).
// - Side by side, per kind of event: the two take turns in rounds, in alternating order; events
//   per second of each (from its median round) and the median over the rounds of link/plain (a
//   round's two turns are next to each other in time, so the machine's load drifting moves their
//   ratio little).
// - Growth, for each client on its own: rounds of a turn of sixteen 256 KiB events and a turn of
//   four 1 MiB events (the same bytes), in alternating order; each turn gives the time per event
//   in its stream, from the first event's arrival at the listener to the last's (the wait for the
//   first to arrive whole, which grows with its size whatever the client costs, is left out); the
//   median over the rounds of the 1 MiB time over the 256 KiB time, for the link three times over
//   and the middle of the three checked.
// - The adapter's joining alone: messages of 256 KiB and of 1 MiB handed to the adapter in 16 KiB
//   fragments, joined and passed to a listener, in rounds of the two sizes (the same bytes each);
//   the median over the rounds of the time per 1 MiB message over the time per 256 KiB one.
// The checks: link/plain is at least 0.95 for 200 bytes and at least 0.8 for the lobby push and
// for 256 KiB; every event arrives whole; a 1 MiB event costs the link at most 4.5 times a 256 KiB
// one (4 when the cost grows linearly), with the C library's allocator as it comes; and joining
// 1 MiB costs no more than about four times joining 256 KiB. The program exits 1 otherwise.

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "CoreMinimal.h"
#include "JsonUtil.h"
#include "HAL/PlatformTime.h"
#include "Misc/EngineLoop.h"
#include "QuarrowClient.h"
#include "QuarrowRTTComms.h"
#include "RTTTestDoubles.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "IWinWebSocketListener.h"
#include "WebSocketsModule.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Opens the link straight to an endpoint, without a registration: the benchmark's server is not
// the backend.
class FRTTCommsTestPeer
{
public:
	static void Open(QuarrowRTTComms& Link, unsigned short Port)
	{
		Link.m_connectionStatus = QWRTTConnectionStatus::CONNECTING;
		Link.m_endpoint = MakeShared<FJsonObject>();
		Link.m_endpoint->SetStringField(TEXT("host"), TEXT("127.0.0.1"));
		Link.m_endpoint->SetNumberField(TEXT("port"), Port);
		Link.m_endpoint->SetBoolField(TEXT("ssl"), false);
		Link.m_auth = MakeShared<FJsonObject>();
		Link.startWebSocket();
	}
	static bool IsOpen(const QuarrowRTTComms& Link) { return Link.m_websocketStatus != QWWebsocketStatus::NONE && Link.m_webSocket; }
	static void Send(QuarrowRTTComms& Link, const FString& Text) { Link.m_webSocket->SendText(Text); }
};

namespace
{
	constexpr double SmallEventRatio = 0.95; // 200-byte events, link/plain
	constexpr double RequiredRatio = 0.8;    // the lobby push and 256 KiB
	constexpr double EventGrowthBound = 4.5; // a 1 MiB event against a 256 KiB one: 4 when linear
	constexpr double LinearBound = 4.8;      // joining 1 MiB against 256 KiB: 4 when linear
	constexpr int32 FrameBytes = 16 * 1024;
	constexpr double SecondsPerSide = 2.0;
	constexpr int64 LobbyPush = 0; // the benchmark's argument for the lobby push

	namespace net = boost::asio;
	namespace websocket = boost::beast::websocket;

	std::string EventOfSize(size_t Bytes)
	{
		const std::string Head = "{\"service\":\"event\",\"operation\":\"BENCH\",\"data\":{\"pad\":\"";
		const std::string Tail = "\"}}";
		return Head + std::string(Bytes > Head.size() + Tail.size() ? Bytes - Head.size() - Tail.size() : 0, 'x') + Tail;
	}

	// A lobby push as the backend sends one when a member joins: the lobby with its settings and
	// members (each with its ping data and extra JSON), and the member who joined.
	std::string LobbyMemberJoin()
	{
		const char* const Names[] = { "Zo\xC3\xAB", "J\xC3\xBCrgen", "\xC5\x81ucja", "\xE7\xBE\x8E\xE5\x92\xB2", "Orrin", "Dale" };
		const char* const Teams[] = { "alpha", "beta" };
		std::string Members;
		std::string Last;
		for (int I = 0; I < 6; ++I)
		{
			const std::string Id = std::to_string(1000 + I);
			Last = "{\"profileId\":\"5c8f3a2e-91b4-4d27-a0e6-" + std::string(8, static_cast<char>('a' + I)) + "0000" + "\",\"name\":\"" +
				Names[I] + "\",\"cxId\":\"21501:" + Id + ":7f3c9e1a2b4d\",\"rating\":" + std::to_string(1200 + 37 * I) +
				",\"isReady\":" + (I % 2 ? "true" : "false") + ",\"extraJson\":{\"colour\":\"#" + std::to_string(334455 + I) +
				"\",\"avatar\":\"https://cdn.example/avatars/" + Id + ".png\",\"level\":" + std::to_string(10 + I) + "},\"team\":\"" +
				Teams[I % 2] + "\",\"pingData\":{\"us-east\":" + std::to_string(21 + I) + ",\"us-west\":" + std::to_string(68 + I) +
				",\"eu-central\":" + std::to_string(104 + 2 * I) + ",\"ap-southeast\":" + std::to_string(212 + 3 * I) + "}}";
			Members += (I ? "," : "") + Last;
		}
		return "{\"service\":\"lobby\",\"operation\":\"MEMBER_JOIN\",\"data\":{\"lobbyId\":\"21501:4v4:17\",\"lobby\":{\"id\":"
			   "\"21501:4v4:17\",\"lobbyType\":\"4v4\",\"state\":\"setup\",\"rating\":1310,\"region\":\"us-east\",\"ownerCxId\":"
			   "\"21501:1000:7f3c9e1a2b4d\",\"settings\":{\"map\":\"harbour\",\"mode\":\"splatter\",\"rounds\":3,\"friendlyFire\":false,"
			   "\"timeLimit\":600.5},\"version\":7,\"numMembers\":6,\"members\":[" +
			Members + "]},\"member\":" + Last + "}}";
	}

	std::string EventOfKind(int64 Kind) { return Kind == LobbyPush ? LobbyMemberJoin() : EventOfSize(static_cast<size_t>(Kind)); }

	class FEventServer
	{
	public:
		FEventServer()
		{
			Accept();
			Thread = std::thread([this]() {
				while (!bStopping.load(std::memory_order_relaxed)) Io.poll();
			});
		}
		~FEventServer()
		{
			bStopping = true;
			Thread.join();
		}
		unsigned short Port() const { return Acceptor.local_endpoint().port(); }

	private:
		struct FSession : std::enable_shared_from_this<FSession>
		{
			explicit FSession(net::ip::tcp::socket Socket) : Ws(std::move(Socket)) {}
			void Start()
			{
				Ws.next_layer().set_option(net::ip::tcp::no_delay(true));
				Ws.async_accept([Self = shared_from_this()](const boost::system::error_code& Error) {
					if (!Error) Self->Read();
				});
			}
			void Read()
			{
				Ws.async_read(Buffer, [Self = shared_from_this()](const boost::system::error_code& Error, std::size_t) {
					if (Error) return;
					std::istringstream Command(boost::beast::buffers_to_string(Self->Buffer.data()));
					Self->Buffer.clear();
					std::string Word;
					size_t Count = 0;
					int64 Kind = 0;
					if (!(Command >> Word >> Count >> Kind) || Word != "go")
					{
						Self->Read();
						return;
					}
					// The whole burst in one write, under the WebSocket layer: the server costs
					// next to nothing, so the clients' own work sets the rate.
					const std::string& Burst = Self->BurstOf(Count, Kind);
					net::async_write(Self->Ws.next_layer(), net::buffer(Burst), [Self](const boost::system::error_code& WriteError, std::size_t) {
						if (!WriteError) Self->Read();
					});
				});
			}
			// Count events of the kind as text frames of at most FrameBytes each, as a server
			// writes them (unmasked), made once per count and kind.
			const std::string& BurstOf(size_t Count, int64 Kind)
			{
				std::string& Burst = Bursts[{ Count, Kind }];
				if (!Burst.empty()) return Burst;
				const std::string Event = EventOfKind(Kind);
				std::string Frames;
				for (size_t Offset = 0; Offset < Event.size() || Offset == 0; Offset += FrameBytes)
				{
					const size_t Length = std::min(Event.size() - Offset, static_cast<size_t>(FrameBytes));
					const bool bFinal = Offset + Length == Event.size();
					Frames.push_back(static_cast<char>((bFinal ? 0x80 : 0x00) | (Offset == 0 ? 0x1 : 0x0)));
					if (Length < 126)
					{
						Frames.push_back(static_cast<char>(Length));
					}
					else
					{
						Frames.push_back(static_cast<char>(126));
						Frames.push_back(static_cast<char>(Length >> 8));
						Frames.push_back(static_cast<char>(Length & 0xFF));
					}
					Frames.append(Event, Offset, Length);
					if (bFinal) break;
				}
				Burst.reserve(Frames.size() * Count);
				for (size_t I = 0; I < Count; ++I) Burst += Frames;
				return Burst;
			}
			websocket::stream<net::ip::tcp::socket> Ws;
			boost::beast::flat_buffer Buffer;
			std::map<std::pair<size_t, int64>, std::string> Bursts;
		};

		void Accept()
		{
			Acceptor.async_accept([this](const boost::system::error_code& Error, net::ip::tcp::socket Socket) {
				if (Error) return;
				std::make_shared<FSession>(std::move(Socket))->Start();
				Accept();
			});
		}

		net::io_context Io{1};
		net::ip::tcp::acceptor Acceptor{Io, net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), 0)};
		std::atomic<bool> bStopping{false};
		std::thread Thread;
	};

	FEventServer& Server()
	{
		static FEventServer Instance;
		return Instance;
	}

	FString GoCommand(int64 Count, int64 Kind)
	{
		return FString(("go " + std::to_string(Count) + " " + std::to_string(Kind)).c_str());
	}

	// Ticks the engine without pause until the predicate holds, or the time-out passes.
	template <typename FPredicate>
	bool SpinUntil(FPredicate&& Predicate, double TimeoutSeconds)
	{
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(TimeoutSeconds);
		while (true)
		{
			FEngineLoop::Tick();
			if (Predicate()) return true;
			if (std::chrono::steady_clock::now() >= Deadline) return false;
		}
	}

	// Seconds per event in a stream of Count events, from the times the first and the last reached
	// their handler: the events after the first, over the time they took. The wait for the first
	// event to arrive whole (which grows with its size, whatever the client costs) is left out.
	double StreamSecondsPerEvent(int64 Count, double First, double Last) { return Count > 1 && First >= 0.0 ? (Last - First) / static_cast<double>(Count - 1) : 0.0; }

	// The RTT link to a registered listener.
	class FLinkClient
	{
	public:
		FLinkClient()
		{
			Listener = NewObject<URecordingRTTListener>(GetTransientPackage());
			Listener->bKeepMessages = false;
			Client.getRTTComms()->registerRTTCallback(ServiceName::Event, Listener);
			Client.getRTTComms()->registerRTTCallback(ServiceName::Lobby, Listener);
			FRTTCommsTestPeer::Open(*Client.getRTTComms(), Server().Port());
			SpinUntil([this]() { return FRTTCommsTestPeer::IsOpen(*Client.getRTTComms()); }, 10.0);
		}
		bool IsOpen() const { return FRTTCommsTestPeer::IsOpen(*Client.getRTTComms()); }

		bool Receive(int64 Count, int64 Kind)
		{
			const int64 Target = Listener->Count + Count;
			FRTTCommsTestPeer::Send(*Client.getRTTComms(), GoCommand(Count, Kind));
			return SpinUntil([&]() { return Listener->Count >= Target; }, 60.0) && Listener->Count == Target;
		}
		bool ReceiveStream(int64 Count, int64 Kind, double& OutSecondsPerEvent)
		{
			Listener->FirstCallSeconds = -1.0;
			const bool bReceived = Receive(Count, Kind);
			OutSecondsPerEvent = StreamSecondsPerEvent(Count, Listener->FirstCallSeconds, Listener->LastCallSeconds);
			return bReceived;
		}

	private:
		QuarrowClient Client;
		URecordingRTTListener* Listener = nullptr;
	};

	// The module's socket, each text message parsed and its service read.
	class FPlainClient
	{
	public:
		FPlainClient()
		{
			Socket = FWebSocketsModule::Get().CreateWebSocket(FString(("ws://127.0.0.1:" + std::to_string(Server().Port()) + "/").c_str()));
			Socket->OnConnected().AddLambda([this]() { bConnected = true; });
			Socket->OnConnectionError().AddLambda([this](const FString&) { bFailed = true; });
			Socket->OnClosed().AddLambda([this](int32, const FString&, bool) { bFailed = true; });
			Socket->OnMessage().AddLambda([this](const FString& Text) {
				const TSharedPtr<FJsonObject> Message = JsonUtil::jsonStringToValue(Text);
				FString Service;
				if (Message && Message->TryGetStringField(TEXT("service"), Service) &&
					(Service.Equals(TEXT("event"), ESearchCase::IgnoreCase) || Service.Equals(TEXT("lobby"), ESearchCase::IgnoreCase)))
				{
					++Events;
					LastSeconds = FPlatformTime::Seconds();
					if (FirstSeconds < 0.0) FirstSeconds = LastSeconds;
				}
			});
			Socket->Connect();
			SpinUntil([this]() { return bConnected || bFailed; }, 10.0);
		}
		bool IsOpen() const { return bConnected && !bFailed; }

		bool Receive(int64 Count, int64 Kind)
		{
			const int64 Target = Events + Count;
			Socket->Send(GoCommand(Count, Kind));
			return SpinUntil([&]() { return Events >= Target || bFailed; }, 60.0) && Events == Target;
		}
		bool ReceiveStream(int64 Count, int64 Kind, double& OutSecondsPerEvent)
		{
			FirstSeconds = -1.0;
			const bool bReceived = Receive(Count, Kind);
			OutSecondsPerEvent = StreamSecondsPerEvent(Count, FirstSeconds, LastSeconds);
			return bReceived;
		}

	private:
		TSharedPtr<IWebSocket> Socket;
		bool bConnected = false;
		bool bFailed = false;
		int64 Events = 0;
		double FirstSeconds = -1.0;
		double LastSeconds = 0.0;
	};

	// Counts what the adapter hands on.
	class FCountingListener final : public IWinWebSocketListener
	{
	public:
		void OnConnectError(const FString&) override {}
		void OnClosed() override {}
		void OnConnectComplete() override {}
		void OnReceiveData(const TArray<uint8>& data) override
		{
			++Messages;
			Bytes += data.Num();
		}
		int64 Messages = 0;
		int64 Bytes = 0;
	};

	struct FResult
	{
		// Events per second in the median round of each.
		double LinkRate = 0.0;
		double PlainRate = 0.0;
		// The median over the rounds of link rate / plain rate.
		double MedianRatio = 0.0;
	};
	std::map<int64, FResult> GResults;
	bool GFailed = false;
	// The medians over the rounds of the time of a 1 MiB event over that of a 256 KiB one.
	double GLinkGrowth = 0.0;
	std::vector<double> GLinkGrowths;
	double GPlainGrowth = 0.0;
	// The median over the rounds of the time to join a 1 MiB message over that of a 256 KiB one.
	double GJoinGrowth = 0.0;

	double Median(std::vector<double> Values)
	{
		std::nth_element(Values.begin(), Values.begin() + Values.size() / 2, Values.end());
		return Values.empty() ? 0.0 : Values[Values.size() / 2];
	}

	bool BothOpen(benchmark::State& State, const FLinkClient& Link, const FPlainClient& Plain)
	{
		if (Link.IsOpen() && Plain.IsOpen()) return true;
		GFailed = true;
		State.SkipWithError("a client did not connect");
		return false;
	}

	void CheckWhole(benchmark::State& State, bool bWhole)
	{
		if (bWhole) return;
		GFailed = true;
		State.SkipWithError("an event did not arrive, or arrived twice");
	}

	const char* KindName(int64 Kind)
	{
		static std::map<int64, std::string> Names;
		std::string& Name = Names[Kind];
		if (Name.empty()) Name = Kind == LobbyPush ? "lobby push (" + std::to_string(LobbyMemberJoin().size()) + " bytes)" : std::to_string(Kind) + " bytes";
		return Name.c_str();
	}
}

static void BM_RTTEvents_SideBySide(benchmark::State& State)
{
	const int64 Kind = State.range(0);
	const int64 PerRound = Kind <= 4096 ? 500 : Kind <= 256 * 1024 ? 8 : 2;
	FLinkClient Link;
	FPlainClient Plain;
	if (!BothOpen(State, Link, Plain)) return;
	double Seconds[2] = {};
	std::vector<double> Rounds[2];
	std::vector<double> Ratios;
	bool bWhole = true;
	for (auto _ : State)
	{
		for (int Round = 0; Seconds[0] < SecondsPerSide || Seconds[1] < SecondsPerSide; ++Round)
		{
			double Took[2] = {};
			for (int Turn = 0; Turn < 2; ++Turn)
			{
				const int Side = (Round + Turn) % 2;
				const auto Start = std::chrono::steady_clock::now();
				bWhole &= Side == 0 ? Link.Receive(PerRound, Kind) : Plain.Receive(PerRound, Kind);
				Took[Side] = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
				Seconds[Side] += Took[Side];
				Rounds[Side].push_back(Took[Side]);
			}
			Ratios.push_back(Took[1] / Took[0]);
		}
	}
	FResult& Result = GResults[Kind];
	Result.LinkRate = PerRound / Median(Rounds[0]);
	Result.PlainRate = PerRound / Median(Rounds[1]);
	Result.MedianRatio = Median(Ratios);
	State.counters["link_events_per_s"] = Result.LinkRate;
	State.counters["plain_events_per_s"] = Result.PlainRate;
	State.counters["link_to_plain"] = Result.MedianRatio;
	CheckWhole(State, bWhole);
}
// Growth (see the top): the same connections and buffers for both sizes, the two turns of a round
// next to each other in time.
static void BM_RTTEventGrowth(benchmark::State& State)
{
	constexpr int64 Small = 256 * 1024;
	constexpr int64 Large = 1024 * 1024;
	constexpr int64 LargePerTurn = 4;
	constexpr int64 SmallPerTurn = LargePerTurn * (Large / Small);
	constexpr size_t MinRounds = 40;
	FLinkClient Link;
	FPlainClient Plain;
	if (!BothOpen(State, Link, Plain)) return;
	bool bWhole = true;
	auto Growth = [&](auto&& ReceiveStream) {
		std::vector<double> Ratios;
		double Seconds = 0.0;
		for (int Round = 0; Seconds < SecondsPerSide || Ratios.size() < MinRounds; ++Round)
		{
			double PerEvent[2] = {};
			for (int Turn = 0; Turn < 2; ++Turn)
			{
				const int Size = (Round + Turn) % 2;
				const auto Start = std::chrono::steady_clock::now();
				bWhole &= Size == 0 ? ReceiveStream(SmallPerTurn, Small, PerEvent[0]) : ReceiveStream(LargePerTurn, Large, PerEvent[1]);
				Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
			}
			if (PerEvent[0] > 0.0 && PerEvent[1] > 0.0) Ratios.push_back(PerEvent[1] / PerEvent[0]);
		}
		return Median(Ratios);
	};
	for (auto _ : State)
	{
		// The link's figure three times, the middle one checked: a state of the machine that lasts
		// seconds (another process taking the memory bandwidth) weighs on the larger size more.
		std::vector<double> LinkGrowths;
		for (int Pass = 0; Pass < 3; ++Pass)
		{
			LinkGrowths.push_back(Growth([&](int64 Count, int64 Kind, double& PerEvent) { return Link.ReceiveStream(Count, Kind, PerEvent); }));
		}
		GLinkGrowth = Median(LinkGrowths);
		std::sort(LinkGrowths.begin(), LinkGrowths.end());
		GLinkGrowths = LinkGrowths;
		GPlainGrowth = Growth([&](int64 Count, int64 Kind, double& PerEvent) { return Plain.ReceiveStream(Count, Kind, PerEvent); });
	}
	State.counters["link_growth"] = GLinkGrowth;
	State.counters["plain_growth"] = GPlainGrowth;
	CheckWhole(State, bWhole);
}
BENCHMARK(BM_RTTEventGrowth)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);

// The adapter's joining alone, the two sizes in rounds next to each other in time: each round
// joins 8 MiB of distinct 256 KiB messages and 8 MiB of distinct 1 MiB ones (from memory outside
// the core's caches alike, as a stream of distinct events comes), in alternating order; the
// growth is the median over the rounds of the time per 1 MiB message over the time per 256 KiB one.
static void BM_JoinFragments(benchmark::State& State)
{
	constexpr size_t Sizes[2] = { 256 * 1024, 1024 * 1024 };
	constexpr size_t PoolBytes = 8 * 1024 * 1024;
	constexpr int Rounds = 200;
	std::vector<std::string> Messages[2];
	for (int Size = 0; Size < 2; ++Size)
	{
		Messages[Size].resize(PoolBytes / Sizes[Size]);
		for (size_t I = 0; I < Messages[Size].size(); ++I)
		{
			Messages[Size][I] = EventOfSize(Sizes[Size]);
			Messages[Size][I][Sizes[Size] / 2] = static_cast<char>('a' + I % 26);
		}
	}
	UScriptedWebSocket* Adapter = NewObject<UScriptedWebSocket>(GetTransientPackage());
	Adapter->AddToRoot();
	FCountingListener Listener;
	Adapter->mListener = &Listener;
	int64 Expected[2] = {};
	std::vector<double> Ratios;
	for (auto _ : State)
	{
		for (int Round = 0; Round < Rounds; ++Round)
		{
			double PerMessage[2] = {};
			for (int Turn = 0; Turn < 2; ++Turn)
			{
				const int Size = (Round + Turn) % 2;
				const auto Start = std::chrono::steady_clock::now();
				for (const std::string& Message : Messages[Size]) Adapter->ServerSendsBytes(Message, FrameBytes);
				PerMessage[Size] = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count() / static_cast<double>(Messages[Size].size());
				Expected[Size] += static_cast<int64>(Messages[Size].size());
			}
			Ratios.push_back(PerMessage[1] / PerMessage[0]);
		}
	}
	const int64 ExpectedBytes = Expected[0] * static_cast<int64>(Sizes[0]) + Expected[1] * static_cast<int64>(Sizes[1]);
	if (Listener.Messages != Expected[0] + Expected[1] || Listener.Bytes != ExpectedBytes)
	{
		GFailed = true;
		State.SkipWithError("a joined message was not whole");
	}
	GJoinGrowth = Median(Ratios);
	State.counters["join_growth"] = GJoinGrowth;
	State.SetBytesProcessed(ExpectedBytes);
	Adapter->ResetCallbacks();
	Adapter->RemoveFromRoot();
	Adapter->ConditionalBeginDestroy();
}
BENCHMARK(BM_JoinFragments)->UseRealTime()->Iterations(1);

BENCHMARK(BM_RTTEvents_SideBySide)->Arg(200)->Arg(LobbyPush)->Arg(256 * 1024)->Arg(1024 * 1024)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();

	bool bPassed = !GFailed && GResults.size() == 4 && GJoinGrowth > 0.0;
	for (const auto& [Kind, Bar] : { std::pair<int64, double>(200, SmallEventRatio), { LobbyPush, RequiredRatio }, { 256 * 1024, RequiredRatio } })
	{
		const auto Found = GResults.find(Kind);
		if (Found == GResults.end()) continue;
		const double Ratio = Found->second.MedianRatio;
		const bool bMet = Ratio >= Bar;
		std::printf("events of %s: link %.0f/s, plain %.0f/s, link/plain = %.3f (median round; %s %.2f)\n", KindName(Kind),
			Found->second.LinkRate, Found->second.PlainRate, Ratio, bMet ? "at least" : "BELOW", Bar);
		bPassed &= bMet;
	}
	if (GResults.count(1024 * 1024))
	{
		std::printf("events of %s: link %.0f/s, plain %.0f/s, link/plain = %.3f (median round)\n", KindName(1024 * 1024),
			GResults[1024 * 1024].LinkRate, GResults[1024 * 1024].PlainRate, GResults[1024 * 1024].MedianRatio);
	}
	if (GLinkGrowth > 0.0)
	{
		const bool bMet = GLinkGrowth <= EventGrowthBound;
		std::printf("a whole 1 MiB event (parsing and routing included) costs the link %.2f times a 256 KiB one (median round, the "
					"middle of %.2f, %.2f, %.2f; %s %.1f; 4 is linear), the plain client %.2f times\n",
			GLinkGrowth, GLinkGrowths[0], GLinkGrowths[1], GLinkGrowths[2], bMet ? "at most" : "ABOVE", EventGrowthBound, GPlainGrowth);
		bPassed &= bMet;
	}
	else
	{
		bPassed = false;
	}
	if (GJoinGrowth > 0.0)
	{
		const bool bMet = GJoinGrowth <= LinearBound;
		std::printf("joining 1 MiB in 16 KiB fragments costs %.2f times joining 256 KiB (median round; %s %.1f; 4 is linear)\n", GJoinGrowth,
			bMet ? "at most" : "ABOVE", LinearBound);
		bPassed &= bMet;
	}
	std::printf("%s\n", bPassed ? "check passed" : "check FAILED");
	FWebSocketsModule::Get().ShutdownModule();
	return bPassed ? 0 : 1;
}
