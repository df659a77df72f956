#pragma once

#include "CoreMinimal.h"
#include "QWRelayChannel.h"
#include "QWRelayConnectionType.h"

class IRelayConnectCallback;
class QuarrowClient;
class QuarrowRelayComms;
class UQWBlueprintRelayCallProxyBase;
class UQWBlueprintRelaySystemCallProxyBase;

// The relay service as game code sees it: forwards to the client's relay comms and chooses the
// recipients of a send. Made by QuarrowClient::getRelayService, owned by the client.
class QWCLIENTPLUGIN_API QuarrowRelay
{
public:
	// As a send target: every member but the sender.
	static constexpr uint64 TO_ALL_PLAYERS = 0xFFFFFFFFFFull;

	QuarrowRelay(QuarrowClient* client, QuarrowRelayComms* relayComms);

	void connect(QWRelayConnectionType connectionType, const FString& host, int port, const FString& passcode, const FString& lobbyId,
		IRelayConnectCallback* callback);
	// Sends DISCONNECT while connected (the session ends when the server answers); after the end
	// of a match, closes the transport kept open.
	void disconnect();
	// Sends END_MATCH with the text while connected.
	void endMatch(FString jsonPayload);
	bool isConnected() const;
	int getPing() const;
	const FString& getOwnerProfileId() const;
	const FString& getOwnerCxId() const;
	const FString& getProfileIdForNetId(int netId) const;
	int getNetIdForProfileId(const FString& profileId) const;
	const FString& getCxIdForNetId(int netId) const;
	int getNetIdForCxId(const FString& cxId) const;

	void registerRelayCallback(UQWBlueprintRelayCallProxyBase* callback);
	void deregisterRelayCallback();
	void registerSystemCallback(UQWBlueprintRelaySystemCallProxyBase* callback);
	void deregisterSystemCallback();

	// target: a net id from 0 to 39, or TO_ALL_PLAYERS; any other value addresses nobody.
	void send(const TArray<uint8>& data, uint64 target, bool reliable, bool ordered, QWRelayChannel channel);
	void sendToAll(const TArray<uint8>& data, bool reliable, bool ordered, QWRelayChannel channel);

private:
	// Every member but this one, found by this member's profile id; all forty while that is not
	// yet known.
	uint64 everyoneButMe() const;

	QuarrowClient* m_client;
	QuarrowRelayComms* m_relayComms;
};
