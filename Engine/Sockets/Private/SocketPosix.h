#pragma once

#include "Sockets.h"

// An FSocket over a POSIX socket descriptor, which it owns. Family is AF_INET6
// for a dual-stack socket, AF_INET for an IPv4-only one.
class FSocketPosix final : public FSocket
{
public:
	FSocketPosix(int InDescriptor, int InFamily, ESocketType InSocketType, const FString& InSocketDescription);
	~FSocketPosix() override;

	bool Close() override;
	bool Connect(const FInternetAddr& Addr) override;
	bool Send(const uint8* Data, int32 Count, int32& BytesSent) override;
	bool SendTo(const uint8* Data, int32 Count, int32& BytesSent, const FInternetAddr& Destination) override;
	bool Recv(uint8* Data, int32 BufferSize, int32& BytesRead, ESocketReceiveFlags::Type Flags) override;
	bool RecvFrom(uint8* Data, int32 BufferSize, int32& BytesRead, FInternetAddr& Source, ESocketReceiveFlags::Type Flags) override;
	bool HasPendingData(uint32& PendingDataSize) override;
	ESocketConnectionState GetConnectionState() override;
	bool SetNonBlocking(bool bIsNonBlocking) override;
	bool SetReuseAddr(bool bAllowReuse) override;
	bool SetBroadcast(bool bAllowBroadcast) override;
	bool SetNoDelay(bool bIsNoDelay) override;
	bool SetSendBufferSize(int32 Size, int32& NewSize) override;
	bool SetReceiveBufferSize(int32 Size, int32& NewSize) override;

private:
	// Where a stream socket's connection stands, as far as the calls have seen.
	enum class EStream : uint8
	{
		Idle,       // never connected
		Connecting, // connect under way
		Connected,
		Failed,     // refused, reset, closed by the peer or broken; for good
	};

	bool IsStream() const { return GetSocketType() == SOCKTYPE_Streaming; }
	// A connect under way becomes Connected or Failed once the system has decided.
	void UpdateConnecting();
	// A connected stream becomes Failed once the peer's reset or close shows.
	void UpdateConnected();
	// Error 0 means the peer closed the connection in order.
	void Fail(int Error);
	bool ReceiveDatagram(uint8* Data, int32 BufferSize, int32& BytesRead, FInternetAddr* Source, ESocketReceiveFlags::Type Flags);
	bool SetFlag(int Level, int Option, bool bOn);
	bool SetBufferSize(int Option, int32 Size, int32& NewSize);

	int Descriptor;
	const int Family;
	EStream Stream = EStream::Idle;
};
