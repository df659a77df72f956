#pragma once

#include "CoreMinimal.h"
#include "IPAddress.h"
#include "SocketTypes.h"

// A TCP (stream) or UDP (datagram) socket, made by ISocketSubsystem::CreateSocket
// or one of the builders (Common/TcpSocketBuilder.h, Common/UdpSocketBuilder.h),
// and released by ISocketSubsystem::DestroySocket or delete, which close it.
//
// A socket is blocking when made; SetNonBlocking(true) makes every call return
// at once. GetConnectionState and HasPendingData never wait, in either mode.
// A socket is used by one thread at a time; it has no lock of its own.
//
// Every socket speaks IPv4 and IPv6 when the system has IPv6 (one dual-stack
// socket; otherwise an IPv4 one, which refuses IPv6 addresses). Stream sockets
// have TCP_NODELAY on from the start. No call ever raises SIGPIPE.
//
// Stream sockets: the connection's life as the calls see it.
//
//   state of the connection           GetConnectionState   Recv                   Send
//   never connected, or closed        SCS_NotConnected     false, 0 bytes         false, 0 bytes
//   connect under way                 SCS_NotConnected     true, 0 bytes          true, 0 bytes
//   connected, nothing waiting        SCS_Connected        true, 0 bytes          true, bytes taken
//   connected, bytes waiting          SCS_Connected        true, bytes read       true, bytes taken
//   failed (see below)                SCS_ConnectionError  false, 0 bytes         false, 0 bytes
//
// A connection has failed, for good, once any call has seen that
//   - the connect was refused, timed out or could not start (Connect returned
//     false, or a later GetConnectionState, Recv or Send found the refusal),
//   - the peer reset the connection (RST),
//   - the peer closed it in order (FIN) and every byte it sent before has been
//     read: bytes sent before a close stay readable, and the failure shows once
//     they are gone (a Recv that finds nothing more, or the next
//     GetConnectionState),
//   - a send or receive failed for any other reason.
// From then on GetConnectionState returns SCS_ConnectionError and Recv and
// Send return false, until Close (after which the state is SCS_NotConnected).
// Nothing else ever leaves SCS_ConnectionError, so a caller that polls the state
// sees the failure at its first poll after the system learned of it (no read
// needed), and keeps seeing it: reporting it once is a matter of noting that it
// has been reported.
//
// Datagram sockets: GetConnectionState is SCS_Connected from creation until
// Close (a datagram socket is usable without a peer), SCS_NotConnected after.
class FSocket
{
public:
	FSocket(ESocketType InSocketType, const FString& InSocketDescription)
		: SocketType(InSocketType), SocketDescription(InSocketDescription)
	{
	}
	virtual ~FSocket() = default;
	FSocket(const FSocket&) = delete;
	FSocket& operator=(const FSocket&) = delete;

	// Closes the socket; every later call fails (GetConnectionState gives
	// SCS_NotConnected). False when it was closed already.
	virtual bool Close() = 0;

	// Starts a connection to Addr. Non-blocking: true when the connection was
	// made or is under way (GetConnectionState then says which); blocking: true
	// when it was made. False when it could not start (an invalid address, an
	// IPv6 address on an IPv4-only socket, an immediate refusal); a stream
	// socket then reports SCS_ConnectionError. Also false, with the state left
	// as it is, on a closed socket and on a stream socket that has connected or
	// tried to before: one stream socket makes one connection.
	virtual bool Connect(const FInternetAddr& Addr) = 0;

	// Sends on a connected socket. Stream: true with BytesSent the bytes the
	// system took, which may be fewer than Count (the rest is the caller's to
	// send later) and is 0 when its buffer is full or the connection is still
	// under way; false, with BytesSent 0, when the connection is not usable (see
	// the table). Datagram: as SendTo to the connected peer.
	virtual bool Send(const uint8* Data, int32 Count, int32& BytesSent) = 0;

	// Datagram: sends Count bytes as one datagram to Destination. True, with
	// BytesSent = Count, when the system took the datagram; false, with
	// BytesSent 0, when it did not (its buffer full, an invalid destination, or
	// any other error); a datagram is never sent in part. Stream: false.
	virtual bool SendTo(const uint8* Data, int32 Count, int32& BytesSent, const FInternetAddr& Destination) = 0;

	// Stream: reads up to BufferSize bytes (with Peek, leaves them to be read
	// again). True with BytesRead > 0 when bytes were read; true with 0 when
	// nothing is waiting yet (would block) or the connection is still under way;
	// false with 0 when the connection is closed, reset or failed (it then
	// reports SCS_ConnectionError) or was never made.
	// Datagram: takes one datagram, as RecvFrom without its source.
	virtual bool Recv(uint8* Data, int32 BufferSize, int32& BytesRead, ESocketReceiveFlags::Type Flags = ESocketReceiveFlags::None) = 0;

	// Datagram: takes the next datagram (with Peek, leaves it waiting). True
	// when there was one: BytesRead is its size, or BufferSize when it was larger
	// (the rest of it is lost), and may be 0 for an empty datagram; Source is
	// its sender. False with BytesRead 0 when none is waiting or on an error;
	// Source is then unchanged. Stream: false.
	virtual bool RecvFrom(uint8* Data, int32 BufferSize, int32& BytesRead, FInternetAddr& Source, ESocketReceiveFlags::Type Flags = ESocketReceiveFlags::None) = 0;

	// Stream: true when bytes wait to be read; PendingDataSize is their count.
	// A close by the peer is not pending data (GetConnectionState shows it).
	// Datagram: true while a datagram waits, an empty one included, so a loop
	// that receives while this holds never stalls behind an empty datagram;
	// PendingDataSize is the size of the next datagram.
	// False, with PendingDataSize 0, when nothing waits. Never waits itself.
	virtual bool HasPendingData(uint32& PendingDataSize) = 0;

	// Never waits; see the table above.
	virtual ESocketConnectionState GetConnectionState() = 0;

	virtual bool SetNonBlocking(bool bIsNonBlocking = true) = 0;
	virtual bool SetReuseAddr(bool bAllowReuse = true) = 0;
	virtual bool SetBroadcast(bool bAllowBroadcast = true) = 0;
	// Stream sockets only (false on a datagram socket).
	virtual bool SetNoDelay(bool bIsNoDelay = true) = 0;
	// Asks for a buffer of Size bytes (Size >= 0). NewSize is the size the
	// system uses afterwards, which may differ from the request (Linux doubles
	// it for its own bookkeeping and caps it at its configured maximum). False
	// when the system refused; NewSize is then the size still in use.
	virtual bool SetSendBufferSize(int32 Size, int32& NewSize) = 0;
	virtual bool SetReceiveBufferSize(int32 Size, int32& NewSize) = 0;

	ESocketType GetSocketType() const { return SocketType; }
	const FString& GetDescription() const { return SocketDescription; }

private:
	const ESocketType SocketType;
	const FString SocketDescription;
};
