// Feeds arbitrary answer bodies to the request pipeline's response handling: the answer of a
// packet of calls (a login, ordinary calls, a prepared upload, calls with rewards), with the
// switches that change the error forms and the re-authentication, and with every application
// listener registered where the object system is part of the build. The traffic log runs on
// every body.
//
// Input: byte 0 chooses the scenario (bit 0: sign in first; bits 1-3: the calls; bit 3 also
// registers every listener; bits 4-7: logging, old-style errors, 202 as success, auto-reconnect), byte 1 the HTTP status class; the rest is the body, read
// as UTF-8. The same body answers every packet that the pipeline sends while the input runs.

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintRestCallProxyBase.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "Dom/JsonObject.h"
#include "HAL/PlatformTime.h"
#include "IServerCallback.h"
#include "QuarrowClient.h"
#include "QuarrowComms.h"
#include "ServerCall.h"
#include "../Tests/ScriptedHttp.h"

#include <cstddef>
#include <cstdint>

namespace
{
	class FCountingCallback final : public IServerCallback
	{
	public:
		void serverCallback(ServiceName, ServiceOperation, const FString& Json) override { Total += Json.Len(); ++Calls; }
		void serverError(ServiceName, ServiceOperation, int, int, const FString& Json) override { Total += Json.Len(); ++Calls; }
		int64 Total = 0;
		int32 Calls = 0;
	};

	void Queue(QuarrowClient& Client, const TCHAR* Service, const TCHAR* Operation, IServerCallback* Callback, TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>())
	{
		Client.sendRequest(new ServerCall(ServiceName(FString(Service)), ServiceOperation(FString(Operation)), Data, Callback));
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static const bool bQuiet = []()
	{
		FLog::SetSink([](const FLogMessage&) {});
		return true;
	}();
	(void)bQuiet;

	if (Size < 2)
	{
		return 0;
	}
	const uint8 Scenario = Data[0];
	const int32 Codes[] = { 200, 200, 200, 503 };
	const int32 Code = Codes[Data[1] & 3];
	const FString Body = FromUtf8(reinterpret_cast<const char*>(Data + 2), Size - 2);

	FManualClock Clock(1000.0);
	FScriptedHttp Http;
	// One callback per call: no call may ever be reported twice.
	FCountingCallback Callbacks[16];
	int32 NextCallback = 0;
	auto Callback = [&]() -> IServerCallback* { return &Callbacks[NextCallback++ & 15]; };
	{
		QuarrowClient Client;
		Client.getComms()->SetHttpRequestFactory(Http.Factory());
		Client.initialize(TEXT("http://127.0.0.1:9/dispatcherv2"), TEXT("fuzz-secret"), TEXT("10001"), TEXT("1.0"));
		Client.enableLogging((Scenario & 0x10) != 0);
		QuarrowComms& Comms = *Client.getComms();
		Comms.SetOldStyleStatusMessageErrorCallback((Scenario & 0x20) != 0);
		Comms.SetErrorCallbackOn202Status((Scenario & 0x40) == 0);
		Comms.SetAutoReconnectEnabled((Scenario & 0x80) != 0);
		Comms.SetPacketTimeouts({ 1 });
		// Every listener kind, so that events, rewards, errors and re-authentication reports are
		// built from the body too. One proxy serves them all for the whole run.
		static UQWBlueprintRestCallProxyBase* const Listener = NewObject<UQWBlueprintRestCallProxyBase>(GetTransientPackage());
		if (Scenario & 0x08)
		{
			Comms.RegisterEventCallback(Listener);
			Comms.RegisterRewardCallback(Listener);
			Comms.RegisterFileUploadCallback(Listener);
			Comms.RegisterGlobalErrorCallback(Listener);
			Comms.RegisterNetworkErrorCallback(Listener);
			Comms.RegisterAutoReconnectCallback(Listener);
			Comms.EnableNetworkErrorMessageCaching((Scenario & 0x04) != 0);
		}

		// A session first, when the scenario asks for one, so that ordinary calls go out.
		if (Scenario & 0x01)
		{
			Queue(Client, TEXT("authenticationV2"), TEXT("AUTHENTICATE"), nullptr);
			Client.runCallbacks();
			Http.Last().Answer(200, TEXT("{\"responses\":[{\"status\":200,\"data\":{\"sessionId\":\"S\",\"profileId\":\"P\"}}]}"));
			Client.runCallbacks();
		}

		switch ((Scenario >> 1) & 0x07)
		{
		case 0:
			Queue(Client, TEXT("authenticationV2"), TEXT("AUTHENTICATE"), Callback());
			break;
		case 1:
			Queue(Client, TEXT("entity"), TEXT("READ"), Callback());
			Queue(Client, TEXT("entity"), TEXT("UPDATE"), nullptr);
			Queue(Client, TEXT("playerState"), TEXT("LOGOUT"), Callback());
			break;
		case 2:
		{
			TSharedRef<FJsonObject> Upload = MakeShared<FJsonObject>();
			Upload->SetStringField(TEXT("localPath"), TEXT("/nonexistent/qw-fuzz-upload"));
			Queue(Client, TEXT("file"), TEXT("PREPARE_USER_UPLOAD"), Callback(), Upload);
			Queue(Client, TEXT("playerState"), TEXT("UPDATE_NAME"), Callback());
			break;
		}
		case 3:
			Queue(Client, TEXT("playerStatistics"), TEXT("UPDATE"), Callback());
			Queue(Client, TEXT("playerStatisticsEvent"), TEXT("TRIGGER_MULTIPLE"), Callback());
			Queue(Client, TEXT("identity"), TEXT("SWITCH_TO_CHILD_PROFILE"), Callback());
			break;
		default:
			for (int32 Index = 0; Index < 12; ++Index)
			{
				Queue(Client, TEXT("heartbeat"), TEXT("READ"), (Index & 1) ? Callback() : nullptr);
			}
			break;
		}

		// Every packet sent while this input runs gets the same answer; a bounded number of rounds
		// covers re-authentication and the calls it sends again.
		for (int32 Round = 0; Round < 5; ++Round)
		{
			Client.runCallbacks();
			if (Http.Num() > 0 && Http.Last().GetStatus() == EHttpRequestStatus::Processing)
			{
				Http.Last().Answer(Code, Body);
			}
			Client.runCallbacks();
			Clock.Advance(2.0);
		}

		const FString Masked = QuarrowComms::MaskSecretsForLog(Body);
		if (Masked.Len() > Body.Len() + 6 * Body.Len())
		{
			__builtin_trap();
		}
	}
	for (const FCountingCallback& Each : Callbacks)
	{
		if (Each.Calls > 1)
		{
			__builtin_trap();
		}
	}
	return 0;
}
