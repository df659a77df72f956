#pragma once

#include "CoreMinimal.h"

class QuarrowClient;

// The relay link of one client (game traffic between lobby members through a relay server).
// Owned by the client, which pumps it last in each tick and ends any relay session when
// communication is reset. This class holds the link's frame: until the link is built, it never
// opens a connection, so the pump and the clean-up have nothing to do.
class QWCLIENTPLUGIN_API QuarrowRelayComms
{
public:
	explicit QuarrowRelayComms(QuarrowClient* client);
	virtual ~QuarrowRelayComms();

	QuarrowRelayComms(const QuarrowRelayComms&) = delete;
	QuarrowRelayComms& operator=(const QuarrowRelayComms&) = delete;

	// The link's per-tick step, called from QuarrowClient::runCallbacks on the game thread.
	void RunCallbacks();

	// Closes and forgets the relay connection and its per-connection state.
	void socketCleanup();

private:
	[[maybe_unused]] QuarrowClient* m_client;
};
