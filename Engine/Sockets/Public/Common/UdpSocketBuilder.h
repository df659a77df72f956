#pragma once

#include "CoreMinimal.h"
#include "Common/SocketBuilderOptions.h"

// Builds a UDP socket, not bound (the system binds it to a free port at its
// first send):
//   FSocket* Socket = FUdpSocketBuilder(TEXT("UDP Socket")).WithBroadcast().AsReusable()
//       .AsNonBlocking().WithReceiveBufferSize(2 * 1024 * 1024).Build();
// Blocking unless asked otherwise. A buffer size is a request: the system may
// grant another (see FSocket::SetReceiveBufferSize); the build does not fail for that.
class FUdpSocketBuilder
{
public:
	explicit FUdpSocketBuilder(const FString& InDescription) : Description(InDescription) {}

	FUdpSocketBuilder AsBlocking() const { FUdpSocketBuilder B(*this); B.Options.bBlocking = true; return B; }
	FUdpSocketBuilder AsNonBlocking() const { FUdpSocketBuilder B(*this); B.Options.bBlocking = false; return B; }
	FUdpSocketBuilder AsReusable() const { FUdpSocketBuilder B(*this); B.Options.bReusable = true; return B; }
	FUdpSocketBuilder WithBroadcast() const { FUdpSocketBuilder B(*this); B.Options.bBroadcast = true; return B; }
	FUdpSocketBuilder WithReceiveBufferSize(int32 Size) const { FUdpSocketBuilder B(*this); B.Options.ReceiveBufferSize = Size; return B; }
	FUdpSocketBuilder WithSendBufferSize(int32 Size) const { FUdpSocketBuilder B(*this); B.Options.SendBufferSize = Size; return B; }

	// Null when the socket cannot be made (the reason is in LogSockets).
	FSocket* Build() const { return Options.Build(NAME_DGram, Description); }
	operator FSocket*() const { return Build(); }

private:
	FString Description;
	FSocketBuilderOptions Options;
};
