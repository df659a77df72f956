#pragma once

#include "CoreMinimal.h"

DECLARE_LOG_CATEGORY_EXTERN(LogSockets, Log, All);

// The socket types that ISocketSubsystem::CreateSocket knows.
inline const FName NAME_Stream(TEXT("Stream"));
inline const FName NAME_DGram(TEXT("DGram"));

enum ESocketType
{
	SOCKTYPE_Unknown,
	SOCKTYPE_Datagram,
	SOCKTYPE_Streaming,
};

// What FSocket::GetConnectionState reports; see there for when each holds.
enum ESocketConnectionState
{
	SCS_NotConnected,
	SCS_Connected,
	SCS_ConnectionError,
};

namespace ESocketReceiveFlags
{
	enum Type
	{
		None = 0,
		// Leave the bytes (or the datagram) in the socket: the next receive returns them again.
		Peek = 1,
	};
}
