#pragma once

// Test doubles behind the RTT link's WebSocket adapter: an adapter whose socket the test plays
// (open, server messages in fragments, close, failure) and records what the link sent, a proxy
// that records the link's reports, and a listener that records the messages routed to it.

#include "CoreMinimal.h"
#include "HAL/PlatformTime.h"
#include "BlueprintProxies/QWBlueprintRTTCallProxyBase.h"
#include "BlueprintProxies/QWRTTProxy.h"
#include "WinWebSocketBase.h"

#include <string>
#include "RTTTestDoubles.generated.h"

class UScriptedWebSocket;

// The adapter the link made last (null before any).
inline UScriptedWebSocket* GScriptedWebSocket = nullptr;

UCLASS()
class UScriptedWebSocket : public UWinWebSocketBase
{
	GENERATED_BODY()

public:
	UScriptedWebSocket() { GScriptedWebSocket = this; }

	void SetupSocket(const FString& url, QuarrowClient* in_client) override
	{
		mClient = in_client ? in_client : mClient;
		mUrl = url;
		++SetupCount;
		if (!FailSetupWith.IsEmpty())
		{
			OnConnectError.Broadcast(FailSetupWith);
		}
	}
	void Connect() override { ++ConnectCount; }
	void SendText(const FString& data) override
	{
		if (bOpen) Sent.Add(data);
	}
	void Close() override { ++CloseCount; bOpen = false; }

	// --- What the test plays ------------------------------------------------------------------
	void Open() { bOpen = true; HandleConnected(); }
	// The text as UTF-8, handed over in fragments of at most FragmentBytes (0: one fragment).
	void ServerSends(const FString& Text, int32 FragmentBytes = 0) { ServerSendsBytes(ToUtf8(Text), FragmentBytes); }
	void ServerSendsBytes(const std::string& Utf8, int32 FragmentBytes = 0)
	{
		const SIZE_T Size = Utf8.size();
		const SIZE_T Step = FragmentBytes > 0 ? static_cast<SIZE_T>(FragmentBytes) : (Size > 0 ? Size : 1);
		SIZE_T Offset = 0;
		do
		{
			const SIZE_T Piece = Size - Offset < Step ? Size - Offset : Step;
			HandleRawMessage(Utf8.data() + Offset, Piece, Size - Offset - Piece);
			Offset += Piece;
		} while (Offset < Size);
	}
	// One fragment as the engine hands it over, with the count of bytes it says are still to come.
	void ServerSendsFragment(const void* Data, SIZE_T Size, SIZE_T BytesRemaining) { HandleRawMessage(Data, Size, BytesRemaining); }
	void ServerCloses() { bOpen = false; HandleClosed(1000, FString(), true); }
	void Fails(const FString& Error) { bOpen = false; HandleConnectionError(Error); }

	TArray<FString> Sent;
	FString FailSetupWith;
	int32 SetupCount = 0;
	int32 ConnectCount = 0;
	int32 CloseCount = 0;
	bool bOpen = false;
};

struct FRTTReport
{
	bool bSuccess = false;
	FString Service;
	FString Operation;
	int32 Status = 0;
	int32 Reason = 0;
	FString Json;
};

UCLASS()
class URecordingRTTProxy : public UQWRTTProxy
{
	GENERATED_BODY()

public:
	void serverCallback(ServiceName serviceName, ServiceOperation serviceOperation, const FString& jsonData) override
	{
		Reports.Add({ true, serviceName.getValue(), serviceOperation.getValue(), 200, 0, jsonData });
		Super::serverCallback(serviceName, serviceOperation, jsonData);
	}
	void serverError(ServiceName serviceName, ServiceOperation serviceOperation, int statusCode, int reasonCode,
		const FString& jsonError) override
	{
		Reports.Add({ false, serviceName.getValue(), serviceOperation.getValue(), statusCode, reasonCode, jsonError });
		Super::serverError(serviceName, serviceOperation, statusCode, reasonCode, jsonError);
	}

	TArray<FRTTReport> Reports;
};

UCLASS()
class URecordingRTTListener : public UQWBlueprintRTTCallProxyBase
{
	GENERATED_BODY()

public:
	void rttCallback(const FString& jsonData) override
	{
		++Count;
		LastCallSeconds = FPlatformTime::Seconds();
		if (FirstCallSeconds < 0.0) FirstCallSeconds = LastCallSeconds;
		if (bKeepMessages) Messages.Add(jsonData);
		if (OnMessage) OnMessage(jsonData);
		Super::rttCallback(jsonData);
	}

	// Runs inside each call, after the message is recorded.
	TFunction<void(const FString&)> OnMessage;

	TArray<FString> Messages;
	int64 Count = 0;
	// The clock when the first message reached the listener since FirstCallSeconds was set below
	// zero, and when the last one did.
	double FirstCallSeconds = -1.0;
	double LastCallSeconds = 0.0;
	bool bKeepMessages = true;
};
