// Feeds arbitrary server traffic to a connected RTT link: messages (whole or in fragments),
// pumps on the clock, closes, socket errors and disables, in the order the input gives, with a
// listener for "lobby" and the traffic log on (its lines go nowhere). Checks that once a failure
// has doomed the connection nothing more is reported to its proxy (the failure is reported once),
// that a proxy released by a teardown has heard a failure and hears nothing more, and that
// a teardown always ends in DISCONNECTED. A broken rule traps.
//
// Input: chunks separated by '\n'. The first byte of a chunk picks the event (its value mod 8):
// 0-3 the rest of the chunk is a server message, in fragments of 0 (whole), 1, 7 or 64 bytes;
// 4 a pump one second later; 5 a pump ten seconds later; 6 the server closes; 7 a disable. After
// a teardown the next chunk starts a new attempt.

#include "CoreMinimal.h"
#include "HAL/PlatformTime.h"
#include "QuarrowClient.h"
#include "QuarrowRTTComms.h"
#include "ServiceName.h"
#include "RTTTestDoubles.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Reaches the link's state, as the tests' peer does.
class FRTTCommsTestPeer
{
public:
	// Puts the link in CONNECTING with the proxy, as an enable with a session does, and answers
	// the registration.
	static void StartAttempt(QuarrowRTTComms& Link, UQWRTTProxy* Proxy)
	{
		Link.m_rttProxy = Proxy;
		Link.m_connectionStatus = QWRTTConnectionStatus::CONNECTING;
		Link.serverCallback(ServiceName::RTTRegistration, ServiceOperation::RequestClientConnection,
			TEXT(R"({"data": {"endpoints": [{"protocol": "ws", "ssl": true, "host": "127.0.0.1", "port": 1}], "auth": {"k": "v"}}})"));
	}

	static bool TeardownRequested(const QuarrowRTTComms& Link) { return Link.m_disconnectRequested; }
};

namespace
{
	struct FAttempt
	{
		URecordingRTTProxy* Proxy = nullptr;
		int32 ReportsAtRelease = -1;
	};

	int32 Failures(const URecordingRTTProxy* Proxy)
	{
		int32 N = 0;
		for (const FRTTReport& Report : Proxy->Reports) N += Report.bSuccess ? 0 : 1;
		return N;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FManualClock Clock(16777216.0);
	QuarrowRTTComms::SetWebSocketClassForTests(UScriptedWebSocket::StaticClass());
	std::vector<FAttempt> Attempts;
	const FLog::FSink PreviousSink = FLog::SetSink([](const FLogMessage&) {});
	{
		QuarrowClient Client;
		Client.enableLogging(true);
		QuarrowRTTComms& Link = *Client.getRTTComms();
		Link.registerRTTCallback(ServiceName::Lobby, NewObject<URecordingRTTListener>(GetTransientPackage()));
		auto Start = [&]() {
			FAttempt Attempt;
			Attempt.Proxy = NewObject<URecordingRTTProxy>(GetTransientPackage());
			Attempts.push_back(Attempt);
			GScriptedWebSocket = nullptr;
			FRTTCommsTestPeer::StartAttempt(Link, Attempt.Proxy);
			if (GScriptedWebSocket) GScriptedWebSocket->Open();
		};
		auto Check = [&](bool WasDoomed, int32 FailuresBefore) {
			// A doomed connection has reported its failure: nothing more reaches its proxy.
			if (WasDoomed && !Attempts.empty() && Failures(Attempts.back().Proxy) != FailuresBefore) __builtin_trap();
			for (FAttempt& Attempt : Attempts)
			{
				const bool Released = Attempt.Proxy->HasBegunDestroy();
				if (Released && Attempt.ReportsAtRelease < 0)
				{
					Attempt.ReportsAtRelease = Attempt.Proxy->Reports.Num();
					if (Failures(Attempt.Proxy) < 1) __builtin_trap(); // never released without a word
				}
				if (Released && Attempt.Proxy->Reports.Num() != Attempt.ReportsAtRelease) __builtin_trap();
			}
			if (Link.getConnectionStatus() == QWRTTConnectionStatus::DISCONNECTING) __builtin_trap();
		};

		Start();
		size_t Begin = 0;
		while (Begin < Size)
		{
			size_t End = Begin;
			while (End < Size && Data[End] != '\n') ++End;
			if (End > Begin)
			{
				if (Link.getConnectionStatus() == QWRTTConnectionStatus::DISCONNECTED) Start();
				const bool WasDoomed = FRTTCommsTestPeer::TeardownRequested(Link);
				const int32 FailuresBefore = Failures(Attempts.back().Proxy);
				UScriptedWebSocket* Socket = GScriptedWebSocket;
				const uint8_t Kind = Data[Begin] % 8;
				const FString Text = FromUtf8(reinterpret_cast<const char*>(Data + Begin + 1), End - Begin - 1);
				static const int32 Fragments[] = { 0, 1, 7, 64 };
				if (Kind < 4 && Socket && IsValid(Socket)) Socket->ServerSends(Text, Fragments[Kind]);
				else if (Kind == 4) { Clock.Advance(1.0); Client.runCallbacks(eQWUpdateType::RTT); }
				else if (Kind == 5) { Clock.Advance(10.0); Client.runCallbacks(eQWUpdateType::RTT); }
				else if (Kind == 6 && Socket && IsValid(Socket)) Socket->ServerCloses();
				else if (Kind == 7) Link.disableRTT();
				Check(WasDoomed, FailuresBefore);
			}
			Begin = End + 1;
		}
		const bool WasDoomed = FRTTCommsTestPeer::TeardownRequested(Link);
		const int32 FailuresBefore = Failures(Attempts.back().Proxy);
		Client.runCallbacks(eQWUpdateType::RTT);
		Check(WasDoomed, FailuresBefore);
	}
	for (FAttempt& Attempt : Attempts)
	{
		if (Attempt.Proxy->IsRooted()) __builtin_trap(); // the client's end releases every proxy
	}
	FLog::SetSink(PreviousSink);
	QuarrowRTTComms::SetWebSocketClassForTests(nullptr);
	CollectGarbage();
	return 0;
}
