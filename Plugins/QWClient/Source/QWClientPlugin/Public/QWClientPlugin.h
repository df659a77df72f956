#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"

// Module start-up and the wrapper.
DECLARE_LOG_CATEGORY_EXTERN(LogQuarrow, Log, All);
// The request pipeline, uploads, the RTT link and the lobby's pings.
DECLARE_LOG_CATEGORY_EXTERN(LogQuarrowComms, Log, All);
// The relay link and its transports.
DECLARE_LOG_CATEGORY_EXTERN(LogQuarrowRelayComms, Log, All);

// The WebSocket adapter logs under "WinWebSocket" through a category private to each source
// file that uses it; this defines that file's instance.
#define QW_DEFINE_WINWEBSOCKET_LOG_CATEGORY() DEFINE_LOG_CATEGORY_STATIC(WinWebSocket, Log, All)

// The version of the client library, sent with every authentication and relay connection.
// A constant expression, so that other static initialisers may read it safely.
inline constexpr TCHAR QWClientLibraryVersion[] = TEXT("6.1.0");

class FQWClientPlugin : public IModuleInterface
{
public:
	virtual ~FQWClientPlugin() override = default;

	virtual void StartupModule() override;
	virtual void ShutdownModule() override;
};
