/*
 * Provides the process's one subsystem object and makes its sockets and addresses. CreateSocket
 * maps the type name to a native type, opens a descriptor, sets stream options and hands
 * descriptor and family to an FSocketPosix, which owns the descriptor from then on. The family
 * recorded there later decides how each target address is converted.
 */
#include "SocketSubsystemPosix.h"

#include "InternetAddrPosix.h"
#include "SocketPosix.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

DEFINE_LOG_CATEGORY(LogSockets);

namespace
{
	int SetOption(int Descriptor, int Level, int Option, int Value)
	{
		return setsockopt(Descriptor, Level, Option, &Value, sizeof(Value));
	}

	// A dual-stack IPv6 socket where the system has IPv6 and lets the socket
	// take IPv4 as well, an IPv4 one otherwise. Family tells which; -1 on failure.
	int OpenDescriptor(int NativeType, int& Family)
	{
		// SOCK_CLOEXEC keeps the descriptor from being inherited by programs started with exec.
		// IPV6_V6ONLY must be off, or the mapped addresses that ToNative builds for IPv4 targets
		// could not be reached.
		int Descriptor = ::socket(AF_INET6, NativeType | SOCK_CLOEXEC, 0);
		if (Descriptor >= 0 && SetOption(Descriptor, IPPROTO_IPV6, IPV6_V6ONLY, 0) != 0)
		{
			::close(Descriptor);
			// Sends a socket that cannot take IPv4 down the same fallback as a system without
			// IPv6.
			Descriptor = -1;
		}
		Family = AF_INET6;
		if (Descriptor < 0)
		{
			Descriptor = ::socket(AF_INET, NativeType | SOCK_CLOEXEC, 0);
			Family = AF_INET;
		}
		return Descriptor;
	}
}

ISocketSubsystem* ISocketSubsystem::Get(const FName& SubsystemName)
{
	// Built at the first call; the language makes that initialization thread-safe. The caller must
	// not delete the returned pointer.
	static FSocketSubsystemPosix Instance;
	if (SubsystemName.IsNone() || SubsystemName == PLATFORM_SOCKETSUBSYSTEM) return &Instance;
	return nullptr;
}

FSocket* FSocketSubsystemPosix::CreateSocket(const FName& SocketType, const FString& SocketDescription)
{
	int NativeType = 0;
	ESocketType Type = SOCKTYPE_Unknown;
	if (SocketType == NAME_Stream)
	{
		NativeType = SOCK_STREAM;
		Type = SOCKTYPE_Streaming;
	}
	else if (SocketType == NAME_DGram)
	{
		NativeType = SOCK_DGRAM;
		Type = SOCKTYPE_Datagram;
	}
	else
	{
		UE_LOG(LogSockets, Warning, TEXT("%s: no socket of type %s"), *SocketDescription, *SocketType.ToString());
		return nullptr;
	}

	int Family = AF_UNSPEC;
	const int Descriptor = OpenDescriptor(NativeType, Family);
	if (Descriptor < 0)
	{
		UE_LOG(LogSockets, Error, TEXT("%s: the system gave no socket: %s"), *SocketDescription, *FString(std::strerror(errno)));
		return nullptr;
	}
#ifdef SO_NOSIGPIPE
	SetOption(Descriptor, SOL_SOCKET, SO_NOSIGPIPE, 1);
#endif
	// A refusal is only logged, since the stream still works without the option.
	if (Type == SOCKTYPE_Streaming && SetOption(Descriptor, IPPROTO_TCP, TCP_NODELAY, 1) != 0)
	{
		UE_LOG(LogSockets, Warning, TEXT("%s: could not turn TCP_NODELAY on: %s"), *SocketDescription, *FString(std::strerror(errno)));
	}
	return new FSocketPosix(Descriptor, Family, Type, SocketDescription);
}

void FSocketSubsystemPosix::DestroySocket(FSocket* Socket)
{
	// The virtual destructor closes the descriptor; a null pointer does nothing.
	delete Socket;
}

TSharedRef<FInternetAddr> FSocketSubsystemPosix::CreateInternetAddr()
{
	return MakeShared<FInternetAddrPosix>();
}
