#pragma once

#include "CoreMinimal.h"
#include "IWebSocket.h"
#include "Modules/ModuleInterface.h"

DECLARE_LOG_CATEGORY_EXTERN(LogWebSockets, Log, All);

// The WebSockets module: makes WebSocket client connections, "ws://" and "wss://".
//
// Threading: the connections' I/O runs on the game thread, without blocking. Connect, Send and
// Close begin their I/O at once (a message is on its way when Send returns); a tick function
// registered with FEngineLoop (priority TickPriority) then drives every connection as far as it
// goes without waiting and queues the events it produced as game-thread tasks, which the same
// tick runs. A connection moves only while the engine ticks.
//
// TLS: the peer's certificate chain and its name (or IP address) are verified, against the
// authorities of the file given by SetCaFilePath, else against the system's.
//
// The module is registered with the module manager as "WebSockets". Get() serves one shared set
// of connections and settings, whichever module object it is reached through.
class FWebSocketsModule : public IModuleInterface
{
public:
	static constexpr int32 TickPriority = -90;

	FWebSocketsModule() = default;

	// The module, started on first use; shut down at exit or by ShutdownModule.
	static FWebSocketsModule& Get();

	// A socket for the URL, not yet connected; null when the URL is not a "ws://" or "wss://"
	// URL. Protocols are offered in the handshake (Sec-WebSocket-Protocol); the upgrade headers
	// are sent with it, except those whose name or value could break the request's lines, and
	// those that the handshake sets itself, which are dropped with a warning.
	TSharedPtr<IWebSocket> CreateWebSocket(const FString& Url, const FString& Protocol = FString());
	TSharedPtr<IWebSocket> CreateWebSocket(const FString& Url, const FString& Protocol, const TMap<FString, FString>& UpgradeHeaders);
	TSharedPtr<IWebSocket> CreateWebSocket(const FString& Url, const TArray<FString>& Protocols, const TMap<FString, FString>& UpgradeHeaders = TMap<FString, FString>());

	// Starts the I/O and the tick function if they are not running. Called by Get() and by
	// Connect after a shutdown.
	void StartupModule() override;
	// Ends every connection at once without delivering further events and removes the tick
	// function. Sockets that are still held stay safe to use; they connect again through a
	// restarted module.
	void ShutdownModule() override;
	bool IsRunning() const;

	// Settings, read when a socket connects.
	// A PEM file of trusted certificate authorities; empty uses the system's. The environment
	// variable QW_WS_CA_FILE gives the initial value.
	void SetCaFilePath(const FString& Path);
	FString GetCaFilePath() const;
	// Longest time for opening a connection (TCP, TLS and the upgrade) and for the closing
	// handshake (seconds, > 0; default 30).
	void SetConnectTimeout(float Seconds);
	float GetConnectTimeout() const;
	// Frame size of outgoing messages: a message longer than this is sent as several frames of
	// this size. 0 (the default) sends each message as one frame; values from 1 to 7 count as 8.
	void SetWriteFragmentSize(int32 Bytes);
	int32 GetWriteFragmentSize() const;
	// Largest fragment handed to OnRawMessage (> 0; default 65536): a longer incoming frame is
	// handed over in pieces of this size.
	void SetReceiveFragmentSize(int32 Bytes);
	int32 GetReceiveFragmentSize() const;
	// Largest incoming message (> 0; default 16 MiB); a longer one fails the connection (1009).
	void SetMaxMessageSize(int32 Bytes);
	int32 GetMaxMessageSize() const;

	// Connections whose I/O has not yet ended, including those of sockets already released that
	// are still closing.
	int32 GetNumActiveConnections() const;
};
