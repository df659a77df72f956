// Benchmarks of the request pipeline:
// - an idle runCallbacks, counting heap allocations (the figure must be 0);
// - the steps of one packet of 10 calls: building its condensed body (beside the longer way of
//   writing it pretty and condensing that), signing it, compressing it, and the whole send;
// - the packet rate against the local backend on loopback: the pipeline driven by a tight frame
//   loop, and beside it, in the same run, raw libcurl POSTs of packets of the same shape.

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
#include "../Tests/CommsTestPeer.h"
#include "../Tests/ScriptedHttp.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// ---------------------------------------------------------------------------------------------
// Allocation counting

namespace
{
	std::atomic<uint64> GAllocations{ 0 };
}

[[gnu::noinline]] void* operator new(std::size_t Size)
{
	GAllocations.fetch_add(1, std::memory_order_relaxed);
	if (void* Block = std::malloc(Size ? Size : 1)) return Block;
	throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t Size) { return ::operator new(Size); }
[[gnu::noinline]] void* operator new(std::size_t Size, const std::nothrow_t&) noexcept
{
	GAllocations.fetch_add(1, std::memory_order_relaxed);
	return std::malloc(Size ? Size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t Size, const std::nothrow_t& Tag) noexcept { return ::operator new(Size, Tag); }
[[gnu::noinline]] void operator delete(void* Block) noexcept { std::free(Block); }
[[gnu::noinline]] void operator delete[](void* Block) noexcept { std::free(Block); }
[[gnu::noinline]] void operator delete(void* Block, std::size_t) noexcept { std::free(Block); }
[[gnu::noinline]] void operator delete[](void* Block, std::size_t) noexcept { std::free(Block); }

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

	void QueueTen(QuarrowClient& Client, IServerCallback* Callback)
	{
		for (int32 Index = 0; Index < 10; ++Index)
		{
			Client.sendRequest(new ServerCall(ServiceName(FString(TEXT("entity"))), ServiceOperation(FString(TEXT("UPDATE"))), CallData(Index), Callback));
		}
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
// Idle pump

static void BM_IdleRunCallbacks(benchmark::State& State)
{
	FScriptedClient Scripted;
	Scripted.Client.runCallbacks();
	const uint64 Before = GAllocations.load();
	int64 Calls = 0;
	for (auto _ : State)
	{
		Scripted.Client.runCallbacks();
		++Calls;
	}
	const uint64 Allocations = GAllocations.load() - Before;
	State.counters["allocations_per_call"] = benchmark::Counter(static_cast<double>(Allocations) / static_cast<double>(Calls ? Calls : 1));
	if (Allocations != 0 || Scripted.Http.Num() != 0)
	{
		State.SkipWithError("an idle runCallbacks allocated or sent");
	}
}
BENCHMARK(BM_IdleRunCallbacks);

// ---------------------------------------------------------------------------------------------
// One packet of 10 calls, step by step

namespace
{
	struct FPacketSteps
	{
		FScriptedClient Scripted;
		FQuarrowCommsTestPeer Peer{ *Scripted.Client.getComms() };
		FNullCallback Callback;
		std::optional<QuarrowComms::FPacketRef> Packet;
		FString Pretty;
		FString Condensed;
		TArray<uint8> Bytes;

		FPacketSteps()
		{
			QueueTen(Scripted.Client, &Callback);
			Packet = Peer.BuildPacket();
			Pretty = Peer.GetDataString(**Packet);
			Condensed = Peer.GetBodyString(**Packet);
			Bytes = ConvertUtilities::QWStringToBytesArray(Condensed);
		}
	};
}

// The body as the pipeline writes it: the packet's tree written condensed.
static void BM_Packet10_Build(benchmark::State& State)
{
	FPacketSteps Steps;
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(Steps.Peer.GetBodyString(**Steps.Packet));
	}
	State.counters["body_chars"] = static_cast<double>(Steps.Condensed.Len());
}
BENCHMARK(BM_Packet10_Build);

// The reference beside it: the same body written pretty and then condensed (MinifyJson reads it
// and writes it again), which gives the same text.
static void BM_Packet10_Build_PrettyThenCondense(benchmark::State& State)
{
	FPacketSteps Steps;
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(ConvertUtilities::MinifyJson(Steps.Peer.GetDataString(**Steps.Packet)));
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

// The whole send of SendPacket: build, condense, UTF-8, sign, gzip, headers (the request is the
// scripted double, so no transfer is measured).
static void BM_Packet10_WholeSend(benchmark::State& State)
{
	FScriptedClient Scripted;
	FQuarrowCommsTestPeer Peer(*Scripted.Client.getComms());
	Peer.SetCompressionThreshold(0);
	FNullCallback Callback;
	for (auto _ : State)
	{
		State.PauseTiming();
		QueueTen(Scripted.Client, &Callback);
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
// the handling of an answer of the size the local backend gives (each entry a small data object).
static void BM_Packet10_ClientRoundTrip(benchmark::State& State)
{
	FScriptedClient Scripted;
	FNullCallback Callback;
	FString Answer = TEXT("{\"responses\":[");
	for (int32 Index = 0; Index < 10; ++Index)
	{
		Answer += Index ? TEXT(",") : TEXT("");
		Answer += TEXT("{\"status\":200,\"data\":{\"entityId\":\"0f6a3c2e-0000-4b1e-9d3a-5c1f0e2b7a00\",\"version\":2,\"data\":{\"gold\":1250,\"level\":17}}}");
	}
	Answer += TEXT("]}");
	for (auto _ : State)
	{
		QueueTen(Scripted.Client, &Callback);
		Scripted.Client.runCallbacks();
		Scripted.Http.Last().Answer(200, Answer);
		Scripted.Client.runCallbacks();
		Scripted.Http.Requests.Empty();
	}
	State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_Packet10_ClientRoundTrip);

// ---------------------------------------------------------------------------------------------
// Packet rate against the local backend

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

	FBackendProcess* Backend()
	{
		static FBackendProcess* Process = []() -> FBackendProcess*
		{
			FBackendProcess* Started = new FBackendProcess();
			if (!Started->Start())
			{
				delete Started;
				return nullptr;
			}
			return Started;
		}();
		return Process;
	}

	// A client of the backend, signed in, whose frames are the engine tick and its pump.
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
			bReady = FEngineLoop::TickUntil([this]() { Client.runCallbacks(); return Client.isAuthenticated(); }, 10.0);
		}

		void Frame()
		{
			FEngineLoop::Tick();
			Client.runCallbacks();
		}
	};

	// Signs a client of the local backend in, into Live, with its heartbeat out of the way of the
	// run. False, with the benchmark skipped, when the backend or the login failed.
	bool SignIn(benchmark::State& State, std::optional<FLiveClient>& Live)
	{
		FBackendProcess* Process = Backend();
		if (!Process)
		{
			State.SkipWithError("the local backend did not start");
			return false;
		}
		Live.emplace(Process->DispatcherUrl());
		if (!Live->bReady)
		{
			State.SkipWithError("the login failed");
			return false;
		}
		Live->Client.getComms()->SetHeartbeatInterval(100000);
		return true;
	}
}

static void BM_PacketRate_Pipeline(benchmark::State& State)
{
	std::optional<FLiveClient> Signed;
	if (!SignIn(State, Signed))
	{
		return;
	}
	FLiveClient& Live = *Signed;
	int64 Packets = 0;
	// Where a packet's time goes: queueing the calls and the frame that sends them ("send"), the
	// engine frames until its request has finished ("wire"), and the frame that reports the
	// results ("handle").
	FQuarrowCommsTestPeer Peer(*Live.Client.getComms());
	double TSend = 0, TWire = 0, THandle = 0;
	for (auto _ : State)
	{
		const int64 Expected = Live.Callback.Answers + 10;
		const double T0 = FPlatformTime::Seconds();
		QueueTen(Live.Client, &Live.Callback);
		Live.Frame();
		const double T1 = FPlatformTime::Seconds();
		while (Peer.HasActiveRequest() && !Peer.ActiveFinished()) { FEngineLoop::Tick(); }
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
	State.counters["send_us"] = TSend / Packets * 1e6;
	State.counters["wire_us"] = TWire / Packets * 1e6;
	State.counters["handle_us"] = THandle / Packets * 1e6;
	State.SetItemsProcessed(Packets);
	State.counters["packets_per_second"] = benchmark::Counter(static_cast<double>(Packets), benchmark::Counter::kIsRate);
	if (Live.Callback.Errors != 0)
	{
		State.SkipWithError("calls failed");
	}
}
BENCHMARK(BM_PacketRate_Pipeline)->UseRealTime()->MinTime(3.0);

namespace
{
	size_t CollectBody(char* Data, size_t Size, size_t Count, void* User)
	{
		static_cast<std::string*>(User)->append(Data, Size * Count);
		return Size * Count;
	}
}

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
		for (int32 Index = 0; Index < 10; ++Index)
		{
			ServerCall Call(ServiceName(FString(TEXT("entity"))), ServiceOperation(FString(TEXT("UPDATE"))), CallData(Index), nullptr);
			Messages.Add(MakeShared<FJsonValueObject>(Call.getPayload().ToSharedPtr()));
		}
		Root->SetArrayField(TEXT("messages"), Messages);
		FString Text;
		FJsonSerializer::Serialize(Root, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
		FSignedPacket Packet;
		Packet.Body = ToUtf8(Text);
		const std::string Signed = Packet.Body + AppSecret;
		Packet.Signature = ToUtf8(FMD5::HashBytes(reinterpret_cast<const uint8*>(Signed.data()), Signed.size()));
		Packet.PacketIdHeader = ToUtf8(FString::FormatAsNumber(static_cast<int32>(PacketId)));
		return Packet;
	}
}

namespace
{
	struct FRawPoster
	{
		CURL* Curl = curl_easy_init();
		std::string Url;
		std::string Response;

		explicit FRawPoster(std::string InUrl) : Url(std::move(InUrl))
		{
			curl_easy_setopt(Curl, CURLOPT_URL, Url.c_str());
			curl_easy_setopt(Curl, CURLOPT_POST, 1L);
			curl_easy_setopt(Curl, CURLOPT_WRITEFUNCTION, &CollectBody);
			curl_easy_setopt(Curl, CURLOPT_WRITEDATA, &Response);
			curl_easy_setopt(Curl, CURLOPT_NOSIGNAL, 1L);
		}
		~FRawPoster() { curl_easy_cleanup(Curl); }

		// True when the backend accepted the packet.
		bool Post(const FSignedPacket& Packet)
		{
			const std::string IdHeader = "X-Quarrow-PacketId: " + Packet.PacketIdHeader;
			const std::string SigHeader = "X-SIG: " + Packet.Signature;
			curl_slist* Headers = nullptr;
			Headers = curl_slist_append(Headers, "Content-Type: application/json");
			Headers = curl_slist_append(Headers, IdHeader.c_str());
			Headers = curl_slist_append(Headers, SigHeader.c_str());
			Headers = curl_slist_append(Headers, "X-APPID: 10001");
			Headers = curl_slist_append(Headers, "Expect:");
			curl_easy_setopt(Curl, CURLOPT_HTTPHEADER, Headers);
			curl_easy_setopt(Curl, CURLOPT_POSTFIELDS, Packet.Body.data());
			curl_easy_setopt(Curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(Packet.Body.size()));
			Response.clear();
			const CURLcode Result = curl_easy_perform(Curl);
			long Code = 0;
			curl_easy_getinfo(Curl, CURLINFO_RESPONSE_CODE, &Code);
			curl_slist_free_all(Headers);
			return Result == CURLE_OK && Code == 200 && Response.find("\"reason_code\"") == std::string::npos;
		}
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
			FEngineLoop::Tick();
			Live.Client.runCallbacks();
		}
		const FHttpResponsePtr Response = Request->GetResponse();
		return Response.IsValid() && Response->GetResponseCode() == 200 && !Response->GetContentAsString().Contains(TEXT("\"reason_code\""));
	}
}

namespace
{
	// Posts signed packets of the same ten calls, each with its own id, in the session of a login
	// of their own, and reports the rate. Post(Packet, Live) is true when the backend accepted it;
	// only the posts are timed.
	template <typename FPost>
	void RunTransportRate(benchmark::State& State, uint64 FirstPacketId, FPost&& Post)
	{
		std::optional<FLiveClient> Signed;
		if (!SignIn(State, Signed))
		{
			return;
		}
		FLiveClient& Live = *Signed;
		const FString SessionId = Live.Client.getSessionId();
		int64 Packets = 0;
		int64 Failures = 0;
		uint64 PacketId = FirstPacketId;
		for (auto _ : State)
		{
			State.PauseTiming();
			const FSignedPacket Packet = MakeSignedPacket(SessionId, PacketId++);
			State.ResumeTiming();
			Failures += Post(Packet, Live) ? 0 : 1;
			++Packets;
		}
		State.SetItemsProcessed(Packets);
		State.counters["packets_per_second"] = benchmark::Counter(static_cast<double>(Packets), benchmark::Counter::kIsRate);
		if (Failures != 0)
		{
			State.SkipWithError("posts failed");
		}
	}
}

static void BM_PacketRate_RawCurl(benchmark::State& State)
{
	std::optional<FRawPoster> Raw;
	if (FBackendProcess* Process = Backend())
	{
		Raw.emplace(Process->DispatcherUrl());
	}
	RunTransportRate(State, 1000000, [&Raw](const FSignedPacket& Packet, FLiveClient&) { return Raw->Post(Packet); });
}
BENCHMARK(BM_PacketRate_RawCurl)->UseRealTime()->MinTime(3.0);

// The same signed packets posted through the engine's HTTP module alone, polled in the same frame
// loop: what the transport costs without the pipeline's own work.
static void BM_PacketRate_HttpModuleOnly(benchmark::State& State)
{
	const FString Url(Backend() ? FString(Backend()->DispatcherUrl()) : FString());
	RunTransportRate(State, 2000000, [&Url](const FSignedPacket& Packet, FLiveClient& Live) { return PostThroughModule(Url, Packet, Live); });
}
BENCHMARK(BM_PacketRate_HttpModuleOnly)->UseRealTime()->MinTime(3.0);

// ---------------------------------------------------------------------------------------------
// The three rates side by side. The machine's load drifts during a run (other builds, the
// backend's own state), so separate benchmarks a few seconds apart compare different conditions.
// Here the three take turns in short rounds, in a rotating order, against the same backend, and
// each one's time is summed over its own rounds; the ratios to the raw rate are printed as
// counters. The raw and module sides time only the transfer (their signed packets are built
// beforehand); the pipeline side times everything it does for a packet, as a game would see it.

static void BM_PacketRate_SideBySide(benchmark::State& State)
{
	std::optional<FLiveClient> SignedPipeline;
	std::optional<FLiveClient> SignedTransport; // the session of the raw and module posts
	if (!SignIn(State, SignedPipeline) || !SignIn(State, SignedTransport))
	{
		return;
	}
	FLiveClient& Pipeline = *SignedPipeline;
	FLiveClient& Transport = *SignedTransport;
	FBackendProcess* Process = Backend();
	const FString SessionId = Transport.Client.getSessionId();
	const FString ModuleUrl(Process->DispatcherUrl());
	FRawPoster Raw(Process->DispatcherUrl());

	constexpr int32 PacketsPerRound = 25;
	const double SecondsPerSide = 3.0;
	enum ESide { PipelineSide, RawSide, ModuleSide, NumSides };
	double Seconds[NumSides] = {};
	int64 Packets[NumSides] = {};
	int64 Failures = 0;
	uint64 PacketId = 3000000;

	for (auto _ : State)
	{
		for (int32 Round = 0; Seconds[PipelineSide] < SecondsPerSide || Seconds[RawSide] < SecondsPerSide || Seconds[ModuleSide] < SecondsPerSide; ++Round)
		{
			for (int32 Turn = 0; Turn < NumSides; ++Turn)
			{
				const ESide Side = static_cast<ESide>((Round + Turn) % NumSides);
				for (int32 Index = 0; Index < PacketsPerRound; ++Index)
				{
					if (Side == PipelineSide)
					{
						const int64 Expected = Pipeline.Callback.Answers + 10;
						const double Start = FPlatformTime::Seconds();
						QueueTen(Pipeline.Client, &Pipeline.Callback);
						while (Pipeline.Callback.Answers < Expected)
						{
							Pipeline.Frame();
						}
						Seconds[Side] += FPlatformTime::Seconds() - Start;
					}
					else
					{
						const FSignedPacket Packet = MakeSignedPacket(SessionId, PacketId++);
						const double Start = FPlatformTime::Seconds();
						const bool bAccepted = Side == RawSide ? Raw.Post(Packet) : PostThroughModule(ModuleUrl, Packet, Transport);
						Seconds[Side] += FPlatformTime::Seconds() - Start;
						Failures += bAccepted ? 0 : 1;
					}
					++Packets[Side];
				}
			}
		}
	}
	const double Rate[NumSides] = { Packets[PipelineSide] / Seconds[PipelineSide], Packets[RawSide] / Seconds[RawSide], Packets[ModuleSide] / Seconds[ModuleSide] };
	State.counters["pipeline_pps"] = Rate[PipelineSide];
	State.counters["raw_pps"] = Rate[RawSide];
	State.counters["module_pps"] = Rate[ModuleSide];
	State.counters["pipeline_to_raw"] = Rate[PipelineSide] / Rate[RawSide];
	State.counters["module_to_raw"] = Rate[ModuleSide] / Rate[RawSide];
	if (Failures != 0 || Pipeline.Callback.Errors != 0)
	{
		State.SkipWithError("calls failed");
	}
}
BENCHMARK(BM_PacketRate_SideBySide)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
