#pragma once

// Shared pieces of the relay link's tests and benchmarks: packets written from their byte layouts,
// a scripted transport, a peer that reads the relay comms' private state, a recording connect
// callback and a reflected receiver for the relay listeners.

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintRelayCallProxyBase.h"
#include "BlueprintProxies/QWBlueprintRelayConnectCallProxyBase.h"
#include "BlueprintProxies/QWBlueprintRelaySystemCallProxyBase.h"
#include "CommsTestPeer.h"
#include "HAL/PlatformTime.h"
#include "IRelayConnectCallback.h"
#include "IRelaySocket.h"
#include "QuarrowAuthentication.h"
#include "QuarrowClient.h"
#include "QuarrowRTTComms.h"
#include "QuarrowRelay.h"
#include "QuarrowRelayComms.h"
#include "UObject/GeneratedCppIncludes.h"
#include "UObject/Object.h"
#include "UObject/Package.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using FBytes = std::vector<uint8>;

// Packets as the relay server writes them.
namespace RelayBytes
{
	inline void PutU16(FBytes& Out, int Value)
	{
		Out.push_back(static_cast<uint8>((Value >> 8) & 0xFF));
		Out.push_back(static_cast<uint8>(Value & 0xFF));
	}

	inline FBytes Frame(uint8 Control, const FBytes& Body)
	{
		FBytes Out;
		PutU16(Out, static_cast<int>(Body.size()) + 3);
		Out.push_back(Control);
		Out.insert(Out.end(), Body.begin(), Body.end());
		return Out;
	}

	inline FBytes Rsmg(int MessageId, const std::string& Json)
	{
		FBytes Body;
		PutU16(Body, MessageId);
		Body.insert(Body.end(), Json.begin(), Json.end());
		return Frame(0, Body);
	}

	// The flags and id field: reliable bit 15, ordered bit 14, channel bits 13-12, id bits 11-0.
	inline int Flags(bool Reliable, bool Ordered, int Channel, int Id)
	{
		return (Reliable ? 0x8000 : 0) | (Ordered ? 0x4000 : 0) | ((Channel & 3) << 12) | (Id & 0xFFF);
	}

	// The 40-bit recipient field with net ids set.
	inline FBytes Recipients(std::initializer_list<int> NetIds)
	{
		FBytes Field(5, 0);
		for (int NetId : NetIds) Field[static_cast<size_t>(NetId / 8)] |= static_cast<uint8>(0x80 >> (NetId % 8));
		return Field;
	}

	// A RELAY packet from the server: header, sender's net id, payload.
	inline FBytes RelayPacket(int FlagsAndId, const FBytes& RecipientField, int Sender, const FBytes& Payload)
	{
		FBytes Body;
		PutU16(Body, FlagsAndId);
		Body.insert(Body.end(), RecipientField.begin(), RecipientField.end());
		Body.push_back(static_cast<uint8>(Sender));
		Body.insert(Body.end(), Payload.begin(), Payload.end());
		return Frame(2, Body);
	}

	inline FBytes Pong() { return { 0x00, 0x03, 0x04 }; }
	inline FBytes Disconnect() { return { 0x00, 0x03, 0x01 }; }

	inline FBytes Text(const std::string& S) { return FBytes(S.begin(), S.end()); }
}

// A transport whose state the test scripts and whose sent packets it reads. The state outlives
// the transport, so a test still sees it after the relay comms destroyed their transport.
class FFakeRelaySocket : public IRelaySocket
{
public:
	struct FState
	{
		bool Connected = true;
		bool Valid = true;
		bool Closed = false;
		bool Destroyed = false;
		int32 Updates = 0;
		int32 ConnectionUpdates = 0;
		std::vector<FBytes> Sent;
		std::vector<FBytes> Incoming;
		// Turns connected at this many calls of updateConnection (0: never by itself).
		int32 ConnectAfterUpdates = 0;
	};

	explicit FFakeRelaySocket(std::shared_ptr<FState> InState) : State(std::move(InState)) {}
	~FFakeRelaySocket() override { State->Destroyed = true; }

	bool isConnected() override { return State->Connected && !State->Closed; }
	bool isValid() override { return State->Valid && !State->Closed; }
	void update() override { ++State->Updates; }
	void updateConnection() override
	{
		++State->ConnectionUpdates;
		if (State->ConnectAfterUpdates > 0 && State->ConnectionUpdates >= State->ConnectAfterUpdates) State->Connected = true;
	}
	void send(const uint8* Data, int Size) override { State->Sent.emplace_back(Data, Data + Size); }
	bool take(TArray<uint8>& Chunk) override
	{
		if (State->Incoming.empty()) return false;
		const FBytes& Next = State->Incoming.front();
		Chunk.Reset();
		Chunk.Append(Next.data(), static_cast<int32>(Next.size()));
		State->Incoming.erase(State->Incoming.begin());
		return true;
	}
	void close() override
	{
		State->Closed = true;
		State->Incoming.clear();
	}

private:
	std::shared_ptr<FState> State;
};

// Reads and sets the relay comms' private state.
class FRelayCommsTestPeer
{
public:
	explicit FRelayCommsTestPeer(QuarrowRelayComms& InComms) : Comms(InComms) {}

	static void SetRTTConnectionId(QuarrowClient& Client, const FString& CxId) { Client.getRTTComms()->m_connectionId = CxId; }

	// Every transport the comms make from now on is a scripted one; each new one gets the next
	// state (a fresh state when the list runs out).
	void UseFakeTransports(std::vector<std::shared_ptr<FFakeRelaySocket::FState>>* States)
	{
		Comms.m_transportFactory = [States](QWRelayConnectionType) -> IRelaySocket*
		{
			States->push_back(std::make_shared<FFakeRelaySocket::FState>());
			return new FFakeRelaySocket(States->back());
		};
	}
	void UseFakeTransport(std::shared_ptr<FFakeRelaySocket::FState> State)
	{
		Comms.m_transportFactory = [State](QWRelayConnectionType) -> IRelaySocket* { return new FFakeRelaySocket(State); };
	}

	void UseRealTransports() { Comms.m_transportFactory = nullptr; }

	void Feed(const uint8* Data, int Size) { Comms.onRecv(Data, Size); }
	void Feed(const FBytes& Bytes) { Comms.onRecv(Bytes.data(), static_cast<int>(Bytes.size())); }

	bool HasTransport() const { return Comms.m_socket != nullptr; }
	bool IsSocketConnected() const { return Comms.m_isSocketConnected; }
	bool IsEndMatchRequested() const { return Comms.m_endMatchRequested; }
	bool ResendsConnectRequest() const { return Comms.m_resendConnectRequest; }
	int32 Reliables() const { return static_cast<int32>(Comms.m_reliables.size()); }
	int32 QueuedOutOfOrder() const
	{
		int32 N = 0;
		for (const auto& Entry : Comms.m_orderedReliablePackets) N += Entry.second.Num();
		return N;
	}
	int32 QueuedEvents() const { return Comms.m_events.Num(); }
	int32 OrderedStreams() const { return static_cast<int32>(Comms.m_recvPacketIds.size()); }
	int32 BufferedBytes() const { return Comms.m_buffer.Num(); }
	const FString& OwnCxId() const { return Comms.m_cxId; }
	// The tracked packet id of a member on a channel, or -1.
	int32 TrackedPacketId(int Channel, int NetId) const
	{
		const int* Found = Comms.m_trackedPacketIds[Channel].Find(static_cast<uint8>(NetId));
		return Found ? *Found : -1;
	}
	int32 TrackedEntries() const
	{
		int32 N = 0;
		for (const TMap<uint8, int>& Map : Comms.m_trackedPacketIds) N += Map.Num();
		return N;
	}
	uint64 ResendCount() const { return Comms.m_resendCount; }
	// When the last PING went out and the last bytes came in, on the platform clock.
	double LastPingTime() const { return Comms.m_lastPingTime; }
	double LastRecvTime() const { return Comms.m_lastRecvTime; }
	int32 EventsMade() const { return Comms.m_eventPool.all.Num(); }
	int32 EventsFree() const { return Comms.m_eventPool.free.Num(); }
	int32 PacketsMade() const { return Comms.m_packetPool.all.Num(); }
	int32 PacketsFree() const { return Comms.m_packetPool.free.Num(); }

private:
	QuarrowRelayComms& Comms;
};

// The outcomes a relay connect reported.
class FRecordingConnectCallback : public IRelayConnectCallback
{
public:
	void relayConnectSuccess(const FString& Json) override
	{
		Successes.Add(Json);
		Order.Add(TEXT("success"));
		if (OnReport) OnReport();
	}
	void relayConnectFailure(const FString& Message) override
	{
		Failures.Add(Message);
		Order.Add(TEXT("failure"));
		if (OnReport) OnReport();
	}

	TArray<FString> Successes;
	TArray<FString> Failures;
	TArray<FString> Order;
	std::function<void()> OnReport;
};

// A reflected receiver for the relay listeners' delegates (test sources are not run through the
// header tool, so it describes its functions to the object system by hand).
class UQWRelayProbe : public UObject
{
public:
	using ThisClass = UQWRelayProbe;
	using Super = UObject;
	using Super::Super;

	struct FPayload
	{
		int32 NetId = 0;
		TArray<uint8> Data;
	};

	void ReceiveRelay(int32 NetId, const TArray<uint8>& Data)
	{
		++Received;
		if (bKeepPayloads) Payloads.Add({ NetId, Data });
		if (OnRelay) OnRelay();
	}
	void ReceiveText(FString Text)
	{
		Texts.Add(std::move(Text));
		if (OnText) OnText();
	}
	void ReceiveFailure(FString Text)
	{
		Failures.Add(std::move(Text));
		if (OnFailure) OnFailure();
	}

	static void execReceiveRelay(UObject* Context, FFrame& Stack, void* const)
	{
		const int32 NetId = Stack.ReadValue<int32>();
		const TArray<uint8>& Data = Stack.ReadRef<TArray<uint8>>();
		Stack.Finish();
		static_cast<UQWRelayProbe*>(Context)->ReceiveRelay(NetId, Data);
	}
	static void execReceiveText(UObject* Context, FFrame& Stack, void* const)
	{
		FString Text = Stack.ReadValue<FString>();
		Stack.Finish();
		static_cast<UQWRelayProbe*>(Context)->ReceiveText(std::move(Text));
	}
	static void execReceiveFailure(UObject* Context, FFrame& Stack, void* const)
	{
		FString Text = Stack.ReadValue<FString>();
		Stack.Finish();
		static_cast<UQWRelayProbe*>(Context)->ReceiveFailure(std::move(Text));
	}

	static UClass* StaticClass()
	{
		static const QWReflection::FParamDesc RelayParams[] = {
			QWReflection::MakeParam<int32>(TEXT("netId"), CPF_Parm, TEXT("int32")),
			QWReflection::MakeParam<TArray<uint8>>(TEXT("data"), CPF_Parm | CPF_ConstParm | CPF_OutParm | CPF_ReferenceParm, TEXT("TArray<uint8>")),
		};
		static const QWReflection::FParamDesc TextParams[] = {
			QWReflection::MakeParam<FString>(TEXT("Text"), CPF_Parm, TEXT("FString")),
		};
		static const QWReflection::FFunctionDesc Functions[] = {
			{ TEXT("ReceiveFailure"), FUNC_Native | FUNC_Public, &execReceiveFailure, TextParams, 1, nullptr, 0 },
			{ TEXT("ReceiveRelay"), FUNC_Native | FUNC_Public, &execReceiveRelay, RelayParams, 2, nullptr, 0 },
			{ TEXT("ReceiveText"), FUNC_Native | FUNC_Public, &execReceiveText, TextParams, 1, nullptr, 0 },
		};
		static const QWReflection::FClassDesc Desc = QWReflection::MakeClassDesc<UQWRelayProbe>(TEXT("QWRelayProbe"),
			TEXT("UQWRelayProbe"), TEXT("/Script/QWClientPluginTests"), CLASS_Native, &UObject::StaticClass, Functions, 3, nullptr, 0,
			nullptr, 0, nullptr, 0, TEXT(""));
		static UClass* Class = QWReflection::ConstructClass(Desc);
		return Class;
	}

	static UQWRelayProbe* Make()
	{
		UQWRelayProbe* Probe = NewObject<UQWRelayProbe>(GetTransientPackage());
		Probe->AddToRoot();
		return Probe;
	}
	void Release()
	{
		RemoveFromRoot();
		ConditionalBeginDestroy();
	}

	TArray<FPayload> Payloads;
	// Payloads received; with bKeepPayloads false they are only counted.
	int64 Received = 0;
	bool bKeepPayloads = true;
	TArray<FString> Texts;
	TArray<FString> Failures;
	std::function<void()> OnRelay;
	std::function<void()> OnText;
	std::function<void()> OnFailure;
};

// An authenticated client whose RTT connection id and profile id are set (the profile id is the
// one the connection id holds), with relay and system listeners that report to a probe.
class FRelayTestClient
{
public:
	explicit FRelayTestClient(const FString& InCxId)
		: CxId(InCxId)
		, ProfileId(QuarrowRelayComms::extractProfileIdFromCxId(InCxId))
	{
		Client = std::make_unique<QuarrowClient>();
		FQuarrowCommsTestPeer(*Client->getComms()).SetAuthenticated(true);
		FRelayCommsTestPeer::SetRTTConnectionId(*Client, CxId);
		Client->getAuthenticationService()->setProfileId(ProfileId);
		Relay = Client->getRelayService();
		Probe = UQWRelayProbe::Make();
		RelayListener = NewObject<UQWBlueprintRelayCallProxyBase>(GetTransientPackage());
		RelayListener->OnRelayCallback.AddDynamic(Probe, &UQWRelayProbe::ReceiveRelay);
		SystemListener = NewObject<UQWBlueprintRelaySystemCallProxyBase>(GetTransientPackage());
		SystemListener->OnRelaySystemCallback.AddDynamic(Probe, &UQWRelayProbe::ReceiveText);
		Relay->registerRelayCallback(RelayListener);
		Relay->registerSystemCallback(SystemListener);
	}
	~FRelayTestClient()
	{
		Client.reset();
		Probe->Release();
	}
	FRelayTestClient(const FRelayTestClient&) = delete;
	FRelayTestClient& operator=(const FRelayTestClient&) = delete;

	void Pump() { Client->runCallbacks(eQWUpdateType::RS); }
	FRelayCommsTestPeer Peer() { return FRelayCommsTestPeer(*Client->getRelayComms()); }

	FString CxId;
	FString ProfileId;
	std::unique_ptr<QuarrowClient> Client;
	QuarrowRelay* Relay = nullptr;
	FRecordingConnectCallback Callback;
	UQWRelayProbe* Probe = nullptr;
	UQWBlueprintRelayCallProxyBase* RelayListener = nullptr;
	UQWBlueprintRelaySystemCallProxyBase* SystemListener = nullptr;
};
