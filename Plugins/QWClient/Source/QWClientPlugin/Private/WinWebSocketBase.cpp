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
	mJoining = false;
	mPendingMessage.Empty();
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
	mPendingMessage.Empty();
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
	const uint8* bytes = static_cast<const uint8*>(data);
	if (!mJoining && bytesRemaining == 0)
	{
		// A message in one fragment.
		DeliverData(TArray<uint8>(bytes, static_cast<int32>(size)));
		return;
	}
	if (!mJoining)
	{
		// The first fragment tells the whole size: one allocation for the message.
		mJoining = true;
		mPendingMessage.Reset();
		mPendingMessage.Reserve(static_cast<int32>(size + bytesRemaining));
	}
	mPendingMessage.Append(bytes, static_cast<int32>(size));
	if (bytesRemaining == 0)
	{
		mJoining = false;
		const TArray<uint8> message = std::move(mPendingMessage);
		mPendingMessage = TArray<uint8>();
		DeliverData(message);
	}
}

void UWinWebSocketBase::DeliverData(const TArray<uint8>& data)
{
	if (mListener)
	{
		mListener->OnReceiveData(data);
	}
	if (OnReceiveData.IsBound())
	{
		OnReceiveData.Broadcast(data);
	}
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
	mJoining = false;
	mPendingMessage.Empty();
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
	mJoining = false;
	mPendingMessage.Empty();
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
