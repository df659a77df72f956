/*
 * Forwards relay calls to QuarrowRelayComms, which holds the connection and all its state. The
 * logic added here is the choice of recipients: a target or "everyone" becomes a bit mask with one
 * bit per net id, and the comms object turns that mask into the packet header.
 */
#include "QuarrowRelay.h"

#include "QuarrowAuthentication.h"
#include "QuarrowClient.h"
#include "QuarrowRelayComms.h"

QuarrowRelay::QuarrowRelay(QuarrowClient* client, QuarrowRelayComms* relayComms)
	: m_client(client)
	, m_relayComms(relayComms)
{
}

void QuarrowRelay::connect(QWRelayConnectionType connectionType, const FString& host, int port, const FString& passcode,
	const FString& lobbyId, IRelayConnectCallback* callback)
{
	m_relayComms->connect(connectionType, host, port, passcode, lobbyId, callback);
}

void QuarrowRelay::disconnect() { m_relayComms->disconnect(); }
void QuarrowRelay::endMatch(FString jsonPayload) { m_relayComms->endMatch(jsonPayload); }
bool QuarrowRelay::isConnected() const { return m_relayComms->isConnected(); }
int QuarrowRelay::getPing() const { return m_relayComms->getPing(); }
const FString& QuarrowRelay::getOwnerProfileId() const { return m_relayComms->getOwnerProfileId(); }
const FString& QuarrowRelay::getOwnerCxId() const { return m_relayComms->getOwnerCxId(); }
const FString& QuarrowRelay::getProfileIdForNetId(int netId) const { return m_relayComms->getProfileIdForNetId(netId); }
int QuarrowRelay::getNetIdForProfileId(const FString& profileId) const { return m_relayComms->getNetIdForProfileId(profileId); }
const FString& QuarrowRelay::getCxIdForNetId(int netId) const { return m_relayComms->getCxIdForNetId(netId); }
int QuarrowRelay::getNetIdForCxId(const FString& cxId) const { return m_relayComms->getNetIdForCxId(cxId); }
void QuarrowRelay::registerRelayCallback(UQWBlueprintRelayCallProxyBase* callback) { m_relayComms->registerRelayCallback(callback); }
void QuarrowRelay::deregisterRelayCallback() { m_relayComms->deregisterRelayCallback(); }
void QuarrowRelay::registerSystemCallback(UQWBlueprintRelaySystemCallProxyBase* callback) { m_relayComms->registerSystemCallback(callback); }
void QuarrowRelay::deregisterSystemCallback() { m_relayComms->deregisterSystemCallback(); }

// Starts from the full mask and clears this player's own bit, so a broadcast does not come back to
// its sender. With own net id 3, bit 3 (value 8) is cleared.
uint64 QuarrowRelay::everyoneButMe() const
{
	const int ownNetId = m_relayComms->getNetIdForProfileId(m_client->getAuthenticationService()->getProfileId());
	uint64 recipients = TO_ALL_PLAYERS;
	// Until the server has confirmed this player, the lookup finds no net id in range. Shifting by
	// such a value would be undefined, so the full mask is returned unchanged.
	if (ownNetId >= 0 && ownNetId < QuarrowRelayComms::MaxNetIds)
	{
		recipients &= ~(uint64(1) << ownNetId);
	}
	return recipients;
}

void QuarrowRelay::send(const TArray<uint8>& data, uint64 target, bool reliable, bool ordered, QWRelayChannel channel)
{
	// A target is either the broadcast value or a single net id: target 5 gives the mask 32. A
	// number outside the net id range leaves the mask at 0, naming nobody.
	uint64 recipients = 0;
	if (target == TO_ALL_PLAYERS)
	{
		recipients = everyoneButMe();
	}
	else if (target < static_cast<uint64>(QuarrowRelayComms::MaxNetIds))
	{
		recipients = uint64(1) << target;
	}
	m_relayComms->send(data, recipients, reliable, ordered, channel);
}

void QuarrowRelay::sendToAll(const TArray<uint8>& data, bool reliable, bool ordered, QWRelayChannel channel)
{
	m_relayComms->send(data, everyoneButMe(), reliable, ordered, channel);
}
