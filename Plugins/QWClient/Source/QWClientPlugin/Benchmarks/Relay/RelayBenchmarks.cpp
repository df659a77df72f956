// Relay link throughput and round trip on loopback UDP, through a relay of our own on its own
// thread, beside the same frames sent and received over plain sockets through the same relay. The
// relay spins, as both contenders do: none of them ever waits in the kernel for a datagram.
//
// Reliable ordered messages go from member A to member B through the relay. Each side moves its
// messages with at most Window of them unacknowledged (the client: sent and not yet delivered to
// B; plain sockets: the same count). The relay forwards RELAY packets and hands the receiver's
// ACK back to the sender, so both sides move the same frames: a RELAY each way through the relay
// and an ACK back. The plain side does only that; the client also numbers, keeps, orders and
// delivers through its events and listeners, as a game sees it. Contenders take turns in rounds.
//
// Checks (the program exits with 1 when one fails): client messages/s at least 0.8 times the
// plain rate at 64 and 1024 bytes (the median of the rounds' ratios); the client's round-trip p99
// at most 1.25 times the plain p99 (the median of the blocks' ratios).
// ENet's reliable rate (client to server directly, no relay) is printed beside for context.

#include "CoreMinimal.h"
#include "HAL/PlatformTime.h"
#include "RelayTestPeers.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
	constexpr int Window = 256;
	// Short rounds, so that both contenders meet the same load of the machine.
	constexpr int Rounds = 40;
	constexpr int MessagesPerRound = 2500;
	// Round trips alternate one by one, in blocks; the check takes the median of the blocks' p99
	// ratios, so that a few stalls of a loaded machine in one block do not decide it.
	constexpr int RoundTripBlocks = 7;
	constexpr int RoundTrips = 4000;

	// Plain runs and round trips cut short by a datagram the system dropped.
	int PlainLost = 0;
	// The client's session ended or stalled during a run.
	bool bClientFailed = false;

	sockaddr_in Loopback(int Port)
	{
		sockaddr_in Addr{};
		Addr.sin_family = AF_INET;
		Addr.sin_port = htons(static_cast<uint16_t>(Port));
		Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		return Addr;
	}

	int BoundUdp(int BufferBytes)
	{
		const int Fd = socket(AF_INET, SOCK_DGRAM, 0);
		setsockopt(Fd, SOL_SOCKET, SO_RCVBUF, &BufferBytes, sizeof(BufferBytes));
		setsockopt(Fd, SOL_SOCKET, SO_SNDBUF, &BufferBytes, sizeof(BufferBytes));
		sockaddr_in Addr = Loopback(0);
		bind(Fd, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr));
		fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL, 0) | O_NONBLOCK);
		return Fd;
	}

	int PortOf(int Fd)
	{
		sockaddr_in Addr{};
		socklen_t Len = sizeof(Addr);
		getsockname(Fd, reinterpret_cast<sockaddr*>(&Addr), &Len);
		return ntohs(Addr.sin_port);
	}

	// The relay never sleeps: a thread that blocks in the kernel when idle adds its wake-up to
	// every round trip that finds it idle, which is neither contender's cost.
	inline void SpinPause()
	{
#if defined(__x86_64__) || defined(__i386__)
		__builtin_ia32_pause();
#endif
	}

	bool SameAddr(const sockaddr_in& A, const sockaddr_in& B) { return A.sin_port == B.sin_port && A.sin_addr.s_addr == B.sin_addr.s_addr; }

	// The relay: members by address, net ids in order of their first CONNECT. Datagrams are taken
	// and sent in batches (recvmmsg, sendmmsg), so the relay costs less per packet than either
	// contender and is never what limits them. Its thread spins on its non-blocking socket.
	class FLoopbackRelay
	{
	public:
		FLoopbackRelay()
		{
			Fd = BoundUdp(8 * 1024 * 1024);
			Port = PortOf(Fd);
			Thread = std::thread([this] { Run(); });
		}
		~FLoopbackRelay()
		{
			bStop = true;
			Thread.join();
			close(Fd);
		}

		int Port = 0;

	private:
		struct FMember
		{
			sockaddr_in Addr{};
			std::string CxId;
			int MessageId = 0;
		};
		static constexpr int Batch = 64;

		void Queue(const sockaddr_in& To, const uint8_t* Data, size_t Size)
		{
			if (OutCount == Batch) Flush();
			OutAddr[OutCount] = To;
			std::memcpy(OutData[OutCount], Data, Size);
			OutIov[OutCount] = { OutData[OutCount], Size };
			OutMsgs[OutCount].msg_hdr = {};
			OutMsgs[OutCount].msg_hdr.msg_name = &OutAddr[OutCount];
			OutMsgs[OutCount].msg_hdr.msg_namelen = sizeof(sockaddr_in);
			OutMsgs[OutCount].msg_hdr.msg_iov = &OutIov[OutCount];
			OutMsgs[OutCount].msg_hdr.msg_iovlen = 1;
			++OutCount;
		}
		void Flush()
		{
			int Done = 0;
			while (Done < OutCount)
			{
				const int N = sendmmsg(Fd, OutMsgs + Done, static_cast<unsigned>(OutCount - Done), 0);
				if (N <= 0)
				{
					SpinPause();
					continue;
				}
				Done += N;
			}
			OutCount = 0;
		}
		void SendRsmg(FMember& To, const std::string& Json)
		{
			std::vector<uint8_t> P(5 + Json.size());
			P[0] = static_cast<uint8_t>(P.size() >> 8);
			P[1] = static_cast<uint8_t>(P.size());
			P[2] = 0;
			P[3] = static_cast<uint8_t>(To.MessageId >> 8);
			P[4] = static_cast<uint8_t>(To.MessageId++);
			std::memcpy(P.data() + 5, Json.data(), Json.size());
			Queue(To.Addr, P.data(), P.size());
		}
		std::string ConnectJson(int NetId) const
		{
			return "{\"op\":\"CONNECT\",\"netId\":" + std::to_string(NetId) + ",\"cxId\":\"" + Members[NetId].CxId + "\",\"ownerCxId\":\"" + Members[0].CxId + "\"}";
		}
		void OnConnect(const sockaddr_in& From, const uint8_t* Data, size_t Size)
		{
			const std::string Text(reinterpret_cast<const char*>(Data) + 3, Size - 3);
			const size_t Key = Text.find("\"cxId\"");
			const size_t Open = Text.find('"', Text.find(':', Key) + 1);
			const std::string CxId = Text.substr(Open + 1, Text.find('"', Open + 1) - Open - 1);
			// A member is its connection id: one that connects again (a UDP resend, or a new
			// socket) keeps its net id and is reached at its latest address.
			for (size_t I = 0; I < Members.size(); ++I)
			{
				if (Members[I].CxId == CxId)
				{
					Members[I].Addr = From;
					SendRsmg(Members[I], ConnectJson(static_cast<int>(I)));
					for (size_t Other = 0; Other < Members.size(); ++Other)
					{
						if (Other != I) SendRsmg(Members[I], "{\"op\":\"NET_ID\",\"netId\":" + std::to_string(Other) + ",\"cxId\":\"" + Members[Other].CxId + "\",\"orderedPacketIds\":[0,0,0,0]}");
					}
					return;
				}
			}
			Members.push_back({ From, CxId, 0 });
			const int NetId = static_cast<int>(Members.size()) - 1;
			SendRsmg(Members[NetId], ConnectJson(NetId));
			for (int Other = 0; Other < NetId; ++Other)
			{
				SendRsmg(Members[NetId], "{\"op\":\"NET_ID\",\"netId\":" + std::to_string(Other) + ",\"cxId\":\"" + Members[Other].CxId + "\",\"orderedPacketIds\":[0,0,0,0]}");
				SendRsmg(Members[Other], ConnectJson(NetId));
			}
		}
		int NetIdOf(const sockaddr_in& From) const
		{
			for (size_t I = 0; I < Members.size(); ++I)
			{
				if (SameAddr(Members[I].Addr, From)) return static_cast<int>(I);
			}
			return -1;
		}
		void OnPacket(const sockaddr_in& From, uint8_t* Data, size_t Size)
		{
			if (Size < 3 || static_cast<size_t>((Data[0] << 8) | Data[1]) > Size) return;
			switch (Data[2])
			{
			case 0: OnConnect(From, Data, Size); return;
			case 4:
			{
				const uint8_t Pong[] = { 0, 3, 4 };
				Queue(From, Pong, 3);
				return;
			}
			case 2:
			{
				const int Sender = NetIdOf(From);
				if (Sender < 0 || Size < 11) return;
				Data[10] = static_cast<uint8_t>(Sender);
				for (size_t To = 0; To < Members.size(); ++To)
				{
					if (static_cast<int>(To) != Sender && (Data[5 + To / 8] & (0x80 >> (To % 8)))) Queue(Members[To].Addr, Data, Size);
				}
				return;
			}
			case 3:
			{
				// A receiver's ACK names the original sender in its last byte: back to the sender
				// as the sender wrote the header.
				if (Size < 11 || Data[10] >= Members.size()) return;
				const int To = Data[10];
				Data[10] = 0;
				Queue(Members[To].Addr, Data, Size);
				return;
			}
			default: return;
			}
		}
		void Run()
		{
			static uint8_t InData[Batch][2048];
			sockaddr_in InAddr[Batch];
			iovec InIov[Batch];
			mmsghdr InMsgs[Batch];
			while (!bStop)
			{
				for (int I = 0; I < Batch; ++I)
				{
					InIov[I] = { InData[I], sizeof(InData[I]) };
					InMsgs[I].msg_hdr = {};
					InMsgs[I].msg_hdr.msg_name = &InAddr[I];
					InMsgs[I].msg_hdr.msg_namelen = sizeof(sockaddr_in);
					InMsgs[I].msg_hdr.msg_iov = &InIov[I];
					InMsgs[I].msg_hdr.msg_iovlen = 1;
				}
				const int N = recvmmsg(Fd, InMsgs, Batch, 0, nullptr);
				if (N <= 0)
				{
					SpinPause();
					continue;
				}
				for (int I = 0; I < N; ++I) OnPacket(InAddr[I], InData[I], InMsgs[I].msg_len);
				Flush();
			}
		}

		int Fd = -1;
		std::thread Thread;
		std::atomic<bool> bStop{ false };
		std::vector<FMember> Members;
		sockaddr_in OutAddr[Batch];
		iovec OutIov[Batch];
		mmsghdr OutMsgs[Batch];
		uint8_t OutData[Batch][2048];
		int OutCount = 0;
	};

	FLoopbackRelay& LoopbackRelay()
	{
		static FLoopbackRelay Instance;
		return Instance;
	}

	// One member through the client: an authenticated client connected over UDP to the relay.
	struct FClientMember : FRelayTestClient
	{
		explicit FClientMember(const TCHAR* InCxId)
			: FRelayTestClient(InCxId)
		{
			Probe->bKeepPayloads = false;
			Relay->connect(QWRelayConnectionType::UDP, TEXT("127.0.0.1"), LoopbackRelay().Port, TEXT("p"), TEXT("bench"), &Callback);
		}
	};

	struct FClientPair
	{
		FClientPair()
			: A(TEXT("bench:ProfileA:a"))
			, B(TEXT("bench:ProfileB:b"))
		{
			const double Deadline = FPlatformTime::Seconds() + 10.0;
			while (!(A.Relay->isConnected() && B.Relay->isConnected()
				&& A.Relay->getNetIdForProfileId(TEXT("ProfileB")) != 40) && FPlatformTime::Seconds() < Deadline)
			{
				A.Pump();
				B.Pump();
				usleep(1000);
			}
			NetIdA = A.Relay->getNetIdForProfileId(TEXT("ProfileA"));
			NetIdB = A.Relay->getNetIdForProfileId(TEXT("ProfileB"));
		}
		bool Ready() const { return NetIdA != 40 && NetIdB != 40 && A.Callback.Failures.IsEmpty() && B.Callback.Failures.IsEmpty(); }

		FClientMember A;
		FClientMember B;
		int NetIdA = 40;
		int NetIdB = 40;
	};

	// One member over plain sockets, speaking the same frames. Its socket is of the same kind as
	// the engine's: IPv6 with IPv4 mapped, 2 MiB buffers.
	struct FPlainMember
	{
		explicit FPlainMember(const std::string& CxId)
		{
			Fd = socket(AF_INET6, SOCK_DGRAM, 0);
			const int Off = 0;
			const int Buffer = 2 * 1024 * 1024;
			setsockopt(Fd, IPPROTO_IPV6, IPV6_V6ONLY, &Off, sizeof(Off));
			setsockopt(Fd, SOL_SOCKET, SO_RCVBUF, &Buffer, sizeof(Buffer));
			setsockopt(Fd, SOL_SOCKET, SO_SNDBUF, &Buffer, sizeof(Buffer));
			fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL, 0) | O_NONBLOCK);
			Server = {};
			Server.sin6_family = AF_INET6;
			Server.sin6_port = htons(static_cast<uint16_t>(LoopbackRelay().Port));
			inet_pton(AF_INET6, "::ffff:127.0.0.1", &Server.sin6_addr);
			const std::string Text = "{\"lobbyId\":\"bench\",\"cxId\":\"" + CxId + "\",\"passcode\":\"p\",\"version\":\"6.1.0\"}";
			std::vector<uint8_t> P(3 + Text.size());
			P[0] = static_cast<uint8_t>(P.size() >> 8);
			P[1] = static_cast<uint8_t>(P.size());
			P[2] = 0;
			std::memcpy(P.data() + 3, Text.data(), Text.size());
			Send(P.data(), P.size());
		}
		~FPlainMember() { close(Fd); }
		void Send(const uint8_t* Data, size_t Size)
		{
			while (sendto(Fd, Data, Size, 0, reinterpret_cast<const sockaddr*>(&Server), sizeof(Server)) < 0)
			{
				pollfd P{ Fd, POLLOUT, 0 };
				poll(&P, 1, 5);
			}
		}
		// The next datagram into Buffer; its size, or 0 when none waits.
		ssize_t Receive()
		{
			const ssize_t N = recv(Fd, Buffer, sizeof(Buffer), 0);
			return N > 0 ? N : 0;
		}

		int Fd = -1;
		sockaddr_in6 Server{};
		uint8_t Buffer[2048];
	};

	struct FPlainPair
	{
		FPlainPair()
			: A("bench:PlainA:a")
			, B("bench:PlainB:b")
		{
			// Net ids from the relay's CONNECT answers.
			const double Deadline = FPlatformTime::Seconds() + 5.0;
			while ((NetIdA < 0 || NetIdB < 0) && FPlatformTime::Seconds() < Deadline)
			{
				for (FPlainMember* M : { &A, &B })
				{
					const ssize_t N = M->Receive();
					if (N > 5 && M->Buffer[2] == 0)
					{
						const std::string Text(reinterpret_cast<char*>(M->Buffer) + 5, static_cast<size_t>(N) - 5);
						if (Text.find("\"op\":\"CONNECT\"") == std::string::npos) continue;
						const int NetId = std::atoi(Text.c_str() + Text.find("\"netId\":") + 8);
						const bool Own = Text.find(M == &A ? "PlainA" : "PlainB") != std::string::npos;
						if (Own) (M == &A ? NetIdA : NetIdB) = NetId;
					}
				}
				usleep(200);
			}
			Frame.resize(11 + 1024);
		}
		// A RELAY frame from A to B, reliable and ordered on channel 0.
		size_t BuildFrame(int Id, int To, size_t PayloadSize)
		{
			const size_t Size = 11 + PayloadSize;
			Frame[0] = static_cast<uint8_t>(Size >> 8);
			Frame[1] = static_cast<uint8_t>(Size);
			Frame[2] = 2;
			Frame[3] = static_cast<uint8_t>(0xC0 | ((Id >> 8) & 0x0F));
			Frame[4] = static_cast<uint8_t>(Id);
			std::memset(Frame.data() + 5, 0, 6);
			Frame[5 + To / 8] = static_cast<uint8_t>(0x80 >> (To % 8));
			std::memcpy(Frame.data() + 11, Payload.data(), PayloadSize);
			return Size;
		}
		// The receiver's side of one datagram: a RELAY is acknowledged with its header; true for a RELAY.
		static bool TakeRelay(FPlainMember& M, ssize_t N)
		{
			if (N < 11 || M.Buffer[2] != 2) return false;
			uint8_t Ack[11] = { 0, 11, 3 };
			std::memcpy(Ack + 3, M.Buffer + 3, 8);
			M.Send(Ack, 11);
			return true;
		}

		FPlainMember A;
		FPlainMember B;
		int NetIdA = -1;
		int NetIdB = -1;
		std::vector<uint8_t> Frame;
		std::vector<uint8_t> Payload = std::vector<uint8_t>(1024, 0x5A);
	};

	// --- The two contenders -------------------------------------------------------------------

	double ClientRun(FClientPair& Pair, int PayloadSize, int Count)
	{
		QuarrowRelay* Sender = Pair.A.Relay;
		TArray<uint8> Payload;
		Payload.SetNum(PayloadSize);
		const int64 Start = Pair.B.Probe->Received;
		int Sent = 0;
		const double T0 = FPlatformTime::Seconds();
		while (Pair.B.Probe->Received - Start < Count)
		{
			if (!Pair.A.Relay->isConnected() || FPlatformTime::Seconds() - T0 > 60.0)
			{
				bClientFailed = true;
				break;
			}
			while (Sent < Count && Sent - (Pair.B.Probe->Received - Start) < Window)
			{
				Sender->send(Payload, static_cast<uint64>(Pair.NetIdB), true, true, QWRelayChannel::HighPriority1);
				++Sent;
			}
			Pair.A.Pump();
			Pair.B.Pump();
		}
		const double Seconds = FPlatformTime::Seconds() - T0;
		// The last ACKs, outside the timing.
		for (int I = 0; I < 50; ++I)
		{
			Pair.A.Pump();
			Pair.B.Pump();
		}
		return Seconds;
	}

	double PlainRun(FPlainPair& Pair, int PayloadSize, int Count, int& NextId)
	{
		int Sent = 0;
		int Delivered = 0;
		const double T0 = FPlatformTime::Seconds();
		double LastProgress = T0;
		while (Delivered < Count)
		{
			// Plain sockets do not resend: a datagram the system dropped ends the run.
			if (FPlatformTime::Seconds() - LastProgress > 1.0)
			{
				++PlainLost;
				return -1.0;
			}
			while (Sent < Count && Sent - Delivered < Window)
			{
				const size_t Size = Pair.BuildFrame(NextId, Pair.NetIdB, static_cast<size_t>(PayloadSize));
				NextId = (NextId + 1) & 0xFFF;
				Pair.A.Send(Pair.Frame.data(), Size);
				++Sent;
			}
			while (Pair.A.Receive() > 0) {}
			for (ssize_t N; (N = Pair.B.Receive()) > 0;)
			{
				if (FPlainPair::TakeRelay(Pair.B, N))
				{
					++Delivered;
					LastProgress = FPlatformTime::Seconds();
				}
			}
		}
		const double Seconds = FPlatformTime::Seconds() - T0;
		for (int I = 0; I < 50; ++I)
		{
			while (Pair.A.Receive() > 0) {}
			usleep(20);
		}
		return Seconds;
	}

	void ClientRoundTrips(FClientPair& Pair, int Count, std::vector<double>& Out)
	{
		QuarrowRelay* A = Pair.A.Relay;
		QuarrowRelay* B = Pair.B.Relay;
		TArray<uint8> Payload;
		Payload.SetNum(64);
		const int NetIdA = Pair.NetIdA;
		Pair.B.Probe->OnRelay = [B, &Payload, NetIdA] { B->send(Payload, static_cast<uint64>(NetIdA), true, true, QWRelayChannel::HighPriority1); };
		for (int I = 0; I < Count; ++I)
		{
			const int64 Before = Pair.A.Probe->Received;
			const double T0 = FPlatformTime::Seconds();
			A->send(Payload, static_cast<uint64>(Pair.NetIdB), true, true, QWRelayChannel::HighPriority1);
			while (Pair.A.Probe->Received == Before)
			{
				if (!A->isConnected() || FPlatformTime::Seconds() - T0 > 5.0)
				{
					bClientFailed = true;
					Pair.B.Probe->OnRelay = nullptr;
					return;
				}
				Pair.B.Pump();
				Pair.A.Pump();
			}
			Out.push_back((FPlatformTime::Seconds() - T0) * 1e6);
		}
		Pair.B.Probe->OnRelay = nullptr;
		// The echo's ACK, outside the timing.
		for (int I = 0; I < 3; ++I)
		{
			Pair.B.Pump();
			Pair.A.Pump();
		}
	}

	void PlainRoundTrips(FPlainPair& Pair, int Count, int& NextId, std::vector<double>& Out)
	{
		for (int I = 0; I < Count; ++I)
		{
			const double T0 = FPlatformTime::Seconds();
			const size_t Size = Pair.BuildFrame(NextId, Pair.NetIdB, 64);
			Pair.A.Send(Pair.Frame.data(), Size);
			bool Back = false;
			while (!Back)
			{
				if (FPlatformTime::Seconds() - T0 > 1.0)
				{
					++PlainLost;
					break;
				}
				for (ssize_t N; (N = Pair.B.Receive()) > 0;)
				{
					if (FPlainPair::TakeRelay(Pair.B, N))
					{
						// The echo: B's own frame to A.
						const size_t EchoSize = Pair.BuildFrame(NextId, Pair.NetIdA, 64);
						Pair.B.Send(Pair.Frame.data(), EchoSize);
					}
				}
				for (ssize_t N; (N = Pair.A.Receive()) > 0;)
				{
					Back = FPlainPair::TakeRelay(Pair.A, N) || Back;
				}
			}
			NextId = (NextId + 1) & 0xFFF;
			if (Back) Out.push_back((FPlatformTime::Seconds() - T0) * 1e6);
		}
	}

	double Percentile(std::vector<double> Samples, double P)
	{
		std::sort(Samples.begin(), Samples.end());
		return Samples.empty() ? 0.0 : Samples[static_cast<size_t>(P * static_cast<double>(Samples.size() - 1))];
	}

	// --- Results shared with main for the checks ------------------------------------------------

	struct FRates
	{
		double Client = 0;
		double Plain = 0;
		bool bRan = false;
		// The median over the rounds of client rate / plain rate: the checked ratio.
		double MedianRatio = 0;
	};
	FRates RateResults[2]; // 64 and 1024 bytes
	double ClientP99 = 0;
	double PlainP99 = 0;
	std::vector<double> BlockP99Ratios;
	bool bRoundTripsRan = false;

	void BM_RelayReliableOrdered(benchmark::State& State)
	{
		const int PayloadSize = static_cast<int>(State.range(0));
		FClientPair Clients;
		FPlainPair Plain;
		if (!Clients.Ready() || Plain.NetIdA < 0 || Plain.NetIdB < 0)
		{
			State.SkipWithError("members did not connect");
			return;
		}
		int PlainId = 0;
		double ClientSeconds = 0;
		double PlainSeconds = 0;
		double PlainMessages = 0;
		std::vector<double> RoundRatios;
		for (auto _ : State)
		{
			for (int Round = 0; Round < Rounds; ++Round)
			{
				double ClientRound = 0;
				double PlainRound = 0;
				if (Round % 2 == 0)
				{
					ClientRound = ClientRun(Clients, PayloadSize, MessagesPerRound);
					PlainRound = PlainRun(Plain, PayloadSize, MessagesPerRound, PlainId);
				}
				else
				{
					PlainRound = PlainRun(Plain, PayloadSize, MessagesPerRound, PlainId);
					ClientRound = ClientRun(Clients, PayloadSize, MessagesPerRound);
				}
				ClientSeconds += ClientRound;
				if (PlainRound > 0)
				{
					PlainSeconds += PlainRound;
					PlainMessages += MessagesPerRound;
					// Each round's two runs are next to each other in time, so their ratio is
					// little touched by the machine's load drifting over the run.
					RoundRatios.push_back(PlainRound / ClientRound);
				}
			}
		}
		const double Messages = static_cast<double>(Rounds) * MessagesPerRound;
		FRates& Rates = RateResults[PayloadSize == 64 ? 0 : 1];
		if (PlainMessages == 0)
		{
			State.SkipWithError("every plain run lost a datagram");
			return;
		}
		std::sort(RoundRatios.begin(), RoundRatios.end());
		Rates = { Messages / ClientSeconds, PlainMessages / PlainSeconds, true, RoundRatios[RoundRatios.size() / 2] };
		State.counters["client_msgs_per_s"] = Rates.Client;
		State.counters["plain_msgs_per_s"] = Rates.Plain;
		State.counters["client_to_plain_median_round"] = Rates.MedianRatio;
		State.counters["client_to_plain_totals"] = Rates.Client / Rates.Plain;
		State.counters["client_resends"] = static_cast<double>(Clients.A.Peer().ResendCount());
		if (!Clients.A.Callback.Failures.IsEmpty() || !Clients.B.Callback.Failures.IsEmpty())
		{
			State.SkipWithError("the client's session failed");
		}
	}
	BENCHMARK(BM_RelayReliableOrdered)->Arg(64)->Arg(1024)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

	void BM_RelayRoundTrip(benchmark::State& State)
	{
		FClientPair Clients;
		FPlainPair Plain;
		if (!Clients.Ready() || Plain.NetIdA < 0 || Plain.NetIdB < 0)
		{
			State.SkipWithError("members did not connect");
			return;
		}
		std::vector<double> ClientSamples;
		std::vector<double> PlainSamples;
		int PlainId = 0;
		for (auto _ : State)
		{
			for (int Block = 0; Block < RoundTripBlocks; ++Block)
			{
				std::vector<double> ClientBlock;
				std::vector<double> PlainBlock;
				for (int Index = 0; Index < RoundTrips; ++Index)
				{
					if (Index % 2 == 0)
					{
						ClientRoundTrips(Clients, 1, ClientBlock);
						PlainRoundTrips(Plain, 1, PlainId, PlainBlock);
					}
					else
					{
						PlainRoundTrips(Plain, 1, PlainId, PlainBlock);
						ClientRoundTrips(Clients, 1, ClientBlock);
					}
				}
				if (ClientBlock.empty() || PlainBlock.empty()) continue;
				BlockP99Ratios.push_back(Percentile(ClientBlock, 0.99) / Percentile(PlainBlock, 0.99));
				ClientSamples.insert(ClientSamples.end(), ClientBlock.begin(), ClientBlock.end());
				PlainSamples.insert(PlainSamples.end(), PlainBlock.begin(), PlainBlock.end());
			}
		}
		if (BlockP99Ratios.empty())
		{
			State.SkipWithError("no round trip came back");
			return;
		}
		ClientP99 = Percentile(ClientSamples, 0.99);
		PlainP99 = Percentile(PlainSamples, 0.99);
		bRoundTripsRan = true;
		State.counters["client_p50_us"] = Percentile(ClientSamples, 0.50);
		State.counters["client_p99_us"] = ClientP99;
		State.counters["plain_p50_us"] = Percentile(PlainSamples, 0.50);
		State.counters["plain_p99_us"] = PlainP99;
		State.counters["p99_client_to_plain_all"] = ClientP99 / PlainP99;
		State.counters["p99_client_to_plain_median_block"] = Percentile(BlockP99Ratios, 0.5);
	}
	BENCHMARK(BM_RelayRoundTrip)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

	// ENet's reliable packets, client to server on loopback with no relay between: for context.
	void BM_ENetReliable(benchmark::State& State)
	{
		const size_t PayloadSize = static_cast<size_t>(State.range(0));
		ENetAddress Address{};
		enet_address_set_host(&Address, "127.0.0.1");
		Address.port = 0;
		ENetHost* Server = enet_host_create(&Address, 4, 1, 0, 0);
		ENetHost* ClientHost = enet_host_create(nullptr, 1, 1, 0, 0);
		if (!Server || !ClientHost)
		{
			State.SkipWithError("no ENet host");
			return;
		}
		sockaddr_in Bound{};
		socklen_t Len = sizeof(Bound);
		getsockname(Server->socket, reinterpret_cast<sockaddr*>(&Bound), &Len);
		Address.port = ntohs(Bound.sin_port);
		ENetPeer* Peer = enet_host_connect(ClientHost, &Address, 1, 0);
		ENetEvent Event;
		bool bConnected = false;
		for (int I = 0; I < 5000 && !bConnected; ++I)
		{
			while (enet_host_service(Server, &Event, 0) > 0) {}
			while (enet_host_service(ClientHost, &Event, 0) > 0) bConnected = bConnected || Event.type == ENET_EVENT_TYPE_CONNECT;
			usleep(200);
		}
		const std::vector<uint8_t> Payload(PayloadSize, 0x5A);
		int64_t Received = 0;
		double Seconds = 0;
		for (auto _ : State)
		{
			for (int Round = 0; Round < Rounds; ++Round)
			{
				int Sent = 0;
				const int64_t Start = Received;
				const double T0 = FPlatformTime::Seconds();
				while (Received - Start < MessagesPerRound)
				{
					while (Sent < MessagesPerRound && Sent - (Received - Start) < Window)
					{
						enet_peer_send(Peer, 0, enet_packet_create(Payload.data(), Payload.size(), ENET_PACKET_FLAG_RELIABLE));
						++Sent;
					}
					enet_host_service(ClientHost, &Event, 0);
					while (enet_host_service(Server, &Event, 0) > 0)
					{
						if (Event.type == ENET_EVENT_TYPE_RECEIVE)
						{
							++Received;
							enet_packet_destroy(Event.packet);
						}
					}
				}
				Seconds += FPlatformTime::Seconds() - T0;
			}
		}
		State.counters["enet_msgs_per_s"] = static_cast<double>(Rounds) * MessagesPerRound / Seconds;
		enet_host_destroy(ClientHost);
		enet_host_destroy(Server);
	}
	BENCHMARK(BM_ENetReliable)->Arg(64)->Arg(1024)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
}

int main(int argc, char** argv)
{
	if (enet_initialize() != 0)
	{
		std::fprintf(stderr, "ENet did not initialise\n");
		return 1;
	}
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	enet_deinitialize();

	bool bFailed = bClientFailed;
	if (bClientFailed) std::printf("the client's session failed during a run  FAILED\n");
	if (PlainLost > 0) std::printf("plain runs or round trips cut short by a dropped datagram: %d\n", PlainLost);
	const char* Sizes[] = { "64", "1024" };
	for (int I = 0; I < 2; ++I)
	{
		if (!RateResults[I].bRan) continue;
		const double Ratio = RateResults[I].MedianRatio;
		std::printf("relay %s B: client %.0f msgs/s, plain %.0f msgs/s (totals ratio %.2f), median round ratio %.2f (bar 0.80)%s\n", Sizes[I],
			RateResults[I].Client, RateResults[I].Plain, RateResults[I].Client / RateResults[I].Plain, Ratio, Ratio < 0.8 ? "  FAILED" : "");
		bFailed = bFailed || Ratio < 0.8;
	}
	if (bRoundTripsRan)
	{
		const double Ratio = Percentile(BlockP99Ratios, 0.5);
		std::string Blocks;
		for (double Block : BlockP99Ratios) Blocks += (Blocks.empty() ? "" : " ") + std::to_string(Block).substr(0, 4);
		std::printf("relay round trip p99 over all blocks: client %.1f us, plain %.1f us (ratio %.2f); per block %s\n", ClientP99, PlainP99,
			ClientP99 / PlainP99, Blocks.c_str());
		std::printf("relay round trip p99, median block ratio %.2f (bar 1.25)%s\n", Ratio,
			Ratio > 1.25 ? "  FAILED" : "");
		bFailed = bFailed || Ratio > 1.25;
	}
	return bFailed ? 1 : 0;
}
