// The client, RTT, lobby and relay proxies on the scripted HTTP double: every one of their Blueprint
// functions called without a wrapper, the packet time-outs through the nodes, the lifetimes of the
// RTT proxies and listeners that the link replaces, refuses or tears down, and two region ping
// nodes of which the second replaces the first's measurement. Every flow ends with nothing rooted
// but the listeners still registered.

#include "BlueprintProxies/QWClientProxy.h"
#include "BlueprintProxies/QWLobbyProxy.h"
#include "BlueprintProxies/QWRelayCallbackProxy.h"
#include "BlueprintProxies/QWRelayProxy.h"
#include "BlueprintProxies/QWRelaySystemCallbackProxy.h"
#include "BlueprintProxies/QWRTTChatCallbackProxy.h"
#include "BlueprintProxies/QWRTTEventCallbackProxy.h"
#include "BlueprintProxies/QWRTTLobbyCallbackProxy.h"
#include "BlueprintProxies/QWRTTMessagingCallbackProxy.h"
#include "BlueprintProxies/QWRTTPresenceCallbackProxy.h"
#include "BlueprintProxies/QWRTTProxy.h"
#include "BlueprintProxies/QWWrapperProxy.h"
#include "ListenerProbe.h"
#include "Misc/EngineLoop.h"
#include "QuarrowClient.h"
#include "QuarrowLobby.h"
#include "QuarrowRTT.h"
#include "QuarrowRTTComms.h"
#include "UObject/Script.h"
#include "WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
	using namespace QWWrapperTest;

	UObject* Pin(UQuarrowWrapper* Wrapper) { return Wrapper; }

	// The classes whose every function is called without a wrapper.
	UClass* const* ProxyClasses()
	{
		static UClass* const Classes[] = { UQWClientProxy::StaticClass(), UQWRTTProxy::StaticClass(), UQWRTTChatCallbackProxy::StaticClass(),
			UQWRTTEventCallbackProxy::StaticClass(), UQWRTTLobbyCallbackProxy::StaticClass(), UQWRTTMessagingCallbackProxy::StaticClass(),
			UQWRTTPresenceCallbackProxy::StaticClass(), UQWLobbyProxy::StaticClass(), UQWRelayProxy::StaticClass(),
			UQWRelayCallbackProxy::StaticClass(), UQWRelaySystemCallbackProxy::StaticClass(), nullptr };
		return Classes;
	}

	// Every pin of the function at its type's default value: a null wrapper, empty texts and lists.
	TArray<FPinValue> DefaultPins(const UFunction& Function)
	{
		TArray<FPinValue> Pins;
		for (const FProperty* Param : Function.GetProperties())
		{
			if (Param->HasAnyPropertyFlags(CPF_ReturnParm)) continue;
			FPinValue Pin;
			Pin.Adopt(&Param->GetOps(), Param->GetOps().NewStorage());
			Pins.Add(std::move(Pin));
		}
		return Pins;
	}

	FBlueprintCallResult CallByName(UClass* Class, const UFunction& Function, TArray<FPinValue> Pins)
	{
		// The one instance function is called on an object of its class: the class's default object.
		return Function.HasAnyFunctionFlags(FUNC_Static) ? CallStaticFunctionByName(Class, Function.GetName(), Pins)
														 : CallFunctionByName(Class->GetDefaultObject(), Function.GetName(), Pins);
	}

	// What a value function answers without a wrapper, where that is not the type's default.
	const std::map<std::string, std::string> AnswersWithoutAWrapper = {
		{ "GetQuarrowClientVersion", "6.1.0" },
		{ "GetRTTConnectionStatus", "2" }, // DISCONNECTED
		{ "GetPing", "999" },              // no ping measured
		{ "GetNetIdForProfileId", "40" },  // no such member
		{ "GetNetIdForCxId", "40" },
	};

	std::string AnswerText(const FPinValue& Value)
	{
		switch (Value.GetKind())
		{
		case EPropertyKind::Bool: return Value.Get<bool>() ? "true" : "false";
		case EPropertyKind::Int: return std::to_string(Value.Get<int32>());
		case EPropertyKind::Int64: return std::to_string(Value.Get<int64>());
		case EPropertyKind::Str: return ToUtf8(Value.Get<FString>());
		case EPropertyKind::Enum: return std::to_string(*static_cast<const uint8*>(Value.GetData()));
		case EPropertyKind::Array: return std::to_string(static_cast<const TArray<int32>*>(Value.GetData())->Num()) + " entries";
		default: return "?";
		}
	}

	std::string DefaultAnswerText(const FPinValue& Value)
	{
		switch (Value.GetKind())
		{
		case EPropertyKind::Bool: return "false";
		case EPropertyKind::Str: return "";
		case EPropertyKind::Array: return "0 entries";
		default: return "0";
		}
	}

	class RealTimeProxyNodeTest : public FScriptedWrapperFixture
	{
	protected:
		void SetUp() override
		{
			FScriptedWrapperFixture::SetUp();
			RootedBefore = GetRootedObjectCount();
		}

		void TearDown() override
		{
			UQWWrapperProxy::ClearDefaultQuarrowInstance();
			EXPECT_EQ(GetRootedObjectCount(), RootedBefore) << "a flow left something rooted";
			FScriptedWrapperFixture::TearDown();
		}

		template <typename T = UQWBlueprintCallProxyBase>
		static T* Node(UClass* Class, const TCHAR* Function, TArray<FPinValue> Pins)
		{
			const FBlueprintCallResult Result = CallStaticFunctionByName(Class, Function, Pins);
			EXPECT_TRUE(Result) << Utf8(Result.Error);
			return Result ? Cast<T>(Result.ReturnValue.Get<UObject*>()) : nullptr;
		}

		// Binds both delegates of a node to probes that the test releases.
		struct FBound
		{
			UQWListenerProbe* Success = UQWListenerProbe::Make();
			UQWListenerProbe* Failure = UQWListenerProbe::Make();
			explicit FBound(UQWBlueprintCallProxyBase* Proxy)
			{
				Proxy->OnSuccess.AddDynamic(Success, &UQWListenerProbe::Receive);
				Proxy->OnFailure.AddDynamic(Failure, &UQWListenerProbe::Receive);
			}
			~FBound()
			{
				Success->Release();
				Failure->Release();
			}
			int32 Count() const { return Success->Received.Num() + Failure->Received.Num(); }
		};

		void Frame()
		{
			FEngineLoop::Tick();
			Pump();
		}

		int32 RootedBefore = 0;
	};

	TEST_F(RealTimeProxyNodeTest, WithoutAWrapperNoFunctionTouchesAClientAndEveryObjectItMakesGoesAfterOneReport)
	{
		int32 Functions = 0;
		for (UClass* const* Class = ProxyClasses(); *Class; ++Class)
		{
			for (const UFunction* Function : (*Class)->GetFunctions())
			{
				const std::string Name = Utf8((*Class)->GetName()) + "." + Utf8(Function->GetName());
				SCOPED_TRACE(Name);
				++Functions;
				FLogCapture Log;
				const FBlueprintCallResult Result = CallByName(*Class, *Function, DefaultPins(*Function));
				ASSERT_TRUE(Result) << Utf8(Result.Error);
				UObject* Made = Result.ReturnValue.IsSet() && Result.ReturnValue.GetKind() == EPropertyKind::Object
					? Result.ReturnValue.Get<UObject*>()
					: nullptr;

				if (UQWBlueprintCallProxyBase* Proxy = Cast<UQWBlueprintCallProxyBase>(Made))
				{
					// A node: one failure once the graph has bound it, then released.
					FBound Bound(Proxy);
					FEngineLoop::Tick();
					FEngineLoop::Tick();
					ASSERT_EQ(Bound.Failure->Received.Num(), 1);
					EXPECT_EQ(Bound.Success->Received.Num(), 0);
					const FQW_ReturnData& Record = Bound.Failure->Received[0].AdditionalData;
					EXPECT_EQ(Record.StatusCode, 900);
					EXPECT_EQ(Record.ReasonCode, UQWBlueprintCallProxyBase::NoWrapperReason);
					EXPECT_FALSE(Proxy->IsRooted());
					EXPECT_TRUE(Proxy->HasBegunDestroy());
				}
				else if (UQWBlueprintRTTCallProxyBase* Listener = Cast<UQWBlueprintRTTCallProxyBase>(Made))
				{
					// A listener registered nowhere: it says why once, and goes.
					UQWTextProbe* Probe = UQWTextProbe::Make();
					Listener->OnRTTCallback.AddDynamic(Probe, &UQWTextProbe::Receive);
					FEngineLoop::Tick();
					FEngineLoop::Tick();
					ASSERT_EQ(Probe->Received.Num(), 1);
					EXPECT_EQ(Utf8(Probe->Received[0]), Utf8(UQWBlueprintCallProxyBase::MakeUnstartableErrorJson(UQWBlueprintCallProxyBase::NoWrapperReason)));
					EXPECT_FALSE(Listener->IsRooted());
					EXPECT_TRUE(Listener->HasBegunDestroy());
					Probe->Release();
				}
				else if (Made)
				{
					// The relay's connect proxy and listeners: registered nowhere, they go after
					// saying why where they have a text to say it with.
					UQWTextProbe* Probe = UQWTextProbe::Make();
					if (auto* Connect = Cast<UQWBlueprintRelayConnectCallProxyBase>(Made))
						Connect->OnRelayConnectFailureCallback.AddDynamic(Probe, &UQWTextProbe::Receive);
					else if (auto* System = Cast<UQWBlueprintRelaySystemCallProxyBase>(Made))
						System->OnRelaySystemCallback.AddDynamic(Probe, &UQWTextProbe::Receive);
					else
						ASSERT_NE(Cast<UQWBlueprintRelayCallProxyBase>(Made), nullptr) << "an object of an unexpected class";
					FEngineLoop::Tick();
					FEngineLoop::Tick();
					const bool bHasText = !Made->IsA(UQWBlueprintRelayCallProxyBase::StaticClass());
					ASSERT_EQ(Probe->Received.Num(), bHasText ? 1 : 0);
					if (bHasText)
					{
						EXPECT_EQ(Utf8(Probe->Received[0]), Utf8(UQWBlueprintCallProxyBase::MakeUnstartableErrorJson(UQWBlueprintCallProxyBase::NoWrapperReason)));
					}
					EXPECT_FALSE(Made->IsRooted());
					EXPECT_TRUE(Made->HasBegunDestroy());
					Probe->Release();
				}
				else
				{
					if (Result.ReturnValue.IsSet())
					{
						const auto Expected = AnswersWithoutAWrapper.find(Utf8(Function->GetName()));
						EXPECT_EQ(AnswerText(Result.ReturnValue),
							Expected != AnswersWithoutAWrapper.end() ? Expected->second : DefaultAnswerText(Result.ReturnValue));
					}
					if (Function->GetName() != TEXT("GetQuarrowClientVersion"))
					{
						EXPECT_TRUE(Log.AnyContains(Function->GetName() + TEXT(": no wrapper given"))) << "no warning names the function";
					}
				}
				EXPECT_EQ(GetRootedObjectCount(), RootedBefore);
			}
		}
		EXPECT_EQ(Functions, 38 + 7 + 10 + 22 + 15 + 2);
		EXPECT_EQ(Http.Num(), 0) << "something was sent";
		EXPECT_EQ(Wrapper->getClient()->getRTTComms()->getConnectionStatus(), QWRTTConnectionStatus::DISCONNECTED);
	}

	TEST_F(RealTimeProxyNodeTest, PacketTimeoutsSetAndReadThroughTheNodesAndAnEmptyListKeepsTheOldOne)
	{
		UObject* Target = UQWClientProxy::StaticClass()->GetDefaultObject();
		auto Read = [&]() {
			const FBlueprintCallResult Result = CallFunctionByName(Target, TEXT("GetPacketTimeouts"), { FPinValue(Pin(Wrapper)) });
			EXPECT_TRUE(Result) << Utf8(Result.Error);
			return Result ? Result.ReturnValue.Get<TArray<int32>>() : TArray<int32>();
		};
		auto Set = [&](const TArray<int32>& Timeouts) {
			EXPECT_TRUE(CallStaticFunctionByName(UQWClientProxy::StaticClass(), TEXT("SetPacketTimeouts"), { FPinValue(Pin(Wrapper)), FPinValue(Timeouts) }));
		};
		EXPECT_EQ(Read(), (TArray<int32>{ 15, 20, 35, 50 }));
		Set({ 5, 10 });
		EXPECT_EQ(Read(), (TArray<int32>{ 5, 10 }));
		Set({});
		EXPECT_EQ(Read(), (TArray<int32>{ 5, 10 })) << "an empty list would leave an attempt without a time-out";

		// The list in force is the one the pipeline times packets by: a packet with no answer is
		// sent twice, not four times, and given up well before the defaults' first time-out ends.
		SignIn();
		FRecordingCallback& Call = NewCallback(TEXT("read"));
		Wrapper->getClient()->getAuthenticationService()->getServerVersion(&Call);
		Pump();
		for (int32 Second = 0; Second < 30 && Reports.empty(); ++Second)
		{
			Clock->Advance(1.0);
			Pump();
		}
		ASSERT_EQ(Reports.size(), 1u);
		EXPECT_EQ(Reports[0].Status, 900);
		EXPECT_EQ(Reports[0].Reason, 90001);
		EXPECT_EQ(Http.Num(), 1 + 2) << "the login, then the packet and its one resend";

		EXPECT_TRUE(CallStaticFunctionByName(UQWClientProxy::StaticClass(), TEXT("SetPacketTimeoutsToDefault"), { FPinValue(Pin(Wrapper)) }));
		EXPECT_EQ(Read(), (TArray<int32>{ 15, 20, 35, 50 }));
	}

	TEST_F(RealTimeProxyNodeTest, RTTProxiesThatTheLinkReplacesRefusesOrTearsDownAreReleased)
	{
		UClass* RTTProxy = UQWRTTProxy::StaticClass();
		const TArray<FPinValue> EnablePins = { FPinValue(Pin(Wrapper)), FPinValue(uint8(QWRTTConnectionType::WEBSOCKET)) };

		// Before a login the link keeps the proxy; a second enable replaces and releases the first.
		UQWRTTProxy* Early = Node<UQWRTTProxy>(RTTProxy, TEXT("EnableRTT"), EnablePins);
		UQWRTTProxy* Later = Node<UQWRTTProxy>(RTTProxy, TEXT("EnableRTT"), EnablePins);
		ASSERT_TRUE(Early && Later);
		EXPECT_FALSE(Early->IsRooted());
		EXPECT_TRUE(Early->HasBegunDestroy());
		FBound LaterReports(Later);
		Frame();
		ASSERT_EQ(LaterReports.Failure->Received.Num(), 1);
		EXPECT_EQ(LaterReports.Failure->Received[0].AdditionalData.ReasonCode, 90600);
		EXPECT_TRUE(Later->IsRooted()) << "the link still holds the refused proxy";

		// Signed in: a new enable replaces it and connects; one made while connecting is refused
		// and goes once its node has returned, without a report.
		SignIn();
		UQWRTTProxy* Kept = Node<UQWRTTProxy>(RTTProxy, TEXT("EnableRTT"), EnablePins);
		ASSERT_NE(Kept, nullptr);
		EXPECT_FALSE(Later->IsRooted());
		FBound KeptReports(Kept);
		EXPECT_EQ(Wrapper->getClient()->getRTTComms()->getConnectionStatus(), QWRTTConnectionStatus::CONNECTING);
		UQWRTTProxy* Refused = Node<UQWRTTProxy>(RTTProxy, TEXT("EnableRTT"), EnablePins);
		ASSERT_NE(Refused, nullptr);
		FBound RefusedReports(Refused);
		EXPECT_TRUE(Refused->IsRooted()) << "the graph binds the returned proxy first";
		Frame();
		EXPECT_FALSE(Refused->IsRooted());
		EXPECT_TRUE(Refused->HasBegunDestroy());
		EXPECT_EQ(RefusedReports.Count(), 0);
		EXPECT_TRUE(Kept->IsRooted());

		// The kept proxy hears the disable and goes with the teardown.
		EXPECT_TRUE(CallStaticFunctionByName(RTTProxy, TEXT("DisableRTT"), { FPinValue(Pin(Wrapper)) }));
		ASSERT_EQ(KeptReports.Failure->Received.Num(), 1);
		EXPECT_EQ(KeptReports.Failure->Received[0].AdditionalData.StatusCode, 400);
		EXPECT_EQ(KeptReports.Failure->Received[0].AdditionalData.ReasonCode, -1);
		Frame();
		EXPECT_FALSE(Kept->IsRooted());
		EXPECT_EQ(Wrapper->getClient()->getRTTComms()->getConnectionStatus(), QWRTTConnectionStatus::DISCONNECTED);
	}

	TEST_F(RealTimeProxyNodeTest, AReplacedRTTListenerIsUnrootedAndOnlyTheRegisteredOnesStayRooted)
	{
		const TArray<FPinValue> Pins = { FPinValue(Pin(Wrapper)) };
		auto* First = Node<UQWBlueprintRTTCallProxyBase>(UQWRTTChatCallbackProxy::StaticClass(), TEXT("RegisterRTTChatCallback"), Pins);
		auto* Second = Node<UQWBlueprintRTTCallProxyBase>(UQWRTTChatCallbackProxy::StaticClass(), TEXT("RegisterRTTChatCallback"), Pins);
		auto* Lobby = Node<UQWBlueprintRTTCallProxyBase>(UQWRTTLobbyCallbackProxy::StaticClass(), TEXT("RegisterRTTLobbyCallback"), Pins);
		ASSERT_TRUE(First && Second && Lobby);
		EXPECT_FALSE(First->IsRooted()) << "nothing calls a replaced listener";
		EXPECT_FALSE(First->HasBegunDestroy()) << "it goes to the collector, like a deregistered one";
		EXPECT_TRUE(Second->IsRooted());
		EXPECT_EQ(GetRootedObjectCount(), RootedBefore + 2) << "only the registered listeners stay";

		// A native listener registered for two services stays rooted while one of them holds it.
		QuarrowRTT* RTT = Wrapper->getClient()->getRTTService();
		RTT->registerRTTEventCallback(Lobby);
		RTT->registerRTTLobbyCallback(Second);
		EXPECT_TRUE(Lobby->IsRooted());

		EXPECT_TRUE(CallStaticFunctionByName(UQWRTTProxy::StaticClass(), TEXT("DeregisterAllRTTCallbacks"), TArray<FPinValue>(Pins)));
		EXPECT_TRUE(Second->HasBegunDestroy());
		EXPECT_TRUE(Lobby->HasBegunDestroy());
		// The collector's part, for the replaced one that no graph holds any more.
		First->ConditionalBeginDestroy();
	}

	TEST_F(RealTimeProxyNodeTest, APingNodeWhoseMeasurementANewerOneReplacesReportsItsResultsAndIsReleased)
	{
		FScriptedHttp Pings;
		QuarrowLobby* Lobby = Wrapper->getClient()->getLobbyService();
		Lobby->SetHttpRequestFactory(Pings.Factory());
		Lobby->serverCallback(ServiceName::Lobby, ServiceOperation(TEXT("GET_REGIONS_FOR_LOBBIES")),
			TEXT(R"({"status":200,"data":{"regionPingData":{"a":{"type":"PING","target":"h/a"}}}})"));

		const TArray<FPinValue> Pins = { FPinValue(Pin(Wrapper)) };
		UQWBlueprintCallProxyBase* First = Node(UQWLobbyProxy::StaticClass(), TEXT("PingRegions"), Pins);
		FBound FirstReports(First);
		UQWBlueprintCallProxyBase* Second = Node(UQWLobbyProxy::StaticClass(), TEXT("PingRegions"), Pins);
		FBound SecondReports(Second);
		for (int32 I = 0; I < Pings.Num(); ++I)
		{
			Clock->Advance(0.005);
			FScriptedHttpRequest& Request = Pings[I];
			Request.Answer(200, TEXT("pong"));
			Request.CompleteDelegate.ExecuteIfBound(Pings.Requests[I], Request.Response, true);
		}
		EXPECT_EQ(Pings.Num(), 2 + 4) << "the first measurement's queue was dropped";
		for (const FBound* Reports : { &FirstReports, &SecondReports })
		{
			ASSERT_EQ(Reports->Success->Received.Num(), 1);
			EXPECT_EQ(Reports->Failure->Received.Num(), 0);
			EXPECT_EQ(Utf8(Reports->Success->Received[0].AdditionalData.ServiceOperation), "PING_DATA");
			EXPECT_EQ(Utf8(Reports->Success->Received[0].JsonData), Utf8(SecondReports.Success->Received[0].JsonData));
		}
		EXPECT_FALSE(First->IsRooted());
		EXPECT_FALSE(Second->IsRooted());
	}

	TEST_F(RealTimeProxyNodeTest, RelayProxiesThatCannotConnectOrAreReplacedAreReleased)
	{
		UClass* RelayProxy = UQWRelayProxy::StaticClass();
		const auto Connect = [&]() {
			auto* Proxy = Node<UQWBlueprintRelayConnectCallProxyBase>(RelayProxy, TEXT("Connect"), { FPinValue(Pin(Wrapper)),
				FPinValue(uint8(QWRelayConnectionType::TCP)), FPinValue(FString(TEXT("127.0.0.1"))), FPinValue(int32(9)),
				FPinValue(FString(TEXT("p"))), FPinValue(FString(TEXT("l"))) });
			EXPECT_NE(Proxy, nullptr);
			return Proxy;
		};

		// Before a login the link refuses at its next pump; a connect that replaces a proxy lets it go.
		UQWBlueprintRelayConnectCallProxyBase* Replaced = Connect();
		UQWBlueprintRelayConnectCallProxyBase* Refused = Connect();
		ASSERT_TRUE(Replaced && Refused);
		EXPECT_FALSE(Replaced->IsRooted());
		EXPECT_TRUE(Replaced->HasBegunDestroy());
		UQWTextProbe* Failures = UQWTextProbe::Make();
		Refused->OnRelayConnectFailureCallback.AddDynamic(Failures, &UQWTextProbe::Receive);
		EXPECT_TRUE(Refused->IsRooted());
		Frame();
		ASSERT_EQ(Failures->Received.Num(), 1) << "the replaced proxy's refusal is its own, and it hears nothing more";
		EXPECT_EQ(Utf8(Failures->Received[0]), "Connect called before Authenticate. Disabling Relay.");
		EXPECT_FALSE(Refused->IsRooted()) << "no session came of it: nothing will report to it again";
		EXPECT_TRUE(Refused->HasBegunDestroy());
		Frame();
		EXPECT_EQ(Failures->Received.Num(), 1);
		Failures->Release();

		// A second listener of a kind replaces and unroots the first.
		const TArray<FPinValue> Pins = { FPinValue(Pin(Wrapper)) };
		auto* First = Node<UQWBlueprintRelayCallProxyBase>(UQWRelayCallbackProxy::StaticClass(), TEXT("RegisterRelayCallback"), Pins);
		auto* Second = Node<UQWBlueprintRelayCallProxyBase>(UQWRelayCallbackProxy::StaticClass(), TEXT("RegisterRelayCallback"), Pins);
		auto* System = Node<UQWBlueprintRelaySystemCallProxyBase>(UQWRelaySystemCallbackProxy::StaticClass(), TEXT("RegisterSystemCallback"), Pins);
		auto* NewSystem = Node<UQWBlueprintRelaySystemCallProxyBase>(UQWRelaySystemCallbackProxy::StaticClass(), TEXT("RegisterSystemCallback"), Pins);
		ASSERT_TRUE(First && Second && System && NewSystem);
		EXPECT_FALSE(First->IsRooted());
		EXPECT_FALSE(System->IsRooted());
		EXPECT_EQ(GetRootedObjectCount(), RootedBefore + 2) << "only the registered listeners stay";
		EXPECT_TRUE(CallStaticFunctionByName(RelayProxy, TEXT("DeregisterRelayCallback"), TArray<FPinValue>(Pins)));
		EXPECT_TRUE(CallStaticFunctionByName(RelayProxy, TEXT("DeregisterSystemCallback"), TArray<FPinValue>(Pins)));
		EXPECT_TRUE(Second->HasBegunDestroy());
		EXPECT_TRUE(NewSystem->HasBegunDestroy());
		// The collector's part, for the replaced ones.
		First->ConditionalBeginDestroy();
		System->ConditionalBeginDestroy();
	}
}
