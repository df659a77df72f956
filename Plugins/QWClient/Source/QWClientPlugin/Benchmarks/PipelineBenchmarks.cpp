// Benchmarks of the request pipeline:
// - an idle game frame (FEngineLoop::Tick and runCallbacks of a signed-in client, real clock,
//   nothing queued), counting heap allocations through operator new and malloc: the figure must
//   be 0, else the program fails;
// - the steps of one packet of 10 calls without a transfer: building its body (beside the longer
//   way of writing it pretty and condensing that), signing it, compressing it, the whole send, and
//   the client's whole work for a packet and its answer, with empty answers and with realistic
//   ones (about 1 KB of data per entry, parsed and pretty-printed for each callback);
// - draining a backlog of 4,000 and of 40,000 queued calls without a transfer: the time per call
//   must not grow with the backlog (at most 1.2 times, median of alternated rounds), else the
//   program fails;
// - the packet rate on loopback against three servers: the local backend (Python, single-threaded,
//   a few hundred microseconds a packet), and a fast server inside this program (Boost.Beast, one
//   thread, a canned answer per number of messages) against which the client's own cost shows,
//   once with empty answers and once with realistic ones. Four contenders take turns in rounds
//   against each server: the pipeline driven by a tight frame loop; raw libcurl driven the way the
//   pipeline drives the engine's HTTP module (one easy handle, reused, in a multi handle spun with
//   curl_multi_perform on this thread); the same signed packets posted through the HTTP module
//   alone; and a hand-written client (raw libcurl, plus the pipeline's body writer, MD5 signing
//   and a RapidJSON parse of the answer, all timed), which does what any client must do for a
//   packet and nothing more. The ratios are medians of per-round ratios, with their quartiles.
//
// Every check that fails (an allocation in an idle frame, a call or a post that failed, a server
// that did not start, a callback text that is not the entry's pretty text, a drain that grows
// with the backlog) marks its benchmark as failed, and the program then exits with status 1.

#include "CoreMinimal.h"
#include "ConvertUtilities.h"
#include "Dom/JsonObject.h"
#include "HAL/PlatformTime.h"
#include "HttpModule.h"
#include "IServerCallback.h"
#include "Misc/EngineLoop.h"
#include "Misc/Guid.h"
#include "Misc/SecureHash.h"
#include "QuarrowAuthentication.h"
#include "QuarrowClient.h"
#include "QuarrowComms.h"
#include "ServerCall.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "../Tests/AllocationCounter.h"
#include "../Tests/CommsTestPeer.h"
#include "../Tests/ScriptedHttp.h"
#include "QuarrowWrapper.h"
#include "Serialization/JsonWriter.h"

#include "FastDispatcher.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
	const TCHAR* const AppId = TEXT("10001");
	const char* const AppSecret = "local-main-secret";

	class FNullCallback final : public IServerCallback
	{
	public:
		void serverCallback(ServiceName, ServiceOperation, const FString&) override { ++Answers; }
		void serverError(ServiceName, ServiceOperation, int, int, const FString&) override { ++Answers; ++Errors; }
		int64 Answers = 0;
		int64 Errors = 0;
	};

	// Keeps the texts it is given, for the checks made outside the timing.
	class FTextCallback final : public IServerCallback
	{
	public:
		void serverCallback(ServiceName, ServiceOperation, const FString& Json) override { Texts.Add(Json); }
		void serverError(ServiceName, ServiceOperation, int, int, const FString& Json) override { Texts.Add(Json); ++Errors; }
		TArray<FString> Texts;
		int64 Errors = 0;
	};

	// The median and the quartiles of a set of figures.
	struct FSpread
	{
		double Median = 0.0;
		double Low = 0.0;
		double High = 0.0;
	};

	FSpread SpreadOf(std::vector<double> Values)
	{
		FSpread Spread;
		if (Values.empty()) return Spread;
		std::sort(Values.begin(), Values.end());
		const auto At = [&Values](double Fraction) {
			const double Position = Fraction * static_cast<double>(Values.size() - 1);
			const size_t Below = static_cast<size_t>(Position);
			const size_t Above = std::min(Below + 1, Values.size() - 1);
			return Values[Below] + (Values[Above] - Values[Below]) * (Position - static_cast<double>(Below));
		};
		Spread.Median = At(0.5);
		Spread.Low = At(0.25);
		Spread.High = At(0.75);
		return Spread;
	}

	void ReportSpread(benchmark::State& State, const std::string& Name, const FSpread& Spread)
	{
		State.counters[Name] = Spread.Median;
		State.counters[Name + "_q1"] = Spread.Low;
		State.counters[Name + "_q3"] = Spread.High;
	}

	// The data of one call of the benchmark packets: a small entity update.
	TSharedRef<FJsonObject> CallData(int32 Index)
	{
		TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
		Data->SetStringField(TEXT("entityId"), FString::Printf(TEXT("0f6a3c2e-%04d-4b1e-9d3a-5c1f0e2b7a%02d"), Index, Index));
		Data->SetStringField(TEXT("entityType"), TEXT("playerInventory"));
		TSharedRef<FJsonObject> Inner = MakeShared<FJsonObject>();
		Inner->SetNumberField(TEXT("gold"), 1250 + Index);
		Inner->SetNumberField(TEXT("level"), 17);
		Inner->SetStringField(TEXT("title"), TEXT("Keeper of the \"Quarrow\" Gate"));
		Inner->SetBoolField(TEXT("premium"), (Index & 1) != 0);
		Data->SetObjectField(TEXT("data"), Inner);
		Data->SetNumberField(TEXT("version"), -1);
		return Data;
	}

	// The ten calls of a benchmark packet. The game makes its calls' data anyway, and the raw
	// contenders get their packets made beforehand, so the data is made once, outside the timing;
	// queueing the calls (each a new ServerCall, as a service method makes it) is timed.
	struct FTenCalls
	{
		ServiceName Service{ FString(TEXT("entity")) };
		ServiceOperation Operation{ FString(TEXT("UPDATE")) };
		std::vector<TSharedRef<FJsonObject>> Data;

		FTenCalls()
		{
			for (int32 Index = 0; Index < 10; ++Index) Data.push_back(CallData(Index));
		}

		void Queue(QuarrowClient& Client, IServerCallback* Callback) const
		{
			for (const TSharedRef<FJsonObject>& Each : Data) Client.sendRequest(new ServerCall(Service, Operation, Each, Callback));
		}
	};

	const FTenCalls& TenCalls()
	{
		static const FTenCalls Calls;
		return Calls;
	}

	// A client on the manual clock whose packets go to the scripted double, signed in.
	struct FScriptedClient
	{
		FManualClock Clock{ 1000.0 };
		FScriptedHttp Http;
		QuarrowClient Client;

		FScriptedClient()
		{
			Client.getComms()->SetHttpRequestFactory(Http.Factory());
			Client.initialize(TEXT("http://127.0.0.1:9/dispatcherv2"), FString(AppSecret), AppId, TEXT("1.0.0"));
			Client.sendRequest(new ServerCall(ServiceName::AuthenticateV2, ServiceOperation::Authenticate, MakeShared<FJsonObject>(), nullptr));
			Client.runCallbacks();
			Http.Last().Answer(200, TEXT("{\"responses\":[{\"status\":200,\"data\":{\"sessionId\":\"bench-session\",\"playerSessionExpiry\":1200}}]}"));
			Client.runCallbacks();
			Http.Requests.Empty();
		}
	};
}

// ---------------------------------------------------------------------------------------------
// One packet of 10 calls, step by step, without a transfer

namespace
{
	struct FPacketSteps
	{
		FScriptedClient Scripted;
		FQuarrowCommsTestPeer Peer{ *Scripted.Client.getComms() };
		FNullCallback Callback;
		std::optional<QuarrowComms::FPacketRef> Packet;
		FString Pretty;
		TArray<uint8> Bytes;

		FPacketSteps()
		{
			TenCalls().Queue(Scripted.Client, &Callback);
			Packet = Peer.BuildPacket();
			Pretty = Peer.GetDataString(**Packet);
			Bytes = Peer.GetBodyBytes(**Packet);
		}
	};
}

// The body as the pipeline writes it: the packet's tree written condensed, straight to UTF-8.
static void BM_Packet10_Build(benchmark::State& State)
{
	FPacketSteps Steps;
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(Steps.Peer.GetBodyBytes(**Steps.Packet));
	}
	State.counters["body_bytes"] = static_cast<double>(Steps.Bytes.Num());
	if (Steps.Peer.GetBodyBytes(**Steps.Packet) != ConvertUtilities::QWStringToBytesArray(ConvertUtilities::MinifyJson(Steps.Pretty)))
	{
		State.SkipWithError("the body differs from the condensed pretty text");
	}
}
BENCHMARK(BM_Packet10_Build);

// The reference beside it: the same body written pretty, condensed (MinifyJson reads it and writes
// it again) and converted to UTF-8, which gives the same bytes.
static void BM_Packet10_Build_PrettyThenCondense(benchmark::State& State)
{
	FPacketSteps Steps;
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(ConvertUtilities::QWStringToBytesArray(ConvertUtilities::MinifyJson(Steps.Peer.GetDataString(**Steps.Packet))));
	}
	State.counters["pretty_chars"] = static_cast<double>(Steps.Pretty.Len());
}
BENCHMARK(BM_Packet10_Build_PrettyThenCondense);

static void BM_Packet10_Sign(benchmark::State& State)
{
	FPacketSteps Steps;
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(Steps.Peer.Sign(Steps.Bytes));
	}
}
BENCHMARK(BM_Packet10_Sign);

static void BM_Packet10_Compress(benchmark::State& State)
{
	FPacketSteps Steps;
	int32 Compressed = 0;
	for (auto _ : State)
	{
		TArray<uint8> Out = ConvertUtilities::CompressBytes(Steps.Bytes, false);
		Compressed = Out.Num();
		benchmark::DoNotOptimize(Out);
	}
	State.counters["gzip_bytes"] = static_cast<double>(Compressed);
}
BENCHMARK(BM_Packet10_Compress);

// The whole send of SendPacket: build, UTF-8, sign, headers (the request is the scripted double,
// so no transfer is measured); uncompressed, as packets below the server's threshold go.
static void BM_Packet10_WholeSend(benchmark::State& State)
{
	FScriptedClient Scripted;
	FQuarrowCommsTestPeer Peer(*Scripted.Client.getComms());
	FNullCallback Callback;
	for (auto _ : State)
	{
		State.PauseTiming();
		TenCalls().Queue(Scripted.Client, &Callback);
		const QuarrowComms::FPacketRef Packet = Peer.BuildPacket();
		State.ResumeTiming();
		benchmark::DoNotOptimize(Peer.SendPacket(Packet));
		State.PauseTiming();
		Peer.ClearActivePacket();
		Scripted.Http.Requests.Empty();
		State.ResumeTiming();
	}
}
BENCHMARK(BM_Packet10_WholeSend);

// The client's own work for one packet of 10 calls, without a transfer: queueing, the send, and
// the handling of an answer, either as the local backend gives it (each entry a success with empty
// data) or a realistic one (each entry with about 1 KB of data, parsed and pretty-printed for its
// callback). Checked first: each callback receives its entry's pretty text.
static void BM_Packet10_ClientRoundTrip(benchmark::State& State, EFastAnswer Shape)
{
	FScriptedClient Scripted;
	FNullCallback Callback;
	const FString Answer(FastAnswer(10, Shape));
	{
		FTextCallback Check;
		TenCalls().Queue(Scripted.Client, &Check);
		Scripted.Client.runCallbacks();
		Scripted.Http.Last().Answer(200, Answer);
		Scripted.Client.runCallbacks();
		Scripted.Http.Requests.Empty();
		TSharedPtr<FJsonObject> Parsed;
		FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Answer), Parsed);
		const TArray<TSharedPtr<FJsonValue>> Entries = Parsed.IsValid() ? Parsed->GetArrayField(TEXT("responses")) : TArray<TSharedPtr<FJsonValue>>();
		bool bSame = Check.Errors == 0 && Check.Texts.Num() == 10 && Entries.Num() == 10;
		for (int32 Index = 0; bSame && Index < 10; ++Index)
		{
			bSame = Check.Texts[Index].Equals(UQuarrowWrapper::GetJsonString(Entries[Index]->AsObject().ToSharedRef()), ESearchCase::CaseSensitive);
		}
		if (!bSame)
		{
			State.SkipWithError("a callback text is not its entry's pretty text");
			return;
		}
		State.counters["answer_bytes"] = static_cast<double>(ToUtf8(Answer).size());
	}
	for (auto _ : State)
	{
		TenCalls().Queue(Scripted.Client, &Callback);
		Scripted.Client.runCallbacks();
		Scripted.Http.Last().Answer(200, Answer);
		Scripted.Client.runCallbacks();
		Scripted.Http.Requests.Empty();
	}
	State.SetItemsProcessed(State.iterations());
	if (Callback.Errors != 0 || Callback.Answers != 10 * static_cast<int64>(State.iterations()))
	{
		State.SkipWithError("calls failed or went unanswered");
	}
}
BENCHMARK_CAPTURE(BM_Packet10_ClientRoundTrip, empty_data, EFastAnswer::EmptyData);
BENCHMARK_CAPTURE(BM_Packet10_ClientRoundTrip, realistic_data, EFastAnswer::RealisticData);

// ---------------------------------------------------------------------------------------------
// Draining a backlog

// A game that queued through a network loss: a backlog of calls queued at once, then sent and
// answered packet by packet (10 calls each, empty answers, the scripted double, so no transfer),
// timed from the first send to the last callback. The time per call must not depend on the
// backlog: the drain of 40,000 calls and of 4,000 take turns in rounds (the order alternating),
// and the median of the per-round ratios of their times per call must stay at or below 1.2.
static void BM_Drain_Backlog(benchmark::State& State)
{
	constexpr int32 Small = 4000;
	constexpr int32 Large = 40000;
	constexpr int32 Rounds = 7;
	constexpr double Bar = 1.2;
	FScriptedClient Scripted;
	FNullCallback Callback;
	const FString Answer(FastAnswer(10, EFastAnswer::EmptyData));
	bool bFailed = false;
	// Seconds per call of one drain of the given backlog.
	const auto Drain = [&](int32 Calls) {
		for (int32 Index = 0; Index < Calls; ++Index)
		{
			Scripted.Client.sendRequest(new ServerCall(TenCalls().Service, TenCalls().Operation, TenCalls().Data[Index % 10], &Callback));
		}
		const int64 Expected = Callback.Answers + Calls;
		const auto Start = std::chrono::steady_clock::now();
		while (Callback.Answers < Expected && !bFailed)
		{
			Scripted.Client.runCallbacks();
			if (Scripted.Http.Requests.Num() != 1)
			{
				bFailed = true;
				break;
			}
			Scripted.Http.Last().Answer(200, Answer);
			Scripted.Client.runCallbacks();
			Scripted.Http.Requests.Empty();
		}
		const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - Start;
		return Elapsed.count() / static_cast<double>(Calls);
	};

	std::vector<double> SmallTimes, LargeTimes, Ratios;
	for (auto _ : State)
	{
		Drain(Large); // warms the allocator's pages up
		for (int32 Round = 0; Round < Rounds && !bFailed; ++Round)
		{
			const bool bSmallFirst = Round % 2 == 0;
			const double First = Drain(bSmallFirst ? Small : Large);
			const double Second = Drain(bSmallFirst ? Large : Small);
			const double SmallTime = bSmallFirst ? First : Second;
			const double LargeTime = bSmallFirst ? Second : First;
			SmallTimes.push_back(SmallTime);
			LargeTimes.push_back(LargeTime);
			Ratios.push_back(LargeTime / SmallTime);
		}
	}
	State.counters["us_per_call_4000"] = SpreadOf(SmallTimes).Median * 1e6;
	State.counters["us_per_call_40000"] = SpreadOf(LargeTimes).Median * 1e6;
	const FSpread Ratio = SpreadOf(Ratios);
	ReportSpread(State, "large_to_small", Ratio);
	// Printed as well, since a failed benchmark shows no counters.
	std::printf("drain: %.3f us per call with %d queued, %.3f us with %d queued; ratio %.3f (quartiles %.3f-%.3f, bar %.1f)\n",
		SpreadOf(SmallTimes).Median * 1e6, Small, SpreadOf(LargeTimes).Median * 1e6, Large, Ratio.Median, Ratio.Low, Ratio.High, Bar);
	if (bFailed || Callback.Errors != 0)
	{
		State.SkipWithError("a drain failed calls or sent no packet");
	}
	else if (Ratio.Median > Bar)
	{
		State.SkipWithError("the time per call grows with the backlog");
	}
}
BENCHMARK(BM_Drain_Backlog)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);

// ---------------------------------------------------------------------------------------------
// The servers

namespace
{
	std::string BackendScript()
	{
		if (const char* Override = std::getenv("QW_LOCAL_BACKEND_SCRIPT"))
		{
			return Override;
		}
		const std::filesystem::path Here(__FILE__);
		return (Here.parent_path() / "../../../../../Tools/LocalBackend/quarrow_local_backend.py").lexically_normal().string();
	}

	// The local backend as a child process for the whole run.
	class FBackendProcess
	{
	public:
		bool Start()
		{
			int Out[2];
			int In[2];
			if (pipe(Out) != 0 || pipe(In) != 0)
			{
				return false;
			}
			posix_spawn_file_actions_t Actions;
			posix_spawn_file_actions_init(&Actions);
			posix_spawn_file_actions_adddup2(&Actions, Out[1], STDOUT_FILENO);
			posix_spawn_file_actions_adddup2(&Actions, In[0], STDIN_FILENO);
			posix_spawn_file_actions_addclose(&Actions, Out[0]);
			posix_spawn_file_actions_addclose(&Actions, In[1]);
			const std::string Script = BackendScript();
			const char* Python = std::getenv("QW_PYTHON") ? std::getenv("QW_PYTHON") : "/usr/bin/python3";
			char* Argv[] = { const_cast<char*>(Python), const_cast<char*>("-B"), const_cast<char*>(Script.c_str()),
				const_cast<char*>("--exit-on-stdin-eof"), nullptr };
			const int Spawned = posix_spawnp(&Pid, Python, &Actions, nullptr, Argv, environ);
			posix_spawn_file_actions_destroy(&Actions);
			close(Out[1]);
			close(In[0]);
			StdinFd = In[1];
			if (Spawned != 0)
			{
				close(Out[0]);
				Pid = -1;
				return false;
			}
			std::string Line;
			char C;
			while (read(Out[0], &C, 1) == 1 && C != '\n')
			{
				Line.push_back(C);
			}
			close(Out[0]);
			TSharedPtr<FJsonObject> Ports;
			FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(FString(Line)), Ports);
			if (!Ports.IsValid())
			{
				return false;
			}
			DispatcherPort = Ports->GetIntegerField(TEXT("dispatcher"));
			return DispatcherPort > 0;
		}

		~FBackendProcess()
		{
			if (Pid > 0)
			{
				kill(Pid, SIGTERM);
				int Status = 0;
				waitpid(Pid, &Status, 0);
			}
			if (StdinFd >= 0)
			{
				close(StdinFd);
			}
		}

		std::string DispatcherUrl() const { return "http://127.0.0.1:" + std::to_string(DispatcherPort) + "/dispatcherv2"; }

	private:
		pid_t Pid = -1;
		int StdinFd = -1;
		int DispatcherPort = -1;
	};

	// The fast server answers with empty data, or with realistic data (about 1 KB per entry).
	enum class EServer : uint8 { Backend, Fast, FastRealistic };

	// The servers, each started when first needed and stopped at the end of the run.
	struct FServers
	{
		std::unique_ptr<FBackendProcess> Backend;
		std::unique_ptr<FFastDispatcher> Fast;
		std::unique_ptr<FFastDispatcher> FastRealistic;
		bool bBackendTried = false;
		bool bFastTried = false;
		bool bFastRealisticTried = false;

		void Stop()
		{
			Backend.reset();
			Fast.reset();
			FastRealistic.reset();
		}
	};

	FServers& Servers()
	{
		static FServers Instance;
		return Instance;
	}

	template <typename ServerType, typename... ArgTypes>
	void StartOnce(std::unique_ptr<ServerType>& Server, bool& bTried, ArgTypes... Args)
	{
		if (bTried) return;
		bTried = true;
		Server = std::make_unique<ServerType>(Args...);
		if (!Server->Start()) Server.reset();
	}

	// The URL of a server; empty when it could not start.
	std::string ServerUrl(EServer Server)
	{
		FServers& All = Servers();
		if (Server == EServer::Backend)
		{
			StartOnce(All.Backend, All.bBackendTried);
			return All.Backend ? All.Backend->DispatcherUrl() : std::string();
		}
		if (Server == EServer::FastRealistic)
		{
			StartOnce(All.FastRealistic, All.bFastRealisticTried, EFastAnswer::RealisticData);
			return All.FastRealistic ? All.FastRealistic->DispatcherUrl() : std::string();
		}
		StartOnce(All.Fast, All.bFastTried, EFastAnswer::EmptyData);
		return All.Fast ? All.Fast->DispatcherUrl() : std::string();
	}

	// A client of a server, signed in, whose frames are the engine tick and its pump.
	struct FLiveClient
	{
		QuarrowClient Client;
		FNullCallback Callback;
		bool bReady = false;

		explicit FLiveClient(const std::string& Url)
		{
			Client.initialize(FString(Url), FString(AppSecret), AppId, TEXT("1.0.0"));
			Client.initializeIdentity(FString(), FGuid::NewGuid().ToString(EGuidFormats::DigitsWithHyphens));
			Client.getAuthenticationService()->authenticateAnonymous(true, &Callback);
			bReady = FEngineLoop::TickUntil([this]() { Client.runCallbacks(); return Client.isAuthenticated(); }, 10.0) && Callback.Errors == 0;
		}

		void Frame()
		{
			FEngineLoop::Tick();
			Client.runCallbacks();
		}
	};

	// Signs a client of the server in, into Live, with its heartbeat out of the way of the run.
	// False, with the benchmark failed, when the server or the login failed.
	bool SignIn(benchmark::State& State, EServer Server, std::optional<FLiveClient>& Live)
	{
		const std::string Url = ServerUrl(Server);
		if (Url.empty())
		{
			State.SkipWithError("the server did not start");
			return false;
		}
		Live.emplace(Url);
		if (!Live->bReady)
		{
			State.SkipWithError("the login failed");
			return false;
		}
		Live->Client.getComms()->SetHeartbeatInterval(100000);
		return true;
	}
}

// ---------------------------------------------------------------------------------------------
// Idle frame

// Frames of a client signed in over real HTTP, on the real clock, with nothing queued: a frame
// must not allocate at all.
static void BM_IdleFrame(benchmark::State& State)
{
	std::optional<FLiveClient> Signed;
	if (!SignIn(State, EServer::Fast, Signed))
	{
		return;
	}
	FLiveClient& Live = *Signed;
	for (int32 Frame = 0; Frame < 10; ++Frame) Live.Frame();
	uint64 Allocations = 0;
	int64 Frames = 0;
	{
		FAllocationCount Count;
		for (auto _ : State)
		{
			Live.Frame();
			++Frames;
		}
		Allocations = Count.Allocations();
	}
	State.counters["allocations_per_frame"] = static_cast<double>(Allocations) / static_cast<double>(Frames ? Frames : 1);
	if (Allocations != 0)
	{
		State.SkipWithError("an idle frame allocated");
	}
}
BENCHMARK(BM_IdleFrame);

// ---------------------------------------------------------------------------------------------
// Packet rate: the contenders

namespace
{
	// A packet of the ten benchmark calls as the pipeline would send it: condensed, signed.
	struct FSignedPacket
	{
		std::string Body;
		std::string Signature;
		std::string PacketIdHeader; // the value only
	};

	FSignedPacket MakeSignedPacket(const FString& SessionId, uint64 PacketId)
	{
		TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
		Root->SetNumberField(TEXT("packetId"), static_cast<double>(PacketId));
		Root->SetStringField(TEXT("sessionId"), SessionId);
		Root->SetStringField(TEXT("gameId"), AppId);
		TArray<TSharedPtr<FJsonValue>> Messages;
		for (const TSharedRef<FJsonObject>& Data : TenCalls().Data)
		{
			ServerCall Call(TenCalls().Service, TenCalls().Operation, Data, nullptr);
			Messages.Add(MakeShared<FJsonValueObject>(Call.getPayload().ToSharedPtr()));
		}
		Root->SetArrayField(TEXT("messages"), Messages);
		const TArray<uint8> Bytes = ConvertUtilities::CondenseJsonToUtf8(Root);
		FSignedPacket Packet;
		Packet.Body.assign(reinterpret_cast<const char*>(Bytes.GetData()), static_cast<size_t>(Bytes.Num()));
		const std::string Signed = Packet.Body + AppSecret;
		Packet.Signature = ToUtf8(FMD5::HashBytes(reinterpret_cast<const uint8*>(Signed.data()), Signed.size()));
		Packet.PacketIdHeader = ToUtf8(FString::FormatAsNumber(static_cast<int32>(PacketId)));
		return Packet;
	}

	size_t CollectBody(char* Data, size_t Size, size_t Count, void* User)
	{
		static_cast<std::string*>(User)->append(Data, Size * Count);
		return Size * Count;
	}

	// Raw libcurl as the pipeline drives the HTTP module: one easy handle, reused, in a multi
	// handle that this thread spins with curl_multi_perform until the transfer is done; the same
	// headers on the wire (libcurl's own defaults switched off, HTTP/1.1).
	class FRawPoster
	{
	public:
		explicit FRawPoster(std::string InUrl) : Url(std::move(InUrl))
		{
			curl_easy_setopt(Easy, CURLOPT_URL, Url.c_str());
			curl_easy_setopt(Easy, CURLOPT_POST, 1L);
			curl_easy_setopt(Easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
			curl_easy_setopt(Easy, CURLOPT_WRITEFUNCTION, &CollectBody);
			curl_easy_setopt(Easy, CURLOPT_WRITEDATA, &Response);
			curl_easy_setopt(Easy, CURLOPT_NOSIGNAL, 1L);
		}
		~FRawPoster()
		{
			curl_multi_cleanup(Multi);
			curl_easy_cleanup(Easy);
		}
		FRawPoster(const FRawPoster&) = delete;
		FRawPoster& operator=(const FRawPoster&) = delete;

		// True when the server accepted the packet.
		bool Post(const FSignedPacket& Packet)
		{
			return Post(Packet.Body.data(), Packet.Body.size(), Packet.PacketIdHeader, Packet.Signature);
		}

		bool Post(const char* Body, size_t Size, const std::string& PacketIdHeader, const std::string& Signature)
		{
			const std::string IdHeader = "X-Quarrow-PacketId: " + PacketIdHeader;
			const std::string SigHeader = "X-SIG: " + Signature;
			curl_slist* Headers = nullptr;
			Headers = curl_slist_append(Headers, "Content-Type: application/json");
			Headers = curl_slist_append(Headers, IdHeader.c_str());
			Headers = curl_slist_append(Headers, SigHeader.c_str());
			Headers = curl_slist_append(Headers, "X-APPID: 10001");
			Headers = curl_slist_append(Headers, "Accept:");
			Headers = curl_slist_append(Headers, "Expect:");
			curl_easy_setopt(Easy, CURLOPT_HTTPHEADER, Headers);
			curl_easy_setopt(Easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(Size));
			curl_easy_setopt(Easy, CURLOPT_POSTFIELDS, Body);
			Response.clear();
			curl_multi_add_handle(Multi, Easy);
			CURLcode Result = CURLE_FAILED_INIT;
			for (bool bDone = false; !bDone;)
			{
				int Running = 0;
				curl_multi_perform(Multi, &Running);
				int Queued = 0;
				while (CURLMsg* Message = curl_multi_info_read(Multi, &Queued))
				{
					if (Message->msg == CURLMSG_DONE && Message->easy_handle == Easy)
					{
						Result = Message->data.result;
						bDone = true;
					}
				}
			}
			curl_multi_remove_handle(Multi, Easy);
			long Code = 0;
			curl_easy_getinfo(Easy, CURLINFO_RESPONSE_CODE, &Code);
			curl_slist_free_all(Headers);
			return Result == CURLE_OK && Code == 200 && Response.find("\"reason_code\"") == std::string::npos;
		}

		// The body of the last answer.
		const std::string& Answer() const { return Response; }

	private:
		std::string Url;
		CURLM* Multi = curl_multi_init();
		CURL* Easy = curl_easy_init();
		std::string Response;
	};

	// A client written by hand for the ten benchmark calls: for each packet it writes the body from
	// the calls' data with the pipeline's own writer (condensed, straight to UTF-8), signs it with
	// MD5, posts it with raw libcurl and parses the answer with RapidJSON, looking at each entry's
	// status. No queue, no callbacks, no text for anyone: what any client must do, and no more.
	class FHandWrittenClient
	{
	public:
		FHandWrittenClient(std::string Url, FString InSessionId) : Raw(std::move(Url)), SessionId(std::move(InSessionId)) {}

		// True when every call of the packet succeeded.
		bool Post(uint64 PacketId)
		{
			Body.Reset();
			{
				const TSharedRef<FCondensedJsonUtf8Writer> Writer = FCondensedJsonUtf8WriterFactory::Create(&Body);
				Writer->WriteObjectStart();
				Writer->WriteValue(PacketIdKey, static_cast<double>(PacketId));
				Writer->WriteValue(SessionIdKey, SessionId);
				Writer->WriteValue(GameIdKey, GameId);
				Writer->WriteArrayStart(MessagesKey);
				for (const TSharedRef<FJsonObject>& Data : TenCalls().Data)
				{
					Writer->WriteObjectStart();
					Writer->WriteValue(ServiceKey, TenCalls().Service.getValue());
					Writer->WriteValue(OperationKey, TenCalls().Operation.getValue());
					Writer->WriteIdentifierPrefix(DataKey);
					FJsonSerializer::Serialize(Data, Writer, false);
					Writer->WriteObjectEnd();
				}
				Writer->WriteArrayEnd();
				Writer->WriteObjectEnd();
				Writer->Close();
			}
			FMD5 Md5;
			Md5.Update(Body.GetData(), static_cast<uint64>(Body.Num()));
			Md5.Update(reinterpret_cast<const uint8*>(AppSecret), std::char_traits<char>::length(AppSecret));
			uint8 Digest[16];
			Md5.Final(Digest);
			const std::string Signature = ToUtf8(FMD5::DigestToString(Digest));
			const std::string IdHeader = ToUtf8(FString::FormatAsNumber(static_cast<int32>(static_cast<uint32>(PacketId & 0xffffffffu))));
			if (!Raw.Post(reinterpret_cast<const char*>(Body.GetData()), static_cast<size_t>(Body.Num()), IdHeader, Signature))
			{
				return false;
			}
			rapidjson::Document Answer;
			Answer.Parse<rapidjson::kParseFullPrecisionFlag>(Raw.Answer().data(), Raw.Answer().size());
			if (Answer.HasParseError() || !Answer.IsObject())
			{
				return false;
			}
			const auto Responses = Answer.FindMember("responses");
			if (Responses == Answer.MemberEnd() || !Responses->value.IsArray() || Responses->value.Size() != TenCalls().Data.size())
			{
				return false;
			}
			for (const rapidjson::Value& Entry : Responses->value.GetArray())
			{
				const auto Status = Entry.IsObject() ? Entry.FindMember("status") : Entry.MemberEnd();
				if (!Entry.IsObject() || Status == Entry.MemberEnd() || !Status->value.IsNumber() || Status->value.GetDouble() != 200.0)
				{
					return false;
				}
			}
			return true;
		}

	private:
		FRawPoster Raw;
		FString SessionId;
		const FString GameId{ AppId };
		const FString PacketIdKey{ TEXT("packetId") };
		const FString SessionIdKey{ TEXT("sessionId") };
		const FString GameIdKey{ TEXT("gameId") };
		const FString MessagesKey{ TEXT("messages") };
		const FString ServiceKey{ TEXT("service") };
		const FString OperationKey{ TEXT("operation") };
		const FString DataKey{ TEXT("data") };
		TArray<uint8> Body;
	};

	// One packet through the engine's HTTP module, polled by the frame loop; true when accepted.
	bool PostThroughModule(const FString& Url, const FSignedPacket& Packet, FLiveClient& Live)
	{
		TArray<uint8> Bytes(reinterpret_cast<const uint8*>(Packet.Body.data()), static_cast<int32>(Packet.Body.size()));
		FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(Url);
		Request->SetVerb(TEXT("POST"));
		Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
		Request->SetHeader(TEXT("X-Quarrow-PacketId"), FString(Packet.PacketIdHeader));
		Request->SetContent(std::move(Bytes));
		Request->SetHeader(TEXT("X-SIG"), FString(Packet.Signature));
		Request->SetHeader(TEXT("X-APPID"), AppId);
		Request->ProcessRequest();
		while (!EHttpRequestStatus::IsFinished(Request->GetStatus()))
		{
			Live.Frame();
		}
		const FHttpResponsePtr Response = Request->GetResponse();
		return Response.IsValid() && Response->GetResponseCode() == 200 && !Response->GetContentAsString().Contains(TEXT("\"reason_code\""));
	}
}

// ---------------------------------------------------------------------------------------------
// Packet rate: the contenders side by side, in rounds
//
// The machine's load drifts during a run (other builds, the backend's own state), so separate
// benchmarks a few seconds apart compare different conditions. Here the four take turns in short
// rounds, in a rotating order, against the same server; each round gives each contender's rate,
// and the ratios printed are the medians of the per-round ratios (with their quartiles, "_q1" and
// "_q3"); the rates are each one's packets over its time summed over the rounds. The raw and
// module sides time only the transfer (their signed packets are made beforehand, each with its
// own id, in the session of a login of their own); the hand-written side times its body, its
// signature, the transfer and the parse of the answer; the pipeline side times all it does for a
// packet, from queueing the ten calls to the last callback, as a game would see it.

static void BM_PacketRate_SideBySide(benchmark::State& State, EServer Server, double SecondsPerSide)
{
	std::optional<FLiveClient> SignedPipeline;
	std::optional<FLiveClient> SignedTransport; // the session of the raw, module and hand-written posts
	if (!SignIn(State, Server, SignedPipeline) || !SignIn(State, Server, SignedTransport))
	{
		return;
	}
	FLiveClient& Pipeline = *SignedPipeline;
	FLiveClient& Transport = *SignedTransport;
	const FString SessionId = Transport.Client.getSessionId();
	const FString ModuleUrl(ServerUrl(Server));
	FRawPoster Raw(ServerUrl(Server));
	FHandWrittenClient Hand(ServerUrl(Server), SessionId);

	constexpr int32 PacketsPerRound = 25;
	enum ESide { PipelineSide, RawSide, ModuleSide, HandSide, NumSides };
	double Seconds[NumSides] = {};
	int64 Packets[NumSides] = {};
	std::vector<double> PipelineToRaw, ModuleToRaw, HandToRaw, PipelineToHand;
	int64 Failures = 0;
	uint64 PacketId = 3000000;
	const auto IsShort = [&Seconds, SecondsPerSide]() {
		for (const double Each : Seconds)
		{
			if (Each < SecondsPerSide) return true;
		}
		return false;
	};

	for (auto _ : State)
	{
		for (int32 Round = 0; IsShort(); ++Round)
		{
			double RoundSeconds[NumSides] = {};
			for (int32 Turn = 0; Turn < NumSides; ++Turn)
			{
				const ESide Side = static_cast<ESide>((Round + Turn) % NumSides);
				for (int32 Index = 0; Index < PacketsPerRound; ++Index)
				{
					double Start = 0.0;
					if (Side == PipelineSide)
					{
						const int64 Expected = Pipeline.Callback.Answers + 10;
						Start = FPlatformTime::Seconds();
						TenCalls().Queue(Pipeline.Client, &Pipeline.Callback);
						while (Pipeline.Callback.Answers < Expected)
						{
							Pipeline.Frame();
						}
					}
					else if (Side == HandSide)
					{
						Start = FPlatformTime::Seconds();
						Failures += Hand.Post(PacketId++) ? 0 : 1;
					}
					else
					{
						const FSignedPacket Packet = MakeSignedPacket(SessionId, PacketId++);
						Start = FPlatformTime::Seconds();
						const bool bAccepted = Side == RawSide ? Raw.Post(Packet) : PostThroughModule(ModuleUrl, Packet, Transport);
						Failures += bAccepted ? 0 : 1;
					}
					RoundSeconds[Side] += FPlatformTime::Seconds() - Start;
					++Packets[Side];
				}
			}
			for (int32 Side = 0; Side < NumSides; ++Side)
			{
				Seconds[Side] += RoundSeconds[Side];
			}
			// Equal packet counts in a round: the ratio of rates is the inverse ratio of times.
			PipelineToRaw.push_back(RoundSeconds[RawSide] / RoundSeconds[PipelineSide]);
			ModuleToRaw.push_back(RoundSeconds[RawSide] / RoundSeconds[ModuleSide]);
			HandToRaw.push_back(RoundSeconds[RawSide] / RoundSeconds[HandSide]);
			PipelineToHand.push_back(RoundSeconds[HandSide] / RoundSeconds[PipelineSide]);
		}
	}
	const auto Rate = [&](ESide Side) { return static_cast<double>(Packets[Side]) / Seconds[Side]; };
	State.counters["pipeline_pps"] = Rate(PipelineSide);
	State.counters["raw_pps"] = Rate(RawSide);
	State.counters["module_pps"] = Rate(ModuleSide);
	State.counters["hand_pps"] = Rate(HandSide);
	State.counters["pipeline_us"] = 1e6 / Rate(PipelineSide);
	State.counters["hand_us"] = 1e6 / Rate(HandSide);
	State.counters["raw_us"] = 1e6 / Rate(RawSide);
	State.counters["rounds"] = static_cast<double>(PipelineToRaw.size());
	ReportSpread(State, "pipeline_to_raw", SpreadOf(PipelineToRaw));
	ReportSpread(State, "pipeline_to_hand", SpreadOf(PipelineToHand));
	ReportSpread(State, "hand_to_raw", SpreadOf(HandToRaw));
	ReportSpread(State, "module_to_raw", SpreadOf(ModuleToRaw));
	if (Failures != 0 || Pipeline.Callback.Errors != 0)
	{
		State.SkipWithError("calls failed");
	}
}
BENCHMARK_CAPTURE(BM_PacketRate_SideBySide, backend, EServer::Backend, 3.0)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PacketRate_SideBySide, fast, EServer::Fast, 2.0)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PacketRate_SideBySide, fast_realistic, EServer::FastRealistic, 2.0)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);

// Where a pipeline packet's time goes, for information: queueing the calls and the frame that
// sends them ("send"), the engine frames until its request has finished ("wire"), and the frames
// that report the results ("handle").
static void BM_PacketRate_PipelineSteps(benchmark::State& State, EServer Server)
{
	std::optional<FLiveClient> Signed;
	if (!SignIn(State, Server, Signed))
	{
		return;
	}
	FLiveClient& Live = *Signed;
	FQuarrowCommsTestPeer Peer(*Live.Client.getComms());
	int64 Packets = 0;
	double TSend = 0, TWire = 0, THandle = 0;
	for (auto _ : State)
	{
		const int64 Expected = Live.Callback.Answers + 10;
		const double T0 = FPlatformTime::Seconds();
		TenCalls().Queue(Live.Client, &Live.Callback);
		Live.Frame();
		const double T1 = FPlatformTime::Seconds();
		while (Peer.HasActiveRequest() && !Peer.ActiveFinished())
		{
			FEngineLoop::Tick();
		}
		const double T2 = FPlatformTime::Seconds();
		while (Live.Callback.Answers < Expected)
		{
			Live.Frame();
		}
		const double T3 = FPlatformTime::Seconds();
		TSend += T1 - T0;
		TWire += T2 - T1;
		THandle += T3 - T2;
		++Packets;
	}
	State.counters["send_us"] = TSend / static_cast<double>(Packets) * 1e6;
	State.counters["wire_us"] = TWire / static_cast<double>(Packets) * 1e6;
	State.counters["handle_us"] = THandle / static_cast<double>(Packets) * 1e6;
	State.SetItemsProcessed(Packets);
	if (Live.Callback.Errors != 0)
	{
		State.SkipWithError("calls failed");
	}
}
BENCHMARK_CAPTURE(BM_PacketRate_PipelineSteps, backend, EServer::Backend)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(BM_PacketRate_PipelineSteps, fast, EServer::Fast)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(BM_PacketRate_PipelineSteps, fast_realistic, EServer::FastRealistic)->UseRealTime()->MinTime(2.0);

// ---------------------------------------------------------------------------------------------

namespace
{
	// The console output, and whether any benchmark failed its check.
	class FCheckingReporter : public benchmark::ConsoleReporter
	{
	public:
		void ReportRuns(const std::vector<Run>& Runs) override
		{
			for (const Run& R : Runs)
			{
				if (R.error_occurred)
				{
					Failed.push_back(R.benchmark_name() + ": " + R.error_message);
				}
			}
			ConsoleReporter::ReportRuns(Runs);
		}

		std::vector<std::string> Failed;
	};
}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
	FCheckingReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();
	Servers().Stop();
	for (const std::string& Failure : Reporter.Failed)
	{
		std::fprintf(stderr, "FAILED %s\n", Failure.c_str());
	}
	return Reporter.Failed.empty() ? 0 : 1;
}
