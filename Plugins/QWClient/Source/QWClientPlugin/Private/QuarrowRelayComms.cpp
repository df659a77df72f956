#include "QuarrowRelayComms.h"

QuarrowRelayComms::QuarrowRelayComms(QuarrowClient* client)
	: m_client(client)
{
}

QuarrowRelayComms::~QuarrowRelayComms() = default;

void QuarrowRelayComms::RunCallbacks()
{
	// No relay connection is ever opened yet, so there is nothing to poll.
}

void QuarrowRelayComms::socketCleanup()
{
	// No connection and no per-connection state to forget.
}
