#include "WinWebSocketBase.h"

#include "IWinWebSocketListener.h"
#include "QuarrowClient.h"

#include <utility>

#if __has_include("WebSocketsModule.h")
#include "IWebSocket.h"
#include "Modules/ModuleManager.h"
#include "WebSocketsModule.h"
#define QW_HAS_WEBSOCKETS 1
#else
#define QW_HAS_WEBSOCKETS 0
class IWebSocket
{
public:
	virtual ~IWebSocket() = default;
};
#endif

DEFINE_LOG_CATEGORY(WinWebSocket);

UWinWebSocketBase::UWinWebSocketBase()
{
#if QW_HAS_WEBSOCKETS
	FModuleManager::LoadModuleChecked<FWebSocketsModule>(TEXT("WebSockets"));
#endif
}

bool UWinWebSocketBase::IsLogging() const
{
	return mClient ? mClient->isLoggingEnabled() : mLoggingEnabled;
}

void UWinWebSocketBase::SetupSocket(const FString& url, QuarrowClient* in_client)
{
	if (in_client)
	{
		mClient = in_client;
	}
	mLoggingEnabled = mClient && mClient->isLoggingEnabled();
	if (url.IsEmpty())
	{
		if (IsLogging())
		{
			UE_LOG(WinWebSocket, Warning, TEXT("[WinWebSocket] URL is empty"));
		}
		OnConnectError.Broadcast(TEXT("URL is empty"));
		return;
	}
	mUrl = url;
	UnbindSocket();
	ForgetMessage();
#if QW_HAS_WEBSOCKETS
	mWebSocket = FWebSocketsModule::Get().CreateWebSocket(url, TArray<FString>());
#endif
	if (!mWebSocket.IsValid())
	{
		if (IsLogging())
		{
			UE_LOG(WinWebSocket, Warning, TEXT("[WinWebSocket] Couldn't setup"));
		}
		OnConnectError.Broadcast(TEXT("WebSocket couldn't setup"));
		return;
	}
#if QW_HAS_WEBSOCKETS
	// The engine decodes each text message only for a bound handler: bound only when someone
	// listens for whole texts, so that the raw path alone costs no second decode.
	if (OnReceiveMessage.IsBound())
	{
		mWebSocket->OnMessage().AddUObject(this, &UWinWebSocketBase::HandleMessage);
	}
	mWebSocket->OnRawMessage().AddUObject(this, &UWinWebSocketBase::HandleRawMessage);
	mWebSocket->OnConnected().AddUObject(this, &UWinWebSocketBase::HandleConnected);
	mWebSocket->OnClosed().AddUObject(this, &UWinWebSocketBase::HandleClosed);
	mWebSocket->OnConnectionError().AddUObject(this, &UWinWebSocketBase::HandleConnectionError);
#endif
}

void UWinWebSocketBase::Connect()
{
#if QW_HAS_WEBSOCKETS
	if (mWebSocket.IsValid() && !mWebSocket->IsConnected())
	{
		mWebSocket->Connect();
		if (IsLogging())
		{
			UE_LOG(LogTemp, Log, TEXT("[WebSocket] Connecting..."));
		}
	}
#endif
}

void UWinWebSocketBase::SendText(const FString& data)
{
#if QW_HAS_WEBSOCKETS
	if (mWebSocket.IsValid() && mWebSocket->IsConnected())
	{
		mWebSocket->Send(data);
	}
#else
	(void)data;
#endif
}

void UWinWebSocketBase::Close()
{
#if QW_HAS_WEBSOCKETS
	if (mWebSocket.IsValid())
	{
		mWebSocket->Close(1000, FString());
	}
#endif
}

void UWinWebSocketBase::ResetCallbacks()
{
	mListener = nullptr;
	OnReceiveData.Clear();
	OnReceiveMessage.Clear();
	OnConnectComplete.Clear();
	OnClosed.Clear();
	OnConnectError.Clear();
}

void UWinWebSocketBase::UnbindSocket()
{
#if QW_HAS_WEBSOCKETS
	if (mWebSocket.IsValid())
	{
		mWebSocket->OnMessage().RemoveAll(this);
		mWebSocket->OnRawMessage().RemoveAll(this);
		mWebSocket->OnConnected().RemoveAll(this);
		mWebSocket->OnClosed().RemoveAll(this);
		mWebSocket->OnConnectionError().RemoveAll(this);
	}
#endif
}

void UWinWebSocketBase::BeginDestroy()
{
	UnbindSocket();
	mWebSocket.Reset();
	ForgetMessage();
	Super::BeginDestroy();
}

void UWinWebSocketBase::HandleMessage(const FString& message)
{
	if (OnReceiveMessage.IsBound())
	{
		OnReceiveMessage.Broadcast(message);
	}
}

void UWinWebSocketBase::HandleRawMessage(const void* data, SIZE_T size, SIZE_T bytesRemaining)
{
	if (!mJoining)
	{
		// The first fragment tells the whole size: the room for it is made once (or is there from an
		// earlier message). The count still to come is the peer's to choose, so the size is checked
		// before anything is reserved.
		mJoining = true;
		mPendingMessage.Reset();
		mDropping = size > MaxMessageBytes || bytesRemaining > MaxMessageBytes - size;
		if (mDropping)
		{
			WarnDropped(bytesRemaining > ~SIZE_T(0) - size ? ~SIZE_T(0) : size + bytesRemaining);
		}
		else
		{
			mPendingMessage.Reserve(static_cast<int32>(size + bytesRemaining));
		}
	}
	if (!mDropping)
	{
		if (size > MaxMessageBytes - static_cast<SIZE_T>(mPendingMessage.Num()))
		{
			// More than the first fragment announced, and more than the largest message.
			WarnDropped(static_cast<SIZE_T>(mPendingMessage.Num()) + size);
			mDropping = true;
			mPendingMessage.Reset();
		}
		else
		{
			mPendingMessage.Append(static_cast<const uint8*>(data), static_cast<int32>(size));
		}
	}
	if (bytesRemaining > 0)
	{
		return;
	}
	mJoining = false;
	if (mDropping)
	{
		mDropping = false;
		return;
	}
	// Handed on from a local array: a message that arrives while a handler runs (one that ticks the
	// engine) is joined in room of its own, and this one stays as it is for its handlers. The larger
	// room is kept for the next message.
	TArray<uint8> message = std::move(mPendingMessage);
	mPendingMessage = TArray<uint8>();
	DeliverData(message);
	if (!HasBegunDestroy() && message.Max() > mPendingMessage.Max())
	{
		message.Reset();
		mPendingMessage = std::move(message);
	}
}

void UWinWebSocketBase::ForgetMessage()
{
	mJoining = false;
	mDropping = false;
	mPendingMessage.Empty();
}

void UWinWebSocketBase::WarnDropped(SIZE_T messageBytes) const
{
	if (IsLogging())
	{
		UE_LOG(WinWebSocket, Warning, TEXT("[WinWebSocket] Message of %llu bytes dropped: more than %llu"),
			static_cast<unsigned long long>(messageBytes), static_cast<unsigned long long>(MaxMessageBytes));
	}
}

void UWinWebSocketBase::DeliverData(const TArray<uint8>& data)
{
	if (mListener)
	{
		mListener->OnReceiveData(data);
	}
	// A broadcast without bindings calls nothing.
	OnReceiveData.Broadcast(data);
}

void UWinWebSocketBase::HandleConnected()
{
	if (IsLogging())
	{
		UE_LOG(WinWebSocket, Log, TEXT("[WinWebSocket] Connected"));
	}
	if (mListener)
	{
		mListener->OnConnectComplete();
	}
	if (OnConnectComplete.IsBound())
	{
		OnConnectComplete.Broadcast();
	}
}

void UWinWebSocketBase::HandleClosed(int32 statusCode, const FString& reason, bool wasClean)
{
	ForgetMessage();
	if (IsLogging())
	{
		UE_LOG(WinWebSocket, Log, TEXT("[WinWebSocket] Closed - StatusCode: %d Reason: %s WasClean: %s"), statusCode, *reason,
			wasClean ? TEXT("true") : TEXT("false"));
	}
	if (mListener)
	{
		mListener->OnClosed();
	}
	if (OnClosed.IsBound())
	{
		OnClosed.Broadcast();
	}
}

void UWinWebSocketBase::HandleConnectionError(const FString& error)
{
	ForgetMessage();
	if (IsLogging())
	{
		UE_LOG(WinWebSocket, Warning, TEXT("[WinWebSocket] Connection error: %s"), *error);
	}
	if (mListener)
	{
		mListener->OnConnectError(error);
	}
	if (OnConnectError.IsBound())
	{
		OnConnectError.Broadcast(error);
	}
}
