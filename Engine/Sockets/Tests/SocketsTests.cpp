/*
 * Checks how the engine's sockets parse and compare addresses, are created, and carry streams and
 * datagrams to peers opened with plain POSIX calls. A typical test opens an FPeer on a port the
 * system picks, aims an engine socket at it through MakeAddr, and polls with WaitFor until bytes
 * or a state change arrive. FTcpPair bundles the connect and accept steps for stream tests, and
 * ExpectUnusable holds the shared expectations for a closed or failed stream. Descriptors and
 * engine sockets belong to scope objects, so an ASSERT that leaves a test early still releases
 * them.
 */
#include "Common/TcpSocketBuilder.h"
#include "Common/UdpSocketBuilder.h"
#include "IPAddress.h"
#include "Misc/EngineLoop.h"
#include "SocketSubsystem.h"
#include "Sockets.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The sockets under test talk to peers made here with plain POSIX calls, on
// loopback. Waits for real I/O go through FEngineLoop::TickUntil; the calls
// under test never wait themselves (every socket is non-blocking).
namespace
{
	// Upper limit of one wait, in seconds. The poll calls take it in milliseconds: 5.0 * 1000 =
	// 5000.
	constexpr double WaitSeconds = 5.0;

	ISocketSubsystem& Subsystem()
	{
		ISocketSubsystem* S = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
		check(S);
		return *S;
	}

	// The verdict of SetIp is dropped, so bad input gives an address object too. Tests pass "bad"
	// or port 70000 on purpose and then look at IsValid, or at the call that is handed the
	// address.
	TSharedRef<FInternetAddr> MakeAddr(const char* Ip, int32 Port)
	{
		TSharedRef<FInternetAddr> Addr = Subsystem().CreateInternetAddr();
		bool bValid = false;
		Addr->SetIp(*FString(Ip), bValid);
		Addr->SetPort(Port);
		return Addr;
	}

	// The condition can run many times. One with side effects has to keep its progress outside
	// itself, as the partial send test does with Got and Offset.
	bool WaitFor(const TFunction<bool()>& Condition)
	{
		return FEngineLoop::TickUntil(Condition, WaitSeconds);
	}

	// Hands the socket back to the subsystem instead of deleting it. A unique_ptr skips its
	// deleter for null, so a failed Build needs no extra care here.
	struct FSocketDeleter
	{
		void operator()(FSocket* Socket) const { Subsystem().DestroySocket(Socket); }
	};
	using FSocketPtr = std::unique_ptr<FSocket, FSocketDeleter>;

	// The socket does not block, so Connect can return before the handshake is over; callers wait
	// for SCS_Connected before they rely on the connection.
	FSocketPtr MakeTcp()
	{
		return FSocketPtr(FTcpSocketBuilder(TEXT("TCP Socket")).AsReusable().AsNonBlocking().Build());
	}

	// No local address is given here. The tests learn where the client is from its first datagram,
	// through recvfrom, and send their answers there.
	FSocketPtr MakeUdp()
	{
		return FSocketPtr(FUdpSocketBuilder(TEXT("UDP Socket")).WithBroadcast().AsReusable().AsNonBlocking()
			.WithReceiveBufferSize(2 * 1024 * 1024).WithSendBufferSize(2 * 1024 * 1024).Build());
	}

	// A plain descriptor of the test's own, closed at the end of its scope.
	struct FFd
	{
		int Fd = -1;
		FFd() = default;
		explicit FFd(int In) : Fd(In) {}
		// The source is left at -1, so one object alone closes the descriptor.
		FFd(FFd&& O) noexcept : Fd(O.Fd) { O.Fd = -1; }
		// Closes what was held before taking over the new descriptor, so assigning to a socket
		// that is already open leaks nothing.
		FFd& operator=(FFd&& O) noexcept { Reset(); Fd = O.Fd; O.Fd = -1; return *this; }
		~FFd() { Reset(); }
		// Going back to -1 makes a second call harmless. The destructor calls this again after an
		// explicit Reset, and by then the system may have given the same number to another
		// descriptor.
		void Reset() { if (Fd >= 0) close(Fd); Fd = -1; }
	};

	// A plain socket bound to the loopback address of the family, on a port the
	// system chooses. RcvBuf > 0 shrinks its receive buffer before anything else.
	struct FPeer
	{
		FFd Sock;
		// In host byte order; 0 until Open has succeeded.
		int Port = 0;
		int Family = AF_INET;
		// Read by Open when it calls listen, so a test that wants another queue length sets it
		// first.
		int Backlog = 4;

		bool Open(int InFamily, int Type, int RcvBuf = 0)
		{
			Family = InFamily;
			Sock = FFd(socket(Family, Type, 0));
			if (Sock.Fd < 0) return false;
			// A TCP receive buffer has to be sized before listen to take effect on the connections
			// accepted later, which inherit it from the listener.
			if (RcvBuf > 0) setsockopt(Sock.Fd, SOL_SOCKET, SO_RCVBUF, &RcvBuf, sizeof(RcvBuf));
			// Large enough for either family. The zeroed port field is what asks bind for a free
			// port.
			sockaddr_storage Addr{};
			socklen_t Len = 0;
			if (Family == AF_INET)
			{
				sockaddr_in& A = reinterpret_cast<sockaddr_in&>(Addr);
				A.sin_family = AF_INET;
				A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
				Len = sizeof(A);
			}
			else
			{
				sockaddr_in6& A = reinterpret_cast<sockaddr_in6&>(Addr);
				A.sin6_family = AF_INET6;
				A.sin6_addr = in6addr_loopback;
				Len = sizeof(A);
			}
			if (bind(Sock.Fd, reinterpret_cast<sockaddr*>(&Addr), Len) != 0) return false;
			if (Type == SOCK_STREAM && listen(Sock.Fd, Backlog) != 0) return false;
			// getsockname reads Len as the room available and writes back the size used, so it is
			// set to the full storage again. The call reveals the port that bind picked.
			Len = sizeof(Addr);
			getsockname(Sock.Fd, reinterpret_cast<sockaddr*>(&Addr), &Len);
			Port = ntohs(Family == AF_INET ? reinterpret_cast<sockaddr_in&>(Addr).sin_port
			                               : reinterpret_cast<sockaddr_in6&>(Addr).sin6_port);
			return true;
		}

		const char* Ip() const { return Family == AF_INET ? "127.0.0.1" : "::1"; }
		TSharedRef<FInternetAddr> Addr() const { return MakeAddr(Ip(), Port); }

		// The listener itself blocks, so poll bounds the wait before accept is called. After a
		// timeout the result holds -1, which callers have to test.
		FFd Accept() const
		{
			pollfd P{Sock.Fd, POLLIN, 0};
			if (poll(&P, 1, static_cast<int>(WaitSeconds * 1000)) != 1) return FFd();
			return FFd(accept(Sock.Fd, nullptr, nullptr));
		}
	};

	// Reads what a plain peer has, without waiting.
	std::string ReadAvailable(int Fd)
	{
		std::string Out;
		char Buffer[65536];
		// recv gives 0 at the end of the stream and -1 when nothing waits. Both end the loop, so
		// an empty result does not tell the two apart.
		ssize_t N;
		while ((N = recv(Fd, Buffer, sizeof(Buffer), MSG_DONTWAIT)) > 0) Out.append(Buffer, static_cast<size_t>(N));
		return Out;
	}

	// Makes one attempt and counts a partial send as a failure, which suits the few bytes the
	// tests pass on a connected socket with empty buffers.
	bool SendAll(FSocket& Socket, const std::string& Bytes)
	{
		int32 Sent = 0;
		return Socket.Send(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int32>(Bytes.size()), Sent)
			&& Sent == static_cast<int32>(Bytes.size());
	}

	// A connected stream socket and the peer's end of it.
	struct FTcpPair
	{
		FPeer Listener;
		FSocketPtr Client;
		FFd Server;

		// Connecting before accepting works on one thread because the system completes the
		// handshake from the listener's queue. The last wait is needed since the peer's end can be
		// ready before the client has noticed that it is connected.
		bool Open(int Family = AF_INET)
		{
			if (!Listener.Open(Family, SOCK_STREAM)) return false;
			Client = MakeTcp();
			if (!Client || !Client->Connect(*Listener.Addr())) return false;
			Server = Listener.Accept();
			return Server.Fd >= 0 && WaitFor([this] { return Client->GetConnectionState() == SCS_Connected; });
		}
	};

	// Count must not be negative: the cast would turn -1 into a huge length.
	std::string Received(const uint8* Data, int32 Count)
	{
		return std::string(reinterpret_cast<const char*>(Data), static_cast<size_t>(Count));
	}

	// A closed or failed stream socket: no bytes in or out, whatever is asked,
	// and its state stays what it is.
	void ExpectUnusable(FSocket& Socket, ESocketConnectionState State)
	{
		uint8 Buffer[16] = {};
		// Count starts at -1 and Pending at 1 so that the zeros expected below must have been
		// written by the calls, not left over.
		int32 Count = -1;
		uint32 Pending = 1;
		EXPECT_FALSE(Socket.Recv(Buffer, sizeof(Buffer), Count));
		EXPECT_EQ(Count, 0);
		EXPECT_FALSE(Socket.Recv(Buffer, sizeof(Buffer), Count, ESocketReceiveFlags::Peek));
		Count = -1;
		EXPECT_FALSE(Socket.Send(Buffer, sizeof(Buffer), Count));
		EXPECT_EQ(Count, 0);
		EXPECT_FALSE(Socket.HasPendingData(Pending));
		EXPECT_EQ(Pending, 0u);
		EXPECT_EQ(Socket.GetConnectionState(), State);
	}
}

TEST(SocketAddress, TakesOnlyNumericAddresses)
{
	struct FCase
	{
		const char* Text;
		const char* Plain;    // null: not an address
		const char* WithPort;
	};
	const FCase Cases[] = {
		{"127.0.0.1", "127.0.0.1", "127.0.0.1:7777"},
		{"0.0.0.0", "0.0.0.0", "0.0.0.0:7777"},
		{"::1", "::1", "[::1]:7777"},
		{"2001:db8::2", "2001:db8::2", "[2001:db8::2]:7777"},
		{"::ffff:10.0.0.1", "10.0.0.1", "10.0.0.1:7777"},
		{"localhost", nullptr, nullptr},
		{"relay.example.com", nullptr, nullptr},
		{"", nullptr, nullptr},
		{"1.2.3", nullptr, nullptr},
		{"256.1.1.1", nullptr, nullptr},
		{"1.2.3.04", nullptr, nullptr},
		{"0x7f.0.0.1", nullptr, nullptr},
		{" 1.2.3.4", nullptr, nullptr},
		{"1.2.3.4 ", nullptr, nullptr},
		{"1.2.3.4:80", nullptr, nullptr},
		{"[::1]", nullptr, nullptr},
		{"::1%lo", nullptr, nullptr},
		{"::g", nullptr, nullptr},
		{"1.2.3.\xC3\xA9", nullptr, nullptr},
	};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(C.Text);
		// Each address held a valid IP before, so a refused text must not leave it usable.
		TSharedRef<FInternetAddr> Addr = MakeAddr("192.0.2.1", 7777);
		// Starts as the opposite of the expected answer, so a SetIp that forgets to write it fails
		// the test.
		bool bValid = !C.Plain;
		Addr->SetIp(*FString(C.Text), bValid);
		EXPECT_EQ(bValid, C.Plain != nullptr);
		EXPECT_EQ(Addr->IsValid(), C.Plain != nullptr);
		// The port set earlier survives accepted and refused text alike.
		EXPECT_EQ(Addr->GetPort(), 7777);
		EXPECT_EQ(ToUtf8(Addr->ToString(false)), C.Plain ? C.Plain : "");
		EXPECT_EQ(ToUtf8(Addr->ToString(true)), C.WithPort ? C.WithPort : "");
	}
}

TEST(SocketAddress, ComparesAddressAndPort)
{
	struct FCase
	{
		const char* A;
		int32 PortA;
		const char* B;
		int32 PortB;
		bool bEqual;
	};
	// A mapped IPv4 address equals its plain form, and two spellings of one IPv6 address are
	// equal. Two invalid addresses are unequal even when made from the same text.
	const FCase Cases[] = {
		{"127.0.0.1", 9000, "127.0.0.1", 9000, true},
		{"127.0.0.1", 9000, "127.0.0.1", 9001, false},
		{"127.0.0.1", 9000, "127.0.0.2", 9000, false},
		{"127.0.0.1", 9000, "::ffff:127.0.0.1", 9000, true},
		{"127.0.0.1", 9000, "::1", 9000, false},
		{"::1", 9000, "0:0:0:0:0:0:0:1", 9000, true},
		{"bad", 9000, "bad", 9000, false},
	};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(std::string(C.A) + " " + C.B);
		const TSharedRef<FInternetAddr> A = MakeAddr(C.A, C.PortA);
		const TSharedRef<FInternetAddr> B = MakeAddr(C.B, C.PortB);
		EXPECT_EQ(*A == *B, C.bEqual);
		// Compared from both sides, since the two addresses may have been written in different
		// families.
		EXPECT_EQ(*B == *A, C.bEqual);
		EXPECT_EQ(A->CompareEndpoints(*B), C.bEqual);
		// A clone equals its original just when the original is valid; for "bad" both sides of
		// this check are false.
		EXPECT_EQ(*A->Clone() == *A, A->IsValid());
	}

	// A port out of range is never cut down to one in range.
	const TSharedRef<FInternetAddr> Far = MakeAddr("127.0.0.1", 65536 + 9000);
	EXPECT_FALSE(Far->IsValid());
	EXPECT_EQ(Far->GetPort(), 65536 + 9000);
	// 65536 + 9000 = 74536, whose low 16 bits are 9000. Cut to 16 bits, the two ports would match.
	EXPECT_FALSE(*Far == *MakeAddr("127.0.0.1", 9000));
	EXPECT_FALSE(MakeAddr("127.0.0.1", -1)->IsValid());
	EXPECT_TRUE(MakeAddr("127.0.0.1", 65535)->IsValid());
}

TEST(SocketSubsystem, MakesSocketsOfKnownTypesOnly)
{
	EXPECT_EQ(ISocketSubsystem::Get(), ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM));
	EXPECT_EQ(ISocketSubsystem::Get(FName(TEXT("Elsewhere"))), nullptr);
	EXPECT_EQ(Subsystem().CreateSocket(FName(TEXT("Raw")), TEXT("raw")), nullptr);

	FSocketPtr Tcp(Subsystem().CreateSocket(NAME_Stream, TEXT("TCP Socket")));
	FSocketPtr Udp(Subsystem().CreateSocket(NAME_DGram, TEXT("UDP Socket")));
	ASSERT_TRUE(Tcp && Udp);
	EXPECT_EQ(Tcp->GetSocketType(), SOCKTYPE_Streaming);
	EXPECT_EQ(Udp->GetSocketType(), SOCKTYPE_Datagram);
	EXPECT_EQ(ToUtf8(Tcp->GetDescription()), "TCP Socket");
	EXPECT_EQ(Tcp->GetConnectionState(), SCS_NotConnected);
	// Datagrams need no handshake, so this socket counts as connected from its creation, while a
	// stream has to connect first.
	EXPECT_EQ(Udp->GetConnectionState(), SCS_Connected);
	// Disabling the send delay is a TCP option and has no meaning for datagrams.
	EXPECT_FALSE(Udp->SetNoDelay(true));

	// The system's own sizes come back, not the requests: it caps a huge one.
	int32 Size = 0;
	EXPECT_TRUE(Udp->SetReceiveBufferSize(1 << 30, Size));
	EXPECT_GT(Size, 0);
	EXPECT_LT(Size, 1 << 30);
	EXPECT_TRUE(Tcp->SetSendBufferSize(4096, Size));
	// The size read back may exceed the request: Linux doubles it to leave room for its own
	// bookkeeping.
	EXPECT_GE(Size, 4096);
	const int32 Before = Size;
	EXPECT_FALSE(Tcp->SetSendBufferSize(-1, Size));
	EXPECT_EQ(Size, Before) << "a refused size leaves the one in use";
}

TEST(TcpSocket, ExchangesBytesAndPeeks)
{
	FTcpPair Pair;
	ASSERT_TRUE(Pair.Open());
	FSocket& Client = *Pair.Client;

	uint8 Buffer[64];
	int32 Read = -1;
	uint32 Pending = 1;
	EXPECT_FALSE(Client.HasPendingData(Pending));
	EXPECT_EQ(Pending, 0u);
	// A stream Recv with true and 0 bytes means "try later"; false is kept for a connection that
	// has ended.
	EXPECT_TRUE(Client.Recv(Buffer, sizeof(Buffer), Read)) << "nothing waiting is not an error";
	EXPECT_EQ(Read, 0);

	ASSERT_TRUE(SendAll(Client, "hello"));
	ASSERT_TRUE(WaitFor([&] { return ReadAvailable(Pair.Server.Fd) == "hello"; }));

	ASSERT_EQ(send(Pair.Server.Fd, "world!", 6, 0), 6);
	// A stream may deliver its bytes in pieces, so the wait is for the full count of 6 and not
	// just for something to be pending.
	ASSERT_TRUE(WaitFor([&] { return Client.HasPendingData(Pending) && Pending == 6; }));
	ASSERT_TRUE(Client.Recv(Buffer, 3, Read, ESocketReceiveFlags::Peek));
	EXPECT_EQ(Received(Buffer, Read), "wor");
	EXPECT_TRUE(Client.HasPendingData(Pending));
	EXPECT_EQ(Pending, 6u) << "a peek leaves the bytes waiting";
	ASSERT_TRUE(Client.Recv(Buffer, sizeof(Buffer), Read));
	EXPECT_EQ(Received(Buffer, Read), "world!");
	EXPECT_FALSE(Client.HasPendingData(Pending));
	EXPECT_EQ(Client.GetConnectionState(), SCS_Connected);

	EXPECT_TRUE(Client.Close());
	// The second call reports false because there is nothing left to close.
	EXPECT_FALSE(Client.Close());
	ExpectUnusable(Client, SCS_NotConnected);
}

TEST(TcpSocket, ConnectUnderWayOnlyWaits)
{
	// A listener whose queue is full drops further connection requests, so the
	// second connect stays under way until the first is accepted.
	FPeer Listener;
	// On Linux a backlog of 0 still leaves room for one finished connection. First takes that
	// place and Second finds the queue full.
	Listener.Backlog = 0;
	ASSERT_TRUE(Listener.Open(AF_INET, SOCK_STREAM));
	FSocketPtr First = MakeTcp();
	ASSERT_TRUE(First && First->Connect(*Listener.Addr()));
	// First has to hold the place in the queue before Second starts, or Second could get it
	// instead.
	ASSERT_TRUE(WaitFor([&] { return First->GetConnectionState() == SCS_Connected; }));
	FSocketPtr Second = MakeTcp();
	ASSERT_TRUE(Second && Second->Connect(*Listener.Addr()));

	uint8 Buffer[16] = {'x'};
	int32 Count = -1;
	uint32 Pending = 1;
	// A connect under way reports the same state as an idle socket. The difference shows in Recv
	// and Send, which succeed with 0 bytes here but fail on a closed socket.
	EXPECT_EQ(Second->GetConnectionState(), SCS_NotConnected);
	EXPECT_TRUE(Second->Recv(Buffer, sizeof(Buffer), Count));
	EXPECT_EQ(Count, 0);
	EXPECT_TRUE(Second->Send(Buffer, 1, Count));
	EXPECT_EQ(Count, 0);
	EXPECT_FALSE(Second->HasPendingData(Pending));
	EXPECT_FALSE(Second->Connect(*Listener.Addr())) << "one connect at a time";
	EXPECT_EQ(Second->GetConnectionState(), SCS_NotConnected);

	FFd FirstServer = Listener.Accept();
	ASSERT_GE(FirstServer.Fd, 0);
	// Accepting First freed the queue. Linux repeats an unanswered connection request after about
	// one second, which fits in the 5 second limit.
	ASSERT_TRUE(WaitFor([&] { return Second->GetConnectionState() == SCS_Connected; })) << "the system asks again";
	FFd SecondServer = Listener.Accept();
	ASSERT_GE(SecondServer.Fd, 0);
	ASSERT_TRUE(SendAll(*Second, "late"));
	EXPECT_TRUE(WaitFor([&] { return ReadAvailable(SecondServer.Fd) == "late"; }));
}

TEST(TcpSocket, RefusedOrImpossibleConnectIsAnErrorForGood)
{
	// A port that was just free and has no listener.
	FPeer Closed;
	ASSERT_TRUE(Closed.Open(AF_INET, SOCK_DGRAM));
	const TSharedRef<FInternetAddr> Refusing = Closed.Addr();
	Closed.Sock.Reset();

	struct FCase
	{
		const char* Name;
		TSharedRef<FInternetAddr> Target;
	};
	// The last two targets cannot be dialled at all, yet they must end in the same state as a
	// refusal, so a caller has a single outcome to check for.
	const FCase Cases[] = {
		{"refused", Refusing},
		{"port out of range", MakeAddr("127.0.0.1", 70000)},
		{"no address", Subsystem().CreateInternetAddr()},
	};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(C.Name);
		FSocketPtr Socket = MakeTcp();
		ASSERT_TRUE(Socket);
		// A refusal on loopback may come at once or at a later poll; either way it shows in the state.
		Socket->Connect(*C.Target);
		ASSERT_TRUE(WaitFor([&] { return Socket->GetConnectionState() == SCS_ConnectionError; }));

		ExpectUnusable(*Socket, SCS_ConnectionError);
		EXPECT_FALSE(Socket->Connect(*C.Target)) << "a failed socket does not try again";
		EXPECT_EQ(Socket->GetConnectionState(), SCS_ConnectionError);
	}
}

// How the peer ends the connection, and which call of ours sees it first.
TEST(TcpSocket, PeerCloseAndResetShowInRecvAndState)
{
	struct FCase
	{
		bool bReset;
		bool bSeenByRecv;
	};
	// Both ways of ending crossed with both ways of noticing, because Recv and GetConnectionState
	// must each detect the end without help from the other.
	const FCase Cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(std::string(C.bReset ? "reset" : "orderly close") + (C.bSeenByRecv ? ", Recv first" : ", state first"));
		FTcpPair Pair;
		ASSERT_TRUE(Pair.Open());
		FSocket& Client = *Pair.Client;
		uint8 Buffer[64];
		int32 Read = -1;
		uint32 Pending = 0;

		if (C.bReset)
		{
			// Linger switched on with a time of zero makes close send a reset instead of the
			// orderly end of stream. It must be set before the descriptor is closed.
			const linger Abort{1, 0};
			ASSERT_EQ(setsockopt(Pair.Server.Fd, SOL_SOCKET, SO_LINGER, &Abort, sizeof(Abort)), 0);
			Pair.Server.Reset();
		}
		else
		{
			// What the peer sent before its close is still read in full.
			ASSERT_EQ(send(Pair.Server.Fd, "bye", 3, 0), 3);
			Pair.Server.Reset();
			ASSERT_TRUE(WaitFor([&] { return Client.HasPendingData(Pending) && Pending == 3; }));
			// The peer has already closed, but unread bytes remain, so the state must not turn to
			// an error yet; a caller that stops on an error would lose them.
			EXPECT_EQ(Client.GetConnectionState(), SCS_Connected);
			ASSERT_TRUE(Client.Recv(Buffer, sizeof(Buffer), Read));
			EXPECT_EQ(Received(Buffer, Read), "bye");
		}

		if (C.bSeenByRecv)
		{
			bool bLastRecv = true;
			// Until the end of the stream or the reset arrives, Recv returns true with 0 bytes, so
			// it is repeated until it returns false.
			ASSERT_TRUE(WaitFor([&] { bLastRecv = Client.Recv(Buffer, sizeof(Buffer), Read); return !bLastRecv; }));
			EXPECT_EQ(Read, 0);
			EXPECT_EQ(Client.GetConnectionState(), SCS_ConnectionError);
		}
		else
		{
			// No Recv runs in this branch before the state changes, so the state query has to find
			// the end by itself.
			ASSERT_TRUE(WaitFor([&] { return Client.GetConnectionState() == SCS_ConnectionError; }));
			EXPECT_FALSE(Client.Recv(Buffer, sizeof(Buffer), Read));
			EXPECT_EQ(Read, 0);
		}

		ExpectUnusable(Client, SCS_ConnectionError);
	}
}

// Sending to a peer that has gone raises no SIGPIPE, which would end the process.
TEST(TcpSocket, SendingToAClosedPeerFailsWithoutASignal)
{
	// Puts the default action in place, under which SIGPIPE ends the process. If the signal were
	// being ignored, a Send that raises it would go unnoticed.
	struct sigaction Default{};
	Default.sa_handler = SIG_DFL;
	struct sigaction Saved{};
	ASSERT_EQ(sigaction(SIGPIPE, &Default, &Saved), 0);

	FTcpPair Pair;
	ASSERT_TRUE(Pair.Open());
	Pair.Server.Reset();

	// The first sends may still be taken; the peer's answer to them breaks the connection.
	const std::string Chunk(1024, 'x');
	bool bFailed = false;
	EXPECT_TRUE(WaitFor([&] {
		int32 Sent = 0;
		bFailed = !Pair.Client->Send(reinterpret_cast<const uint8*>(Chunk.data()), static_cast<int32>(Chunk.size()), Sent);
		return bFailed;
	}));
	EXPECT_EQ(Pair.Client->GetConnectionState(), SCS_ConnectionError);
	// Signal actions belong to the whole process, so the earlier one is put back for the tests
	// that follow.
	sigaction(SIGPIPE, &Saved, nullptr);
}

TEST(TcpSocket, PartialSendsReportExactlyTheBytesTaken)
{
	FPeer Listener;
	ASSERT_TRUE(Listener.Open(AF_INET, SOCK_STREAM, 4096));
	FSocketPtr Client = MakeTcp();
	ASSERT_TRUE(Client);
	int32 Granted = 0;
	// Small buffers at both ends, set before connecting, make the connection fill up long before
	// the 1048576 bytes of the stream are sent.
	ASSERT_TRUE(Client->SetSendBufferSize(4096, Granted));
	EXPECT_GT(Granted, 0);
	ASSERT_TRUE(Client->Connect(*Listener.Addr()));
	FFd Server = Listener.Accept();
	ASSERT_GE(Server.Fd, 0);
	ASSERT_TRUE(WaitFor([&] { return Client->GetConnectionState() == SCS_Connected; }));

	// The stream: byte i is i % 251, so a lost, doubled or shifted byte shows.
	constexpr int32 Total = 1 << 20;
	std::vector<uint8> Stream(Total);
	// 251 is prime, so the pattern does not line up with sizes that are powers of two. A shift by
	// one 65536-byte chunk changes the value by 65536 % 251 = 25 and is caught.
	for (int32 I = 0; I < Total; ++I) Stream[static_cast<size_t>(I)] = static_cast<uint8>(I % 251);
	constexpr int32 Chunk = 64 * 1024;
	int32 Offset = 0;
	auto SendNext = [&](int32& Sent) {
		// Near the end less than a full chunk is left: at offset 1000000 the count is 1048576 -
		// 1000000 = 48576.
		const int32 Count = std::min(Chunk, Total - Offset);
		const bool bOk = Client->Send(Stream.data() + Offset, Count, Sent);
		EXPECT_TRUE(bOk);
		EXPECT_GE(Sent, 0);
		EXPECT_LE(Sent, Count);
		// Moves on by what was taken, not by what was asked, so the next send begins at the first
		// byte not yet accepted.
		Offset += Sent;
		return Count;
	};

	// While the peer reads nothing the buffers fill: sends take less than asked,
	// and at last nothing, which is no error.
	int32 Sent = 0;
	bool bPartial = false;
	bool bNone = false;
	// Stops at the first send that takes nothing. The limit of 256 rounds keeps a socket that
	// takes a few bytes at a time from holding the loop.
	for (int Round = 0; Round < 256 && !bNone && Offset < Total; ++Round)
	{
		const int32 Asked = SendNext(Sent);
		// Asked is above zero here because Offset < Total, so a send of 0 bytes counts as partial
		// too.
		bPartial = bPartial || Sent < Asked;
		bNone = Sent == 0;
	}
	ASSERT_TRUE(bPartial);
	ASSERT_TRUE(bNone);
	// Shows that sending stopped because the buffers were full and not because the stream ran out.
	ASSERT_LT(Offset, Total);
	EXPECT_EQ(Client->GetConnectionState(), SCS_Connected);

	// Then the peer reads, and the rest goes where the last send stopped.
	std::string Got;
	// Reading and sending alternate on one thread: what the peer reads makes room for the next
	// send. Got keeps the bytes across runs of the condition.
	ASSERT_TRUE(WaitFor([&] {
		Got += ReadAvailable(Server.Fd);
		if (Offset < Total) SendNext(Sent);
		return static_cast<int32>(Got.size()) >= Total;
	}));
	ASSERT_EQ(Got.size(), static_cast<size_t>(Total));
	EXPECT_TRUE(std::memcmp(Got.data(), Stream.data(), Stream.size()) == 0);
}

namespace
{
	// An address of a kind the platform's sockets do not know, holding what a valid one would.
	class FForeignAddr final : public FInternetAddr
	{
	public:
		explicit FForeignAddr(int32 InPort) : Port(InPort) {}
		void SetIp(const TCHAR*, bool& bIsValid) override { bIsValid = true; }
		void SetPort(int32 InPort) override { Port = InPort; }
		int32 GetPort() const override { return Port; }
		FString ToString(bool) const override { return TEXT("127.0.0.1"); }
		bool IsValid() const override { return true; }
		// Claims to equal everything, so a refusal has to come from the other side's own check of
		// what kind of address it was given.
		bool CompareEndpoints(const FInternetAddr&) const override { return true; }
		TSharedRef<FInternetAddr> Clone() const override { return MakeShared<FForeignAddr>(Port); }

	private:
		int32 Port;
	};
}

TEST(UdpSocket, AnAddressOfAnotherKindIsRefusedEverywhere)
{
	FPeer Server;
	ASSERT_TRUE(Server.Open(AF_INET, SOCK_DGRAM));
	FSocketPtr Client = MakeUdp();
	ASSERT_TRUE(Client);
	// Carries the port of a real, open peer, so a socket that trusted its text and port would
	// reach someone and the SendTo below would succeed.
	FForeignAddr Foreign(Server.Port);
	const uint8 Byte = 1;
	int32 Count = -1;
	EXPECT_FALSE(Client->SendTo(&Byte, 1, Count, Foreign));
	EXPECT_EQ(Count, 0);
	EXPECT_FALSE(Client->Connect(Foreign));
	EXPECT_FALSE(Server.Addr()->CompareEndpoints(Foreign));

	// A datagram that waits stays there for a receive that can name its sender.
	ASSERT_TRUE(Client->SendTo(&Byte, 1, Count, *Server.Addr()));
	sockaddr_storage ClientAddr{};
	// recvfrom needs the room available on entry and replaces it with the length of the address,
	// which sendto then uses.
	socklen_t ClientLen = sizeof(ClientAddr);
	uint8 In[8];
	pollfd P{Server.Sock.Fd, POLLIN, 0};
	ASSERT_EQ(poll(&P, 1, static_cast<int>(WaitSeconds * 1000)), 1);
	ASSERT_EQ(recvfrom(Server.Sock.Fd, In, sizeof(In), 0, reinterpret_cast<sockaddr*>(&ClientAddr), &ClientLen), 1);
	ASSERT_EQ(sendto(Server.Sock.Fd, "x", 1, 0, reinterpret_cast<sockaddr*>(&ClientAddr), ClientLen), 1);
	uint32 Pending = 0;
	ASSERT_TRUE(WaitFor([&] { return Client->HasPendingData(Pending); }));
	// Must fail without taking the datagram; the RecvFrom with a proper address below still has to
	// find that one byte.
	EXPECT_FALSE(Client->RecvFrom(In, sizeof(In), Count, Foreign));
	const TSharedRef<FInternetAddr> Source = Subsystem().CreateInternetAddr();
	ASSERT_TRUE(Client->RecvFrom(In, sizeof(In), Count, *Source));
	EXPECT_EQ(Count, 1);
	EXPECT_TRUE(*Source == *Server.Addr());
}

TEST(UdpSocket, ExchangesDatagramsAndNamesTheirSenders)
{
	FPeer Server;
	FPeer Stranger;
	ASSERT_TRUE(Server.Open(AF_INET, SOCK_DGRAM));
	ASSERT_TRUE(Stranger.Open(AF_INET, SOCK_DGRAM));
	FSocketPtr Client = MakeUdp();
	ASSERT_TRUE(Client);
	EXPECT_EQ(Client->GetConnectionState(), SCS_Connected);

	const TSharedRef<FInternetAddr> ServerAddr = Server.Addr();
	const TSharedRef<FInternetAddr> Source = Subsystem().CreateInternetAddr();
	uint8 Buffer[1024];
	int32 Count = -1;
	uint32 Pending = 1;
	EXPECT_FALSE(Client->HasPendingData(Pending));
	// Unlike a stream, a datagram socket answers false when nothing waits, because true with 0
	// bytes is what an empty datagram gives.
	EXPECT_FALSE(Client->RecvFrom(Buffer, sizeof(Buffer), Count, *Source)) << "nothing waiting";
	EXPECT_EQ(Count, 0);
	EXPECT_FALSE(Source->IsValid()) << "unchanged without a datagram";

	EXPECT_TRUE(Client->SendTo(reinterpret_cast<const uint8*>("hello"), 5, Count, *ServerAddr));
	EXPECT_EQ(Count, 5);
	EXPECT_FALSE(Client->SendTo(Buffer, 5, Count, *MakeAddr("nowhere", 9))) << "an invalid destination";
	EXPECT_EQ(Count, 0);

	sockaddr_storage ClientAddr{};
	socklen_t ClientLen = sizeof(ClientAddr);
	char In[64];
	pollfd P{Server.Sock.Fd, POLLIN, 0};
	ASSERT_EQ(poll(&P, 1, static_cast<int>(WaitSeconds * 1000)), 1);
	ASSERT_EQ(recvfrom(Server.Sock.Fd, In, sizeof(In), 0, reinterpret_cast<sockaddr*>(&ClientAddr), &ClientLen), 5);
	EXPECT_EQ(std::string(In, 5), "hello");

	// A stranger on the same host first, then the server: an empty datagram, a
	// reply and one larger than the receive buffer.
	const std::string Large(3000, 'L');
	const sockaddr* To = reinterpret_cast<sockaddr*>(&ClientAddr);
	// The checks by index further down rely on loopback delivering these four datagrams in the
	// order they are sent.
	ASSERT_EQ(sendto(Stranger.Sock.Fd, "intruder", 8, 0, To, ClientLen), 8);
	ASSERT_EQ(sendto(Server.Sock.Fd, "", 0, 0, To, ClientLen), 0);
	ASSERT_EQ(sendto(Server.Sock.Fd, "reply", 5, 0, To, ClientLen), 5);
	ASSERT_EQ(sendto(Server.Sock.Fd, Large.data(), Large.size(), 0, To, ClientLen), static_cast<ssize_t>(Large.size()));

	struct FDatagram
	{
		std::string From;
		bool bFromServer;
		// The size HasPendingData reported just before the datagram was received.
		uint32 Pending;
		std::string Bytes;
	};
	std::vector<FDatagram> Got;
	ASSERT_TRUE(WaitFor([&] {
		// The loop goes by the return value, since an empty datagram is pending with a size of 0.
		// Testing Pending instead would stop at the second datagram.
		while (Client->HasPendingData(Pending))
		{
			if (!Client->RecvFrom(Buffer, sizeof(Buffer), Count, *Source)) break;
			Got.push_back({ToUtf8(Source->ToString(true)), *Source == *ServerAddr, Pending, Received(Buffer, Count)});
		}
		// At least four, not exactly four, so a surplus datagram read in the same run ends the
		// wait and is caught by the count check.
		return Got.size() >= 4;
	}));
	ASSERT_EQ(Got.size(), 4u);
	EXPECT_EQ(Got[0].From, "127.0.0.1:" + std::to_string(Stranger.Port));
	EXPECT_FALSE(Got[0].bFromServer) << "same address, another port";
	EXPECT_EQ(Got[0].Bytes, "intruder");
	const std::string ServerText = "127.0.0.1:" + std::to_string(Server.Port);
	for (size_t I = 1; I < Got.size(); ++I)
	{
		EXPECT_EQ(Got[I].From, ServerText);
		EXPECT_TRUE(Got[I].bFromServer);
	}
	EXPECT_EQ(Got[1].Pending, 0u);
	EXPECT_EQ(Got[1].Bytes, "");
	EXPECT_EQ(Got[2].Bytes, "reply");
	// The pending size is the whole datagram's 3000 bytes, though the buffer holds 1024. The other
	// 1976 are dropped with it, so nothing is pending afterwards.
	EXPECT_EQ(Got[3].Pending, Large.size());
	EXPECT_EQ(Got[3].Bytes, Large.substr(0, sizeof(Buffer))) << "cut to the buffer";
	EXPECT_FALSE(Client->HasPendingData(Pending));

	// A peek leaves the datagram for the next receive.
	ASSERT_EQ(sendto(Server.Sock.Fd, "again", 5, 0, To, ClientLen), 5);
	ASSERT_TRUE(WaitFor([&] { return Client->HasPendingData(Pending); }));
	ASSERT_TRUE(Client->RecvFrom(Buffer, sizeof(Buffer), Count, *Source, ESocketReceiveFlags::Peek));
	EXPECT_EQ(Received(Buffer, Count), "again");
	// Recv without a sender argument takes the very datagram that was peeked at.
	ASSERT_TRUE(Client->Recv(Buffer, sizeof(Buffer), Count));
	EXPECT_EQ(Received(Buffer, Count), "again");

	EXPECT_TRUE(Client->Close());
	EXPECT_EQ(Client->GetConnectionState(), SCS_NotConnected);
	EXPECT_FALSE(Client->SendTo(Buffer, 1, Count, *ServerAddr));
}

TEST(Ipv6Socket, TcpAndUdpOverLoopback)
{
	FPeer Probe;
	// Opening the peer doubles as the test for IPv6 support; the same socket then serves as the
	// datagram peer below.
	if (!Probe.Open(AF_INET6, SOCK_DGRAM)) GTEST_SKIP() << "no IPv6 loopback on this machine";

	FTcpPair Pair;
	ASSERT_TRUE(Pair.Open(AF_INET6));
	ASSERT_TRUE(SendAll(*Pair.Client, "over six"));
	ASSERT_TRUE(WaitFor([&] { return ReadAvailable(Pair.Server.Fd) == "over six"; }));
	ASSERT_EQ(send(Pair.Server.Fd, "back", 4, 0), 4);
	uint8 Buffer[64];
	int32 Count = 0;
	// Recv succeeds with 0 bytes until the reply is in, so the count is part of the condition.
	ASSERT_TRUE(WaitFor([&] { return Pair.Client->Recv(Buffer, sizeof(Buffer), Count) && Count == 4; }));
	EXPECT_EQ(Received(Buffer, Count), "back");

	FSocketPtr Client = MakeUdp();
	ASSERT_TRUE(Client);
	const TSharedRef<FInternetAddr> ServerAddr = Probe.Addr();
	ASSERT_TRUE(Client->SendTo(reinterpret_cast<const uint8*>("ping"), 4, Count, *ServerAddr));
	sockaddr_storage ClientAddr{};
	socklen_t ClientLen = sizeof(ClientAddr);
	char In[16];
	pollfd P{Probe.Sock.Fd, POLLIN, 0};
	ASSERT_EQ(poll(&P, 1, static_cast<int>(WaitSeconds * 1000)), 1);
	ASSERT_EQ(recvfrom(Probe.Sock.Fd, In, sizeof(In), 0, reinterpret_cast<sockaddr*>(&ClientAddr), &ClientLen), 4);
	ASSERT_EQ(sendto(Probe.Sock.Fd, "pong", 4, 0, reinterpret_cast<sockaddr*>(&ClientAddr), ClientLen), 4);

	const TSharedRef<FInternetAddr> Source = Subsystem().CreateInternetAddr();
	uint32 Pending = 0;
	ASSERT_TRUE(WaitFor([&] { return Client->HasPendingData(Pending); }));
	ASSERT_TRUE(Client->RecvFrom(Buffer, sizeof(Buffer), Count, *Source));
	EXPECT_EQ(Received(Buffer, Count), "pong");
	EXPECT_TRUE(*Source == *ServerAddr);
	EXPECT_EQ(ToUtf8(Source->ToString(true)), "[::1]:" + std::to_string(Probe.Port));
}
