/*
 * Drives one descriptor and, for streams, a state that Connect moves from Idle to Connecting,
 * Connected or Failed and that Close resets. Nothing runs in the background here: the state
 * advances only inside calls, where the Update methods poll without waiting and Fail records a
 * loss. Datagram sockets leave the state at Idle and skip those steps. A Descriptor of -1 marks a
 * closed socket, which the methods test before they touch the system.
 */
#include "SocketPosix.h"

#include "InternetAddrPosix.h"

#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#ifndef MSG_NOSIGNAL
#define MSG_NOSIGNAL 0 // the descriptor has SO_NOSIGPIPE instead
#endif

namespace
{
	bool WouldBlock(int Error)
	{
		// EINTR belongs here because an interrupted call moved no bytes: the connection is intact
		// and the caller can just try again.
		return Error == EAGAIN || Error == EWOULDBLOCK || Error == EINTR;
	}

	int PendingSocketError(int Descriptor)
	{
		// Reading SO_ERROR also clears it, so the value must be used at once; a second read would
		// give 0.
		int Error = 0;
		socklen_t Len = sizeof(Error);
		if (getsockopt(Descriptor, SOL_SOCKET, SO_ERROR, &Error, &Len) != 0) return errno;
		return Error;
	}

	// The events of the descriptor now, without waiting; 0 when none.
	short PollNow(int Descriptor, short Events)
	{
		// poll reports POLLERR and POLLHUP even when they are not asked for. A poll that itself
		// fails counts as no events, which leaves the state for the next call to settle.
		pollfd P{Descriptor, Events, 0};
		return poll(&P, 1, 0) > 0 ? P.revents : 0;
	}

	int ToNativeFlags(ESocketReceiveFlags::Type Flags)
	{
		return (Flags & ESocketReceiveFlags::Peek) ? MSG_PEEK : 0;
	}

	bool IsValidBuffer(const void* Data, int32 Size)
	{
		// Refusing negative sizes matters because the callers cast to size_t, where -1 would
		// become a huge length.
		return Size >= 0 && (Data || Size == 0);
	}
}

FSocketPosix::FSocketPosix(int InDescriptor, int InFamily, ESocketType InSocketType, const FString& InSocketDescription)
	: FSocket(InSocketType, InSocketDescription), Descriptor(InDescriptor), Family(InFamily)
{
}

FSocketPosix::~FSocketPosix()
{
	Close();
}

bool FSocketPosix::Close()
{
	// Makes a repeated close harmless, such as the destructor's after an explicit Close; the
	// system may have given the old number to another descriptor by then.
	if (Descriptor < 0) return false;
	::close(Descriptor);
	Descriptor = -1;
	Stream = EStream::Idle;
	return true;
}

void FSocketPosix::Fail(int Error)
{
	// Only the first failure is logged; later ones leave the state as it is.
	if (Stream != EStream::Failed)
	{
		UE_LOG(LogSockets, Verbose, TEXT("%s: connection failed: %s"), *GetDescription(),
			Error == 0 ? TEXT("closed by the peer") : *FString(std::strerror(Error)));
	}
	Stream = EStream::Failed;
}

void FSocketPosix::UpdateConnecting()
{
	if (Stream != EStream::Connecting) return;
	// Any event ends the wait, an error included, because SO_ERROR then tells success from
	// failure.
	if (PollNow(Descriptor, POLLOUT) == 0) return;
	const int Error = PendingSocketError(Descriptor);
	if (Error == 0)
	{
		Stream = EStream::Connected;
	}
	else
	{
		Fail(Error);
	}
}

void FSocketPosix::UpdateConnected()
{
	if (Stream != EStream::Connected) return;
	const short Events = PollNow(Descriptor, POLLIN);
	if (Events & POLLERR)
	{
		const int Error = PendingSocketError(Descriptor);
		// The pending error may already have been read and cleared. Passing 0 on would log an
		// orderly close, so ECONNRESET takes its place.
		Fail(Error != 0 ? Error : ECONNRESET);
		return;
	}
	if ((Events & (POLLIN | POLLHUP)) == 0) return;
	// Readable: bytes wait (still connected), or the peer's close or reset.
	uint8 Byte = 0;
	// MSG_PEEK leaves the byte for Recv, and MSG_DONTWAIT keeps a blocking socket from waiting. If
	// the peer sent 3 bytes and then closed, this returns 1 and the stream stays Connected; once
	// they are read, it returns 0.
	const ssize_t Read = ::recv(Descriptor, &Byte, 1, MSG_PEEK | MSG_DONTWAIT);
	if (Read == 0)
	{
		Fail(0);
	}
	else if (Read < 0 && !WouldBlock(errno))
	{
		Fail(errno);
	}
}

ESocketConnectionState FSocketPosix::GetConnectionState()
{
	if (Descriptor < 0) return SCS_NotConnected;
	if (!IsStream()) return SCS_Connected;
	// In this order, a connection that was made and then closed by the peer between two polls
	// shows as failed in a single call.
	UpdateConnecting();
	UpdateConnected();
	switch (Stream)
	{
	case EStream::Connected: return SCS_Connected;
	case EStream::Failed: return SCS_ConnectionError;
	default: return SCS_NotConnected;
	}
}

bool FSocketPosix::Connect(const FInternetAddr& Addr)
{
	if (Descriptor < 0) return false;
	if (IsStream() && Stream != EStream::Idle)
	{
		return false;
	}
	const FInternetAddrPosix* Target = AsPosixAddr(&Addr);
	sockaddr_storage Native;
	socklen_t NativeLen = 0;
	if (!Target || !Target->ToNative(Family, Native, NativeLen))
	{
		// Stands for every unusable target: another kind of address, one without an IP or with a
		// port out of range, or IPv6 on an IPv4 socket.
		if (IsStream()) Fail(EAFNOSUPPORT);
		return false;
	}
	if (::connect(Descriptor, reinterpret_cast<const sockaddr*>(&Native), NativeLen) == 0)
	{
		if (IsStream()) Stream = EStream::Connected;
		return true;
	}
	// Copied at once, since later calls may overwrite errno.
	const int Error = errno;
	if (IsStream() && (Error == EINPROGRESS || Error == EINTR))
	{
		// An interrupted connect goes on in the background, as a non-blocking one does.
		Stream = EStream::Connecting;
		return true;
	}
	if (IsStream()) Fail(Error);
	return false;
}

bool FSocketPosix::Send(const uint8* Data, int32 Count, int32& BytesSent)
{
	BytesSent = 0;
	if (Descriptor < 0 || !IsValidBuffer(Data, Count)) return false;
	if (IsStream())
	{
		UpdateConnecting();
		if (Stream == EStream::Connecting) return true;
		if (Stream != EStream::Connected) return false;
	}
	const ssize_t Sent = ::send(Descriptor, Data, static_cast<size_t>(Count), MSG_NOSIGNAL);
	if (Sent >= 0)
	{
		BytesSent = static_cast<int32>(Sent);
		return true;
	}
	const int Error = errno;
	// A datagram socket has no failed state, so a full buffer and a real error both give a plain
	// false; a stream goes on to tell them apart.
	if (!IsStream()) return false;
	if (WouldBlock(Error)) return true;
	Fail(Error);
	return false;
}

bool FSocketPosix::SendTo(const uint8* Data, int32 Count, int32& BytesSent, const FInternetAddr& Destination)
{
	BytesSent = 0;
	if (Descriptor < 0 || IsStream() || !IsValidBuffer(Data, Count)) return false;
	const FInternetAddrPosix* Target = AsPosixAddr(&Destination);
	sockaddr_storage Native;
	socklen_t NativeLen = 0;
	if (!Target || !Target->ToNative(Family, Native, NativeLen)) return false;
	const ssize_t Sent = ::sendto(Descriptor, Data, static_cast<size_t>(Count), MSG_NOSIGNAL,
		reinterpret_cast<const sockaddr*>(&Native), NativeLen);
	if (Sent < 0) return false;
	BytesSent = static_cast<int32>(Sent);
	return true;
}

bool FSocketPosix::ReceiveDatagram(uint8* Data, int32 BufferSize, int32& BytesRead, FInternetAddr* Source, ESocketReceiveFlags::Type Flags)
{
	sockaddr_storage From{};
	// Goes in as the room available and comes back as the address's length, which FromNative
	// checks.
	socklen_t FromLen = sizeof(From);
	const ssize_t Read = ::recvfrom(Descriptor, Data, static_cast<size_t>(BufferSize), ToNativeFlags(Flags),
		reinterpret_cast<sockaddr*>(&From), &FromLen);
	if (Read < 0) return false;
	BytesRead = static_cast<int32>(Read);
	if (FInternetAddrPosix* Out = AsPosixAddr(Source)) Out->FromNative(From, FromLen);
	return true;
}

bool FSocketPosix::Recv(uint8* Data, int32 BufferSize, int32& BytesRead, ESocketReceiveFlags::Type Flags)
{
	BytesRead = 0;
	if (Descriptor < 0 || !IsValidBuffer(Data, BufferSize)) return false;
	if (!IsStream()) return ReceiveDatagram(Data, BufferSize, BytesRead, nullptr, Flags);
	UpdateConnecting();
	if (Stream == EStream::Connecting) return true;
	if (Stream != EStream::Connected) return false;
	// Must come before recv: asking for 0 bytes returns 0, which would be taken for the peer's
	// close and fail a live connection.
	if (BufferSize == 0) return true;
	const ssize_t Read = ::recv(Descriptor, Data, static_cast<size_t>(BufferSize), ToNativeFlags(Flags));
	if (Read > 0)
	{
		BytesRead = static_cast<int32>(Read);
		return true;
	}
	if (Read < 0 && WouldBlock(errno)) return true;
	// errno means something only after a negative result; after 0 it may hold an older error.
	Fail(Read == 0 ? 0 : errno);
	return false;
}

bool FSocketPosix::RecvFrom(uint8* Data, int32 BufferSize, int32& BytesRead, FInternetAddr& Source, ESocketReceiveFlags::Type Flags)
{
	BytesRead = 0;
	if (Descriptor < 0 || IsStream() || !IsValidBuffer(Data, BufferSize)) return false;
	// Checked before receiving, so no datagram is taken from the queue when its sender could not
	// be stored.
	if (!AsPosixAddr(&Source)) return false;
	return ReceiveDatagram(Data, BufferSize, BytesRead, &Source, Flags);
}

bool FSocketPosix::HasPendingData(uint32& PendingDataSize)
{
	PendingDataSize = 0;
	if (Descriptor < 0) return false;
	if (IsStream())
	{
		// Bytes left behind by a failed connection are not for reading.
		UpdateConnecting();
		if (Stream != EStream::Connected) return false;
	}
	else if ((PollNow(Descriptor, POLLIN) & POLLIN) == 0)
	{
		return false; // no datagram, not even an empty one
	}
	int Available = 0;
	if (ioctl(Descriptor, FIONREAD, &Available) != 0 || Available < 0) Available = 0;
	PendingDataSize = static_cast<uint32>(Available);
	// For a datagram the poll above has already found one, so a count of 0 means an empty
	// datagram, not an empty queue.
	return IsStream() ? Available > 0 : true;
}

bool FSocketPosix::SetNonBlocking(bool bIsNonBlocking)
{
	if (Descriptor < 0) return false;
	// The current flags are read first so that changing O_NONBLOCK leaves the others as they were.
	const int Flags = fcntl(Descriptor, F_GETFL, 0);
	if (Flags < 0) return false;
	const int Wanted = bIsNonBlocking ? (Flags | O_NONBLOCK) : (Flags & ~O_NONBLOCK);
	return fcntl(Descriptor, F_SETFL, Wanted) == 0;
}

bool FSocketPosix::SetFlag(int Level, int Option, bool bOn)
{
	if (Descriptor < 0) return false;
	const int Value = bOn ? 1 : 0;
	return setsockopt(Descriptor, Level, Option, &Value, sizeof(Value)) == 0;
}

bool FSocketPosix::SetReuseAddr(bool bAllowReuse)
{
	return SetFlag(SOL_SOCKET, SO_REUSEADDR, bAllowReuse);
}

bool FSocketPosix::SetBroadcast(bool bAllowBroadcast)
{
	return SetFlag(SOL_SOCKET, SO_BROADCAST, bAllowBroadcast);
}

bool FSocketPosix::SetNoDelay(bool bIsNoDelay)
{
	return IsStream() && SetFlag(IPPROTO_TCP, TCP_NODELAY, bIsNoDelay);
}

bool FSocketPosix::SetBufferSize(int Option, int32 Size, int32& NewSize)
{
	NewSize = 0;
	if (Descriptor < 0) return false;
	// A negative size never reaches the system. The size is read back even after a refusal: for -1
	// the result is false, yet NewSize still reports the current buffer.
	const bool bSet = Size >= 0 && setsockopt(Descriptor, SOL_SOCKET, Option, &Size, sizeof(Size)) == 0;
	int Current = 0;
	socklen_t Len = sizeof(Current);
	if (getsockopt(Descriptor, SOL_SOCKET, Option, &Current, &Len) == 0) NewSize = Current;
	return bSet;
}

bool FSocketPosix::SetSendBufferSize(int32 Size, int32& NewSize)
{
	return SetBufferSize(SO_SNDBUF, Size, NewSize);
}

bool FSocketPosix::SetReceiveBufferSize(int32 Size, int32& NewSize)
{
	return SetBufferSize(SO_RCVBUF, Size, NewSize);
}
