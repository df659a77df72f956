/*
 * Runs one relay session at a time over WebSocket, TCP or UDP. A connect creates the transport,
 * and RunCallbacks, called regularly, reads it, cuts the bytes into length-prefixed packets and
 * handles them. Handling a packet never calls the game directly: it queues events, which
 * deliverEvents hands out at the end of the pump. Over UDP the class also does its own
 * acknowledging, resending, duplicate filtering and ordering. Each connect attempt has a number,
 * stored in its events, so that late events still reach the callback they belong to. Sending game
 * data works only after the server has confirmed this member.
 */
#include "QuarrowRelayComms.h"

#include "BlueprintProxies/QWBlueprintRelayConnectCallProxyBase.h"

#include "BlueprintProxies/QWBlueprintRelayCallProxyBase.h"
#include "BlueprintProxies/QWBlueprintRelaySystemCallProxyBase.h"
#include "Containers/StringConv.h"
#include "HAL/PlatformTime.h"
#include "IRelayConnectCallback.h"
#include "IRelaySocket.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "QWClientPlugin.h"
#include "QuarrowClient.h"
#include "QuarrowRTT.h"
#include "RelayTCPSocket.h"
#include "RelayUDPSocket.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

#include "RelayWebSocket.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// First resend delays in milliseconds, indexed by the channel number. They are divided by 1000
// when a packet is stored, because all clock values here are in seconds.
const double QuarrowRelayComms::RELIABLE_RESEND_INTERVALS[4] = { 50.0, 50.0, 150.0, 500.0 };

namespace
{
	// Packet ids share a 16-bit field with four flag bits, which leaves 12 bits: ids run from 0 to
	// 4095 and then start again at 0.
	constexpr int MaxPacketId = 4096;
	constexpr int RsmgHistorySize = 50;
	constexpr double ConnectResendSeconds = 2.0;
	constexpr double UdpRecvTimeoutSeconds = 10.0;
	constexpr double ReliableGiveUpSeconds = 10.0;
	constexpr double MaxResendInterval = 0.5;
	// Two bytes of length, one control byte, two bytes of flags and packet id, and six bytes for
	// the recipients and sender.
	constexpr int RelayHeaderSize = 11;

	// Packet ids seen in three parts for ordering across the 12-bit wrap.
	bool isLow(int id) { return id < 1024; }
	bool isHigh(int id) { return id >= 3072; }

	// Numbers on the wire have the high byte first: 300 is written as 0x01, 0x2C.
	void writeU16(uint8* out, int value)
	{
		out[0] = static_cast<uint8>((value >> 8) & 0xFF);
		out[1] = static_cast<uint8>(value & 0xFF);
	}

	int readU16(const uint8* in) { return (static_cast<int>(in[0]) << 8) | in[1]; }

	// The bytes are copied in the machine's own order, which is enough because the key is only
	// compared with other keys made here. The memcpy also allows an unaligned address.
	uint64 readKey8(const uint8* in)
	{
		uint64 key = 0;
		std::memcpy(&key, in, sizeof(key));
		return key;
	}

	// The type is checked first because TryGetString would also convert a number or a boolean. On
	// failure the caller must not count on the output.
	bool readString(const FJsonObject& json, const TCHAR* key, FString& out)
	{
		const TSharedPtr<FJsonValue> value = json.TryGetField(key);
		return value.IsValid() && value->Type == EJson::String && value->TryGetString(out);
	}

	// A net id is a whole number from 0 to 39.
	bool readNetId(const FJsonObject& json, const TCHAR* key, int& out)
	{
		const TSharedPtr<FJsonValue> value = json.TryGetField(key);
		double number = 0.0;
		if (!value.IsValid() || value->Type != EJson::Number || !value->TryGetNumber(number))
		{
			return false;
		}
		// The range test is negated so that NaN fails as well. 39.0 passes, while 40, -1 and 3.5
		// are refused.
		if (!(number >= 0.0 && number < QuarrowRelayComms::MaxNetIds) || std::floor(number) != number)
		{
			return false;
		}
		out = static_cast<int>(number);
		return true;
	}

	// The getters return references, so an unknown key needs an empty string that outlives the
	// call.
	const FString& emptyString()
	{
		static const FString empty;
		return empty;
	}
}

QuarrowRelayComms::QuarrowRelayComms(QuarrowClient* client)
	: m_client(client)
{
	// One map per channel. onRelay indexes this array with the two channel bits without a further
	// check, so it must hold four entries at all times.
	m_trackedPacketIds.SetNum(4);
}

QuarrowRelayComms::~QuarrowRelayComms()
{
	socketCleanup();
	// Ending the session leaves the transport open in some states, so whatever is still there is
	// closed here. With no transport this does nothing.
	closeTransport();
	deregisterRelayCallback();
	deregisterSystemCallback();
	releaseConnectProxy();
	// Queued events belong to the pool, which frees them.
	m_events.Reset();
}

FString QuarrowRelayComms::connectionTypeName(QWRelayConnectionType connectionType)
{
	switch (connectionType)
	{
	case QWRelayConnectionType::WEBSOCKET: return TEXT("WEBSOCKET");
	case QWRelayConnectionType::TCP: return TEXT("TCP");
	case QWRelayConnectionType::UDP: return TEXT("UDP");
	default: return FString::Printf(TEXT("Unknown (%d)"), static_cast<int>(connectionType));
	}
}

// ---------------------------------------------------------------------------------------------
// Connection

void QuarrowRelayComms::connect(QWRelayConnectionType connectionType, const FString& host, int port, const FString& passcode,
	const FString& lobbyId, IRelayConnectCallback* callback)
{
	// A refused connect still gets a number of its own, and its error is queued rather than called
	// back from inside connect, so the caller hears of it in a later pump.
	if (!m_client->isAuthenticated() || m_client->isKillSwitchEngaged())
	{
		// No session comes of it: a session still running goes on, its events for its own callback.
		beginConnect(callback);
		newEvent(Event::Error, m_lastConnection)->message = TEXT("Connect called before Authenticate. Disabling Relay.");
		return;
	}
	if (m_isSocketConnected)
	{
		// The old session has to end before beginConnect and startConnection overwrite the state
		// it is described by.
		endSession();
	}
	beginConnect(callback);
	// The session state is this connect's from here on; the replaced session's end of match
	// still mutes the errors it queued.
	for (PastCallback& past : m_pastCallbacks)
	{
		// The replaced session is not always the newest past entry. If session 1 was running and
		// connect 2 was refused, connect 3 adds an entry for 2, yet it is entry 1 that needs the
		// current end-of-match flag.
		if (past.connection == m_sessionConnection)
		{
			past.endMatch = m_endMatchRequested;
		}
	}
	// Set before startConnection, since an error queued in there is tagged with this number. The
	// flag saved above is also cleared in there, so the order matters twice.
	m_sessionConnection = m_lastConnection;
	startConnection(connectionType, host, port, passcode, lobbyId);
}

void QuarrowRelayComms::startConnection(QWRelayConnectionType connectionType, const FString& host, int port, const FString& passcode,
	const FString& lobbyId)
{
	m_connectionType = connectionType;
	m_connectOptions.host = host;
	m_connectOptions.port = port;
	m_connectOptions.passcode = passcode;
	m_connectOptions.lobbyId = lobbyId;

	// 999 is both the value reported before the first PONG and the upper limit of a measured ping.
	m_ping = 999;
	m_netId = -1;
	m_ownerProfileId.Empty();
	m_ownerCxId.Empty();
	m_netIdToCxId.Empty();
	m_cxIdToNetId.Empty();
	m_netIdToProfileId.Empty();
	m_profileIdToNetId.Empty();
	clearPacketState();
	// The event pool is left alone: queued events, and those a pump is delivering while a
	// callback connects, are still to be delivered, and every delivered event returns to it.
	m_endMatchRequested = false;
	m_trackedPacketIds.Reset();
	m_trackedPacketIds.SetNum(4);
	m_buffer.Reset();
	m_loggedWaitingForConnection = false;
	// A transport kept open after the end of a match.
	closeTransport();

	UE_LOG(LogQuarrowRelayComms, Log, TEXT("Connecting with socket type: %s"), *connectionTypeName(connectionType));

	const double now = FPlatformTime::Seconds();
	// WebSocket and TCP send the connect request at once, while UDP leaves it to the pump. In
	// either case the session counts as connected only when the server's CONNECT message for this
	// member arrives.
	switch (connectionType)
	{
	case QWRelayConnectionType::WEBSOCKET:
#if QW_HAS_RELAY_WEBSOCKET
		// The comms object owns the transport, whether it comes from the factory or from new, and
		// closeTransport deletes it. A factory must therefore return an object that can be
		// deleted.
		m_socket = m_transportFactory ? m_transportFactory(connectionType) : new Quarrow::RelayWebSocket(host, port, false, m_client);
		m_lastConnectRequestTime = now;
		m_lastRecvTime = now;
		m_isSocketConnected = true;
		sendConnectRequest();
		break;
#else
		fail(FString::Printf(TEXT("Protocol Unimplemented %s"), *connectionTypeName(connectionType)));
		return;
#endif
	case QWRelayConnectionType::TCP:
		UE_LOG(LogQuarrowRelayComms, Log, TEXT("Creating TCP Socket Connection to %s:%d"), *host, port);
		m_socket = m_transportFactory ? m_transportFactory(connectionType) : new Quarrow::RelayTCPSocket(host, port);
		m_lastRecvTime = now;
		// Set before the request is sent: if the request is too big, fail calls endSession, which
		// does nothing while this flag is false and would leave the new transport open.
		m_isSocketConnected = true;
		sendConnectRequest();
		m_lastConnectRequestTime = now;
		break;
	case QWRelayConnectionType::UDP:
		UE_LOG(LogQuarrowRelayComms, Log, TEXT("Creating UDP Socket Connection"));
		m_socket = m_transportFactory ? m_transportFactory(connectionType) : new Quarrow::RelayUDPSocket(host, port);
		m_lastRecvTime = now;
		m_lastConnectRequestTime = now;
		m_isSocketConnected = true;
		// No request goes out here. The pump sends one when updateConnection brings the socket up,
		// and repeats it whenever more than 2 seconds have passed since the last, until the server
		// confirms.
		m_resendConnectRequest = true;
		break;
	default:
		fail(FString::Printf(TEXT("Protocol Unimplemented %s"), *connectionTypeName(connectionType)));
		break;
	}
}

void QuarrowRelayComms::sendConnectRequest()
{
	send(CL2RS_CONNECT, buildConnectionRequest());
}

TSharedRef<FJsonObject> QuarrowRelayComms::buildConnectionRequest()
{
	// Remembered because onRSMG compares it with the ids in system messages to tell this member
	// from the others. The id is fetched again for each request, resends included.
	m_cxId = m_client->getRTTService()->getRTTConnectionId();
	TSharedRef<FJsonObject> json = MakeShared<FJsonObject>();
	json->SetStringField(TEXT("lobbyId"), m_connectOptions.lobbyId);
	json->SetStringField(TEXT("cxId"), m_cxId);
	json->SetStringField(TEXT("passcode"), m_connectOptions.passcode);
	json->SetStringField(TEXT("version"), QuarrowClient::s_quarrowClientVersion);
	return json;
}

// While connected this only asks the server to end the session. Local state stays as it is until
// the server's answer, or a time-out, reaches fail. After the end of a match there is nobody to
// ask, so the kept transport is closed directly.
void QuarrowRelayComms::disconnect()
{
	if (m_isConnected)
	{
		send(CL2RS_DISCONNECT, FString());
	}
	else if (m_endMatchRequested)
	{
		socketCleanup();
	}
}

// The match does not end here. The session is closed when the server sends back its END_MATCH
// system message.
void QuarrowRelayComms::endMatch(const FString& jsonPayload)
{
	if (m_isConnected)
	{
		send(CL2RS_END_MATCH, jsonPayload);
	}
}

// May run while a packet is being handled or a pump is under way, so code that continues
// afterwards has to test m_socket again. Calling it twice is harmless because the pointer is
// cleared.
void QuarrowRelayComms::closeTransport()
{
	if (m_socket)
	{
		m_socket->close();
		delete m_socket;
		m_socket = nullptr;
		UE_LOG(LogQuarrowRelayComms, Log, TEXT("Socket Destroyed"));
	}
}

void QuarrowRelayComms::socketCleanup()
{
	if (!m_isSocketConnected && m_endMatchRequested)
	{
		// After the end of a match the transport was kept open; the game's clean-up closes it
		// now, and nothing will report to that match's Blueprint proxy any more.
		closeTransport();
		// If a later connect was refused in the meantime, the current proxy belongs to that one
		// and may still have its error waiting in the queue, so it must not be released here.
		if (m_sessionConnection == m_lastConnection)
		{
			releaseConnectProxy();
		}
		return;
	}
	endSession();
}

// Ends the session without telling the game; callers that want a report use fail. A second call
// returns at once, because the first one clears m_isSocketConnected.
void QuarrowRelayComms::endSession()
{
	if (!m_isSocketConnected)
	{
		return;
	}
	m_isConnected = false;
	m_isSocketConnected = false;
	m_resendConnectRequest = false;
	// After END_MATCH the transport stays open until a clean-up or the next connect closes it. The
	// flag must therefore be set before this method is called.
	if (!m_endMatchRequested)
	{
		if (!m_socket)
		{
			UE_LOG(LogQuarrowRelayComms, Log, TEXT("Socket Socket pointer is null"));
			UE_LOG(LogQuarrowRelayComms, Log, TEXT("Socket Destroyed"));
		}
		closeTransport();
	}
	clearPacketState();
}

// The maps hold plain pointers to packets owned by the pool, so they are emptied before the pool
// is reset. Any packet pointer or map reference held by a caller is dead after this. The spare map
// nodes can stay, because their key and packet are overwritten before reuse.
void QuarrowRelayComms::clearPacketState()
{
	m_sendPacketIds.clear();
	m_recvPacketIds.clear();
	m_reliables.clear();
	m_orderedReliablePackets.clear();
	m_queuedOutOfOrder = 0;
	m_rsmgHistory.Reset();
	m_packetPool.reset();
}

// Because this empties the packet maps and may delete the transport, callers in the middle of
// using either must return right after it. Whether the error is muted is decided on delivery, not
// here.
void QuarrowRelayComms::fail(const FString& message)
{
	// After the end of a match the error is muted and the kept transport stays open.
	endSession();
	queueErrorEvent(message);
}

// Numbers start at 1, and 0 means that no connect has been made. The previous attempt moves to the
// past list so that its queued events still find their callback.
void QuarrowRelayComms::beginConnect(IRelayConnectCallback* callback)
{
	if (m_lastConnection != 0)
	{
		PastCallback past;
		past.connection = m_lastConnection;
		past.endMatch = m_lastConnection == m_sessionConnection && m_endMatchRequested;
		past.callback = m_connectCallback;
		// A Blueprint proxy that is being replaced is destroyed, which clears m_connectCallback,
		// so the past entry then records null and its remaining events go nowhere. Another kind of
		// callback survives and still hears them. Passing the same callback again must not destroy
		// it.
		if (m_connectCallback != callback)
		{
			releaseConnectProxy();
			past.callback = m_connectCallback;
		}
		m_pastCallbacks.Add(past);
	}
	++m_lastConnection;
	m_connectCallback = callback;
}

void QuarrowRelayComms::releaseConnectProxy()
{
	// Only Blueprint proxies are destroyed here; other callbacks belong to whoever passed them in,
	// and a null pointer fails the cast too.
	if (auto* proxy = dynamic_cast<UQWBlueprintRelayConnectCallProxyBase*>(m_connectCallback))
	{
		m_connectCallback = nullptr;
		// One proxy may have served several connects, so each past entry that names it is cleared
		// before it is destroyed.
		for (PastCallback& past : m_pastCallbacks)
		{
			if (past.callback == proxy)
			{
				past.callback = nullptr;
			}
		}
		proxy->RemoveFromRoot();
		proxy->ConditionalBeginDestroy();
	}
}

// Returns null for a connect that is no longer on record, which makes deliverEvents drop the
// event.
IRelayConnectCallback* QuarrowRelayComms::callbackOf(uint32 connection, bool& muted) const
{
	IRelayConnectCallback* callback = nullptr;
	muted = false;
	if (connection == m_lastConnection)
	{
		callback = m_connectCallback;
	}
	else
	{
		for (const PastCallback& past : m_pastCallbacks)
		{
			if (past.connection == connection)
			{
				callback = past.callback;
				muted = past.endMatch;
			}
		}
	}
	// For the session whose state is loaded, the live flag replaces the stored one, since the
	// match may have ended after the entry was made.
	if (connection == m_sessionConnection)
	{
		muted = m_endMatchRequested;
	}
	return callback;
}

void QuarrowRelayComms::forgetPastCallbacks()
{
	m_pastCallbacks.RemoveAll([this](const PastCallback& past)
	{
		// This session can still queue events, for example a late error, so its entry stays even
		// when none is waiting.
		if (past.connection == m_sessionConnection)
		{
			return false;
		}
		for (const Event* event : m_events)
		{
			if (event->connection == past.connection)
			{
				return false;
			}
		}
		return true;
	});
}

void QuarrowRelayComms::registerRelayCallback(UQWBlueprintRelayCallProxyBase* callback)
{
	// Replacing a proxy only takes the old one out of the root set and leaves it to garbage
	// collection, while deregistering also starts its destruction. Registering the same proxy
	// again keeps it rooted.
	if (m_relayCallback && m_relayCallback != callback)
	{
		m_relayCallback->RemoveFromRoot();
	}
	m_relayCallback = callback;
}

void QuarrowRelayComms::registerSystemCallback(UQWBlueprintRelaySystemCallProxyBase* callback)
{
	if (m_systemCallback && m_systemCallback != callback)
	{
		m_systemCallback->RemoveFromRoot();
	}
	m_systemCallback = callback;
}

void QuarrowRelayComms::deregisterRelayCallback()
{
	if (m_relayCallback)
	{
		m_relayCallback->RemoveFromRoot();
		m_relayCallback->ConditionalBeginDestroy();
		m_relayCallback = nullptr;
	}
}

void QuarrowRelayComms::deregisterSystemCallback()
{
	if (m_systemCallback)
	{
		m_systemCallback->RemoveFromRoot();
		m_systemCallback->ConditionalBeginDestroy();
		m_systemCallback = nullptr;
	}
}

// ---------------------------------------------------------------------------------------------
// Events

QuarrowRelayComms::Event* QuarrowRelayComms::newEvent(int type, uint32 connection)
{
	// Events come from a pool and are reused, so the caller fills in the fields that its event
	// type uses before the next pump.
	Event* event = m_eventPool.alloc();
	event->type = type;
	event->connection = connection;
	m_events.Add(event);
	return event;
}

QuarrowRelayComms::Event* QuarrowRelayComms::newEvent(int type)
{
	// Uses the session's number, not the latest one: after a refused connect 2, an error of the
	// still running session 1 must go to the callback of 1.
	return newEvent(type, m_sessionConnection);
}

void QuarrowRelayComms::queueConnectSuccessEvent(const FString& message)
{
	newEvent(Event::ConnectSuccess)->message = message;
}

void QuarrowRelayComms::queueErrorEvent(const FString& message)
{
	newEvent(Event::Error)->message = message;
}

// The payload pointer leads into the receive buffer or a waiting packet, and both are reused
// before the event is delivered, so the bytes must be copied.
void QuarrowRelayComms::queueRelayEvent(int netId, const uint8* data, int size)
{
	Event* event = newEvent(Event::Relay);
	event->netId = netId;
	// Copied in (a pooled event keeps its buffer), not zeroed first and then overwritten.
	event->data.Reset();
	event->data.Append(data, size);
}

void QuarrowRelayComms::queueSystemEvent(const FString& message)
{
	newEvent(Event::System)->message = message;
}

void QuarrowRelayComms::deliverEvents()
{
	if (m_events.Num() == 0)
	{
		// Past entries may go only when no delivery is under way. A nested pump sees an empty
		// queue while the outer batch still holds events that need those entries.
		if (m_deliveryDepth == 0 && m_pastCallbacks.Num() > 0)
		{
			forgetPastCallbacks();
		}
		return;
	}
	// A batch of its own, so that a pump run from inside a callback finds only the events
	// queued since; events queued by a callback wait for the next pump.
	TArray<Event*> batch;
	// The two swaps pass array storage around: the batch first takes the spare array, then trades
	// it for the queued events, leaving m_events empty but with room already allocated.
	std::swap(batch, m_eventsToProcess);
	batch.Reset();
	std::swap(batch, m_events);
	++m_deliveryDepth;
	// The last connect, when this batch held an error of it.
	uint32 erroredConnection = 0;
	for (Event* event : batch)
	{
		bool muted = false;
		switch (event->type)
		{
		case Event::ConnectSuccess:
			// The callback is looked up for each event, because an earlier callback in this batch
			// may have started a new connect. Success is delivered even when the match has since
			// ended; muting applies to errors.
			if (IRelayConnectCallback* callback = callbackOf(event->connection, muted))
			{
				callback->relayConnectSuccess(event->message);
			}
			break;
		case Event::Error:
			// Noted even if the error turns out to be muted or has no callback, since it decides
			// below whether the proxy can be released.
			if (event->connection == m_lastConnection)
			{
				erroredConnection = event->connection;
			}
			if (IRelayConnectCallback* callback = callbackOf(event->connection, muted); callback && !muted)
			{
				if (m_client->isLoggingEnabled())
				{
					UE_LOG(LogQuarrowRelayComms, Log, TEXT("Relay: %s"), *event->message);
				}
				callback->relayConnectFailure(event->message);
			}
			break;
		case Event::Relay:
			if (m_relayCallback)
			{
				m_relayCallback->relayCallback(event->netId, event->data);
			}
			break;
		case Event::System:
			if (m_systemCallback)
			{
				m_systemCallback->relaySystemCallback(event->message);
			}
			break;
		default:
			break;
		}
		// Released only after the callback has returned, because the callback works on references
		// into the event.
		m_eventPool.release(event);
	}
	batch.Reset();
	--m_deliveryDepth;
	// The last connect's session has ended (or never began) and its Blueprint proxy has heard
	// why: nothing reports to it any more. A connect made by a callback of this batch brings its
	// own proxy, which hears its own error first.
	const bool sessionRuns = m_sessionConnection == m_lastConnection && m_isSocketConnected;
	if (erroredConnection != 0 && erroredConnection == m_lastConnection && !sessionRuns)
	{
		releaseConnectProxy();
	}
	if (m_deliveryDepth == 0 && m_pastCallbacks.Num() > 0)
	{
		forgetPastCallbacks();
	}
	// Keep the array's storage for the next pump unless a nested pump took it.
	if (m_eventsToProcess.Num() == 0)
	{
		std::swap(batch, m_eventsToProcess);
	}
}

// ---------------------------------------------------------------------------------------------
// Pump

void QuarrowRelayComms::RunCallbacks()
{
	// Almost any step below can close and delete the transport through fail, which is why m_socket
	// is tested again before each one.
	if (m_socket)
	{
		const double now = FPlatformTime::Seconds();
		m_socket->update();
		// What arrived is read first, also when the link has just closed: the server's last
		// packets before a close (a DISCONNECT, an END_MATCH) are not lost.
		while (m_socket && m_socket->take(m_chunk))
		{
			onRecv(m_chunk);
		}
		if (m_socket && m_socket->isConnected())
		{
			const bool udp = m_connectionType == QWRelayConnectionType::UDP;
			if (m_socket && udp && m_resendConnectRequest && now - m_lastConnectRequestTime > ConnectResendSeconds)
			{
				UE_LOG(LogQuarrowRelayComms, Log, TEXT("RelayComms Resending connect request"));
				m_lastConnectRequestTime = now;
				sendConnectRequest();
			}
			// Pings begin as soon as the transport is up. Each carries the last measured ping, so
			// after a measurement of 42 ms the last two bytes are 0x00, 0x2A, and before any
			// measurement they hold 999.
			if (m_socket && now - m_lastPingTime >= m_pingInterval)
			{
				m_lastPingTime = FPlatformTime::Seconds();
				uint8 ping[5];
				writeU16(ping, 5);
				ping[2] = CL2RS_PING;
				writeU16(ping + 3, m_ping);
				sendToTransport(ping, 5);
			}
			if (m_socket && udp)
			{
				resendReliables(now);
			}
			// Any received bytes restart this clock. The variable now was read before the packets
			// were, so right after a packet the difference is not positive and cannot trip the
			// limit.
			if (m_socket && udp && now - m_lastRecvTime > UdpRecvTimeoutSeconds)
			{
				// A transport kept after the end of a match stays open through the time-out: its
				// (muted) error comes once per silent period, not once per frame.
				m_lastRecvTime = now;
				fail(TEXT("Relay Socket Timeout!"));
			}
		}
		else if (m_socket && m_socket->isValid())
		{
			// Said once per connection attempt, not once per frame while waiting.
			if (!m_loggedWaitingForConnection)
			{
				m_loggedWaitingForConnection = true;
				UE_LOG(LogQuarrowRelayComms, Log, TEXT("RelayComms Socket valid but not connected - updating connection"));
			}
			m_socket->updateConnection();
			if (m_socket->isConnected())
			{
				m_isSocketConnected = true;
				if (m_client->isLoggingEnabled())
				{
					UE_LOG(LogQuarrowRelayComms, Log, TEXT("Relay Socket Connected"));
				}
				// WebSocket and TCP had their request sent when the transport was created, so only
				// UDP sends it at this point.
				if (m_connectionType == QWRelayConnectionType::UDP)
				{
					sendConnectRequest();
					m_resendConnectRequest = true;
					m_lastConnectRequestTime = now;
				}
			}
		}
		else if (m_socket)
		{
			// socketCleanup also closes a transport kept after the end of a match, so this is
			// reported once.
			if (m_isSocketConnected || m_endMatchRequested)
			{
				fail(TEXT("Relay Socket Error: failed to connect - invalid socket"));
			}
			// fail leaves the transport open after the end of a match, so the invalid one is
			// dropped here in each case.
			closeTransport();
		}
	}
	// Runs without a transport too, otherwise the error of a refused or failed connect would never
	// be delivered.
	deliverEvents();
}

void QuarrowRelayComms::sendToTransport(const uint8* data, int size)
{
	if (m_socket)
	{
		m_socket->send(data, size);
	}
}

// ---------------------------------------------------------------------------------------------
// Sending

bool QuarrowRelayComms::send(int controlByte, const FString& message)
{
	// The limit applies to the UTF-8 bytes, which can be more than the number of characters.
	const FTCHARToUTF8 utf8(message);
	const int textSize = utf8.Length();
	if (textSize > MaxPayloadSize)
	{
		// Cutting the text would send invalid JSON; the request is refused instead.
		if (controlByte == CL2RS_CONNECT)
		{
			fail(FString::Printf(TEXT("Relay Error: CONNECT request is too big %d > max %d"), textSize, MaxPayloadSize));
		}
		else
		{
			queueErrorEvent(FString::Printf(TEXT("Relay Error: Message is too big %d > max %d"), textSize, MaxPayloadSize));
		}
		return false;
	}
	m_scratch.SetNum(3 + textSize);
	// The length counts its own two bytes and the control byte, so a DISCONNECT without text is
	// three bytes long with 0x00, 0x03 in front.
	writeU16(m_scratch.GetData(), 3 + textSize);
	m_scratch[2] = static_cast<uint8>(controlByte);
	if (textSize > 0)
	{
		std::memcpy(m_scratch.GetData() + 3, utf8.Get(), static_cast<size_t>(textSize));
	}
	sendToTransport(m_scratch.GetData(), m_scratch.Num());
	return true;
}

bool QuarrowRelayComms::send(int controlByte, const TSharedRef<FJsonObject>& json)
{
	FString text;
	FJsonSerializer::Serialize(json, TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&text));
	return send(controlByte, text);
}

void QuarrowRelayComms::send(const TArray<uint8>& data, uint64 recipients, bool reliable, bool ordered, QWRelayChannel channel)
{
	// Game data sent before the server has confirmed this member is dropped without an error.
	if (!m_isConnected)
	{
		return;
	}
	if (data.Num() > MaxPayloadSize)
	{
		// Unlike an oversized text message, an oversized game packet ends the whole session.
		fail(FString::Printf(TEXT("Relay Error: Packet is too big %d > max %d"), data.Num(), MaxPayloadSize));
		return;
	}
	const int channelBits = static_cast<int>(channel) & 3;
	// The top four bits hold reliable, ordered and the channel. A reliable, ordered packet on
	// channel 2 gives 0xE000, and with id 5 the field becomes 0xE005.
	const int flags = (reliable ? 0x8000 : 0) | (ordered ? 0x4000 : 0) | (channelBits << 12);

	Packet* packet = m_packetPool.alloc();
	TArray<uint8>& bytes = packet->data;
	// The header's room, then the payload copied in behind it (a pooled packet keeps its buffer).
	bytes.SetNum(RelayHeaderSize);
	bytes.Append(data.GetData(), data.Num());
	uint8* out = bytes.GetData();
	writeU16(out, bytes.Num());
	out[2] = CL2RS_RELAY;
	// A reused buffer may hold old bytes here, and the loop below only sets bits. Forty recipient
	// bits fill the first five bytes and the sixth stays 0.
	std::memset(out + 5, 0, 6);
	uint64 field = 0;
	for (int netId = 0; netId < MaxNetIds; ++netId)
	{
		if ((recipients >> netId) & 1)
		{
			// Net id 0 is the highest bit of the first byte. Net id 10 lands in the second byte as
			// 0x80 >> 2 = 0x20, and in the 40-bit field as bit 29, so both forms have the same
			// order.
			out[5 + netId / 8] |= static_cast<uint8>(0x80 >> (netId % 8));
			field |= uint64(1) << (39 - netId);
		}
	}
	const uint64 key = (static_cast<uint64>(flags >> 12) << 60) | (field << 8);
	// Each combination of flags, channel and recipients counts its own ids. A new key starts at 0,
	// which matches the receiver's starting assumption, and 4095 is followed by 0.
	int& nextId = m_sendPacketIds[key];
	const int id = nextId;
	nextId = (id + 1) % MaxPacketId;
	writeU16(out + 3, flags | id);
	sendToTransport(out, bytes.Num());

	// TCP and WebSocket deliver reliably by themselves, so only UDP packets are kept for
	// resending; the others go straight back to the pool.
	if (reliable && m_connectionType == QWRelayConnectionType::UDP)
	{
		const double now = FPlatformTime::Seconds();
		packet->id = id;
		packet->timeSent = now;
		packet->lastResendTime = now;
		packet->resendInterval = RELIABLE_RESEND_INTERVALS[channelBits] / 1000.0;
		// The key is the eight header bytes from flags to the end of the recipients. An
		// acknowledgement carries the same eight bytes, so onAck finds the packet without parsing
		// them.
		const uint64 reliableKey = readKey8(out + 3);
		const auto found = m_reliables.find(reliableKey);
		// The same key comes up again only when the ids have gone once round all 4096 values with
		// the old packet still unacknowledged. The new packet then takes its place.
		if (found != m_reliables.end())
		{
			m_packetPool.release(found->second);
			found->second = packet;
		}
		else if (!m_spareReliables.empty())
		{
			// Map nodes taken out by onAck are filled again here, which saves an allocation for
			// each reliable packet.
			auto entry = std::move(m_spareReliables.back());
			m_spareReliables.pop_back();
			entry.key() = reliableKey;
			entry.mapped() = packet;
			m_reliables.insert(std::move(entry));
		}
		else
		{
			m_reliables.emplace(reliableKey, packet);
		}
	}
	else
	{
		m_packetPool.release(packet);
	}
}

void QuarrowRelayComms::resendReliables(double now)
{
	for (auto& entry : m_reliables)
	{
		Packet* packet = entry.second;
		// Counted from the first send, which resends do not change. The method must return after
		// fail, since the map being walked has just been emptied.
		if (now - packet->timeSent > ReliableGiveUpSeconds)
		{
			fail(TEXT("Relay disconnected, too many packet lost"));
			return;
		}
		if (now - packet->lastResendTime >= packet->resendInterval)
		{
			packet->lastResendTime = now;
			// The delay grows by a quarter each time up to half a second: on channel 0 it goes 50
			// ms, 62.5 ms, 78.1 ms and so on, while channel 3 starts at the limit.
			packet->resendInterval = std::min(packet->resendInterval * 1.25, MaxResendInterval);
			++m_resendCount;
			sendToTransport(packet->data.GetData(), packet->data.Num());
		}
	}
}

// ---------------------------------------------------------------------------------------------
// Receiving

void QuarrowRelayComms::onRecv(const uint8* data, int size)
{
	m_buffer.Append(data, size);
	readBufferedPackets();
}

void QuarrowRelayComms::onRecv(TArray<uint8>& chunk)
{
	// The bytes are the comms' own before any packet is handled (handling one may destroy the
	// transport), so the packets after a clean-up are still read from here. A datagram, or a
	// stream's chunk that begins with a packet, needs no copy.
	if (m_buffer.Num() == 0)
	{
		std::swap(m_buffer, chunk);
	}
	else
	{
		m_buffer.Append(chunk);
	}
	chunk.Reset();
	readBufferedPackets();
}

void QuarrowRelayComms::readBufferedPackets()
{
	// Even an incomplete packet counts as a sign of life for the UDP time-out.
	m_lastRecvTime = FPlatformTime::Seconds();
	int offset = 0;
	// Packets are cut off while a whole one is present. With 14 bytes holding a packet of 5 and
	// the start of one of 11, the first is handled, the 9 bytes left are too few, and they move to
	// the front to wait for more.
	while (m_buffer.Num() - offset >= 2)
	{
		const int length = readU16(m_buffer.GetData() + offset);
		if (length < 3)
		{
			// No control byte: the stream cannot be cut any further.
			m_buffer.Reset();
			// The buffer is emptied first so that the unusable bytes are not read again. A length
			// of 0 would otherwise keep the loop in place forever.
			fail(FString::Printf(TEXT("Relay Recv Error: Packet length %d is smaller than 3 bytes"), length));
			return;
		}
		if (m_buffer.Num() - offset < length)
		{
			break;
		}
		// The pointer leads into m_buffer. That holds because handling a packet only queues
		// events, so no callback can start a connect and reset the buffer during the loop.
		processPacket(m_buffer.GetData() + offset, length);
		offset += length;
	}
	if (offset > 0)
	{
		m_buffer.RemoveAt(0, offset);
	}
}

void QuarrowRelayComms::processPacket(const uint8* data, int size)
{
	// The caller has made sure of at least three bytes; each case below checks whatever more it
	// reads. A packet that fails its check ends the session.
	const int controlByte = data[2];
	switch (controlByte)
	{
	case RS2CL_RSMG:
		if (size < 5)
		{
			fail(TEXT("Relay Recv Error: RSMG cannot be smaller than 5 bytes"));
			return;
		}
		onRSMG(data + 3, size - 3);
		return;
	case RS2CL_DISCONNECT:
		fail(TEXT("Relay: Disconnected by server"));
		return;
	case RS2CL_RELAY:
		if (size < RelayHeaderSize)
		{
			fail(TEXT("Relay Recv Error: RELAY cannot be smaller than 11 bytes"));
			return;
		}
		onRelay(data + 3, size - 3);
		return;
	case RS2CL_ACK:
		if (size < RelayHeaderSize)
		{
			fail(TEXT("Relay Recv Error: ACK cannot be smaller than 11 bytes"));
			return;
		}
		if (m_connectionType == QWRelayConnectionType::UDP)
		{
			onAck(data + 3);
		}
		return;
	case RS2CL_PONG:
	{
		// A PONG's content is not read: the ping is the time since the last PING was sent, held
		// between 0 and 999.
		const double elapsedMs = (FPlatformTime::Seconds() - m_lastPingTime) * 1000.0;
		// Whole milliseconds, truncated (a hair of slack keeps 12.0 from reading as 11.999...).
		m_ping = static_cast<int>(std::min(999.0, std::max(0.0, std::floor(elapsedMs + 1e-6))));
		return;
	}
	default:
		fail(FString::Printf(TEXT("Relay Recv Error: Unknown control byte: %d"), controlByte));
		return;
	}
}

void QuarrowRelayComms::onAck(const uint8* body)
{
	const auto found = m_reliables.find(readKey8(body));
	// An acknowledgement for a packet that is no longer waiting, such as a repeated one, is
	// ignored.
	if (found != m_reliables.end())
	{
		m_packetPool.release(found->second);
		m_spareReliables.push_back(m_reliables.extract(found));
	}
}

void QuarrowRelayComms::onRelay(const uint8* body, int size)
{
	const int flags = readU16(body);
	const int id = flags & 0xFFF;
	const int channel = (flags >> 12) & 3;
	const bool ordered = (flags & 0x4000) != 0;
	const bool reliable = (flags & 0x8000) != 0;
	// The last of the six address bytes names the sender in a received packet.
	const int netId = body[7];
	const uint8* payload = body + 8;
	const int payloadSize = size - 8;
	if (netId >= MaxNetIds)
	{
		UE_LOG(LogQuarrowRelayComms, Warning, TEXT("Relay: dropped a RELAY packet from net id %d, which no member can have"), netId);
		return;
	}
	// The stream transports already keep order and lose nothing, so acknowledgements and id checks
	// are skipped.
	if (m_connectionType != QWRelayConnectionType::UDP)
	{
		queueRelayEvent(netId, payload, payloadSize);
		return;
	}
	// Acknowledged before any duplicate check: if the first acknowledgement was lost, the repeated
	// packet must be answered as well or the sender would go on resending it.
	if (reliable)
	{
		uint8 ack[RelayHeaderSize];
		writeU16(ack, RelayHeaderSize);
		ack[2] = CL2RS_ACK;
		std::memcpy(ack + 3, body, 8);
		sendToTransport(ack, RelayHeaderSize);
	}
	if (!ordered)
	{
		queueRelayEvent(netId, payload, payloadSize);
		return;
	}

	// The stream the packet belongs to: its channel and delivery flags, recipients and sender.
	uint64 key = static_cast<uint64>(flags >> 12) << 60;
	// Puts the recipients in bits 8 to 47 and the sender in the lowest byte, the layout send uses
	// for its own counters, where the sender byte is 0.
	for (int i = 2; i < 8; ++i)
	{
		key |= static_cast<uint64>(body[i]) << (8 * (7 - i));
	}
	// With no history the stream is treated as if 4095 had just arrived, so the first id expected
	// is 0.
	int previous = MaxPacketId - 1;
	const auto known = m_recvPacketIds.find(key);
	int* accepted = known != m_recvPacketIds.end() ? &known->second : nullptr;
	if (accepted)
	{
		previous = *accepted;
	}
	// An id announced by NET_ID applies to the sender's next ordered packet on this channel. It is
	// used once and then removed, and it overrides what the stream had recorded.
	if (int* tracked = m_trackedPacketIds[channel].Find(static_cast<uint8>(netId)))
	{
		previous = *tracked;
		m_trackedPacketIds[channel].Remove(static_cast<uint8>(netId));
		UE_LOG(LogQuarrowRelayComms, Log, TEXT("Found tracked packetId for channel: %d netId: %d which was %d"), channel, netId, previous);
		// The stream continues from the tracked id whether or not this packet is next in turn.
		if (!accepted && !(accepted = orderedStream(key, previous)))
		{
			return;
		}
		*accepted = previous;
	}

	// A plain comparison fails at the wrap. After 4094, id 3 is new although it is smaller; after
	// 5, id 4090 is a leftover from before the wrap although it is larger. An equal id is a
	// duplicate and is dropped.
	const bool stale = isHigh(id) && isLow(previous);
	const bool isNew = !stale && (id > previous || (isHigh(previous) && isLow(id)));
	if (!isNew)
	{
		return;
	}
	if (!accepted && !(accepted = orderedStream(key, previous)))
	{
		return;
	}
	// Unreliable ordered packets never wait for a gap to fill. After 5, id 9 is delivered at once,
	// and a late 7 is then dropped.
	if (!reliable)
	{
		*accepted = id;
		queueRelayEvent(netId, payload, payloadSize);
		return;
	}

	// The packet in turn may release others. If 4 was the last and 6, 7 and 9 are waiting, the
	// arrival of 5 delivers 5, 6 and 7, while 9 goes on waiting for 8.
	if (id == (previous + 1) % MaxPacketId)
	{
		*accepted = id;
		queueRelayEvent(netId, payload, payloadSize);
		const auto waiting = m_orderedReliablePackets.find(key);
		if (waiting == m_orderedReliablePackets.end())
		{
			return;
		}
		TArray<Packet*>& queue = waiting->second;
		int delivered = 0;
		while (delivered < queue.Num() && queue[delivered]->id == (*accepted + 1) % MaxPacketId)
		{
			Packet* next = queue[delivered++];
			queueRelayEvent(next->netId, next->data.GetData(), next->data.Num());
			*accepted = next->id;
			m_packetPool.release(next);
		}
		if (delivered > 0)
		{
			queue.RemoveAt(0, delivered);
			m_queuedOutOfOrder -= delivered;
		}
		return;
	}

	// Streams with waiting packets are among the ordered streams counted, so this map is bounded
	// by their limit too.
	TArray<Packet*>& queue = m_orderedReliablePackets[key];
	// A gap that is never filled would let the queue grow without end, so the session is given up.
	// fail empties the map that this queue reference leads into, hence the immediate return.
	if (queue.Num() > MaxQueuedOutOfOrder || m_queuedOutOfOrder >= MaxQueuedOutOfOrderTotal)
	{
		fail(TEXT("Relay disconnected, too many queued out of order packets."));
		return;
	}
	// Finds the place that keeps the queue in delivery order, with ids after the wrap behind those
	// before it. With 4094, 4095 and 2 waiting, id 1 passes the two high ids and goes in front of
	// 2; id 4093 goes to the very front.
	int place = queue.Num();
	for (int i = 0; i < queue.Num(); ++i)
	{
		const int waiting = queue[i]->id;
		// A resent packet that is already waiting; it has been acknowledged above and nothing more
		// is needed.
		if (waiting == id)
		{
			return;
		}
		if (!isHigh(id))
		{
			if (isLow(id) && isHigh(waiting))
			{
				continue;
			}
			if (waiting >= id)
			{
				place = i;
				break;
			}
		}
		else if (isLow(waiting) || waiting >= id)
		{
			place = i;
			break;
		}
	}
	Packet* packet = m_packetPool.alloc();
	packet->id = id;
	packet->netId = netId;
	packet->data.Reset();
	packet->data.Append(payload, payloadSize);
	queue.Insert(packet, place);
	// Counts waiting packets over all streams, so each insertion and removal has to adjust it.
	++m_queuedOutOfOrder;
}

// Opens a stream that has no entry yet, starting after the given id. On null the session has
// already ended, and the caller must stop handling the packet.
int* QuarrowRelayComms::orderedStream(uint64 key, int previous)
{
	// The recipient field is part of the key, so a member could open streams without end.
	if (m_recvPacketIds.size() >= static_cast<size_t>(MaxIncomingOrderedStreams))
	{
		fail(TEXT("Relay disconnected, too many ordered streams."));
		return nullptr;
	}
	return &m_recvPacketIds.emplace(key, previous).first->second;
}

// ---------------------------------------------------------------------------------------------
// System messages and membership

void QuarrowRelayComms::addMember(int netId, const FString& cxId)
{
	// Fills the lookups in both directions from one connection id, so they change together. A
	// member's DISCONNECT does not remove its entries; they last until the next connect clears
	// them.
	const FString profileId = extractProfileIdFromCxId(cxId);
	UE_LOG(LogQuarrowRelayComms, Log, TEXT("m_netIdToCxId.Add(%i, %s)"), netId, *cxId);
	m_netIdToCxId.Add(netId, cxId);
	m_cxIdToNetId.Add(cxId, netId);
	m_netIdToProfileId.Add(netId, profileId);
	m_profileIdToNetId.Add(profileId, netId);
}

void QuarrowRelayComms::onRSMG(const uint8* body, int size)
{
	const int messageId = readU16(body);
	// The text has no terminating zero, so the length is passed along; it is what remains after
	// the two-byte message id.
	const FUTF8ToTCHAR converted(reinterpret_cast<const ANSICHAR*>(body + 2), size - 2);
	const FString text(converted.Length(), converted.Get());
	if (m_client->isLoggingEnabled())
	{
		UE_LOG(LogQuarrowRelayComms, Log, TEXT("RELAY System Msg: %s"), *text);
	}

	// As with game packets, the acknowledgement goes out before the duplicate check. The last 50
	// message ids are remembered, so a repeated system message is answered but not acted on twice.
	if (m_connectionType == QWRelayConnectionType::UDP)
	{
		uint8 ack[5];
		writeU16(ack, 5);
		ack[2] = CL2RS_RSMG_ACK;
		writeU16(ack + 3, messageId);
		sendToTransport(ack, 5);
		if (m_rsmgHistory.Contains(messageId))
		{
			return;
		}
		m_rsmgHistory.Add(messageId);
		while (m_rsmgHistory.Num() > RsmgHistorySize)
		{
			m_rsmgHistory.RemoveAt(0);
		}
	}

	TSharedPtr<FJsonObject> json;
	// Text that is not a JSON object ends the session, whereas a known message with missing fields
	// is only dropped below.
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(text), json) || !json.IsValid())
	{
		fail(TEXT("Invalid Json in RSMG packet"));
		return;
	}

	FString op;
	if (!readString(*json, TEXT("op"), op))
	{
		// Nothing to act on; the game still sees the message.
		queueSystemEvent(text);
		return;
	}
	auto dropMalformed = [&op]()
	{
		UE_LOG(LogQuarrowRelayComms, Warning, TEXT("Relay: dropped a malformed %s system message"), *op);
	};

	if (op == TEXT("CONNECT"))
	{
		FString cxId;
		if (!readString(*json, TEXT("cxId"), cxId))
		{
			dropMalformed();
			return;
		}
		// This member's own CONNECT confirms only a connection that is still under way: after a
		// packet of the same read ended the session, or after the end of the match, it is read
		// like another member's.
		const bool own = m_isSocketConnected && cxId == m_cxId;
		int netId = 0;
		if (!readNetId(*json, TEXT("netId"), netId))
		{
			if (own)
			{
				// The member could never be addressed: the attempt ends rather than waits.
				fail(TEXT("Relay Recv Error: CONNECT for this member has no usable netId"));
				return;
			}
			dropMalformed();
			return;
		}
		addMember(netId, cxId);
		if (own)
		{
			// No owner named (or not as a string): none is known yet.
			FString ownerCxId;
			readString(*json, TEXT("ownerCxId"), ownerCxId);
			m_netId = netId;
			m_ownerCxId = ownerCxId;
			m_ownerProfileId = extractProfileIdFromCxId(ownerCxId);
			// Makes the first ping after the confirmation wait a full interval.
			m_lastPingTime = FPlatformTime::Seconds();
			m_isConnected = true;
			m_resendConnectRequest = false;
			// Queued ahead of the system event, so the game hears of the successful connect before
			// it sees the message itself.
			queueConnectSuccessEvent(text);
		}
		queueSystemEvent(text);
	}
	else if (op == TEXT("NET_ID"))
	{
		int netId = 0;
		FString cxId;
		if (!readNetId(*json, TEXT("netId"), netId) || !readString(*json, TEXT("cxId"), cxId))
		{
			dropMalformed();
			return;
		}
		const TArray<TSharedPtr<FJsonValue>>* ids = nullptr;
		if (json->TryGetArrayField(TEXT("orderedPacketIds"), ids) && ids)
		{
			if (ids->Num() > 4)
			{
				UE_LOG(LogQuarrowRelayComms, Warning, TEXT("Relay: NET_ID for net id %d lists %d ordered packet ids; only the first 4 channels exist"), netId, ids->Num());
			}
			// The position in the array is the channel. For net id 3, [0, 17] sets nothing on
			// channel 0 and records 17 on channel 1, so the next packet in turn there is 18.
			for (int channel = 0; channel < std::min(ids->Num(), 4); ++channel)
			{
				double number = 0.0;
				const TSharedPtr<FJsonValue>& value = (*ids)[channel];
				if (!value.IsValid() || value->Type != EJson::Number || !value->TryGetNumber(number))
				{
					continue;
				}
				// Packet ids are 12-bit; anything else cannot continue a stream.
				if (!(number >= 1.0 && number < MaxPacketId))
				{
					continue;
				}
				const int packetId = static_cast<int>(number);
				m_trackedPacketIds[channel].Add(static_cast<uint8>(netId), packetId);
				UE_LOG(LogTemp, Display, TEXT("Added tracked packetId %d for netId %d at channel %d"), packetId, netId, channel);
			}
		}
		addMember(netId, cxId);
		queueSystemEvent(text);
	}
	else if (op == TEXT("MIGRATE_OWNER"))
	{
		FString cxId;
		if (!readString(*json, TEXT("cxId"), cxId))
		{
			dropMalformed();
			return;
		}
		m_ownerCxId = cxId;
		m_ownerProfileId = extractProfileIdFromCxId(cxId);
		queueSystemEvent(text);
	}
	else if (op == TEXT("DISCONNECT"))
	{
		FString cxId;
		if (!readString(*json, TEXT("cxId"), cxId))
		{
			dropMalformed();
			return;
		}
		// When this member is the one disconnected, the session ends and the game gets an error in
		// place of the system message.
		if (cxId == m_cxId)
		{
			fail(TEXT("Disconnected by server"));
			return;
		}
		queueSystemEvent(text);
	}
	else if (op == TEXT("END_MATCH"))
	{
		// Set before endSession, which would otherwise close the transport. From here on this
		// session's errors are muted as well.
		m_endMatchRequested = true;
		endSession();
		UE_LOG(LogTemp, Display, TEXT("END_MATCH triggered"));
		queueSystemEvent(text);
	}
	else
	{
		queueSystemEvent(text);
	}
}

// Returns what lies between the first and the last colon: "a:b:c" gives "b", and "a:b:c:d" gives
// "b:c". With fewer than two colons the result is empty.
FString QuarrowRelayComms::extractProfileIdFromCxId(const FString& cxId)
{
	const int32 first = cxId.Find(TEXT(":"));
	if (first == INDEX_NONE)
	{
		return FString();
	}
	int32 last = INDEX_NONE;
	cxId.FindLastChar(TEXT(':'), last);
	if (last <= first)
	{
		return FString();
	}
	return cxId.Mid(first + 1, last - first - 1);
}

// Member lookups answer from the maps that CONNECT and NET_ID messages fill, so a player is
// unknown until the server has named it.
int QuarrowRelayComms::getNetIdForProfileId(const FString& profileId) const
{
	const int* netId = m_profileIdToNetId.Find(profileId);
	return netId ? *netId : InvalidNetId;
}

int QuarrowRelayComms::getNetIdForCxId(const FString& cxId) const
{
	const int* netId = m_cxIdToNetId.Find(cxId);
	return netId ? *netId : InvalidNetId;
}

const FString& QuarrowRelayComms::getProfileIdForNetId(int netId) const
{
	// The returned reference may lead into the map, so it should be copied if it is needed after a
	// pump or a new connect, both of which can change the map.
	const FString* profileId = m_netIdToProfileId.Find(netId);
	return profileId ? *profileId : emptyString();
}

const FString& QuarrowRelayComms::getCxIdForNetId(int netId) const
{
	const FString* cxId = m_netIdToCxId.Find(netId);
	return cxId ? *cxId : emptyString();
}
