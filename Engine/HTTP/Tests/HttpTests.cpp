#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Misc/EngineLoop.h"
#include "TestAuthority.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
	constexpr double WaitSeconds = 15.0;

	// The loopback server of http_test_server.py, started per test suite.
	class FTestServer
	{
	public:
		bool Start(const std::vector<std::string>& Args)
		{
			int In[2];
			int Out[2];
			if (pipe(In) != 0 || pipe(Out) != 0) return false;
			posix_spawn_file_actions_t Actions;
			posix_spawn_file_actions_init(&Actions);
			posix_spawn_file_actions_adddup2(&Actions, In[0], STDIN_FILENO);
			posix_spawn_file_actions_adddup2(&Actions, Out[1], STDOUT_FILENO);
			posix_spawn_file_actions_addclose(&Actions, In[1]);
			posix_spawn_file_actions_addclose(&Actions, Out[0]);
			std::vector<std::string> All = {QW_HTTP_TEST_PYTHON, QW_HTTP_TEST_SERVER};
			All.insert(All.end(), Args.begin(), Args.end());
			std::vector<char*> Argv;
			for (std::string& A : All) Argv.push_back(A.data());
			Argv.push_back(nullptr);
			const int Rc = posix_spawn(&Pid, QW_HTTP_TEST_PYTHON, &Actions, nullptr, Argv.data(), environ);
			posix_spawn_file_actions_destroy(&Actions);
			close(In[0]);
			close(Out[1]);
			StdinFd = In[1];
			if (Rc != 0) { close(Out[0]); Pid = -1; return false; }

			std::string Line;
			const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
			while (Line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < Deadline)
			{
				pollfd P{Out[0], POLLIN, 0};
				if (poll(&P, 1, 100) <= 0) continue;
				char Buf[64];
				const ssize_t N = read(Out[0], Buf, sizeof(Buf));
				if (N <= 0) break;
				Line.append(Buf, static_cast<size_t>(N));
			}
			close(Out[0]);
			std::istringstream(Line) >> Port >> TlsPort;
			return Port > 0;
		}

		void Stop()
		{
			if (StdinFd >= 0) close(StdinFd);
			StdinFd = -1;
			if (Pid <= 0) return;
			for (int I = 0; I < 500; ++I)
			{
				if (waitpid(Pid, nullptr, WNOHANG) == Pid) { Pid = -1; return; }
				std::this_thread::sleep_for(std::chrono::milliseconds(10));
			}
			kill(Pid, SIGKILL);
			waitpid(Pid, nullptr, 0);
			Pid = -1;
		}

		int Port = 0;
		int TlsPort = 0;

	private:
		pid_t Pid = -1;
		int StdinFd = -1;
	};

	// What the delegates of one request saw.
	struct FOutcome
	{
		int Completions = 0;
		bool bConnected = false;
		FHttpRequestPtr Request;
		FHttpResponsePtr Response;
		std::vector<std::pair<uint64, uint64>> Progress;
		int ProgressAfterCompletion = 0;
		bool bAlwaysOnGameThread = true;
	};

	// Set while test code is inside a call that must not run delegates itself.
	bool GInsideCall = false;

	void Watch(const FHttpRequestRef& Request, FOutcome& Out)
	{
		Request->OnProcessRequestComplete().BindLambda([&Out](FHttpRequestPtr Req, FHttpResponsePtr Resp, bool bConnected) {
			++Out.Completions;
			Out.Request = Req;
			Out.Response = Resp;
			Out.bConnected = bConnected;
			Out.bAlwaysOnGameThread &= IsInGameThread() && !GInsideCall;
		});
		Request->OnRequestProgress64().BindLambda([&Out](FHttpRequestPtr, uint64 Sent, uint64 Received) {
			Out.Progress.emplace_back(Sent, Received);
			if (Out.Completions > 0) ++Out.ProgressAfterCompletion;
			Out.bAlwaysOnGameThread &= IsInGameThread() && !GInsideCall;
		});
	}

	bool Start(const FHttpRequestRef& Request)
	{
		GInsideCall = true;
		const bool bStarted = Request->ProcessRequest();
		GInsideCall = false;
		return bStarted;
	}

	bool WaitFor(const FOutcome& Out)
	{
		return FEngineLoop::TickUntil([&Out]() { return Out.Completions > 0; }, WaitSeconds);
	}

	std::string Bytes(const TArray<uint8>& Data)
	{
		return std::string(reinterpret_cast<const char*>(Data.GetData()), static_cast<size_t>(Data.Num()));
	}

	TArray<uint8> ToArray(const std::string& S)
	{
		return TArray<uint8>(reinterpret_cast<const uint8*>(S.data()), static_cast<int32>(S.size()));
	}

	// The echoed request: its head lines (CRLF stripped) and whatever follows the head.
	struct FEchoed
	{
		std::vector<std::string> HeadLines;
		std::string Rest;
	};

	FEchoed SplitEcho(const std::string& Raw)
	{
		FEchoed E;
		const size_t End = Raw.find("\r\n\r\n");
		if (End == std::string::npos) { E.Rest = Raw; return E; }
		size_t Pos = 0;
		while (Pos < End)
		{
			const size_t Next = Raw.find("\r\n", Pos);
			E.HeadLines.push_back(Raw.substr(Pos, Next - Pos));
			Pos = Next + 2;
		}
		E.Rest = Raw.substr(End + 4);
		return E;
	}

	std::string GzipCompress(const std::string& Data)
	{
		z_stream S{};
		EXPECT_EQ(deflateInit2(&S, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
		std::string Out(deflateBound(&S, static_cast<uLong>(Data.size())), '\0');
		S.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
		S.avail_in = static_cast<uInt>(Data.size());
		S.next_out = reinterpret_cast<Bytef*>(Out.data());
		S.avail_out = static_cast<uInt>(Out.size());
		EXPECT_EQ(deflate(&S, Z_FINISH), Z_STREAM_END);
		Out.resize(S.total_out);
		deflateEnd(&S);
		return Out;
	}

	std::string RandomBytes(size_t Size, uint32 Seed)
	{
		std::mt19937 Rng(Seed);
		std::string S(Size, '\0');
		for (char& C : S) C = static_cast<char>(Rng() & 0xff);
		return S;
	}

	// The body of a GET sent on a connection of its own, outside the HTTP module; empty on failure.
	std::string RawGet(int Port, const std::string& Path)
	{
		const int Fd = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Addr{};
		Addr.sin_family = AF_INET;
		Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		Addr.sin_port = htons(static_cast<uint16_t>(Port));
		std::string Got;
		if (connect(Fd, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)) == 0)
		{
			const std::string Head = "GET " + Path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
			if (send(Fd, Head.data(), Head.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(Head.size()))
			{
				char Buf[1024];
				size_t End = std::string::npos;
				size_t Length = 0;
				while (End == std::string::npos || Got.size() < End + 4 + Length)
				{
					const ssize_t N = recv(Fd, Buf, sizeof(Buf), 0);
					if (N <= 0) break;
					Got.append(Buf, static_cast<size_t>(N));
					if (End == std::string::npos && (End = Got.find("\r\n\r\n")) != std::string::npos)
					{
						const size_t At = Got.find("Content-Length: ");
						Length = At < End ? std::strtoul(Got.c_str() + At + 16, nullptr, 10) : 0;
					}
				}
				Got = End == std::string::npos ? std::string() : Got.substr(End + 4);
			}
		}
		close(Fd);
		return Got;
	}

	int FreeLoopbackPort()
	{
		const int Fd = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Addr{};
		Addr.sin_family = AF_INET;
		Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		bind(Fd, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr));
		socklen_t Len = sizeof(Addr);
		getsockname(Fd, reinterpret_cast<sockaddr*>(&Addr), &Len);
		close(Fd); // nothing listens there now: connecting is refused
		return ntohs(Addr.sin_port);
	}
}

class HttpTest : public ::testing::Test
{
protected:
	// A failure here is kept for SetUp to report: GoogleTest would only skip the suite's tests.
	static void SetUpTestSuite()
	{
		SuiteError.clear();
		char Template[] = "/tmp/qw-http-test-XXXXXX";
		if (mkdtemp(Template) == nullptr)
		{
			SuiteError = "mkdtemp failed";
			return;
		}
		TempDir = Template;

		// A throw-away authority and a server certificate for 127.0.0.1 only.
		Authority = new QWTestSupport::TestAuthority();
		std::string Why;
		if (!Authority->make("Loopback Test Authority", "IP:127.0.0.1", &Why))
		{
			SuiteError = "no test authority: " + Why;
			return;
		}
		CaFile = Authority->caFile();
		Server = new FTestServer();
		if (!Server->Start({"--cert", Authority->certFile(), "--key", Authority->keyFile()}))
		{
			SuiteError = "the test server did not start";
		}
	}

	void SetUp() override { ASSERT_TRUE(SuiteError.empty()) << SuiteError; }

	static void TearDownTestSuite()
	{
		if (Server) Server->Stop();
		delete Server;
		Server = nullptr;
		delete Authority;
		Authority = nullptr;
		std::system(("rm -rf '" + TempDir + "'").c_str());
	}

	void TearDown() override
	{
		// Nothing may stay in flight, and the module must let every request go.
		EXPECT_TRUE(FEngineLoop::TickUntil([]() { return FHttpModule::Get().GetNumActiveRequests() == 0; }, WaitSeconds));
	}

	static FString Url(const std::string& Path)
	{
		return FString(("http://127.0.0.1:" + std::to_string(Server->Port) + Path).c_str());
	}

	static std::string HostLine() { return "Host: 127.0.0.1:" + std::to_string(Server->Port); }

	// Runs one request to completion and returns the response body.
	static std::string Fetch(const FString& RequestUrl)
	{
		FOutcome Out;
		const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(RequestUrl);
		Watch(Request, Out);
		EXPECT_TRUE(Start(Request));
		EXPECT_TRUE(WaitFor(Out));
		return Out.Response ? Bytes(Out.Response->GetContent()) : std::string();
	}

	static int HeldConnections() { return std::atoi(Fetch(Url("/held")).c_str()); }

	static inline FTestServer* Server = nullptr;
	static inline std::string TempDir;
	static inline std::string SuiteError;
	static inline QWTestSupport::TestAuthority* Authority = nullptr;
	static inline std::string CaFile;
};

// The request head on the wire holds the request line, Host, the headers in the
// order they were set and the body's length: nothing that libcurl adds by
// default (Accept, Expect, a form Content-Type, User-Agent, Accept-Encoding).
TEST_F(HttpTest, SendsExactlyTheHeadersSetInTheirOrder)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* Verb;
		std::vector<std::pair<const TCHAR*, const TCHAR*>> Headers;
		std::string Body;
		std::vector<std::string> ExpectedAfterHost;
	};
	const std::vector<FCase> Cases = {
		{"packet POST", TEXT("POST"),
			{{TEXT("X-First"), TEXT("1")}, {TEXT("Content-Type"), TEXT("application/json")},
			 {TEXT("X-Quarrow-PacketId"), TEXT("1,234")}, {TEXT("X-Empty"), TEXT("")},
			 {TEXT("x-first"), TEXT("one")}, // replaces the first header in its place
			 {TEXT("X-Bad"), TEXT("a\r\nInjected: 1")}, {TEXT("Bad Name"), TEXT("v")}}, // refused
			"{}",
			{"X-First: one", "Content-Type: application/json", "X-Quarrow-PacketId: 1,234", "X-Empty:", "Content-Length: 2"}},
		{"ping GET", TEXT("GET"), {{TEXT("region"), TEXT("us-east")}, {TEXT("index"), TEXT("3")}}, "",
			{"region: us-east", "index: 3"}},
		{"empty POST", TEXT("post"), {}, "", {"Content-Length: 0"}},
		{"large PUT", TEXT("PUT"), {{TEXT("Content-Type"), TEXT("application/octet-stream")}}, std::string(300000, 'x'),
			{"Content-Type: application/octet-stream", "Content-Length: 300000"}},
	};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(C.Name);
		FOutcome Out;
		const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(Url("/echo"));
		Request->SetVerb(C.Verb);
		for (const auto& H : C.Headers) Request->SetHeader(H.first, H.second);
		if (!C.Body.empty()) Request->SetContent(ToArray(C.Body));
		Watch(Request, Out);
		ASSERT_TRUE(Start(Request));
		ASSERT_TRUE(WaitFor(Out));
		ASSERT_TRUE(Out.Response.IsValid());

		const FEchoed Echo = SplitEcho(Bytes(Out.Response->GetContent()));
		std::vector<std::string> Expected = {ToUtf8(Request->GetVerb()) + " /echo HTTP/1.1", HostLine()};
		Expected.insert(Expected.end(), C.ExpectedAfterHost.begin(), C.ExpectedAfterHost.end());
		EXPECT_EQ(Echo.HeadLines, Expected);
		EXPECT_EQ(Echo.Rest, C.Body);
	}
}

TEST_F(HttpTest, AppendToHeaderJoinsValues)
{
	FOutcome Out;
	const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(Url("/echo"));
	Request->AppendToHeader(TEXT("X-Multi"), TEXT("a"));
	Request->SetHeader(TEXT("X-Other"), TEXT("o"));
	Request->AppendToHeader(TEXT("x-multi"), TEXT("b"));
	EXPECT_TRUE(Request->GetHeader(TEXT("X-MULTI")).Equals(TEXT("a, b")));
	Watch(Request, Out);
	ASSERT_TRUE(Start(Request));
	ASSERT_TRUE(WaitFor(Out));
	ASSERT_TRUE(Out.Response.IsValid());
	const FEchoed Echo = SplitEcho(Bytes(Out.Response->GetContent()));
	EXPECT_EQ(Echo.HeadLines, (std::vector<std::string>{"GET /echo HTTP/1.1", HostLine(), "X-Multi: a, b", "X-Other: o"}));
}

// Bodies arrive byte for byte: binary bytes, text as UTF-8, and a gzip body
// made here with zlib that the server's own gzip decoder reads back.
TEST_F(HttpTest, PostBodiesRoundTrip)
{
	std::string Binary;
	for (int I = 0; I < 4096; ++I) Binary.push_back(static_cast<char>(I & 0xff));
	const FString Text(TEXT("caf\u00e9 \u20ac \U0001F600 \"quoted\"\n"));
	std::string LargeText;
	while (LargeText.size() < 200000) LargeText += "{\"service\":\"entity\",\"operation\":\"READ\",\"n\":" + std::to_string(LargeText.size()) + "},";

	struct FCase
	{
		const char* Name;
		const char* Path;
		std::string Body;          // sent as bytes unless Text is set
		const FString* Text;
		bool bGzip;
		std::string ExpectedBody;  // what the server hands back
	};
	const std::vector<FCase> Cases = {
		{"binary", "/echo", Binary, nullptr, false, Binary},
		{"utf-8 text", "/echo", "", &Text, false, ToUtf8(Text)},
		{"gzip body", "/gunzip", GzipCompress(LargeText), nullptr, true, LargeText},
	};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(C.Name);
		FOutcome Out;
		const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(Url(C.Path));
		Request->SetVerb(TEXT("POST"));
		Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
		if (C.bGzip)
		{
			Request->SetHeader(TEXT("Content-Encoding"), TEXT("gzip"));
			Request->SetHeader(TEXT("Accept-Encoding"), TEXT("gzip"));
		}
		if (C.Text) Request->SetContentAsString(*C.Text);
		else Request->SetContent(ToArray(C.Body));
		Watch(Request, Out);
		ASSERT_TRUE(Start(Request));
		ASSERT_TRUE(WaitFor(Out));
		ASSERT_TRUE(Out.bConnected);
		ASSERT_TRUE(Out.Response.IsValid());
		EXPECT_EQ(Out.Response->GetResponseCode(), 200);
		const std::string Got = Bytes(Out.Response->GetContent());
		EXPECT_EQ(C.bGzip ? Got : SplitEcho(Got).Rest, C.ExpectedBody);
		// The request keeps its body for a resend.
		EXPECT_EQ(Bytes(Request->GetContent()), C.Text ? ToUtf8(*C.Text) : C.Body);
	}
}

// Response headers as the caller sees them: names matched without regard to case, the values of a
// repeated header joined with ", " in arrival order, a folded line joined to its header, and every
// header once, in the order it first arrived.
TEST_F(HttpTest, ResponseHeadersJoinRepeatsAndKeepTheirOrder)
{
	FOutcome Out;
	const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(Url("/headers"));
	Watch(Request, Out);
	ASSERT_TRUE(Start(Request));
	ASSERT_TRUE(WaitFor(Out));
	ASSERT_TRUE(Out.Response.IsValid());
	EXPECT_TRUE(Out.Response->GetHeader(TEXT("x-twice")).Equals(TEXT("a, b"), ESearchCase::CaseSensitive)) << ToUtf8(Out.Response->GetHeader(TEXT("x-twice")));
	EXPECT_TRUE(Out.Response->GetHeader(TEXT("X-Folded")).Equals(TEXT("one two"), ESearchCase::CaseSensitive)) << ToUtf8(Out.Response->GetHeader(TEXT("X-Folded")));
	EXPECT_TRUE(Out.Response->GetContentType().Equals(TEXT("application/octet-stream"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Out.Response->GetHeader(TEXT("X-Missing")).IsEmpty());
	const TArray<FString> Expected = {TEXT("Content-Type: application/octet-stream"), TEXT("Content-Length: 2"), TEXT("X-Twice: a, b"),
		TEXT("x-other: c"), TEXT("X-Folded: one two")};
	const TArray<FString> All = Out.Response->GetAllHeaders();
	ASSERT_EQ(All.Num(), Expected.Num());
	for (int32 Index = 0; Index < All.Num(); ++Index)
	{
		EXPECT_TRUE(All[Index].Equals(Expected[Index], ESearchCase::CaseSensitive)) << ToUtf8(All[Index]);
	}
}

// A gzip-encoded answer (compressed by the server's gzip module) reaches the
// caller decoded; a damaged one fails instead of passing on garbage.
TEST_F(HttpTest, DecodesGzipEncodedResponses)
{
	const FString Text(TEXT("r\u00e9ponse \u2713 "));
	FString Long;
	for (int I = 0; I < 5000; ++I) Long += Text + FString::FromInt(I);
	const std::string Utf8 = ToUtf8(Long);

	{
		FOutcome Out;
		const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(Url("/gzip"));
		Request->SetVerb(TEXT("POST"));
		Request->SetContentAsString(Long);
		Watch(Request, Out);
		ASSERT_TRUE(Start(Request));
		ASSERT_TRUE(WaitFor(Out));
		ASSERT_TRUE(Out.Response.IsValid());
		EXPECT_TRUE(Out.Response->GetHeader(TEXT("content-encoding")).Equals(TEXT("gzip")));
		EXPECT_EQ(Bytes(Out.Response->GetContent()), Utf8);
		EXPECT_EQ(Out.Response->GetContentLength(), Utf8.size());
		EXPECT_TRUE(Out.Response->GetContentAsString().Equals(Long));
	}
	{
		FOutcome Out;
		const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(Url("/gzip?corrupt=1"));
		Request->SetVerb(TEXT("POST"));
		Request->SetContentAsString(Long);
		Watch(Request, Out);
		ASSERT_TRUE(Start(Request));
		ASSERT_TRUE(WaitFor(Out));
		EXPECT_FALSE(Out.bConnected);
		EXPECT_FALSE(Out.Response.IsValid());
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
		EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::Other);
	}
}

// A PUT of a whole file, streamed from disk or from memory, against a server that
// reads slowly: progress is reported while the body goes out, never goes back,
// reaches the file size, and comes before the completion.
TEST_F(HttpTest, PutOfFileReportsProgressToTheTotal)
{
	const size_t Size = 4u << 20;
	const std::string Data = RandomBytes(Size, 7);
	const std::string Path = TempDir + "/upload.bin";
	std::ofstream(Path, std::ios::binary).write(Data.data(), static_cast<std::streamsize>(Data.size()));
	char Expected[64];
	std::snprintf(Expected, sizeof(Expected), "length=%zu crc32=%08lx", Size,
		crc32(0L, reinterpret_cast<const Bytef*>(Data.data()), static_cast<uInt>(Data.size())));

	for (const bool bStreamed : {true, false})
	{
		SCOPED_TRACE(bStreamed ? "streamed from the file" : "from memory");
		FOutcome Out;
		const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(Url("/sink?slow=1&uploadId=u1&sessionId=s1"));
		Request->SetVerb(TEXT("PUT"));
		Request->SetHeader(TEXT("Content-Type"), TEXT("application/octet-stream"));
		if (bStreamed) ASSERT_TRUE(Request->SetContentAsStreamedFile(FString(Path.c_str())));
		else Request->SetContent(ToArray(Data));
		EXPECT_EQ(Request->GetContentLength(), Size);
		Watch(Request, Out);
		ASSERT_TRUE(Start(Request));
		ASSERT_TRUE(WaitFor(Out));
		ASSERT_TRUE(Out.Response.IsValid());

		const FEchoed Echo = SplitEcho(Bytes(Out.Response->GetContent()));
		EXPECT_EQ(Echo.Rest, Expected);
		EXPECT_EQ(Echo.HeadLines, (std::vector<std::string>{"PUT /sink?slow=1&uploadId=u1&sessionId=s1 HTTP/1.1", HostLine(),
			"Content-Type: application/octet-stream", "Content-Length: " + std::to_string(Size)}));

		ASSERT_GE(Out.Progress.size(), 2u) << "progress only at the end";
		for (size_t I = 1; I < Out.Progress.size(); ++I) EXPECT_GE(Out.Progress[I].first, Out.Progress[I - 1].first);
		EXPECT_LT(Out.Progress.front().first, Size);
		EXPECT_EQ(Out.Progress.back().first, Size);
		EXPECT_EQ(Out.ProgressAfterCompletion, 0);
		EXPECT_TRUE(Out.bAlwaysOnGameThread);
	}
	EXPECT_FALSE(FHttpModule::Get().CreateRequest()->SetContentAsStreamedFile(FString((TempDir + "/missing.bin").c_str())));
}

// A cancel from inside the progress delegate (as an upload that is too slow
// does) ends the request: no more progress, one completion as not succeeded.
TEST_F(HttpTest, CancelFromProgressDelegateEndsTheRequest)
{
	const std::string Data = RandomBytes(4u << 20, 11);
	FOutcome Out;
	const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(Url("/sink?slow=1"));
	Request->SetVerb(TEXT("PUT"));
	Request->SetContent(ToArray(Data));
	Watch(Request, Out);
	Request->OnRequestProgress64().BindLambda([&Out](FHttpRequestPtr Req, uint64 Sent, uint64 Received) {
		Out.Progress.emplace_back(Sent, Received);
		Req->CancelRequest();
		EXPECT_EQ(Req->GetStatus(), EHttpRequestStatus::Failed);
	});
	ASSERT_TRUE(Start(Request));
	ASSERT_TRUE(WaitFor(Out));
	for (int I = 0; I < 5; ++I) FEngineLoop::Tick();
	ASSERT_EQ(Out.Progress.size(), 1u);
	EXPECT_LT(Out.Progress[0].first, Data.size());
	EXPECT_EQ(Out.Completions, 1);
	EXPECT_FALSE(Out.bConnected);
	EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::Cancelled);
}

// Requests that get no response fail with the reason the pipeline tells apart,
// and report bConnectedSuccessfully = false without a response.
TEST_F(HttpTest, RequestsWithoutAResponseFailWithTheirReason)
{
	struct FCase
	{
		const char* Name;
		FString RequestUrl;
		float Timeout;
		EHttpFailureReason Reason;
	};
	const std::vector<FCase> Cases = {
		{"refused port", FString(("http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/x").c_str()), 0.0f,
			EHttpFailureReason::ConnectionError},
		{"reset connection", Url("/reset"), 0.0f, EHttpFailureReason::ConnectionError},
		{"time-out", Url("/hold"), 0.3f, EHttpFailureReason::TimedOut},
	};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(C.Name);
		FOutcome Out;
		const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(C.RequestUrl);
		Request->SetVerb(TEXT("POST"));
		Request->SetContentAsString(TEXT("{}"));
		if (C.Timeout > 0.0f) Request->SetTimeout(C.Timeout);
		Watch(Request, Out);
		ASSERT_TRUE(Start(Request));
		ASSERT_TRUE(WaitFor(Out));
		EXPECT_EQ(Out.Completions, 1);
		EXPECT_FALSE(Out.bConnected);
		EXPECT_FALSE(Out.Response.IsValid());
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
		EXPECT_EQ(Request->GetFailureReason(), C.Reason) << ToUtf8(FString(LexToString(Request->GetFailureReason())));
	}
}

// A refused connect says so in the request's failure log line: the system's reason, which
// libcurl's own text ("Couldn't connect to server") leaves out.
TEST_F(HttpTest, ARefusedConnectNamesTheRefusalInItsLogLine)
{
	std::vector<std::string> Lines;
	FLog::FSink Previous = FLog::SetSink([&Lines](const FLogMessage& M) { Lines.push_back(ToUtf8(M.Message)); });
	FOutcome Out;
	const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(FString(("http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/x").c_str()));
	Watch(Request, Out);
	const bool bDone = Start(Request) && WaitFor(Out);
	FLog::SetSink(std::move(Previous));
	ASSERT_TRUE(bDone);
	bool bNamed = false;
	for (const std::string& Line : Lines) bNamed = bNamed || (Line.find("failed (ConnectionError)") != std::string::npos
		&& Line.find("(Connection refused)") != std::string::npos);
	EXPECT_TRUE(bNamed) << (Lines.empty() ? std::string("no log line") : Lines.back());
}

// A request the server holds stays Processing at every poll after a tick; a
// cancel fails it at once, closes the connection and runs the completion once,
// on a later tick, as not succeeded.
TEST_F(HttpTest, HeldRequestIsProcessingUntilCancelled)
{
	ASSERT_TRUE(FEngineLoop::TickUntil([]() { return HeldConnections() == 0; }, WaitSeconds));
	FManualClock Clock(1.0e9);
	FOutcome Out;
	const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(Url("/hold"));
	Watch(Request, Out);
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::NotStarted);
	ASSERT_TRUE(Start(Request));

	int Polls = 0;
	bool bAlwaysProcessing = true;
	const bool bHeld = FEngineLoop::TickUntil([&]() {
		++Polls;
		bAlwaysProcessing &= Request->GetStatus() == EHttpRequestStatus::Processing;
		return HeldConnections() == 1;
	}, WaitSeconds);
	ASSERT_TRUE(bHeld);
	for (int I = 0; I < 5; ++I)
	{
		FEngineLoop::Tick();
		bAlwaysProcessing &= Request->GetStatus() == EHttpRequestStatus::Processing;
	}
	EXPECT_TRUE(bAlwaysProcessing) << "after " << Polls << " polls";
	EXPECT_EQ(Out.Completions, 0);
	Clock.Advance(2.5);
	EXPECT_FLOAT_EQ(Request->GetElapsedTime(), 2.5f);

	GInsideCall = true;
	Request->CancelRequest();
	GInsideCall = false;
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
	EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::Cancelled);
	EXPECT_EQ(Out.Completions, 0);

	ASSERT_TRUE(WaitFor(Out));
	Request->CancelRequest(); // finished: nothing more
	for (int I = 0; I < 5; ++I) FEngineLoop::Tick();
	EXPECT_EQ(Out.Completions, 1);
	EXPECT_FALSE(Out.bConnected);
	EXPECT_FALSE(Out.Response.IsValid());
	EXPECT_TRUE(Out.Progress.empty());
	EXPECT_TRUE(Out.bAlwaysOnGameThread);
	Clock.Advance(10.0);
	EXPECT_FLOAT_EQ(Request->GetElapsedTime(), 2.5f);
	EXPECT_TRUE(FEngineLoop::TickUntil([]() { return HeldConnections() == 0; }, WaitSeconds));
}

// The module keeps a request alive while it is in flight and lets it go once
// its completion has run; the delegate sees the same request, on the game
// thread, in a later tick.
TEST_F(HttpTest, RequestLivesUntilItsCompletionHasRun)
{
	FOutcome Out;
	TWeakPtr<IHttpRequest> Weak;
	const uint64 StartFrame = FEngineLoop::GetFrameCounter();
	{
		const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Weak = Request;
		Request->SetURL(Url("/status/503"));
		Watch(Request, Out);
		ASSERT_TRUE(Start(Request));
	}
	EXPECT_TRUE(Weak.IsValid());
	ASSERT_TRUE(WaitFor(Out));
	EXPECT_GT(FEngineLoop::GetFrameCounter(), StartFrame);
	EXPECT_TRUE(Out.bAlwaysOnGameThread);
	EXPECT_TRUE(Out.bConnected); // an error status is still a response
	ASSERT_TRUE(Out.Response.IsValid());
	EXPECT_EQ(Out.Response->GetResponseCode(), 503);
	EXPECT_TRUE(Out.Response->GetContentAsString().Equals(TEXT("status 503")));
	EXPECT_TRUE(Out.Request == Weak.Pin());
	EXPECT_EQ(Out.Request->GetStatus(), EHttpRequestStatus::Succeeded);
	EXPECT_EQ(FHttpModule::Get().GetNumActiveRequests(), 0);
	Out.Request.Reset();
	Out.Response.Reset();
	EXPECT_FALSE(Weak.IsValid());
}

// Requests that cannot start fail, and their completion still runs once on
// the next tick, never inside ProcessRequest.
TEST_F(HttpTest, UnstartableRequestsCompleteAsFailed)
{
	for (const TCHAR* BadUrl : {TEXT(""), TEXT("ftp://127.0.0.1/x"), TEXT("file:///etc/passwd")})
	{
		SCOPED_TRACE(ToUtf8(FString(BadUrl)));
		FOutcome Out;
		const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(BadUrl);
		Watch(Request, Out);
		EXPECT_FALSE(Start(Request));
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
		EXPECT_EQ(Out.Completions, 0);
		ASSERT_TRUE(WaitFor(Out));
		FEngineLoop::Tick();
		EXPECT_EQ(Out.Completions, 1);
		EXPECT_FALSE(Out.bConnected);
		EXPECT_TRUE(Out.bAlwaysOnGameThread);
	}
}

// TLS certificates are verified: the configured authority is trusted, and
// nothing else is. A refusal fails the request for its own reason, which the
// module logs: an untrusted issuer and a name the certificate does not hold
// are told apart.
TEST_F(HttpTest, VerifiesTlsCertificates)
{
	const std::string Port = std::to_string(Server->TlsPort);
	struct FCase
	{
		const char* Name;
		std::string CaFile;
		std::string Url;
		const char* Refusal; // in the logged failure; null when the request succeeds
	};
	const std::vector<FCase> Cases = {
		{"trusted authority", CaFile, "https://127.0.0.1:" + Port + "/status/200", nullptr},
		{"system authorities only", "", "https://127.0.0.1:" + Port + "/status/200", "unable to get local issuer certificate"},
		{"name not in the certificate", CaFile, "https://localhost:" + Port + "/status/200",
			"no alternative certificate subject name matches target host name 'localhost'"},
	};
	std::mutex LogLock;
	std::string Logged;
	// Put back however the test ends: the sink refers to the two locals above.
	struct FSinkRestorer
	{
		FLog::FSink Previous;
		~FSinkRestorer() { FLog::SetSink(std::move(Previous)); }
	} const Restorer{FLog::SetSink([&](const FLogMessage& Message) {
		if (Message.Category != TEXT("LogHttp")) return;
		std::lock_guard<std::mutex> Guard(LogLock);
		Logged += ToUtf8(Message.Message) + "\n";
	})};
	const FString Previous = FHttpModule::Get().GetCaFilePath();
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(C.Name);
		{
			std::lock_guard<std::mutex> Guard(LogLock);
			Logged.clear();
		}
		FHttpModule::Get().SetCaFilePath(FString(C.CaFile.c_str()));
		FOutcome Out;
		const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(FString(C.Url.c_str()));
		Watch(Request, Out);
		ASSERT_TRUE(Start(Request));
		ASSERT_TRUE(WaitFor(Out));
		EXPECT_EQ(Out.bConnected, C.Refusal == nullptr);
		if (C.Refusal == nullptr)
		{
			ASSERT_TRUE(Out.Response.IsValid());
			EXPECT_EQ(Out.Response->GetResponseCode(), 200);
		}
		else
		{
			EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
			EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::Other) << ToUtf8(FString(LexToString(Request->GetFailureReason())));
			std::lock_guard<std::mutex> Guard(LogLock);
			EXPECT_NE(Logged.find(C.Refusal), std::string::npos) << Logged;
		}
	}
	FHttpModule::Get().SetCaFilePath(Previous);
}

// Shutting the module down with a request in flight returns promptly, cancels
// the transfer without running its delegates, and the module starts again on
// the next CreateRequest.
TEST_F(HttpTest, ShutdownCancelsWhatIsInFlightAndRestarts)
{
	FOutcome Out;
	{
		const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(Url("/hold"));
		Watch(Request, Out);
		ASSERT_TRUE(Start(Request));
		ASSERT_TRUE(FEngineLoop::TickUntil([]() { return HeldConnections() == 1; }, WaitSeconds));

		const auto Before = std::chrono::steady_clock::now();
		FHttpModule::Get().ShutdownModule();
		EXPECT_LT(std::chrono::steady_clock::now() - Before, std::chrono::seconds(2));
		EXPECT_FALSE(FHttpModule::Get().IsRunning());
		EXPECT_EQ(FHttpModule::Get().GetNumActiveRequests(), 0);
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
		EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::Cancelled);
	}
	for (int I = 0; I < 5; ++I) FEngineLoop::Tick();
	EXPECT_EQ(Out.Completions, 0);

	// CreateRequest restarts the module; the server sees the held connection closed.
	EXPECT_TRUE(FEngineLoop::TickUntil([]() { return HeldConnections() == 0; }, WaitSeconds));
	EXPECT_TRUE(FHttpModule::Get().IsRunning());
}

// With a connection to the server open, a request is on its way once ProcessRequest returns: it
// does not wait for the next engine tick.
TEST_F(HttpTest, RequestLeavesWithinProcessRequest)
{
	ASSERT_TRUE(FEngineLoop::TickUntil([]() { return HeldConnections() == 0; }, WaitSeconds)); // leaves a connection open
	FOutcome Out;
	const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(Url("/hold"));
	Watch(Request, Out);
	ASSERT_TRUE(Start(Request));

	// Asked outside the module, without a tick: the held request has reached the server.
	bool bArrived = false;
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (!bArrived && std::chrono::steady_clock::now() < Deadline)
	{
		bArrived = RawGet(Server->Port, "/held") == "1";
		if (!bArrived) std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	EXPECT_TRUE(bArrived);
	EXPECT_EQ(Out.Completions, 0);

	Request->CancelRequest();
	ASSERT_TRUE(WaitFor(Out));
	EXPECT_TRUE(FEngineLoop::TickUntil([]() { return HeldConnections() == 0; }, WaitSeconds));
}
