// Message round trips through the WebSockets module beside plain Beast clients, in the same run.
//
// An echo server over Beast runs on a thread of its own on loopback, polling its io_context
// without pause, so that it never has to be woken (on this virtual machine a sleeping thread can
// take hundreds of microseconds to wake, which would drown what is measured). Per message size
// (64 bytes and 16 KiB, binary), three clients take turns in short rounds, in a rotating order,
// against the same server: send one message, wait for its echo.
// - module: the module's socket; while it waits, the thread drives the engine tick, as a game's
//   frame loop does.
// - plain: Beast's asynchronous WebSocket stream, set up as the module sets up its own, its
//   io_context polled in a loop on the same thread: the same work without the module, waiting
//   the same way. The check compares the module with this one.
// - blocking: Beast's synchronous stream, the thread asleep in the kernel until the echo is in.
//   Shown for comparison only: the module cannot wait like this (the game thread never blocks),
//   and a sleeping thread pays for its wake-up, which swings with the machine's load.
// Each client's rate is given twice: from its time summed over all its rounds, and from the
// median of its rounds' times. On a loaded machine a spinning thread is now and then taken off
// its core for milliseconds; a round that catches such a pause tells nothing about either
// client, and a few of them move the sums by much. The check therefore compares the medians.
// The whole comparison runs three times per size (a burst of load can still hold a whole run);
// the check takes the middle of the three ratios: module/plain is at least 0.8 for every size, and
// every echo came back whole; the program exits non-zero otherwise.

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "Misc/EngineLoop.h"
#include "WebSocketsModule.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
	constexpr double RequiredRatio = 0.8;
	constexpr double SecondsPerSide = 1.5;
	constexpr int RoundTripsPerRound = 50;

	namespace net = boost::asio;
	namespace websocket = boost::beast::websocket;

	// Echoes every message as it came, on one thread that polls without pause.
	class FBusyEchoServer
	{
	public:
		FBusyEchoServer()
		{
			Accept();
			Thread = std::thread([this]() {
				while (!bStopping.load(std::memory_order_relaxed)) Io.poll();
			});
		}
		~FBusyEchoServer()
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
				Ws.auto_fragment(false);
				Ws.write_buffer_bytes(64 * 1024);
				Ws.async_accept([Self = shared_from_this()](const boost::system::error_code& Error) {
					if (!Error) Self->Read();
				});
			}
			void Read()
			{
				Ws.async_read(Buffer, [Self = shared_from_this()](const boost::system::error_code& Error, std::size_t) {
					if (Error) return;
					Self->Ws.text(Self->Ws.got_text());
					Self->Ws.async_write(Self->Buffer.data(), [Self](const boost::system::error_code& WriteError, std::size_t) {
						Self->Buffer.clear();
						if (!WriteError) Self->Read();
					});
				});
			}
			websocket::stream<net::ip::tcp::socket> Ws;
			boost::beast::flat_buffer Buffer;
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

	FBusyEchoServer& Server()
	{
		static FBusyEchoServer Instance;
		return Instance;
	}

	// Connects and upgrades a Beast client stream set up as the module's: no delay, each message
	// one frame, masked and written at once.
	void OpenPlain(websocket::stream<net::ip::tcp::socket>& Ws, unsigned short Port)
	{
		Ws.next_layer().connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), Port));
		Ws.next_layer().set_option(net::ip::tcp::no_delay(true));
		Ws.auto_fragment(false);
		Ws.write_buffer_bytes(64 * 1024);
		Ws.binary(true);
		Ws.handshake("127.0.0.1:" + std::to_string(Port), "/");
	}

	class FPolledClient
	{
	public:
		explicit FPolledClient(unsigned short Port) { OpenPlain(Ws, Port); }

		bool RoundTrip(const std::string& Payload)
		{
			bool bDone = false;
			bool bOk = true;
			Buffer.clear();
			Ws.async_write(net::buffer(Payload), [&bOk](const boost::system::error_code& Error, std::size_t) { bOk &= !Error; });
			Ws.async_read(Buffer, [&bDone, &bOk](const boost::system::error_code& Error, std::size_t) {
				bOk &= !Error;
				bDone = true;
			});
			while (!bDone)
			{
				Io.poll();
				Io.restart();
			}
			return bOk && Buffer.size() == Payload.size();
		}

	private:
		net::io_context Io{1};
		websocket::stream<net::ip::tcp::socket> Ws{Io};
		boost::beast::flat_buffer Buffer;
	};

	class FBlockingClient
	{
	public:
		explicit FBlockingClient(unsigned short Port) { OpenPlain(Ws, Port); }

		bool RoundTrip(const std::string& Payload)
		{
			boost::system::error_code Error;
			Ws.write(net::buffer(Payload), Error);
			Buffer.clear();
			if (!Error) Ws.read(Buffer, Error);
			return !Error && Buffer.size() == Payload.size();
		}

	private:
		net::io_context Io;
		websocket::stream<net::ip::tcp::socket> Ws{Io};
		boost::beast::flat_buffer Buffer;
	};

	// The module's socket; an echo is in when its last fragment is.
	class FModuleClient
	{
	public:
		explicit FModuleClient(unsigned short Port)
		{
			Socket = FWebSocketsModule::Get().CreateWebSocket(FString(("ws://127.0.0.1:" + std::to_string(Port) + "/").c_str()));
			Socket->OnConnected().AddLambda([this]() { bConnected = true; });
			Socket->OnConnectionError().AddLambda([this](const FString&) { bFailed = true; });
			Socket->OnClosed().AddLambda([this](int32, const FString&, bool) { bFailed = true; });
			Socket->OnRawMessage().AddLambda([this](const void*, SIZE_T Size, SIZE_T Remaining) {
				Received += Size;
				if (Remaining == 0) ++Echoes;
			});
			Socket->Connect();
			FEngineLoop::TickUntil([this]() { return bConnected || bFailed; }, 10.0);
		}

		bool RoundTrip(const std::string& Payload)
		{
			const int64 Expected = Echoes + 1;
			Received = 0;
			Socket->Send(Payload.data(), Payload.size(), true);
			while (Echoes < Expected && !bFailed) FEngineLoop::Tick();
			return !bFailed && Received == Payload.size();
		}

		bool IsConnected() const { return bConnected && !bFailed; }

	private:
		TSharedPtr<IWebSocket> Socket;
		bool bConnected = false;
		bool bFailed = false;
		int64 Echoes = 0;
		size_t Received = 0;
	};

	std::map<int64, std::vector<double>> GRatios;
	bool GFailed = false;
}

static void BM_RoundTrip_SideBySide(benchmark::State& State)
{
	const std::string Payload(static_cast<size_t>(State.range(0)), 'w');
	FModuleClient Module(Server().Port());
	FPolledClient Plain(Server().Port());
	FBlockingClient Blocking(Server().Port());
	if (!Module.IsConnected())
	{
		GFailed = true;
		State.SkipWithError("the module's socket did not connect");
		return;
	}

	enum ESide { ModuleSide, PlainSide, BlockingSide, NumSides };
	std::vector<double> Rounds[NumSides];
	double Seconds[NumSides] = {};
	bool bWhole = true;
	auto Enough = [&Seconds]() {
		for (const double S : Seconds) if (S < SecondsPerSide) return false;
		return true;
	};
	for (auto _ : State)
	{
		for (int Round = 0; !Enough(); ++Round)
		{
			for (int Turn = 0; Turn < NumSides; ++Turn)
			{
				const ESide Side = static_cast<ESide>((Round + Turn) % NumSides);
				const auto Start = std::chrono::steady_clock::now();
				for (int I = 0; I < RoundTripsPerRound; ++I)
				{
					switch (Side)
					{
					case ModuleSide: bWhole &= Module.RoundTrip(Payload); break;
					case PlainSide: bWhole &= Plain.RoundTrip(Payload); break;
					default: bWhole &= Blocking.RoundTrip(Payload); break;
					}
				}
				const double Took = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
				Rounds[Side].push_back(Took);
				Seconds[Side] += Took;
			}
		}
	}
	double Summed[NumSides];
	double Median[NumSides];
	for (int Side = 0; Side < NumSides; ++Side)
	{
		std::vector<double>& R = Rounds[Side];
		Summed[Side] = RoundTripsPerRound * R.size() / Seconds[Side];
		std::nth_element(R.begin(), R.begin() + R.size() / 2, R.end());
		Median[Side] = RoundTripsPerRound / R[R.size() / 2];
	}
	State.counters["module_rt_per_s"] = Median[ModuleSide];
	State.counters["plain_rt_per_s"] = Median[PlainSide];
	State.counters["blocking_rt_per_s"] = Median[BlockingSide];
	State.counters["module_to_plain"] = Median[ModuleSide] / Median[PlainSide];
	State.counters["module_to_blocking"] = Median[ModuleSide] / Median[BlockingSide];
	State.counters["summed_module_rt_per_s"] = Summed[ModuleSide];
	State.counters["summed_plain_rt_per_s"] = Summed[PlainSide];
	State.counters["summed_blocking_rt_per_s"] = Summed[BlockingSide];
	State.counters["summed_module_to_plain"] = Summed[ModuleSide] / Summed[PlainSide];
	GRatios[State.range(0)].push_back(Median[ModuleSide] / Median[PlainSide]);
	if (!bWhole)
	{
		GFailed = true;
		State.SkipWithError("an echo did not come back whole");
	}
}
BENCHMARK(BM_RoundTrip_SideBySide)->Arg(64)->Arg(16 * 1024)->UseRealTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();

	bool bPassed = !GFailed && !GRatios.empty();
	for (auto& [Size, Ratios] : GRatios)
	{
		std::string Runs;
		for (const double R : Ratios) Runs += (Runs.empty() ? "" : ", ") + std::to_string(R).substr(0, 5);
		std::sort(Ratios.begin(), Ratios.end());
		const double Ratio = Ratios[Ratios.size() / 2];
		const bool bMet = Ratio >= RequiredRatio;
		std::printf("round trips of %lld bytes: module/plain (medians) = %.3f, the middle of %s (%s %.2f)\n", static_cast<long long>(Size), Ratio,
			Runs.c_str(), bMet ? "at least" : "BELOW", RequiredRatio);
		bPassed &= bMet;
	}
	std::printf("%s\n", bPassed ? "check passed" : "check FAILED");
	FWebSocketsModule::Get().ShutdownModule();
	return bPassed ? 0 : 1;
}
