// Benchmarks of the request pipeline:
// - an idle game frame (FEngineLoop::Tick and runCallbacks of a signed-in client, real clock,
//   nothing queued), counting heap allocations through operator new and malloc: the figure must
//   be 0, else the program fails;
// - the steps of one packet of 10 calls without a transfer: building its body (beside the longer
//   way of writing it pretty and condensing that), signing it, compressing it, the whole send, and
//   the client's whole work for a packet and its answer;
// - the packet rate on loopback against two servers: the local backend (Python, single-threaded,
//   a few hundred microseconds a packet), and a fast server inside this program (Boost.Beast, one
//   thread, a canned answer per number of messages) against which the client's own cost shows.
//   Three contenders take turns in rounds against each server: the pipeline driven by a tight
//   frame loop; raw libcurl driven the way the pipeline drives the engine's HTTP module (one
//   easy handle, reused, in a multi handle spun with curl_multi_perform on this thread); and the
//   same signed packets posted through the HTTP module alone.
//
// Every check that fails (an allocation in an idle frame, a call or a post that failed, a server
// that did not start) marks its benchmark as failed, and the program then exits with status 1.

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

#include "FastDispatcher.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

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
// the handling of an answer as the local backend gives it (each entry a success with empty data).
static void BM_Packet10_ClientRoundTrip(benchmark::State& State)
{
	FScriptedClient Scripted;
	FNullCallback Callback;
	FString Answer = TEXT("{\"responses\":[");
	for (int32 Index = 0; Index < 10; ++Index)
	{
		Answer += Index ? TEXT(",") : TEXT("");
		Answer += TEXT("{\"status\":200,\"data\":{}}");
	}
	Answer += TEXT("]}");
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
BENCHMARK(BM_Packet10_ClientRoundTrip);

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

	enum class EServer : uint8 { Backend, Fast };

	// The servers, each started when first needed and stopped at the end of the run.
	struct FServers
	{
		std::unique_ptr<FBackendProcess> Backend;
		std::unique_ptr<FFastDispatcher> Fast;
		bool bBackendTried = false;
		bool bFastTried = false;

		void Stop()
		{
			Backend.reset();
			Fast.reset();
		}
	};

	FServers& Servers()
	{
		static FServers Instance;
		return Instance;
	}

	template <typename ServerType>
	void StartOnce(std::unique_ptr<ServerType>& Server, bool& bTried)
	{
		if (bTried) return;
		bTried = true;
		Server = std::make_unique<ServerType>();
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
		StartOnce(All.Fast, All.bFastTried);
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
			const std::string IdHeader = "X-Quarrow-PacketId: " + Packet.PacketIdHeader;
			const std::string SigHeader = "X-SIG: " + Packet.Signature;
			curl_slist* Headers = nullptr;
			Headers = curl_slist_append(Headers, "Content-Type: application/json");
			Headers = curl_slist_append(Headers, IdHeader.c_str());
			Headers = curl_slist_append(Headers, SigHeader.c_str());
			Headers = curl_slist_append(Headers, "X-APPID: 10001");
			Headers = curl_slist_append(Headers, "Accept:");
			Headers = curl_slist_append(Headers, "Expect:");
			curl_easy_setopt(Easy, CURLOPT_HTTPHEADER, Headers);
			curl_easy_setopt(Easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(Packet.Body.size()));
			curl_easy_setopt(Easy, CURLOPT_POSTFIELDS, Packet.Body.data());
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

	private:
		std::string Url;
		CURLM* Multi = curl_multi_init();
		CURL* Easy = curl_easy_init();
		std::string Response;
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
// benchmarks a few seconds apart compare different conditions. Here the three take turns in
// short rounds, in a rotating order, against the same server, and each one's time is summed over
// its own rounds; the ratios to the raw rate are printed as counters. The raw and module sides
// time only the transfer (their signed packets are made beforehand, each with its own id, in the
// session of a login of their own); the pipeline side times all it does for a packet, from
// queueing the ten calls to the last callback, as a game would see it.

static void BM_PacketRate_SideBySide(benchmark::State& State, EServer Server, double SecondsPerSide)
{
	std::optional<FLiveClient> SignedPipeline;
	std::optional<FLiveClient> SignedTransport; // the session of the raw and module posts
	if (!SignIn(State, Server, SignedPipeline) || !SignIn(State, Server, SignedTransport))
	{
		return;
	}
	FLiveClient& Pipeline = *SignedPipeline;
	FLiveClient& Transport = *SignedTransport;
	const FString SessionId = Transport.Client.getSessionId();
	const FString ModuleUrl(ServerUrl(Server));
	FRawPoster Raw(ServerUrl(Server));

	constexpr int32 PacketsPerRound = 25;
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
						TenCalls().Queue(Pipeline.Client, &Pipeline.Callback);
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
	State.counters["pipeline_us"] = 1e6 / Rate[PipelineSide];
	State.counters["raw_us"] = 1e6 / Rate[RawSide];
	State.counters["pipeline_to_raw"] = Rate[PipelineSide] / Rate[RawSide];
	State.counters["module_to_raw"] = Rate[ModuleSide] / Rate[RawSide];
	if (Failures != 0 || Pipeline.Callback.Errors != 0)
	{
		State.SkipWithError("calls failed");
	}
}
BENCHMARK_CAPTURE(BM_PacketRate_SideBySide, backend, EServer::Backend, 3.0)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PacketRate_SideBySide, fast, EServer::Fast, 2.0)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);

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
