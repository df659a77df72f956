#pragma once

#include "CoreMinimal.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class FBeastWebSocket;
class FWebSocketsIo;

// Where a socket connects and what its handshake carries, checked when the socket is made.
struct FWebSocketAddress
{
	bool bSecure = false;
	// Without the brackets of an IPv6 literal.
	std::string Host;
	uint16 Port = 0;
	// Path and query, at least "/".
	std::string Target;
	// The Host header: the host, with its port unless it is the scheme's default.
	std::string HostHeader;
	std::vector<std::string> Protocols;
	std::vector<std::pair<std::string, std::string>> Headers;
	// "wss://host:port": what log lines and error texts name. Never the path or the query, which
	// can carry credentials.
	std::string Display;
};

// The module's settings as they were when a socket connected.
struct FWebSocketOptions
{
	std::string CaFile;
	double ConnectTimeoutSeconds = 30.0;
	size_t WriteFragmentSize = 0;
	size_t ReceiveFragmentSize = 64 * 1024;
	size_t MaxMessageSize = 16 * 1024 * 1024;
};

struct FOutgoingMessage
{
	std::string Bytes;
	bool bText = false;
	// Reported through OnMessageSent once written, when anyone listens.
	std::optional<FString> SentText;
};

struct FIncomingMessage
{
	// The room the message was read into: its first Size bytes are the message (the room may be
	// longer, from an earlier message).
	std::string Bytes;
	size_t Size = 0;
	// The sizes of its fragments, in order; they add up to Size. Empty when the message is one
	// fragment.
	std::vector<size_t> Fragments;
	bool bText = false;
};

// The I/O of one connection attempt of a socket, from the first connect to the end of the
// connection. It reports to its socket through game-thread tasks, and only while the socket
// exists. Pending I/O holds the connection, so a socket can go at any time: its connection then
// closes politely on its own (or stops opening) and frees itself.
//
// Game thread only, like the I/O that drives it.
class FWebSocketConnection : public std::enable_shared_from_this<FWebSocketConnection>
{
public:
	static std::shared_ptr<FWebSocketConnection> Create(const std::shared_ptr<FWebSocketsIo>& Io,
		const FWebSocketAddress& Address, const FWebSocketOptions& Options, std::weak_ptr<FBeastWebSocket> Owner);

	virtual ~FWebSocketConnection();
	FWebSocketConnection(const FWebSocketConnection&) = delete;
	FWebSocketConnection& operator=(const FWebSocketConnection&) = delete;

	virtual void Start() = 0;
	virtual void Send(FOutgoingMessage&& Message) = 0;
	// Code and reason are valid to send (the socket checked them).
	virtual void Close(uint16 Code, std::string Reason) = 0;
	// The socket is gone: close politely if open, stop opening otherwise; report nothing.
	virtual void Abandon() = 0;
	// The module is shutting down and no handler runs any more: frees the transport at once.
	virtual void Shutdown() = 0;

	bool WasShutDown() const { return bShutDown; }

protected:
	FWebSocketConnection(const std::shared_ptr<FWebSocketsIo>& InIo, std::weak_ptr<FBeastWebSocket> InOwner);

	// Queues Deliver(socket, connection) as a game-thread task; it runs only if the socket still
	// exists then and the module has not shut down meanwhile.
	template <typename FDeliver>
	void Report(FDeliver&& Deliver);
	void ReportConnected();
	void ReportConnectionError(std::string Error);
	void ReportClosed(int32 Code, std::string Reason, bool bWasClean);
	void ReportMessage(FIncomingMessage&& Message);
	// Room to read an incoming message into: a string that held an earlier message, once that was
	// delivered, else a new one. Reusing the room spares a large message fresh memory (whose pages
	// the system would fault in again) and a small one an allocation.
	std::string TakeMessageRoom();
	void ReportSent(FString Text);

	// The connection counts as active from Start until it has ended.
	void BeginActive();
	void EndActive();

	std::shared_ptr<FWebSocketsIo> Io;
	std::weak_ptr<FBeastWebSocket> Owner;
	bool bAbandoned = false;
	bool bShutDown = false;

private:
	void KeepMessageRoom(std::string&& Room);

	bool bActive = false;
	// Strings that held delivered messages, their bytes left as they are (they are written over,
	// not cleared first): as many as a burst of messages read in one tick needs, within limits.
	static constexpr size_t MaxSpareRooms = 1024;
	static constexpr size_t MaxSpareBytes = 16 * 1024 * 1024;
	std::vector<std::string> SpareRooms;
	size_t SpareBytes = 0;
};
