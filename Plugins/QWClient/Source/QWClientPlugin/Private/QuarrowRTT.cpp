/*
 * Forwards the public RTT calls to the shared comms object, which holds the connection state, the
 * proxy and the listeners. Listener calls differ only in the service name they pass as the key.
 */
#include "QuarrowRTT.h"

#include "QuarrowRTTComms.h"
#include "ServiceName.h"

// The client is the owner; everything goes through its RTT comms, so the service keeps only those.
QuarrowRTT::QuarrowRTT(QuarrowRTTComms* comms, QuarrowClient* /*client*/)
	: m_commsRTT(comms)
{
}

// Sends the registration request alone: the reply goes to this callback, so no socket is opened as
// it is by enableRTT.
void QuarrowRTT::requestClientConnection(IServerCallback* callback) { m_commsRTT->requestClientConnection(callback); }
void QuarrowRTT::enableRTT(QWRTTConnectionType connectionType, UQWRTTProxy* proxy) { m_commsRTT->enableRTT(connectionType, proxy); }
void QuarrowRTT::disableRTT() { m_commsRTT->disableRTT(); }
// False while still connecting; an open socket is not enough until the connect answer has been
// handled.
bool QuarrowRTT::isRTTEnabled() const { return m_commsRTT->getConnectionStatus() == QWRTTConnectionStatus::CONNECTED; }
QWRTTConnectionStatus QuarrowRTT::getConnectionStatus() const { return m_commsRTT->getConnectionStatus(); }
// Refers to the comms' own string, which a disconnect empties, so copy it to keep it.
const FString& QuarrowRTT::getRTTConnectionId() const { return m_commsRTT->getConnectionId(); }
// Values below 1 are ignored, and a later connect answer overwrites this setting.
void QuarrowRTT::setRTTHeartBeatSeconds(int32 seconds) { m_commsRTT->setHeartbeatSeconds(static_cast<double>(seconds)); }

void QuarrowRTT::deregisterAllRTTCallbacks() { m_commsRTT->deregisterAllRTTCallbacks(); }
// One listener per service: a new one replaces the old, and null is ignored.
void QuarrowRTT::registerRTTEventCallback(UQWBlueprintRTTCallProxyBase* listener) { m_commsRTT->registerRTTCallback(ServiceName::Event, listener); }
void QuarrowRTT::deregisterRTTEventCallback() { m_commsRTT->deregisterRTTCallback(ServiceName::Event); }
void QuarrowRTT::registerRTTChatCallback(UQWBlueprintRTTCallProxyBase* listener) { m_commsRTT->registerRTTCallback(ServiceName::Chat, listener); }
void QuarrowRTT::deregisterRTTChatCallback() { m_commsRTT->deregisterRTTCallback(ServiceName::Chat); }
void QuarrowRTT::registerRTTMessagingCallback(UQWBlueprintRTTCallProxyBase* listener) { m_commsRTT->registerRTTCallback(ServiceName::Messaging, listener); }
void QuarrowRTT::deregisterRTTMessagingCallback() { m_commsRTT->deregisterRTTCallback(ServiceName::Messaging); }
void QuarrowRTT::registerRTTPresenceCallback(UQWBlueprintRTTCallProxyBase* listener) { m_commsRTT->registerRTTCallback(ServiceName::Presence, listener); }
void QuarrowRTT::deregisterRTTPresenceCallback() { m_commsRTT->deregisterRTTCallback(ServiceName::Presence); }
void QuarrowRTT::registerRTTLobbyCallback(UQWBlueprintRTTCallProxyBase* listener) { m_commsRTT->registerRTTCallback(ServiceName::Lobby, listener); }
void QuarrowRTT::deregisterRTTLobbyCallback() { m_commsRTT->deregisterRTTCallback(ServiceName::Lobby); }
