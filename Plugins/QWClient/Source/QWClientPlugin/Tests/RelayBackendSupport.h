#pragma once

// Members of a relay match on the local backend's relay server, pumped in real time.

#include "LocalBackendFixture.h"
#include "Misc/EngineLoop.h"
#include "RelayTestSupport.h"
#include "RelayWebSocket.h"

#include <string>
#include <vector>

class FRelayMember : public FRelayTestClient
{
public:
	FRelayMember(const FString& InCxId, const FString& InPasscode)
		: FRelayTestClient(InCxId)
		, Passcode(InPasscode)
	{
	}

	void Connect(QWRelayConnectionType Type, int Port, const FString& LobbyId)
	{
		Relay->connect(Type, TEXT("127.0.0.1"), Port, Passcode, LobbyId, &Callback);
	}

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

	FString Passcode;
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

// The backend's relay port for a transport.
inline int RelayPortOf(const QWLocalBackend::LocalBackend& Backend, QWRelayConnectionType Type)
{
	switch (Type)
	{
	case QWRelayConnectionType::TCP: return Backend.relayTcpPort();
	case QWRelayConnectionType::UDP: return Backend.relayUdpPort();
	default: return Backend.relayWsPort();
	}
}

// The transports the build has: WebSocket once the engine's WebSockets module is part of it.
inline std::vector<QWRelayConnectionType> RelayTransports()
{
	std::vector<QWRelayConnectionType> Types = { QWRelayConnectionType::TCP, QWRelayConnectionType::UDP };
#if QW_HAS_RELAY_WEBSOCKET
	Types.push_back(QWRelayConnectionType::WEBSOCKET);
#endif
	return Types;
}
