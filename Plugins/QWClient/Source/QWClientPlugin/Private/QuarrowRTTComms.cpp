#include "QuarrowRTTComms.h"

QuarrowRTTComms::QuarrowRTTComms(QuarrowClient* client)
	: m_client(client)
{
}

QuarrowRTTComms::~QuarrowRTTComms() = default;

void QuarrowRTTComms::RunCallbacks()
{
	// No connection is ever opened yet, so there is nothing to poll.
}

void QuarrowRTTComms::disableRTT()
{
	// Never connected: already disconnected, nothing to close or report.
}
