#pragma once

#include "CoreMinimal.h"
#include "IPAddress.h"
#include "SocketTypes.h"

class FSocket;

// The name of the platform's socket subsystem, the one over POSIX sockets.
#define PLATFORM_SOCKETSUBSYSTEM FName(TEXT("POSIX"))

// Makes sockets and addresses. One instance lives for the whole process;
// Get may be called from any thread.
class ISocketSubsystem
{
public:
	// The platform's subsystem for NAME_None or PLATFORM_SOCKETSUBSYSTEM;
	// null for any other name.
	static ISocketSubsystem* Get(const FName& SubsystemName = NAME_None);

	virtual ~ISocketSubsystem() = default;

	// A new, blocking socket of type NAME_Stream (TCP) or NAME_DGram (UDP),
	// neither bound nor connected; the description names it in log lines. Null,
	// with the reason in LogSockets, for another type or when the system has no
	// socket to give. Release it with DestroySocket (or delete).
	virtual FSocket* CreateSocket(const FName& SocketType, const FString& SocketDescription) = 0;
	virtual void DestroySocket(FSocket* Socket) = 0;

	// A new address without an IP, port 0.
	virtual TSharedRef<FInternetAddr> CreateInternetAddr() = 0;
};
