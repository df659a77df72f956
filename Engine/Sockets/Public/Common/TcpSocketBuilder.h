#pragma once

#include "CoreMinimal.h"
#include "Common/SocketBuilderOptions.h"

// Builds a TCP socket, neither bound nor connected:
//   FSocket* Socket = FTcpSocketBuilder(TEXT("TCP Socket")).AsReusable().AsNonBlocking().Build();
// Blocking unless asked otherwise; the system's buffer sizes; TCP_NODELAY on.
class FTcpSocketBuilder
{
public:
	explicit FTcpSocketBuilder(const FString& InDescription) : Description(InDescription) {}

	FTcpSocketBuilder AsBlocking() const { FTcpSocketBuilder B(*this); B.Options.bBlocking = true; return B; }
	FTcpSocketBuilder AsNonBlocking() const { FTcpSocketBuilder B(*this); B.Options.bBlocking = false; return B; }
	FTcpSocketBuilder AsReusable() const { FTcpSocketBuilder B(*this); B.Options.bReusable = true; return B; }

	// Null when the socket cannot be made (the reason is in LogSockets).
	FSocket* Build() const { return Options.Build(NAME_Stream, Description); }
	operator FSocket*() const { return Build(); }

private:
	FString Description;
	FSocketBuilderOptions Options;
};
