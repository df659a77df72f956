#pragma once

// Members of a relay match on the local backend's relay server: each an authenticated client with
// its RTT connection id and profile id set, a connect callback and registered relay listeners,
// pumped in real time.

#include "LocalBackendFixture.h"
#include "Misc/EngineLoop.h"
#include "RelayTestSupport.h"

#include <string>

class FRelayMember
{
public:
	FRelayMember(const std::string& InProfileId, const std::string& InCxId, const std::string& InPasscode)
		: ProfileId(InProfileId.c_str()), CxId(InCxId.c_str()), Passcode(InPasscode.c_str())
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
	~FRelayMember()
	{
		Client.reset();
		Probe->Release();
	}

	void Connect(QWRelayConnectionType Type, int Port, const FString& LobbyId)
	{
		Relay->connect(Type, TEXT("127.0.0.1"), Port, Passcode, LobbyId, &Callback);
	}
	void Pump() { Client->runCallbacks(eQWUpdateType::RS); }
	FRelayCommsTestPeer Peer() { return FRelayCommsTestPeer(*Client->getRelayComms()); }

	// The system messages received with this "op".
	int32 SystemMessages(const FString& Op) const
	{
		int32 N = 0;
		for (const FString& Text : Probe->Texts)
		{
			if (Text.Contains(FString::Printf(TEXT("\"op\":\"%s\""), *Op))) ++N;
		}
		return N;
	}

	FString ProfileId;
	FString CxId;
	FString Passcode;
	std::unique_ptr<QuarrowClient> Client;
	QuarrowRelay* Relay = nullptr;
	FRecordingConnectCallback Callback;
	UQWRelayProbe* Probe = nullptr;
	UQWBlueprintRelayCallProxyBase* RelayListener = nullptr;
	UQWBlueprintRelaySystemCallProxyBase* SystemListener = nullptr;
};

// Pumps the members (and the engine) until Done holds or the time is up.
inline bool PumpMembersUntil(std::initializer_list<FRelayMember*> Members, const std::function<bool()>& Done, double Seconds = 10.0)
{
	return FEngineLoop::TickUntil([&] {
		for (FRelayMember* Member : Members) Member->Pump();
		return Done();
	}, Seconds, 0.0002);
}

// A match of two members on the backend; the first owns it.
inline std::string MakeTwoMemberMatch(const std::string& LobbyId, const FRelayMember& A, const FRelayMember& B)
{
	auto Utf8 = [](const FString& S) { return std::string(TCHAR_TO_UTF8(*S)); };
	return "{\"lobbyId\":\"" + LobbyId + "\",\"members\":[{\"cxId\":\"" + Utf8(A.CxId) + "\",\"passcode\":\"" + Utf8(A.Passcode)
		+ "\"},{\"cxId\":\"" + Utf8(B.CxId) + "\",\"passcode\":\"" + Utf8(B.Passcode) + "\"}]}";
}
