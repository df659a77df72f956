#pragma once

// The fixture of the relay link's unit tests: an authenticated client on the manual clock whose
// relay connections run over scripted transports.

#include "RelayTestPeers.h"

#include <gtest/gtest.h>

// An authenticated client on the manual clock whose relay connections run over scripted
// transports, with a connect callback and registered relay and system listeners.
class FRelayTest : public ::testing::Test
{
protected:
	static constexpr const TCHAR* OwnCxId = TEXT("app:ProfileMe:rtt1");
	static constexpr const TCHAR* OwnProfileId = TEXT("ProfileMe");

	void SetUp() override
	{
		Member = std::make_unique<FRelayTestClient>(OwnCxId);
		Client = Member->Client.get();
		Relay = Member->Relay;
		Probe = Member->Probe;
		RelayListener = Member->RelayListener;
		SystemListener = Member->SystemListener;
		Peer = std::make_unique<FRelayCommsTestPeer>(*Client->getRelayComms());
		Peer->UseFakeTransports(&Transports);
	}

	void TearDown() override
	{
		Peer.reset();
		Member.reset();
		CollectGarbage();
	}

	void Pump() { Client->runCallbacks(eQWUpdateType::RS); }

	FFakeRelaySocket::FState& Transport() { return *Transports.back(); }

	// Packets the client sent since the last call, whole.
	std::vector<FBytes> TakeSent()
	{
		std::vector<FBytes> Sent;
		std::swap(Sent, Transport().Sent);
		return Sent;
	}
	// The sent packets of one control byte, since the last call of TakeSent.
	std::vector<FBytes> SentOf(uint8 Control) const
	{
		std::vector<FBytes> Result;
		for (const FBytes& Packet : Transports.back()->Sent)
		{
			if (Packet.size() >= 3 && Packet[2] == Control) Result.push_back(Packet);
		}
		return Result;
	}

	void Deliver(const FBytes& Bytes) { Transport().Incoming.push_back(Bytes); }

	// The server's CONNECT for a member.
	static std::string ConnectMessage(int NetId, const std::string& CxId, const std::string& OwnerCxId = "app:ProfileOwner:rtt0")
	{
		return "{\"op\":\"CONNECT\",\"netId\":" + std::to_string(NetId) + ",\"cxId\":\"" + CxId + "\",\"ownerCxId\":\"" + OwnerCxId + "\"}";
	}

	// Connects over a scripted transport and has the server confirm this member as NetId.
	void ConnectAs(QWRelayConnectionType Type, int NetId = 0)
	{
		Relay->connect(Type, TEXT("127.0.0.1"), 9000, TEXT("pass"), TEXT("lobby1"), &ConnectCallback);
		if (Type == QWRelayConnectionType::UDP)
		{
			// The UDP request leaves at the first pump more than 2 s after the connect.
			Clock.Advance(2.01);
			Pump();
		}
		Deliver(RelayBytes::Rsmg(1, ConnectMessage(NetId, "app:ProfileMe:rtt1")));
		Pump();
		ASSERT_TRUE(Relay->isConnected());
		TakeSent();
		Probe->Texts.Reset();
	}

	FManualClock Clock;
	std::unique_ptr<FRelayTestClient> Member;
	QuarrowClient* Client = nullptr;
	QuarrowRelay* Relay = nullptr;
	std::unique_ptr<FRelayCommsTestPeer> Peer;
	std::vector<std::shared_ptr<FFakeRelaySocket::FState>> Transports;
	FRecordingConnectCallback ConnectCallback;
	UQWRelayProbe* Probe = nullptr;
	UQWBlueprintRelayCallProxyBase* RelayListener = nullptr;
	UQWBlueprintRelaySystemCallProxyBase* SystemListener = nullptr;
};
