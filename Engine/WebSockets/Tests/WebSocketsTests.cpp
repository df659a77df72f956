// The WebSockets module against two peers on loopback: an echo server over Beast (in this
// process) and ws_test_peer.py, a server over the websockets package of Python that sees and
// writes single frames. Every event of every socket is checked to arrive inside an engine tick.

#include "BeastEchoServer.h" // first: it brings Boost, which must not see the engine's check macro

#include "Misc/EngineLoop.h"
#include "Modules/ModuleManager.h"
#include "TestAuthority.h"
#include "WebSocketsModule.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
	constexpr double WaitSeconds = 15.0;

	// Set while the test is inside FEngineLoop::Tick.
	bool GInTick = false;

	void Frame()
	{
		GInTick = true;
		FEngineLoop::Tick();
		GInTick = false;
	}

	bool TickUntil(const std::function<bool()>& Predicate, double Seconds = WaitSeconds)
	{
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
		while (true)
		{
			Frame();
			if (Predicate()) return true;
			if (std::chrono::steady_clock::now() >= Deadline) return false;
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	}

	// ws_test_peer.py, running until its standard input closes.
	class FPythonPeer
	{
	public:
		bool Start(std::vector<std::string> Args)
		{
			// Close-on-exec, so that the peer holds no end but the two it is given.
			int In[2];
			int Out[2];
			if (pipe2(In, O_CLOEXEC) != 0 || pipe2(Out, O_CLOEXEC) != 0) return false;
			posix_spawn_file_actions_t Actions;
			posix_spawn_file_actions_init(&Actions);
			posix_spawn_file_actions_adddup2(&Actions, In[0], STDIN_FILENO);
			posix_spawn_file_actions_adddup2(&Actions, Out[1], STDOUT_FILENO);
			Args.insert(Args.begin(), {QW_WS_TEST_PYTHON, QW_WS_TEST_PEER});
			std::vector<char*> Argv;
			for (std::string& A : Args) Argv.push_back(A.data());
			Argv.push_back(nullptr);
			const bool bSpawned = posix_spawn(&Pid, QW_WS_TEST_PYTHON, &Actions, nullptr, Argv.data(), environ) == 0;
			posix_spawn_file_actions_destroy(&Actions);
			close(In[0]);
			close(Out[1]);
			Input = In[1];
			std::string Line;
			pollfd Ready{Out[0], POLLIN, 0};
			char Buffer[64];
			ssize_t Got = 0;
			while (bSpawned && Line.find('\n') == std::string::npos && poll(&Ready, 1, 10000) > 0 && (Got = read(Out[0], Buffer, sizeof(Buffer))) > 0)
			{
				Line.append(Buffer, static_cast<size_t>(Got));
			}
			close(Out[0]);
			std::istringstream(Line) >> Port >> TlsPort;
			return Port > 0;
		}

		~FPythonPeer()
		{
			if (Input >= 0) close(Input);
			if (Pid <= 0) return;
			for (int I = 0; I < 300 && waitpid(Pid, nullptr, WNOHANG) != Pid; ++I)
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(10));
				if (I == 299)
				{
					kill(Pid, SIGKILL);
					waitpid(Pid, nullptr, 0);
				}
			}
		}

		int Port = 0;
		int TlsPort = 0;

	private:
		pid_t Pid = -1;
		int Input = -1;
	};

	// Everything one socket reported, in order.
	struct FEvents
	{
		enum class EKind { Connected, ConnectionError, Closed, Message, Raw, Sent };
		struct FEvent
		{
			explicit FEvent(EKind InKind, std::string InText = std::string()) : Kind(InKind), Text(std::move(InText)) {}
			EKind Kind;
			std::string Text; // error, close reason, message, sent message
			std::string Bytes; // a raw fragment
			size_t Remaining = 0;
			int32 Code = 0;
			bool bClean = false;
		};
		std::vector<FEvent> All;
		bool bOnlyInTicks = true;

		int Count(EKind Kind) const
		{
			return static_cast<int>(std::count_if(All.begin(), All.end(), [Kind](const FEvent& E) { return E.Kind == Kind; }));
		}
		const FEvent* Last(EKind Kind) const
		{
			for (auto It = All.rbegin(); It != All.rend(); ++It) if (It->Kind == Kind) return &*It;
			return nullptr;
		}
		bool Ended() const { return Count(EKind::Closed) + Count(EKind::ConnectionError) > 0; }
		std::vector<std::string> Texts(EKind Kind) const
		{
			std::vector<std::string> Out;
			for (const FEvent& E : All) if (E.Kind == Kind) Out.push_back(E.Text);
			return Out;
		}
	};
	using EKind = FEvents::EKind;

	// The messages that the raw fragments add up to, checking on the way that each fragment's
	// count of bytes still to come is the rest of its message.
	struct FRawMessage
	{
		std::string Bytes;
		std::vector<size_t> Sizes;
	};
	std::vector<FRawMessage> RawMessages(const FEvents& Events)
	{
		std::vector<FRawMessage> Out;
		bool bOpen = false;
		size_t Expected = 0;
		for (const FEvents::FEvent& E : Events.All)
		{
			if (E.Kind != EKind::Raw) continue;
			if (!bOpen) Out.emplace_back();
			else EXPECT_EQ(E.Bytes.size() + E.Remaining, Expected) << "fragment " << Out.back().Sizes.size() << " of a message";
			Out.back().Bytes += E.Bytes;
			Out.back().Sizes.push_back(E.Bytes.size());
			Expected = E.Remaining;
			bOpen = E.Remaining > 0;
		}
		EXPECT_FALSE(bOpen) << "a message was left incomplete";
		return Out;
	}

	void Watch(IWebSocket& Socket, FEvents& Out)
	{
		auto Add = [&Out](FEvents::FEvent E) {
			Out.bOnlyInTicks &= GInTick && IsInGameThread();
			Out.All.push_back(std::move(E));
		};
		Socket.OnConnected().AddLambda([Add]() { Add(FEvents::FEvent(EKind::Connected)); });
		Socket.OnConnectionError().AddLambda([Add](const FString& Error) { Add(FEvents::FEvent(EKind::ConnectionError, ToUtf8(Error))); });
		Socket.OnClosed().AddLambda([Add](int32 Code, const FString& Reason, bool bClean) {
			FEvents::FEvent E(EKind::Closed, ToUtf8(Reason));
			E.Code = Code;
			E.bClean = bClean;
			Add(E);
		});
		Socket.OnMessage().AddLambda([Add](const FString& Text) { Add(FEvents::FEvent(EKind::Message, ToUtf8(Text))); });
		Socket.OnRawMessage().AddLambda([Add](const void* Data, SIZE_T Size, SIZE_T Remaining) {
			FEvents::FEvent E(EKind::Raw);
			E.Bytes.assign(static_cast<const char*>(Data), Size);
			E.Remaining = Remaining;
			Add(E);
		});
		Socket.OnMessageSent().AddLambda([Add](const FString& Text) { Add(FEvents::FEvent(EKind::Sent, ToUtf8(Text))); });
	}

	std::string Pattern(size_t Size)
	{
		std::string Bytes(Size, '\0');
		for (size_t I = 0; I < Size; ++I) Bytes[I] = static_cast<char>(I % 256);
		return Bytes;
	}

	std::string Hex(const std::string& Bytes)
	{
		static const char* Digits = "0123456789abcdef";
		std::string Out;
		for (const char C : Bytes)
		{
			Out.push_back(Digits[(static_cast<unsigned char>(C) >> 4) & 0xF]);
			Out.push_back(Digits[static_cast<unsigned char>(C) & 0xF]);
		}
		return Out;
	}

	// A loopback port where nothing listens.
	int UnusedPort()
	{
		const int Fd = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Addr{};
		Addr.sin_family = AF_INET;
		Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		bind(Fd, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr));
		socklen_t Len = sizeof(Addr);
		getsockname(Fd, reinterpret_cast<sockaddr*>(&Addr), &Len);
		close(Fd);
		return ntohs(Addr.sin_port);
	}
}

class WebSocketsTest : public ::testing::Test
{
protected:
	// A failure here is kept for SetUp to report: GoogleTest would only skip the suite's tests.
	static void SetUpTestSuite()
	{
		SuiteError.clear();
		// A throw-away authority, and a certificate it signs for 127.0.0.1 only.
		Authority = new QWTestSupport::TestAuthority();
		std::string Why;
		if (!Authority->make("WebSockets Test Authority", "IP:127.0.0.1", &Why))
		{
			SuiteError = "no test authority: " + Why;
			return;
		}
		CaFile = Authority->caFile();
		Peer = new FPythonPeer();
		if (!Peer->Start({"--cert", Authority->certFile(), "--key", Authority->keyFile()}))
		{
			SuiteError = "the Python peer did not start";
			return;
		}
		Echo = new FBeastEchoServer();
		TlsEcho = new FBeastEchoServer(Authority->certFile(), Authority->keyFile());
	}

	static void TearDownTestSuite()
	{
		delete TlsEcho;
		delete Echo;
		delete Peer;
		TlsEcho = nullptr;
		Echo = nullptr;
		Peer = nullptr;
		delete Authority;
		Authority = nullptr;
	}

	void SetUp() override
	{
		ASSERT_TRUE(SuiteError.empty()) << SuiteError;
		FWebSocketsModule& Module = FWebSocketsModule::Get();
		Module.SetCaFilePath(FString(CaFile.c_str()));
		Module.SetWriteFragmentSize(0);
		Module.SetReceiveFragmentSize(64 * 1024);
		Module.SetMaxMessageSize(16 * 1024 * 1024);
		Module.SetConnectTimeout(30.0f);
	}

	void TearDown() override
	{
		Sockets.clear();
		// Released sockets close on their own; nothing may stay behind.
		EXPECT_TRUE(TickUntil([]() { return FWebSocketsModule::Get().GetNumActiveConnections() == 0; }));
		for (const FEvents& E : EventSets) EXPECT_TRUE(E.bOnlyInTicks) << "an event was delivered outside the engine tick";
		EventSets.clear();
	}

	// A record of events that lives as long as the test's sockets.
	FEvents& NewEvents() { return EventSets.emplace_back(); }

	// A socket whose events go to Out (made by NewEvents); the fixture checks at the end that
	// they all came in ticks.
	TSharedPtr<IWebSocket> Make(const std::string& Url, FEvents& Out)
	{
		TSharedPtr<IWebSocket> Socket = FWebSocketsModule::Get().CreateWebSocket(FString(Url.c_str()));
		EXPECT_TRUE(Socket.IsValid()) << Url;
		if (!Socket) return Socket;
		Watch(*Socket, Out);
		Sockets.push_back(Socket);
		return Socket;
	}

	TSharedPtr<IWebSocket> Open(const std::string& Url, FEvents& Out)
	{
		TSharedPtr<IWebSocket> Socket = Make(Url, Out);
		if (!Socket) return Socket;
		Socket->Connect();
		EXPECT_TRUE(TickUntil([&Out]() { return Out.Count(EKind::Connected) > 0 || Out.Ended(); })) << Url;
		EXPECT_EQ(Out.Count(EKind::Connected), 1) << Url << (Out.Last(EKind::ConnectionError) ? ": " + Out.Last(EKind::ConnectionError)->Text : "");
		return Socket;
	}

	static std::string PeerUrl(bool bSecure, const std::string& Path)
	{
		return (bSecure ? "wss://127.0.0.1:" + std::to_string(Peer->TlsPort) : "ws://127.0.0.1:" + std::to_string(Peer->Port)) + Path;
	}

	static std::string Control() { return PeerUrl(false, "/control"); }

	static inline FPythonPeer* Peer = nullptr;
	static inline FBeastEchoServer* Echo = nullptr;
	static inline FBeastEchoServer* TlsEcho = nullptr;
	static inline std::string SuiteError;
	static inline QWTestSupport::TestAuthority* Authority = nullptr;
	static inline std::string CaFile;

	std::deque<FEvents> EventSets;
	std::vector<TSharedPtr<IWebSocket>> Sockets;
};

// Text and binary messages go out and come back whole through both peers, over ws and wss;
// text is UTF-8 on the wire; OnMessageSent reports each text sent; a closing handshake from this
// side ends with a clean OnClosed, after every message.
TEST_F(WebSocketsTest, RoundTripsTextAndBinaryThroughBothPeers)
{
	struct FCase
	{
		const char* Name;
		bool bSecure;
		std::string Url;
		const char* EchoedReason; // Beast's server answers a close with the code only
	};
	std::vector<FCase> Cases = {
		{"Beast, ws", false, "ws://127.0.0.1:" + std::to_string(Echo->Port()) + "/", ""},
		{"Python, ws", false, PeerUrl(false, "/echo"), "done here"},
		{"Beast, wss", true, "wss://127.0.0.1:" + std::to_string(TlsEcho->Port()) + "/some/path?token=x", ""},
		{"Python, wss", true, PeerUrl(true, "/echo"), "done here"},
	};
	const FString Text = FString(u"h\u00e9llo \u2713 \U0001F44B");
	const std::string Binary = Pattern(16 * 1024);
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(C.Name);
		FEvents& Events = NewEvents();
		TSharedPtr<IWebSocket> Socket = Open(C.Url, Events);
		ASSERT_TRUE(Socket && Socket->IsConnected());

		Socket->Send(Text);
		Socket->Send(Binary.data(), Binary.size(), true);
		Socket->Send(FString());
		ASSERT_TRUE(TickUntil([&Events]() { return RawMessages(Events).size() == 3 && Events.Count(EKind::Message) == 2; }));

		EXPECT_EQ(Events.Texts(EKind::Message), (std::vector<std::string>{ToUtf8(Text), ""}));
		const std::vector<FRawMessage> Raw = RawMessages(Events);
		EXPECT_EQ(Raw[0].Bytes, ToUtf8(Text));
		EXPECT_EQ(Raw[1].Bytes, Binary);
		EXPECT_EQ(Raw[2].Sizes, std::vector<size_t>{0});
		EXPECT_EQ(Events.Texts(EKind::Sent), (std::vector<std::string>{ToUtf8(Text), ""}));

		Socket->Close(1000, TEXT("done here"));
		EXPECT_FALSE(Socket->IsConnected());
		ASSERT_TRUE(TickUntil([&Events]() { return Events.Ended(); }));
		ASSERT_EQ(Events.Count(EKind::Closed), 1);
		EXPECT_EQ(Events.All.back().Kind, EKind::Closed);
		EXPECT_EQ(Events.All.front().Kind, EKind::Connected);
		EXPECT_EQ(Events.Last(EKind::Closed)->Code, 1000);
		EXPECT_EQ(Events.Last(EKind::Closed)->Text, C.EchoedReason);
		EXPECT_TRUE(Events.Last(EKind::Closed)->bClean);
		EXPECT_EQ(Events.Count(EKind::ConnectionError), 0);
	}
}

// A connection reads each message into room that earlier messages left: every message, shorter,
// longer or of the same size as the one before it, arrives with its own bytes only, and a burst of
// messages read in one tick each with its own.
TEST_F(WebSocketsTest, EachMessageArrivesWithItsOwnBytesWhateverCameBefore)
{
	FEvents& Events = NewEvents();
	TSharedPtr<IWebSocket> Socket = Open("ws://127.0.0.1:" + std::to_string(Echo->Port()) + "/", Events);
	ASSERT_TRUE(Socket && Socket->IsConnected());
	const std::string Long = Pattern(100 * 1024);
	const std::string Longer = std::string(300 * 1024, 'L');
	std::string SameSize = Long;
	SameSize.back() = 'x';
	const std::vector<std::vector<std::string>> Bursts = {
		{Long}, {"short"}, {""}, {SameSize}, {Longer}, {"a", Long, "bc", Longer, "", "d"}, {"tail"},
	};
	size_t Expected = 0;
	for (const std::vector<std::string>& Burst : Bursts)
	{
		for (const std::string& Message : Burst) Socket->Send(Message.data(), Message.size(), true);
		Expected += Burst.size();
		ASSERT_TRUE(TickUntil([&]() { return RawMessages(Events).size() == Expected; }));
	}
	const std::vector<FRawMessage> Raw = RawMessages(Events);
	size_t I = 0;
	for (const std::vector<std::string>& Burst : Bursts)
	{
		for (const std::string& Message : Burst)
		{
			EXPECT_EQ(Raw[I].Bytes.size(), Message.size()) << "message " << I;
			EXPECT_TRUE(Raw[I].Bytes == Message) << "message " << I;
			++I;
		}
	}
}

// The peer's certificate must come from a trusted authority and name the host connected to.
TEST_F(WebSocketsTest, RefusesUnknownAuthoritiesAndWrongNames)
{
	struct FCase
	{
		const char* Name;
		std::string CaFile;
		std::string Url;
		const char* Why;
	};
	const std::vector<FCase> Cases = {
		{"system authorities only", "", PeerUrl(true, "/echo"), "unable to get local issuer certificate"},
		{"name not in the certificate", CaFile, "wss://localhost:" + std::to_string(Peer->TlsPort) + "/echo", "hostname mismatch"},
	};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(C.Name);
		FWebSocketsModule::Get().SetCaFilePath(FString(C.CaFile.c_str()));
		FEvents& Events = NewEvents();
		TSharedPtr<IWebSocket> Socket = Make(C.Url, Events);
		Socket->Connect();
		ASSERT_TRUE(TickUntil([&Events]() { return Events.Ended(); }));
		ASSERT_EQ(Events.All.size(), 1u);
		ASSERT_EQ(Events.All[0].Kind, EKind::ConnectionError);
		EXPECT_NE(Events.All[0].Text.find(C.Why), std::string::npos) << Events.All[0].Text;
		EXPECT_FALSE(Socket->IsConnected());
	}
}

// Each frame of a message reaches OnRawMessage as one fragment (a frame longer than the largest
// fragment as several), with the count of the message's bytes still to come; OnMessage gets the
// whole text once, even where a frame boundary cuts a character. Outgoing messages are cut into
// frames of the write fragment size.
TEST_F(WebSocketsTest, FragmentsFollowTheFramesBothWays)
{
	struct FReceiveCase
	{
		const char* Name;
		int32 MaxFragment;
		std::string Command;
		std::vector<size_t> Fragments;
		const char* Text; // for text messages
	};
	const std::vector<FReceiveCase> ReceiveCases = {
		{"text cut inside characters", 65536, R"({"op":"send","type":"text","frames":[2,3,3],"text":"a\u00f1b\u2713c"})", {2, 3, 3}, "a\u00f1b\u2713c"},
		{"binary frames", 65536, R"({"op":"send","type":"binary","frames":[1000,1,3000]})", {1000, 1, 3000}, nullptr},
		{"frames longer than a fragment", 700, R"({"op":"send","type":"binary","frames":[1000,3000]})", {700, 300, 700, 700, 700, 700, 200}, nullptr},
		{"empty frames", 65536, R"({"op":"send","type":"binary","frames":[0,10,0]})", {10}, nullptr},
		{"empty text", 65536, R"({"op":"send","type":"text","frames":[0],"text":""})", {0}, ""},
	};
	for (const FReceiveCase& C : ReceiveCases)
	{
		SCOPED_TRACE(C.Name);
		FWebSocketsModule::Get().SetReceiveFragmentSize(C.MaxFragment);
		FEvents& Events = NewEvents();
		TSharedPtr<IWebSocket> Socket = Open(Control(), Events);
		ASSERT_TRUE(Socket);
		Socket->Send(FString(C.Command.c_str()));
		ASSERT_TRUE(TickUntil([&Events]() { return RawMessages(Events).size() == 1; }));
		const FRawMessage Raw = RawMessages(Events)[0];
		EXPECT_EQ(Raw.Sizes, C.Fragments);
		if (C.Text)
		{
			EXPECT_EQ(Raw.Bytes, C.Text);
			EXPECT_EQ(Events.Texts(EKind::Message), std::vector<std::string>{C.Text});
			// The message follows its fragments.
			EXPECT_EQ(Events.All.back().Kind, EKind::Message);
		}
		else
		{
			size_t Total = 0;
			for (const size_t S : C.Fragments) Total += S;
			EXPECT_EQ(Raw.Bytes, Pattern(Total));
			EXPECT_EQ(Events.Count(EKind::Message), 0);
		}
	}

	struct FSendCase
	{
		int32 WriteFragment;
		bool bBinary;
		size_t Size;
		const char* Reported; // how the peer saw it arrive
	};
	const std::vector<FSendCase> SendCases = {
		{1000, true, 2500, R"("type": "binary", "frames": [1000, 1000, 500])"},
		{1000, false, 10, R"("type": "text", "frames": [10])"},
		{0, true, 2500, R"("type": "binary", "frames": [2500])"},
	};
	for (const FSendCase& C : SendCases)
	{
		SCOPED_TRACE(testing::Message() << "write fragments of " << C.WriteFragment << ", " << C.Size << " bytes");
		FWebSocketsModule::Get().SetWriteFragmentSize(C.WriteFragment);
		FEvents& Events = NewEvents();
		TSharedPtr<IWebSocket> Socket = Open(Control(), Events);
		ASSERT_TRUE(Socket);
		const std::string Payload = C.bBinary ? Pattern(C.Size) : std::string(C.Size, 'q');
		Socket->Send(Payload.data(), Payload.size(), C.bBinary);
		ASSERT_TRUE(TickUntil([&Events]() { return Events.Count(EKind::Message) == 1; }));
		const std::string Report = Events.Texts(EKind::Message)[0];
		EXPECT_NE(Report.find(C.Reported), std::string::npos) << Report;
		EXPECT_NE(Report.find(C.bBinary ? Hex(Payload) : Payload), std::string::npos);
	}
}

// Close codes and reasons travel both ways; a reason too long for a close frame is cut at a
// character, a code that may not be sent becomes 1000; what the peer sent before its close
// arrives before OnClosed.
TEST_F(WebSocketsTest, CloseCodesAndReasonsTravelBothWays)
{
	std::string LongReason;
	for (int I = 0; I < 100; ++I) LongReason += "\u00e9"; // 200 bytes
	struct FCase
	{
		const char* Name;
		std::vector<std::string> Commands; // sent to the peer first
		bool bClientCloses;
		int32 Code;
		std::string Reason;
		int32 ExpectedCode;
		std::string ExpectedReason;
		int ExpectedMessages;
	};
	const std::vector<FCase> Cases = {
		{"client closes", {}, true, 4001, "client says bye", 4001, "client says bye", 0},
		{"client's reason too long", {}, true, 4001, LongReason, 4001, LongReason.substr(0, 122), 0},
		{"client's code may not be sent", {}, true, 1006, "", 1000, "", 0},
		{"server closes after messages",
			{R"({"op":"send","type":"binary","frames":[5]})", R"({"op":"send","type":"text","frames":[2],"text":"hi"})",
				R"({"op":"close","code":4002,"reason":"server says bye"})"},
			false, 0, "", 4002, "server says bye", 2},
		{"server closes without a code", {R"({"op":"close"})"}, false, 0, "", 1005, "", 0},
	};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(C.Name);
		FEvents& Events = NewEvents();
		TSharedPtr<IWebSocket> Socket = Open(Control(), Events);
		ASSERT_TRUE(Socket);
		for (const std::string& Command : C.Commands) Socket->Send(FString(Command.c_str()));
		if (C.bClientCloses) Socket->Close(C.Code, FString(C.Reason.c_str()));
		ASSERT_TRUE(TickUntil([&Events]() { return Events.Ended(); }));
		ASSERT_EQ(Events.Count(EKind::Closed), 1);
		const FEvents::FEvent& Closed = Events.All.back();
		EXPECT_EQ(Closed.Kind, EKind::Closed);
		EXPECT_EQ(Closed.Code, C.ExpectedCode);
		EXPECT_EQ(Closed.Text, C.ExpectedReason);
		EXPECT_TRUE(Closed.bClean);
		EXPECT_EQ(static_cast<int>(RawMessages(Events).size()), C.ExpectedMessages);
		EXPECT_FALSE(Socket->IsConnected());
	}
}

// An attempt that never opens ends with one OnConnectionError and nothing else; a connection
// that opened and then broke ends with an unclean OnClosed, and a message cut off by the break is
// not delivered.
TEST_F(WebSocketsTest, FailuresEndTheConnectionOnce)
{
	// A listener that accepts and then says nothing.
	boost::asio::io_context Io;
	boost::asio::ip::tcp::acceptor Silent(Io, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
	const std::string SilentUrl = "ws://127.0.0.1:" + std::to_string(Silent.local_endpoint().port()) + "/";

	struct FOpenCase
	{
		const char* Name;
		std::string Url;
		const char* Why;
	};
	const std::vector<FOpenCase> OpenCases = {
		{"refused", "ws://127.0.0.1:" + std::to_string(UnusedPort()) + "/", "refused"},
		{"TLS to a plain server", PeerUrl(false, "/echo").replace(0, 2, "wss"), "TLS handshake"},
		{"upgrade refused", PeerUrl(false, "/nowhere"), "HTTP 404"},
		{"no answer to the upgrade", SilentUrl, "timed out"},
	};
	FWebSocketsModule::Get().SetConnectTimeout(0.5f);
	for (const FOpenCase& C : OpenCases)
	{
		SCOPED_TRACE(C.Name);
		FEvents& Events = NewEvents();
		TSharedPtr<IWebSocket> Socket = Make(C.Url, Events);
		Socket->Connect();
		ASSERT_TRUE(TickUntil([&Events]() { return Events.Ended(); }));
		for (int I = 0; I < 20; ++I) Frame();
		ASSERT_EQ(Events.All.size(), 1u);
		EXPECT_EQ(Events.All[0].Kind, EKind::ConnectionError);
		EXPECT_NE(Events.All[0].Text.find(C.Why), std::string::npos) << Events.All[0].Text;
	}

	struct FBreakCase
	{
		const char* Name;
		int32 MaxMessage;
		std::string Command;
		int32 Code;
	};
	const std::vector<FBreakCase> BreakCases = {
		{"peer vanishes mid-message", 16 * 1024 * 1024, R"({"op":"vanish","frames":[100,50]})", 1006},
		{"message over the limit", 1000, R"({"op":"send","type":"binary","frames":[2000]})", 1009},
	};
	for (const FBreakCase& C : BreakCases)
	{
		SCOPED_TRACE(C.Name);
		FWebSocketsModule::Get().SetMaxMessageSize(C.MaxMessage);
		FEvents& Events = NewEvents();
		TSharedPtr<IWebSocket> Socket = Open(Control(), Events);
		ASSERT_TRUE(Socket);
		Socket->Send(FString(TEXT(R"({"op":"send","type":"binary","frames":[10]})")));
		Socket->Send(FString(C.Command.c_str()));
		ASSERT_TRUE(TickUntil([&Events]() { return Events.Ended(); }));
		ASSERT_EQ(Events.Count(EKind::Closed), 1);
		EXPECT_EQ(Events.All.back().Kind, EKind::Closed);
		EXPECT_EQ(Events.All.back().Code, C.Code) << Events.All.back().Text;
		EXPECT_FALSE(Events.All.back().bClean);
		const std::vector<FRawMessage> Raw = RawMessages(Events);
		ASSERT_EQ(Raw.size(), 1u); // only the message that came whole
		EXPECT_EQ(Raw[0].Bytes, Pattern(10));
	}
}

// Events wait for the engine tick: a message that is back in the socket's buffers is not
// delivered until the next tick, and then within it. A message leaves within Send.
TEST_F(WebSocketsTest, EventsWaitForTheTick)
{
	FEvents& Events = NewEvents();
	TSharedPtr<IWebSocket> Socket = Open("ws://127.0.0.1:" + std::to_string(Echo->Port()) + "/", Events);
	ASSERT_TRUE(Socket);
	const size_t Before = Events.All.size();
	const int Echoed = Echo->MessagesEchoed();
	const std::string Payload = Pattern(64);
	Socket->Send(Payload.data(), Payload.size(), true);

	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (Echo->MessagesEchoed() == Echoed && std::chrono::steady_clock::now() < Deadline)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	ASSERT_EQ(Echo->MessagesEchoed(), Echoed + 1) << "the message did not leave without a tick";
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_EQ(Events.All.size(), Before);

	Frame();
	ASSERT_EQ(RawMessages(Events).size(), 1u);
	EXPECT_EQ(RawMessages(Events)[0].Bytes, Payload);
}

// Misuse is logged and ignored; a socket released with I/O pending (opening, with writes in
// flight, closing) goes quietly; a socket connects again once its connection has ended.
TEST_F(WebSocketsTest, SocketsSurviveMisuseAndRelease)
{
	std::vector<FString> Warnings;
	FLog::FSink Previous = FLog::SetSink([&Warnings](const FLogMessage& M) {
		if (M.Verbosity == ELogVerbosity::Warning && M.Message.Contains(TEXT("dropped"))) Warnings.push_back(M.Message);
	});
	const std::string EchoUrl = "ws://127.0.0.1:" + std::to_string(Echo->Port()) + "/";

	FEvents& Idle = NewEvents();
	TSharedPtr<IWebSocket> Unopened = Make(EchoUrl, Idle);
	Unopened->Send(TEXT("too early"));
	Unopened->Close();
	EXPECT_FALSE(Unopened->IsConnected());
	EXPECT_EQ(Warnings.size(), 1u);

	// Closed before it opened: the attempt ends with an error.
	FEvents& Abandoned = NewEvents();
	TSharedPtr<IWebSocket> Hasty = Make(EchoUrl, Abandoned);
	Hasty->Connect();
	Hasty->Close();
	ASSERT_TRUE(TickUntil([&Abandoned]() { return Abandoned.Ended(); }));
	ASSERT_EQ(Abandoned.All.size(), 1u);
	EXPECT_EQ(Abandoned.All[0].Kind, EKind::ConnectionError);

	// A second Connect while one is under way changes nothing; after the close, Connect opens again.
	FEvents& Twice = NewEvents();
	TSharedPtr<IWebSocket> Again = Make(EchoUrl, Twice);
	Again->Connect();
	Again->Connect();
	ASSERT_TRUE(TickUntil([&Twice]() { return Twice.Count(EKind::Connected) == 1; }));
	Again->Close();
	Again->Send(TEXT("too late"));
	ASSERT_TRUE(TickUntil([&Twice]() { return Twice.Ended(); }));
	Again->Connect();
	ASSERT_TRUE(TickUntil([&Twice]() { return Twice.Count(EKind::Connected) == 2; }));
	Again->Send(TEXT("once more"));
	ASSERT_TRUE(TickUntil([&Twice]() { return Twice.Count(EKind::Message) == 1; }));
	EXPECT_EQ(Twice.Texts(EKind::Message), std::vector<std::string>{"once more"});
	EXPECT_EQ(Twice.Count(EKind::Raw), 1); // "too late" was dropped
	Again->Close();
	ASSERT_TRUE(TickUntil([&Twice]() { return Twice.Count(EKind::Closed) == 2; }));

	// Released while opening, while writing a megabyte, and while closing.
	FEvents* Released[3] = {&NewEvents(), &NewEvents(), &NewEvents()};
	{
		TSharedPtr<IWebSocket> Opening = FWebSocketsModule::Get().CreateWebSocket(FString(EchoUrl.c_str()));
		Watch(*Opening, *Released[0]);
		Opening->Connect();

		TSharedPtr<IWebSocket> Writing = FWebSocketsModule::Get().CreateWebSocket(FString(EchoUrl.c_str()));
		Watch(*Writing, *Released[1]);
		Writing->Connect();
		TSharedPtr<IWebSocket> Closing = FWebSocketsModule::Get().CreateWebSocket(FString(EchoUrl.c_str()));
		Watch(*Closing, *Released[2]);
		Closing->Connect();
		ASSERT_TRUE(TickUntil([&Released]() { return Released[1]->Count(EKind::Connected) == 1 && Released[2]->Count(EKind::Connected) == 1; }));
		const std::string Big = Pattern(1024 * 1024);
		for (int I = 0; I < 4; ++I) Writing->Send(Big.data(), Big.size(), true);
		Closing->Close(4000, TEXT("going"));
	}
	const size_t Seen[3] = {Released[0]->All.size(), Released[1]->All.size(), Released[2]->All.size()};
	EXPECT_TRUE(TickUntil([]() { return FWebSocketsModule::Get().GetNumActiveConnections() == 0; }));
	for (int I = 0; I < 3; ++I) EXPECT_EQ(Released[I]->All.size(), Seen[I]) << "socket " << I << " reported after its release";

	FLog::SetSink(Previous);
	EXPECT_EQ(Warnings.size(), 2u); // both sends that came too early or too late
}

// Shutting the module down ends every connection at once and delivers nothing more; sockets left
// over stay safe to use, and the module starts again when one connects. The module manager knows
// the module by its name.
TEST_F(WebSocketsTest, ShutdownEndsEverythingAndRestarts)
{
	EXPECT_NE(FModuleManager::Get().LoadModule(TEXT("WebSockets")), nullptr);

	FEvents& Events = NewEvents();
	TSharedPtr<IWebSocket> Socket = Open("ws://127.0.0.1:" + std::to_string(Echo->Port()) + "/", Events);
	ASSERT_TRUE(Socket);
	Socket->Send(TEXT("in flight"));
	const size_t Seen = Events.All.size();

	FWebSocketsModule::Get().ShutdownModule();
	EXPECT_FALSE(FWebSocketsModule::Get().IsRunning());
	EXPECT_EQ(FWebSocketsModule::Get().GetNumActiveConnections(), 0);
	for (int I = 0; I < 20; ++I) Frame();
	EXPECT_EQ(Events.All.size(), Seen);
	Socket->Send(TEXT("after"));
	Socket->Close();

	FEvents& Fresh = NewEvents();
	TSharedPtr<IWebSocket> Next = Open("ws://127.0.0.1:" + std::to_string(Echo->Port()) + "/", Fresh);
	EXPECT_TRUE(FWebSocketsModule::Get().IsRunning());
	ASSERT_TRUE(Next);
	Next->Send(TEXT("hello again"));
	ASSERT_TRUE(TickUntil([&Fresh]() { return Fresh.Count(EKind::Message) == 1; }));
	Next->Close();
	ASSERT_TRUE(TickUntil([&Fresh]() { return Fresh.Ended(); }));
}
