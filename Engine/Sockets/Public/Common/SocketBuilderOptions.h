#pragma once

#include "CoreMinimal.h"
#include "SocketTypes.h"

class FSocket;

// What the TCP and UDP socket builders ask of a new socket. Buffer sizes of 0
// leave the system's.
struct FSocketBuilderOptions
{
	bool bBlocking = true;
	bool bReusable = false;
	bool bBroadcast = false;
	int32 ReceiveBufferSize = 0;
	int32 SendBufferSize = 0;

	// Makes a socket of the type and applies the options. Null when the socket
	// cannot be made or an option cannot be applied, with the reason in
	// LogSockets; the sizes the system grants for requested buffers are logged
	// at Verbose.
	FSocket* Build(const FName& SocketType, const FString& Description) const;
};
