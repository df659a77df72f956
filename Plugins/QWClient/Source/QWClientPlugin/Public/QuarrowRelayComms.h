#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "QWRelayChannel.h"
#include "QWRelayConnectionType.h"
#include "Templates/Function.h"

#include <unordered_map>
#include <vector>

class IRelayConnectCallback;
class IRelaySocket;
class QuarrowClient;
class UQWBlueprintRelayCallProxyBase;
class UQWBlueprintRelaySystemCallProxyBase;

// The relay link of one client: game traffic between the members of a lobby through a relay
// server, over TCP, UDP or WebSocket (docs/RelayProtocol.md has the packets). Owned by the
// client, which pumps it last in each frame; QuarrowRelay is its public face.
//
// Everything that reaches the game is queued as an event and delivered by the next pump, in
// queue order, on the game thread. Over UDP the link acknowledges, resends and orders packets
// itself; over TCP and WebSocket it only numbers them. Nothing here locks, sleeps or has a thread.
class QWCLIENTPLUGIN_API QuarrowRelayComms
{
public:
	// The largest RELAY payload and the largest text body (CONNECT, END_MATCH), in bytes.
	static constexpr int MaxPayloadSize = 1024;
	// A net id names one of forty members; 40 stands for none in the lookups.
	static constexpr int MaxNetIds = 40;
	static constexpr int InvalidNetId = 40;
	// Control bytes, client to server.
	static constexpr uint8 CL2RS_CONNECT = 0;
	static constexpr uint8 CL2RS_DISCONNECT = 1;
	static constexpr uint8 CL2RS_RELAY = 2;
	static constexpr uint8 CL2RS_ACK = 3;
	static constexpr uint8 CL2RS_PING = 4;
	static constexpr uint8 CL2RS_RSMG_ACK = 5;
	static constexpr uint8 CL2RS_END_MATCH = 6;
	// Control bytes, server to client.
	static constexpr uint8 RS2CL_RSMG = 0;
	static constexpr uint8 RS2CL_DISCONNECT = 1;
	static constexpr uint8 RS2CL_RELAY = 2;
	static constexpr uint8 RS2CL_ACK = 3;
	static constexpr uint8 RS2CL_PONG = 4;
	// First resend interval of a reliable packet by channel, in milliseconds.
	static const double RELIABLE_RESEND_INTERVALS[4];
	// Reliable ordered packets that may wait for their turn: per stream (one more ends the
	// session), and over all streams together.
	static constexpr int MaxQueuedOutOfOrder = 600;
	static constexpr int MaxQueuedOutOfOrderTotal = 4096;
	// Incoming ordered streams (sender, flags and recipient field) that one session keeps track
	// of; a packet that would open one more ends the session.
	static constexpr int MaxIncomingOrderedStreams = 4096;

	struct ConnectOptions
	{
		FString host;
		int port = 0;
		FString passcode;
		FString lobbyId;
	};

	// One queued event. A recycled event keeps the fields that its new type does not set.
	struct Event
	{
		enum Type : int
		{
			ConnectSuccess = 0,
			Error = 1,
			Relay = 2,
			System = 3
		};
		int type = 0;
		// The connect whose callback hears a success or an error (see m_lastConnection).
		uint32 connection = 0;
		FString message;
		int netId = 0;
		TArray<uint8> data;
	};

	// One pooled packet: outgoing, the whole RELAY packet; incoming, the payload.
	struct Packet
	{
		int id = 0;
		int netId = 0;
		TArray<uint8> data;
		double resendInterval = 0.0;
		double lastResendTime = 0.0;
		double timeSent = 0.0;
	};

	// Recycles objects: alloc hands out a free one (contents as left) or makes one.
	template <typename T>
	struct Pool
	{
		TArray<T*> free;
		TArray<T*> all;
		static inline int32 allocCount = 0;

		Pool() = default;
		Pool(const Pool&) = delete;
		Pool& operator=(const Pool&) = delete;
		~Pool()
		{
			for (T* object : all)
			{
				delete object;
				--allocCount;
			}
		}
		T* alloc()
		{
			if (free.Num() > 0)
			{
				return free.Pop();
			}
			T* object = new T();
			++allocCount;
			all.Add(object);
			return object;
		}
		void release(T* object) { free.Add(object); }
		// Every object is free again. Only for objects that nothing else holds.
		void reset() { free = all; }
	};

	explicit QuarrowRelayComms(QuarrowClient* client);
	virtual ~QuarrowRelayComms();

	QuarrowRelayComms(const QuarrowRelayComms&) = delete;
	QuarrowRelayComms& operator=(const QuarrowRelayComms&) = delete;

	// Starts a connection (ending the current one). The callback, which may be null, receives
	// the outcome and every later error of this connection, and nothing of any other; it is not
	// owned, and hears what this connection queued even after a later connect (so it has to live
	// until the pump after that connect). A Blueprint connect proxy
	// (UQWBlueprintRelayConnectCallProxyBase) is the exception: the link releases it once its
	// session has ended and the error that ended it has been delivered (or muted after an end of
	// match), when the game closes the link kept after an end of match, when a later connect
	// replaces it, and with the link; once released it hears nothing more.
	void connect(QWRelayConnectionType connectionType, const FString& host, int port, const FString& passcode,
		const FString& lobbyId, IRelayConnectCallback* callback);
	// Asks the server to end this member's session (sends DISCONNECT) while connected; after the
	// server ended the match, closes the transport that was kept open.
	void disconnect();
	// Asks the server to end the match with the game's JSON text, while connected.
	void endMatch(const FString& jsonPayload);

	// The link's per-frame step, called from QuarrowClient::runCallbacks on the game thread.
	void RunCallbacks();

	// Ends the current connection, and closes a transport kept open after the end of a match
	// (releasing a Blueprint connect proxy of that match).
	void socketCleanup();

	// Sends one RELAY packet to the members whose bits (0 to 39) are set in recipients.
	void send(const TArray<uint8>& data, uint64 recipients, bool reliable, bool ordered, QWRelayChannel channel);
	// Sends a text body (DISCONNECT, END_MATCH, CONNECT) as UTF-8; false, with an error event,
	// when the text has more than MaxPayloadSize bytes.
	bool send(int controlByte, const FString& message);
	bool send(int controlByte, const TSharedRef<FJsonObject>& json);
	// The CONNECT request; stores the RTT connection id as the member's own.
	TSharedRef<FJsonObject> buildConnectionRequest();

	// Listeners of relay payloads and system messages (replacing the previous one unreleased).
	// A replaced listener is unrooted: nothing calls it any more.
	void registerRelayCallback(UQWBlueprintRelayCallProxyBase* callback);
	void registerSystemCallback(UQWBlueprintRelaySystemCallProxyBase* callback);
	// Unroots the registered listener and begins its destruction.
	void deregisterRelayCallback();
	void deregisterSystemCallback();

	bool isConnected() const { return m_isConnected; }
	int getPing() const { return m_ping; }
	int getNetId() const { return m_netId; }
	const FString& getOwnerProfileId() const { return m_ownerProfileId; }
	const FString& getOwnerCxId() const { return m_ownerCxId; }
	// Net id of a profile or connection id, or InvalidNetId.
	int getNetIdForProfileId(const FString& profileId) const;
	int getNetIdForCxId(const FString& cxId) const;
	// Profile or connection id of a net id, or an empty string.
	const FString& getProfileIdForNetId(int netId) const;
	const FString& getCxIdForNetId(int netId) const;

	// The text strictly between the first and the last colon of a connection id, or empty.
	static FString extractProfileIdFromCxId(const FString& cxId);
	// The name of a connection type in log lines and errors: "WEBSOCKET", "TCP", "UDP", or
	// "Unknown (N)" for a value without an enumerator.
	static FString connectionTypeName(QWRelayConnectionType connectionType);

private:
	friend class FRelayCommsTestPeer;

	void startConnection(QWRelayConnectionType connectionType, const FString& host, int port, const FString& passcode, const FString& lobbyId);
	void sendConnectRequest();
	void sendToTransport(const uint8* data, int size);
	void closeTransport();
	// The session part of a clean-up: the connection ends, but a transport kept open after the
	// end of a match stays open (only the game's own paths close that one).
	void endSession();
	// Forgets the packet ids, the reliable packets waiting for an ACK or their turn, and the
	// system messages seen; every pooled packet is free again.
	void clearPacketState();

	// A pooled event of the type for the session's connection, queued; the caller fills in the
	// fields of its type.
	Event* newEvent(int type);
	Event* newEvent(int type, uint32 connection);
	// A new connect: the previous connect's callback is kept for its events still to come (a
	// Blueprint proxy that the new callback replaces is released instead).
	void beginConnect(IRelayConnectCallback* callback);
	// Forgets the last connect's callback when it is a Blueprint connect proxy, and releases it
	// (unrooted, its destruction begun).
	void releaseConnectProxy();
	// The callback of a connect's events, or null, and whether its errors are muted (the end of
	// that connection's match).
	IRelayConnectCallback* callbackOf(uint32 connection, bool& muted) const;
	// Forgets the callbacks of past connects that no queued event names any more.
	void forgetPastCallbacks();
	void queueConnectSuccessEvent(const FString& message);
	void queueErrorEvent(const FString& message);
	void queueRelayEvent(int netId, const uint8* data, int size);
	void queueSystemEvent(const FString& message);
	void deliverEvents();

	// Ends the connection with an error event.
	void fail(const FString& message);

	// Bytes that arrived, appended to what is left of a packet cut by the stream.
	void onRecv(const uint8* data, int size);
	// A chunk taken from the transport: taken over whole, without a copy, when nothing is left
	// before it; chunk is given back an empty buffer.
	void onRecv(TArray<uint8>& chunk);
	void readBufferedPackets();
	void processPacket(const uint8* data, int size);
	void onRelay(const uint8* body, int size);
	void onAck(const uint8* body);
	void onRSMG(const uint8* body, int size);
	void resendReliables(double now);
	void addMember(int netId, const FString& cxId);
	// The last accepted id of an incoming ordered stream, made with the given value when the
	// stream is new; null (the session has ended) when no further stream may be opened.
	int* orderedStream(uint64 key, int previous);

	QuarrowClient* m_client;
	IRelaySocket* m_socket = nullptr;
	QWRelayConnectionType m_connectionType = QWRelayConnectionType::TCP;
	ConnectOptions m_connectOptions;
	bool m_isSocketConnected = false;
	bool m_resendConnectRequest = false;
	double m_lastConnectRequestTime = 0.0;
	bool m_isConnected = false;
	bool m_endMatchRequested = false;
	bool m_loggedWaitingForConnection = false;

	TArray<Event*> m_events;
	TArray<Event*> m_eventsToProcess;
	// Nesting of deliverEvents (a pump run from inside a callback).
	int m_deliveryDepth = 0;

	// Every connect gets the next number; the successes and errors of a connection name it, and
	// reach its callback only. m_sessionConnection is the connect whose session the state below
	// belongs to (a refused connect starts none).
	struct PastCallback
	{
		uint32 connection = 0;
		IRelayConnectCallback* callback = nullptr;
		// The end of that connection's match had been received when it was replaced.
		bool endMatch = false;
	};
	uint32 m_lastConnection = 0;
	uint32 m_sessionConnection = 0;
	TArray<PastCallback> m_pastCallbacks;
	// The callback of the last connect.
	IRelayConnectCallback* m_connectCallback = nullptr;
	UQWBlueprintRelayCallProxyBase* m_relayCallback = nullptr;
	UQWBlueprintRelaySystemCallProxyBase* m_systemCallback = nullptr;

	int m_ping = 999;
	double m_pingInterval = 1.0;
	double m_lastPingTime = 0.0;
	double m_lastRecvTime = 0.0;

	int m_netId = -1;
	FString m_cxId;
	FString m_ownerProfileId;
	FString m_ownerCxId;
	TMap<int, FString> m_netIdToCxId;
	TMap<FString, int> m_cxIdToNetId;
	TMap<int, FString> m_netIdToProfileId;
	TMap<FString, int> m_profileIdToNetId;
	TArray<int> m_rsmgHistory;

	std::unordered_map<uint64, int> m_sendPacketIds;
	std::unordered_map<uint64, int> m_recvPacketIds;
	std::unordered_map<uint64, Packet*> m_reliables;
	// Entries of m_reliables given back by ACKs, reused by later sends: a steady stream of
	// reliable packets allocates no entry per packet.
	std::vector<std::unordered_map<uint64, Packet*>::node_type> m_spareReliables;
	std::unordered_map<uint64, TArray<Packet*>> m_orderedReliablePackets;
	// Packets waiting in m_orderedReliablePackets, over all streams.
	int m_queuedOutOfOrder = 0;
	TArray<TMap<uint8, int>> m_trackedPacketIds;

	Pool<Event> m_eventPool;
	Pool<Packet> m_packetPool;
	// Received bytes not yet read as packets, and the chunk taken from the transport last.
	TArray<uint8> m_buffer;
	TArray<uint8> m_chunk;
	// Scratch space for the packets written in place.
	TArray<uint8> m_scratch;
	// Reliable packets sent again by the resend pass, over the comms' life.
	uint64 m_resendCount = 0;
	// Makes the transport of a connection instead of the sockets (set by tests only).
	TFunction<IRelaySocket*(QWRelayConnectionType)> m_transportFactory;
};
