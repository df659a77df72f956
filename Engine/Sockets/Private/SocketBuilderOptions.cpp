/*
 * Creates a socket through the platform's subsystem, then applies the requested options in a chain
 * that stops at the first refusal. A socket that fails part-way is destroyed here, so the caller
 * gets either a fully configured socket, which it must release, or null.
 */
#include "Common/SocketBuilderOptions.h"

#include "SocketSubsystem.h"
#include "Sockets.h"

namespace
{
	// Asks for a buffer size; a smaller grant is the system's right and no failure.
	bool ApplyBufferSize(FSocket& Socket, bool bReceive, int32 Size, const FString& Description)
	{
		// Counts as success without a system call, so 0 or less keeps the default size.
		if (Size <= 0) return true;
		int32 Granted = 0;
		const bool bSet = bReceive ? Socket.SetReceiveBufferSize(Size, Granted) : Socket.SetSendBufferSize(Size, Granted);
		if (bSet)
		{
			UE_LOG(LogSockets, Verbose, TEXT("%s: %s buffer of %d bytes asked, %d granted"), *Description,
				bReceive ? TEXT("receive") : TEXT("send"), Size, Granted);
		}
		return bSet;
	}
}

FSocket* FSocketBuilderOptions::Build(const FName& SocketType, const FString& Description) const
{
	ISocketSubsystem* Subsystem = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
	FSocket* Socket = Subsystem ? Subsystem->CreateSocket(SocketType, Description) : nullptr;
	if (!Socket) return nullptr;

	const TCHAR* Failed = nullptr;
	// Each step runs only if those before it passed, so Failed names the first refusal. Options
	// left at their defaults make no call.
	if (!bBlocking && !Socket->SetNonBlocking(true)) Failed = TEXT("make it non-blocking");
	else if (bReusable && !Socket->SetReuseAddr(true)) Failed = TEXT("allow address reuse");
	else if (bBroadcast && !Socket->SetBroadcast(true)) Failed = TEXT("allow broadcast");
	else if (!ApplyBufferSize(*Socket, true, ReceiveBufferSize, Description)) Failed = TEXT("set the receive buffer size");
	else if (!ApplyBufferSize(*Socket, false, SendBufferSize, Description)) Failed = TEXT("set the send buffer size");
	if (Failed)
	{
		UE_LOG(LogSockets, Warning, TEXT("%s: could not %s; no socket built"), *Description, Failed);
		Subsystem->DestroySocket(Socket);
		return nullptr;
	}
	return Socket;
}
