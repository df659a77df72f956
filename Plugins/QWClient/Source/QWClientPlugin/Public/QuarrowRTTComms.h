#pragma once

#include "CoreMinimal.h"

class QuarrowClient;

// The RTT link of one client (the real-time event connection over WebSocket). Owned by the
// client, which pumps it after the request pipeline and stops it when communication is reset.
// This class holds the link's frame: until the link is built, it never connects, so the pump
// and the stop have nothing to do.
class QWCLIENTPLUGIN_API QuarrowRTTComms
{
public:
	explicit QuarrowRTTComms(QuarrowClient* client);
	virtual ~QuarrowRTTComms();

	QuarrowRTTComms(const QuarrowRTTComms&) = delete;
	QuarrowRTTComms& operator=(const QuarrowRTTComms&) = delete;

	// The link's per-tick step, called from QuarrowClient::runCallbacks on the game thread.
	void RunCallbacks();

	// Closes the link unless it is already disconnected or disconnecting.
	void disableRTT();

	// The connection id ("cxId") of the RTT link; empty until the link has connected.
	const FString& getConnectionId() const { return m_connectionId; }

private:
	friend class FRelayCommsTestPeer;

	[[maybe_unused]] QuarrowClient* m_client;
	FString m_connectionId;
};
