/*
 * Gives game code a socket that can be connected again after it ends, over one connection at a
 * time. Calls go down to the current connection when the state allows them; its reports come back
 * through the Handle functions, which drop those of an earlier connection, update the state and
 * broadcast. Calls run Refresh before they read the state, so that a connection ended by the
 * module's shutdown counts as closed.
 */
#include "BeastWebSocket.h"

#include "WebSocketsIo.h"
#include "WebSocketsManager.h"
#include "WebSocketsModule.h"

namespace
{
	constexpr size_t MaxCloseReasonBytes = 123; // a close frame's payload is at most 125 bytes
}

FBeastWebSocket::FBeastWebSocket(FWebSocketAddress InAddress)
	: Address(std::move(InAddress))
{
}

FBeastWebSocket::~FBeastWebSocket()
{
	Refresh();
	if (Connection) Connection->Abandon();
}

void FBeastWebSocket::Connect()
{
	Refresh();
	if (State == EState::Connecting || State == EState::Open || State == EState::Closing)
	{
		UE_LOG(LogWebSockets, Warning, TEXT("Connect to %s ignored: a connection is already under way"), *FString(Address.Display));
		return;
	}
	std::shared_ptr<FWebSocketsIo> Io = FWebSocketsManager::Get().AcquireIo();
	if (!Io)
	{
		UE_LOG(LogWebSockets, Error, TEXT("Connect to %s ignored: the WebSockets module could not start"), *FString(Address.Display));
		return;
	}
	Connection = FWebSocketConnection::Create(Io, Address, FWebSocketsManager::Get().GetOptions(), weak_from_this());
	State = EState::Connecting;
	UE_LOG(LogWebSockets, Log, TEXT("Connecting to %s"), *FString(Address.Display));
	Connection->Start();
}

void FBeastWebSocket::Close(int32 Code, const FString& Reason)
{
	Refresh();
	if (State != EState::Connecting && State != EState::Open)
	{
		UE_LOG(LogWebSockets, Verbose, TEXT("Close of %s ignored: no connection is open or opening"), *FString(Address.Display));
		return;
	}
	const uint16 SentCode = SendableCloseCode(Code);
	if (SentCode != Code)
	{
		UE_LOG(LogWebSockets, Warning, TEXT("Close code %d may not be sent; closing %s with %d"), Code, *FString(Address.Display), int32(SentCode));
	}
	// A connection closed before it opened ends through HandleConnectionError, an open one through
	// HandleClosed.
	State = EState::Closing;
	Connection->Close(SentCode, SendableCloseReason(Reason));
}

void FBeastWebSocket::Send(const FString& Data)
{
	FOutgoingMessage Message;
	Message.Bytes = ToUtf8(Data);
	Message.bText = true;
	if (MessageSentEvent.IsBound()) Message.SentText = Data;
	SendMessage(std::move(Message));
}

void FBeastWebSocket::Send(const void* Data, SIZE_T Size, bool bIsBinary)
{
	FOutgoingMessage Message;
	// With Size 0 Data is not read, so it may be null; the empty message is still sent.
	if (Size > 0) Message.Bytes.assign(static_cast<const char*>(Data), Size);
	Message.bText = !bIsBinary;
	SendMessage(std::move(Message));
}

bool FBeastWebSocket::IsConnected()
{
	Refresh();
	return State == EState::Open;
}

void FBeastWebSocket::SendMessage(FOutgoingMessage&& Message)
{
	Refresh();
	if (State != EState::Open)
	{
		UE_LOG(LogWebSockets, Warning, TEXT("Message of %d bytes to %s dropped: the socket is not connected"),
			static_cast<int32>(Message.Bytes.size()), *FString(Address.Display));
		return;
	}
	Connection->Send(std::move(Message));
}

void FBeastWebSocket::HandleConnected(const FWebSocketConnection& From)
{
	if (!IsCurrent(From)) return;
	// Close may have been called while this report was queued; the state then stays Closing.
	if (State == EState::Connecting) State = EState::Open;
	UE_LOG(LogWebSockets, Log, TEXT("Connected to %s"), *FString(Address.Display));
	ConnectedEvent.Broadcast();
}

void FBeastWebSocket::HandleConnectionError(const FWebSocketConnection& From, const FString& Error)
{
	if (!IsCurrent(From)) return;
	// Done before the broadcast, so that a handler can call Connect at once. From outlives the
	// reset because the report's task holds it.
	Ended();
	UE_LOG(LogWebSockets, Warning, TEXT("%s"), *Error);
	ConnectionErrorEvent.Broadcast(Error);
}

void FBeastWebSocket::HandleClosed(const FWebSocketConnection& From, int32 StatusCode, const FString& Reason, bool bWasClean)
{
	if (!IsCurrent(From)) return;
	Ended();
	UE_LOG(LogWebSockets, Log, TEXT("Connection to %s closed (%d%s%s)%s"), *FString(Address.Display), StatusCode,
		Reason.IsEmpty() ? TEXT("") : TEXT(": "), *Reason, bWasClean ? TEXT("") : TEXT(" without a closing handshake"));
	ClosedEvent.Broadcast(StatusCode, Reason, bWasClean);
}

void FBeastWebSocket::HandleMessage(const FWebSocketConnection& From, const FIncomingMessage& Message)
{
	if (!IsCurrent(From)) return;
	// Message.Size gives the length: Bytes can be longer, as a reused room keeps its old length.
	const char* Data = Message.Bytes.data();
	if (Message.Fragments.empty())
	{
		RawMessageEvent.Broadcast(Data, Message.Size, 0);
	}
	size_t Offset = 0;
	for (const size_t Size : Message.Fragments)
	{
		// Fragments of 4, 4 and 2 bytes of a 10-byte message go out from offsets 0, 4 and 8, with
		// 6, 2 and 0 bytes left.
		Offset += Size;
		RawMessageEvent.Broadcast(Data + Offset - Size, Size, Message.Size - Offset);
	}
	if (Message.bText && MessageEvent.IsBound())
	{
		MessageEvent.Broadcast(FromUtf8(Data, Message.Size));
	}
}

void FBeastWebSocket::HandleSent(const FWebSocketConnection& From, const FString& Text)
{
	if (!IsCurrent(From)) return;
	MessageSentEvent.Broadcast(Text);
}

void FBeastWebSocket::Refresh()
{
	// Reports of a connection that was shut down are dropped, so the socket learns of that end
	// here, and no event is broadcast.
	if (Connection && Connection->WasShutDown()) Ended();
}

void FBeastWebSocket::Ended()
{
	State = EState::Closed;
	Connection.reset();
}

uint16 FBeastWebSocket::SendableCloseCode(int32 Code)
{
	// Tested as int32, so 70000 becomes 1000 instead of being cut to 16 bits. Reserved codes such
	// as 1005 and 1006 become 1000 too.
	const bool bSendable = (Code >= 1000 && Code <= 1003) || (Code >= 1007 && Code <= 1014) || (Code >= 3000 && Code <= 4999);
	return static_cast<uint16>(bSendable ? Code : 1000);
}

std::string FBeastWebSocket::SendableCloseReason(const FString& Reason)
{
	std::string Utf8 = ToUtf8(Reason);
	// If a three-byte character starts at byte 122, byte 123 is a continuation byte, so Cut steps
	// back to 122 and the whole character goes.
	if (Utf8.size() > MaxCloseReasonBytes)
	{
		// Cut at the start of a character, so that the reason stays valid UTF-8.
		size_t Cut = MaxCloseReasonBytes;
		while (Cut > 0 && (static_cast<uint8>(Utf8[Cut]) & 0xC0) == 0x80) --Cut;
		Utf8.resize(Cut);
	}
	return Utf8;
}
