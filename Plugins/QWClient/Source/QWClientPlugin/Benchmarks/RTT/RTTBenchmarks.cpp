// RTT events from a server to a registered listener, beside the same bytes read by a plain
// WebSocket client of the engine's module, in the same run.
//
// A server over Beast runs on a thread of its own on loopback, polling its io_context without
// pause. Asked "go <count> <bytes>", it sends that many JSON event messages of that size
// ({"service": "event", ...}), each in frames of at most 16 KiB. Two clients take turns in
// rounds, in alternating order, against the same server:
// - link: the RTT link (adapter, event sink, routing by service) to a registered listener;
// - plain: the module's socket directly, each complete text message parsed as JSON and its
//   "service" read, as a hand-written client would.
// Both are driven by the engine tick, as a game's frame loop does. Per event size: events per
// second of each, and link/plain. Beside it, the adapter's joining alone: a message of 256 KiB
// and one of 1 MiB handed to the adapter in 16 KiB fragments, joined and passed to a listener.
// The checks: link/plain is at least 0.8 for 200 bytes and for 256 KiB, every event arrives
// whole, and joining 1 MiB costs no more than about four times joining 256 KiB (it grows
// linearly). The program exits non-zero otherwise.

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "CoreMinimal.h"
#include "JsonUtil.h"
#include "Misc/EngineLoop.h"
#include "QuarrowClient.h"
#include "QuarrowRTTComms.h"
#include "RTTTestDoubles.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "IWinWebSocketListener.h"
#include "WebSocketsModule.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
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
	constexpr double RequiredRatio = 0.8;
	constexpr double LinearBound = 4.8;       // 1 MiB against 256 KiB: 4 when linear
	constexpr int32 FrameBytes = 16 * 1024;
	constexpr double SecondsPerSide = 2.0;

	namespace net = boost::asio;
	namespace websocket = boost::beast::websocket;

	std::string EventOfSize(size_t Bytes)
	{
		const std::string Head = "{\"service\":\"event\",\"operation\":\"BENCH\",\"data\":{\"pad\":\"";
		const std::string Tail = "\"}}";
		return Head + std::string(Bytes > Head.size() + Tail.size() ? Bytes - Head.size() - Tail.size() : 0, 'x') + Tail;
	}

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
				Ws.auto_fragment(true);
				Ws.write_buffer_bytes(FrameBytes);
				Ws.text(true);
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
					size_t Count = 0, Bytes = 0;
					if (Command >> Word >> Count >> Bytes && Word == "go")
					{
						Self->Event = EventOfSize(Bytes);
						Self->Left = Count;
						Self->WriteNext();
					}
					else
					{
						Self->Read();
					}
				});
			}
			void WriteNext()
			{
				if (Left == 0)
				{
					Read();
					return;
				}
				--Left;
				Ws.async_write(net::buffer(Event), [Self = shared_from_this()](const boost::system::error_code& Error, std::size_t) {
					if (!Error) Self->WriteNext();
				});
			}
			websocket::stream<net::ip::tcp::socket> Ws;
			boost::beast::flat_buffer Buffer;
			std::string Event;
			size_t Left = 0;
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

	FString GoCommand(int64 Count, int64 Bytes)
	{
		return FString(("go " + std::to_string(Count) + " " + std::to_string(Bytes)).c_str());
	}

	// The RTT link to a registered listener.
	class FLinkClient
	{
	public:
		FLinkClient()
		{
			Listener = NewObject<URecordingRTTListener>(GetTransientPackage());
			Listener->bKeepMessages = false;
			Client.getRTTComms()->registerRTTCallback(ServiceName::Event, Listener);
			FRTTCommsTestPeer::Open(*Client.getRTTComms(), Server().Port());
			FEngineLoop::TickUntil([this]() { return FRTTCommsTestPeer::IsOpen(*Client.getRTTComms()); }, 10.0);
		}
		bool IsOpen() const { return FRTTCommsTestPeer::IsOpen(*Client.getRTTComms()); }

		bool Receive(int64 Count, int64 Bytes)
		{
			const int64 Target = Listener->Count + Count;
			FRTTCommsTestPeer::Send(*Client.getRTTComms(), GoCommand(Count, Bytes));
			return FEngineLoop::TickUntil([&]() { return Listener->Count >= Target; }, 60.0) && Listener->Count == Target;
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
				if (Message && Message->TryGetStringField(TEXT("service"), Service) && Service.Equals(TEXT("event"), ESearchCase::IgnoreCase)) ++Events;
			});
			Socket->Connect();
			FEngineLoop::TickUntil([this]() { return bConnected || bFailed; }, 10.0);
		}
		bool IsOpen() const { return bConnected && !bFailed; }

		bool Receive(int64 Count, int64 Bytes)
		{
			const int64 Target = Events + Count;
			Socket->Send(GoCommand(Count, Bytes));
			return FEngineLoop::TickUntil([&]() { return Events >= Target || bFailed; }, 60.0) && Events == Target;
		}

	private:
		TSharedPtr<IWebSocket> Socket;
		bool bConnected = false;
		bool bFailed = false;
		int64 Events = 0;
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
	std::map<int64, double> GJoinSeconds; // per message

	struct FResult
	{
		double LinkRate = 0.0;
		double PlainRate = 0.0;
	};
	std::map<int64, FResult> GResults;
	bool GFailed = false;
}

static void BM_RTTEvents_SideBySide(benchmark::State& State)
{
	const int64 Bytes = State.range(0);
	const int64 PerRound = Bytes <= 1024 ? 500 : Bytes <= 256 * 1024 ? 8 : 2;
	FLinkClient Link;
	FPlainClient Plain;
	if (!Link.IsOpen() || !Plain.IsOpen())
	{
		GFailed = true;
		State.SkipWithError("a client did not connect");
		return;
	}
	double Seconds[2] = {};
	int64 Events[2] = {};
	bool bWhole = true;
	for (auto _ : State)
	{
		for (int Round = 0; Seconds[0] < SecondsPerSide || Seconds[1] < SecondsPerSide; ++Round)
		{
			for (int Turn = 0; Turn < 2; ++Turn)
			{
				const int Side = (Round + Turn) % 2;
				const auto Start = std::chrono::steady_clock::now();
				bWhole &= Side == 0 ? Link.Receive(PerRound, Bytes) : Plain.Receive(PerRound, Bytes);
				Seconds[Side] += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
				Events[Side] += PerRound;
			}
		}
	}
	FResult& Result = GResults[Bytes];
	Result.LinkRate = Events[0] / Seconds[0];
	Result.PlainRate = Events[1] / Seconds[1];
	State.counters["link_events_per_s"] = Result.LinkRate;
	State.counters["plain_events_per_s"] = Result.PlainRate;
	State.counters["link_to_plain"] = Result.LinkRate / Result.PlainRate;
	if (!bWhole)
	{
		GFailed = true;
		State.SkipWithError("an event did not arrive, or arrived twice");
	}
}
static void BM_JoinFragments(benchmark::State& State)
{
	// Distinct messages of 8 MiB in all, whatever their size, so that every size is joined from
	// memory outside the core's caches alike (as a stream of distinct events is), and only the
	// growth with the size shows.
	const size_t Size = static_cast<size_t>(State.range(0));
	std::vector<std::string> Messages(static_cast<size_t>(8 * 1024 * 1024) / Size);
	for (size_t I = 0; I < Messages.size(); ++I)
	{
		Messages[I] = EventOfSize(Size);
		Messages[I][Size / 2] = static_cast<char>('a' + I % 26);
	}
	UScriptedWebSocket* Adapter = NewObject<UScriptedWebSocket>(GetTransientPackage());
	Adapter->AddToRoot();
	FCountingListener Listener;
	Adapter->mListener = &Listener;
	size_t Next = 0;
	for (auto _ : State)
	{
		Adapter->ServerSendsBytes(Messages[Next], FrameBytes);
		Next = (Next + 1) % Messages.size();
	}
	if (Listener.Messages != State.iterations() || Listener.Bytes != static_cast<int64>(Size) * State.iterations())
	{
		GFailed = true;
		State.SkipWithError("a joined message was not whole");
	}
	GJoinSeconds[State.range(0)] = 0.0;
	State.SetBytesProcessed(static_cast<int64>(Size) * State.iterations());
	Adapter->ResetCallbacks();
	Adapter->RemoveFromRoot();
	Adapter->ConditionalBeginDestroy();
}
BENCHMARK(BM_JoinFragments)->Arg(256 * 1024)->Arg(1024 * 1024)->UseRealTime()->MinTime(1.0);

// Records each run's real time per message for the check.
class FJoinReporter : public benchmark::ConsoleReporter
{
public:
	void ReportRuns(const std::vector<Run>& Runs) override
	{
		for (const Run& R : Runs)
		{
			if (R.run_name.function_name == "BM_JoinFragments" && R.iterations > 0)
				GJoinSeconds[std::stoll(R.run_name.args)] = R.real_accumulated_time / static_cast<double>(R.iterations);
		}
		ConsoleReporter::ReportRuns(Runs);
	}
};

BENCHMARK(BM_RTTEvents_SideBySide)->Arg(200)->Arg(256 * 1024)->Arg(1024 * 1024)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
	FJoinReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();

	bool bPassed = !GFailed && GResults.size() == 3 && GJoinSeconds.size() == 2;
	for (const int64 Bytes : { int64(200), int64(256 * 1024) })
	{
		const auto Found = GResults.find(Bytes);
		if (Found == GResults.end()) continue;
		const double Ratio = Found->second.LinkRate / Found->second.PlainRate;
		const bool bMet = Ratio >= RequiredRatio;
		std::printf("events of %lld bytes: link %.0f/s, plain %.0f/s, link/plain = %.3f (%s %.2f)\n", static_cast<long long>(Bytes),
			Found->second.LinkRate, Found->second.PlainRate, Ratio, bMet ? "at least" : "BELOW", RequiredRatio);
		bPassed &= bMet;
	}
	if (GResults.count(256 * 1024) && GResults.count(1024 * 1024))
	{
		std::printf("a whole 1 MiB event (parsing included) costs the link %.2f times a 256 KiB one, the plain client %.2f times\n",
			GResults[256 * 1024].LinkRate / GResults[1024 * 1024].LinkRate, GResults[256 * 1024].PlainRate / GResults[1024 * 1024].PlainRate);
	}
	if (GJoinSeconds.count(256 * 1024) && GJoinSeconds.count(1024 * 1024) && GJoinSeconds[256 * 1024] > 0.0)
	{
		const double Growth = GJoinSeconds[1024 * 1024] / GJoinSeconds[256 * 1024];
		const bool bMet = Growth <= LinearBound;
		std::printf("joining 1 MiB in 16 KiB fragments costs %.2f times joining 256 KiB (%s %.1f; 4 is linear)\n", Growth,
			bMet ? "at most" : "ABOVE", LinearBound);
		bPassed &= bMet;
	}
	std::printf("%s\n", bPassed ? "check passed" : "check FAILED");
	FWebSocketsModule::Get().ShutdownModule();
	return bPassed ? 0 : 1;
}
