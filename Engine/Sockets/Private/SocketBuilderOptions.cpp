#include "Common/SocketBuilderOptions.h"

#include "SocketSubsystem.h"
#include "Sockets.h"

FSocket* FSocketBuilderOptions::Build(const FName& SocketType, const FString& Description) const
{
	ISocketSubsystem* Subsystem = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
	FSocket* Socket = Subsystem ? Subsystem->CreateSocket(SocketType, Description) : nullptr;
	if (!Socket) return nullptr;

	const TCHAR* Failed = nullptr;
	int32 Granted = 0;
	if (!bBlocking && !Socket->SetNonBlocking(true)) Failed = TEXT("make it non-blocking");
	else if (bReusable && !Socket->SetReuseAddr(true)) Failed = TEXT("allow address reuse");
	else if (bBroadcast && !Socket->SetBroadcast(true)) Failed = TEXT("allow broadcast");
	else if (ReceiveBufferSize > 0)
	{
		if (!Socket->SetReceiveBufferSize(ReceiveBufferSize, Granted)) Failed = TEXT("set the receive buffer size");
		else UE_LOG(LogSockets, Verbose, TEXT("%s: receive buffer %d bytes asked, %d granted"), *Description, ReceiveBufferSize, Granted);
	}
	if (!Failed && SendBufferSize > 0)
	{
		if (!Socket->SetSendBufferSize(SendBufferSize, Granted)) Failed = TEXT("set the send buffer size");
		else UE_LOG(LogSockets, Verbose, TEXT("%s: send buffer %d bytes asked, %d granted"), *Description, SendBufferSize, Granted);
	}
	if (Failed)
	{
		UE_LOG(LogSockets, Warning, TEXT("%s: could not %s; no socket built"), *Description, Failed);
		Subsystem->DestroySocket(Socket);
		return nullptr;
	}
	return Socket;
}
