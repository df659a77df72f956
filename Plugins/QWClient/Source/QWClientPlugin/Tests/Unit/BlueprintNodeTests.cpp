// The Blueprint node pattern on the scripted HTTP double: nodes that cannot start (no wrapper, a
// destroyed one, an uninitialised client) report one failure after they have returned, with and
// without a world, and are released; a report the pipeline makes while its node still runs
// reaches the graph after the node; logins in flight side by side on one wrapper each report to
// their own node, once; the default wrapper instance and the wrapper rule. Every flow ends with
// no proxy left in the root set.

#include "BlueprintProxies/QWAuthenticationProxy.h"
#include "BlueprintProxies/QWIdentityProxy.h"
#include "BlueprintProxies/QWRestEventCallbackProxy.h"
#include "BlueprintProxies/QWWrapperProxy.h"
#include "Engine/World.h"
#include "ListenerProbe.h"
#include "Misc/EngineLoop.h"
#include "UObject/Script.h"
#include "WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	using namespace QWWrapperTest;

	UObject* Pin(UQuarrowWrapper* Wrapper) { return Wrapper; }

	// A node's two delegates, each bound to a probe of its own.
	struct FNodeReports
	{
		UQWListenerProbe* Success = UQWListenerProbe::Make();
		UQWListenerProbe* Failure = UQWListenerProbe::Make();

		~FNodeReports()
		{
			Success->Release();
			Failure->Release();
		}

		void Bind(UQWBlueprintCallProxyBase* Proxy)
		{
			Proxy->OnSuccess.AddDynamic(Success, &UQWListenerProbe::Receive);
			Proxy->OnFailure.AddDynamic(Failure, &UQWListenerProbe::Receive);
		}

		int32 Count() const { return Success->Received.Num() + Failure->Received.Num(); }
	};

	void ExpectRecord(const FQW_ReturnData& Record, const TCHAR* Service, const TCHAR* Operation, int32 Status, int32 Reason)
	{
		EXPECT_EQ(Utf8(Record.ServiceName), Utf8(Service));
		EXPECT_EQ(Utf8(Record.ServiceOperation), Utf8(Operation));
		EXPECT_EQ(Record.StatusCode, Status);
		EXPECT_EQ(Record.ReasonCode, Reason);
	}

	UQWBlueprintCallProxyBase* CallNode(UClass* Class, const TCHAR* Function, TArray<FPinValue> Pins)
	{
		const FBlueprintCallResult Result = CallStaticFunctionByName(Class, Function, Pins);
		EXPECT_TRUE(Result) << Utf8(Result.Error);
		return Result ? Cast<UQWBlueprintCallProxyBase>(Result.ReturnValue.Get<UObject*>()) : nullptr;
	}

	class BlueprintNodeTest : public FScriptedWrapperFixture
	{
	protected:
		void SetUp() override
		{
			FScriptedWrapperFixture::SetUp();
			Reports = std::make_unique<FNodeReports>();
			RootedBefore = GetRootedObjectCount();
		}

		void TearDown() override
		{
			UQWWrapperProxy::ClearDefaultQuarrowInstance();
			// Nothing a flow started is left rooted.
			EXPECT_EQ(GetRootedObjectCount(), RootedBefore);
			Reports.reset();
			FScriptedWrapperFixture::TearDown();
		}

		// A wrapper that is signed in, with its packets on the scripted double.
		UQuarrowWrapper* SignedInWrapper()
		{
			SignIn();
			Http.Requests.Reset();
			return Wrapper;
		}

		std::unique_ptr<FNodeReports> Reports;
		int32 RootedBefore = 0;
	};

	struct FUnstartableNode
	{
		const char* Name;
		UClass* (*Class)();
		const TCHAR* Function;
		TArray<FPinValue> (*Pins)(UObject* Wrapper);
	};

	const FUnstartableNode UnstartableNodes[] = {
		{ "wrapper login", &UQWWrapperProxy::StaticClass, TEXT("AuthenticateAnonymous"), [](UObject* W) { return TArray<FPinValue>{ FPinValue(W) }; } },
		{ "smart switch", &UQWWrapperProxy::StaticClass, TEXT("SmartSwitchAuthenticateEmailPassword"),
			[](UObject* W) { return TArray<FPinValue>{ FPinValue(W), FPinValue(FString(TEXT("a@b.c"))), FPinValue(FString(TEXT("pw"))), FPinValue(true) }; } },
		{ "wrapper reset through the service", &UQWWrapperProxy::StaticClass, TEXT("ResetUniversalIdPasswordWithExpiry"),
			[](UObject* W) { return TArray<FPinValue>{ FPinValue(W), FPinValue(FString(TEXT("u"))), FPinValue(int32(5)) }; } },
		{ "authentication", &UQWAuthenticationProxy::StaticClass, TEXT("GetServerVersion"), [](UObject* W) { return TArray<FPinValue>{ FPinValue(W) }; } },
		{ "identity", &UQWIdentityProxy::StaticClass, TEXT("AttachEmailIdentity"),
			[](UObject* W) { return TArray<FPinValue>{ FPinValue(W), FPinValue(FString(TEXT("a@b.c"))), FPinValue(FString(TEXT("pw"))) }; } },
		{ "identity, wrapper pin named quarrow", &UQWIdentityProxy::StaticClass, TEXT("GetPeerProfiles"),
			[](UObject* W) { return TArray<FPinValue>{ FPinValue(W) }; } },
	};

	// Runs each node with that wrapper pin and expects one deferred failure with that reason.
	void ExpectEachNodeFailsLater(UObject* WrapperPin, int32 Reason, FScriptedHttp& Http)
	{
		for (const FUnstartableNode& Node : UnstartableNodes)
		{
			SCOPED_TRACE(Node.Name);
			FNodeReports Reports;
			const int32 RootedBefore = GetRootedObjectCount();
			UQWBlueprintCallProxyBase* Proxy = CallNode(Node.Class(), Node.Function, Node.Pins(WrapperPin));
			ASSERT_NE(Proxy, nullptr);
			// Nothing has been reported yet: the graph binds after the node has returned.
			EXPECT_TRUE(Proxy->IsRooted());
			EXPECT_EQ(GetRootedObjectCount(), RootedBefore + 1);
			Reports.Bind(Proxy);

			FEngineLoop::Tick();
			ASSERT_EQ(Reports.Failure->Received.Num(), 1);
			EXPECT_EQ(Reports.Success->Received.Num(), 0);
			ExpectRecord(Reports.Failure->Received[0].AdditionalData, TEXT(""), TEXT(""), 900, Reason);
			EXPECT_EQ(Utf8(Reports.Failure->Received[0].JsonData), Utf8(UQWBlueprintCallProxyBase::MakeUnstartableErrorJson(Reason)));
			const TSharedPtr<FJsonObject> Error = ParseObject(Reports.Failure->Received[0].JsonData);
			ASSERT_TRUE(Error.IsValid());
			EXPECT_EQ(Error->GetIntegerField(TEXT("status")), 900);
			EXPECT_EQ(Error->GetIntegerField(TEXT("reason_code")), Reason);
			EXPECT_FALSE(Proxy->IsRooted());
			EXPECT_TRUE(Proxy->HasBegunDestroy());
			EXPECT_EQ(GetRootedObjectCount(), RootedBefore);

			FEngineLoop::Tick();
			EXPECT_EQ(Reports.Count(), 1);
		}
		EXPECT_EQ(Http.Num(), 0) << "a node that cannot start sent something";
	}

	TEST_F(BlueprintNodeTest, WithoutAWrapperEveryNodeReportsOneFailureLaterAndIsReleased)
	{
		{
			SCOPED_TRACE("no world");
			ASSERT_EQ(GWorld, nullptr);
			ExpectEachNodeFailsLater(nullptr, UQWBlueprintCallProxyBase::NoWrapperReason, Http);
		}
		{
			SCOPED_TRACE("a world");
			UWorld* World = UWorld::CreateWorld();
			ExpectEachNodeFailsLater(nullptr, UQWBlueprintCallProxyBase::NoWrapperReason, Http);
			World->DestroyWorld(true);
		}
		{
			SCOPED_TRACE("a default whose wrapper is gone");
			UQuarrowWrapper* Gone = NewWrapper();
			UQWWrapperProxy::SetDefaultQuarrowInstance(Gone);
			DestroyWrapper(Gone);
			ExpectEachNodeFailsLater(nullptr, UQWBlueprintCallProxyBase::NoWrapperReason, Http);
			// Clearing lets the destroyed default go, although it was rooted.
			EXPECT_TRUE(Gone->IsRooted());
			UQWWrapperProxy::ClearDefaultQuarrowInstance();
			EXPECT_FALSE(Gone->IsRooted());
		}
		{
			SCOPED_TRACE("a wrapper pin whose wrapper is being destroyed, while a default is set");
			UQWWrapperProxy::SetDefaultQuarrowInstance(Wrapper);
			UQuarrowWrapper* Dying = NewWrapper();
			Dying->ConditionalBeginDestroy();
			ExpectEachNodeFailsLater(Dying, UQWBlueprintCallProxyBase::NoWrapperReason, Http);
			UQWWrapperProxy::ClearDefaultQuarrowInstance();
		}
	}

	TEST_F(BlueprintNodeTest, ANodeOfAnUninitialisedClientReportsOneFailureLater)
	{
		UQuarrowWrapper* Fresh = NewWrapper(TEXT("Fresh"));
		Fresh->getClient()->getComms()->SetHttpRequestFactory(Http.Factory());
		ExpectEachNodeFailsLater(Fresh, UQWBlueprintCallProxyBase::NotInitializedReason, Http);
		// Nothing was queued that a later initialisation could send.
		Fresh->initialize(TestServerUrl, TestSecret, TestAppId, TEXT("1.0.0"));
		Fresh->runCallbacks();
		EXPECT_EQ(Http.Num(), 0);
	}

	TEST_F(BlueprintNodeTest, AListenerRegisteredWithoutAWrapperReportsOnceOnItsCallbackAndGoes)
	{
		FLogCapture Logs;
		UQWListenerProbe* Probe = Reports->Success;
		UQWRestEventCallbackProxy* Listener = UQWRestEventCallbackProxy::RegisterEventCallback(nullptr);
		ASSERT_NE(Listener, nullptr);
		EXPECT_FALSE(Listener->IsRooted());
		Listener->OnCallback.AddDynamic(Probe, &UQWListenerProbe::Receive);
		EXPECT_EQ(Logs.Count(TEXT("LogQuarrow"), ELogVerbosity::Warning, TEXT("RegisterEventCallback: no wrapper given and no default wrapper set")), 1);

		FEngineLoop::Tick();
		ASSERT_EQ(Probe->Received.Num(), 1);
		ExpectRecord(Probe->Received[0].AdditionalData, TEXT(""), TEXT(""), 900, UQWBlueprintCallProxyBase::NoWrapperReason);
		EXPECT_TRUE(Listener->HasBegunDestroy());
		FEngineLoop::Tick();
		EXPECT_EQ(Probe->Received.Num(), 1);
	}

	TEST_F(BlueprintNodeTest, AReportMadeWhileTheNodeRunsReachesTheGraphAfterIt)
	{
		// Before a session the logout is failed inside the pump that LogoutOnApplicationQuit runs,
		// that is, before the node returns.
		UQWBlueprintCallProxyBase* Proxy = CallNode(UQWWrapperProxy::StaticClass(), TEXT("LogoutOnApplicationQuit"), { FPinValue(Pin(Wrapper)), FPinValue(false) });
		ASSERT_NE(Proxy, nullptr);
		EXPECT_TRUE(Proxy->IsRooted());
		Reports->Bind(Proxy);
		EXPECT_EQ(Reports->Count(), 0);

		FEngineLoop::Tick();
		ASSERT_EQ(Reports->Failure->Received.Num(), 1);
		ExpectRecord(Reports->Failure->Received[0].AdditionalData, TEXT("playerState"), TEXT("LOGOUT"), 403, 40304);
		EXPECT_FALSE(Proxy->IsRooted());
		Pump();
		FEngineLoop::Tick();
		EXPECT_EQ(Reports->Count(), 1);
	}

	TEST_F(BlueprintNodeTest, TwoLoginsInFlightOnOneWrapperEachReportToTheirOwnNodeOnce)
	{
		FNodeReports& First = *Reports;
		FNodeReports Second;
		UQWBlueprintCallProxyBase* EmailNode = CallNode(UQWWrapperProxy::StaticClass(), TEXT("AuthenticateEmailPassword"),
			{ FPinValue(Pin(Wrapper)), FPinValue(FString(TEXT("a@b.c"))), FPinValue(FString(TEXT("pw"))), FPinValue(true) });
		First.Bind(EmailNode);
		Pump();
		ASSERT_EQ(Http.Num(), 1);

		// The second login waits in the queue while the first is in flight.
		UQWBlueprintCallProxyBase* AnonymousNode = CallNode(UQWWrapperProxy::StaticClass(), TEXT("AuthenticateAnonymous"), { FPinValue(Pin(Wrapper)) });
		Second.Bind(AnonymousNode);
		Answer(TEXT("[{\"status\":200,\"data\":{\"sessionId\":\"S1\",\"profileId\":\"P-EMAIL\"}}]"));
		ASSERT_EQ(First.Success->Received.Num(), 1);
		EXPECT_TRUE(First.Success->Received[0].JsonData.Contains(TEXT("P-EMAIL")));
		ExpectRecord(First.Success->Received[0].AdditionalData, TEXT("authenticationV2"), TEXT("AUTHENTICATE"), 200, 0);
		EXPECT_EQ(Second.Count(), 0);
		EXPECT_FALSE(EmailNode->IsRooted());
		EXPECT_TRUE(AnonymousNode->IsRooted());

		Pump();
		ASSERT_EQ(Http.Num(), 2);
		Answer(TEXT("[{\"status\":403,\"reason_code\":40307,\"status_message\":\"Token does not match user\"}]"));
		ASSERT_EQ(Second.Failure->Received.Num(), 1);
		ExpectRecord(Second.Failure->Received[0].AdditionalData, TEXT("authenticationV2"), TEXT("AUTHENTICATE"), 403, 40307);
		EXPECT_FALSE(AnonymousNode->IsRooted());

		for (int32 Frame = 0; Frame < 3; ++Frame)
		{
			FEngineLoop::Tick();
			Pump();
		}
		EXPECT_EQ(First.Count(), 1);
		EXPECT_EQ(Second.Count(), 1);
		// The first login's profile id is what the wrapper stored and saved.
		EXPECT_EQ(Utf8(UQWWrapperProxy::GetStoredProfileId(Wrapper)), "P-EMAIL");
		EXPECT_EQ(Utf8(ReadSlot(Wrapper->getSaveSlotName()).ProfileId), "P-EMAIL");
	}

	TEST_F(BlueprintNodeTest, ANullPinUsesTheDefaultWrapperAndAPinWinsOverIt)
	{
		UQuarrowWrapper* Other = NewScriptedWrapper(TEXT("Other"));
		UQWWrapperProxy::SetDefaultQuarrowInstance(Other);
		UQWBlueprintCallProxyBase* ByDefault = CallNode(UQWAuthenticationProxy::StaticClass(), TEXT("GetServerVersion"), { FPinValue(nullptr) });
		Reports->Bind(ByDefault);
		Other->runCallbacks();
		ASSERT_EQ(Http.Num(), 1);
		Http.Last().Answer(200, TEXT("{\"responses\":[{\"status\":200,\"data\":{\"serverVersion\":\"9\"}}]}"));
		Pump();
		EXPECT_EQ(Reports->Count(), 0) << "the pin-less node used the pinned wrapper's client";
		Other->runCallbacks();
		ASSERT_EQ(Reports->Success->Received.Num(), 1);
		ExpectRecord(Reports->Success->Received[0].AdditionalData, TEXT("authenticationV2"), TEXT("GET_SERVER_VERSION"), 200, 0);

		FNodeReports Pinned;
		Pinned.Bind(CallNode(UQWAuthenticationProxy::StaticClass(), TEXT("GetServerVersion"), { FPinValue(Pin(Wrapper)) }));
		Other->runCallbacks();
		EXPECT_EQ(Http.Num(), 1);
		Pump();
		EXPECT_EQ(Http.Num(), 2);
		Answer(TEXT("[{\"status\":200,\"data\":{\"serverVersion\":\"9\"}}]"));
		EXPECT_EQ(Pinned.Success->Received.Num(), 1);
		UQWWrapperProxy::ClearDefaultQuarrowInstance();
	}

	TEST_F(BlueprintNodeTest, TheDefaultWrapperIsRootedWhileItIsTheDefault)
	{
		UQuarrowWrapper* A = NewWrapper(TEXT("A"));
		UQuarrowWrapper* B = NewWrapper(TEXT("B"));
		const FBlueprintCallResult SetA = CallStaticFunctionByName(UQWWrapperProxy::StaticClass(), TEXT("SetDefaultQuarrowInstance"), { FPinValue(Pin(A)) });
		ASSERT_TRUE(SetA) << Utf8(SetA.Error);
		EXPECT_TRUE(A->IsRooted());
		EXPECT_EQ(UQWWrapperProxy::DefaultQuarrowInstance.Get(), A);

		UQWWrapperProxy::SetDefaultQuarrowInstance(B);
		EXPECT_FALSE(A->IsRooted());
		EXPECT_TRUE(B->IsRooted());
		// The root set is a flag: setting B again and clearing once leaves B unrooted.
		UQWWrapperProxy::SetDefaultQuarrowInstance(B);
		ASSERT_TRUE(CallStaticFunctionByName(UQWWrapperProxy::StaticClass(), TEXT("ClearDefaultQuarrowInstance"), {}));
		EXPECT_FALSE(B->IsRooted());
		EXPECT_TRUE(UQWWrapperProxy::DefaultQuarrowInstance == nullptr);
		// Clearing with no default only leaves it empty; setting none sets none.
		UQWWrapperProxy::ClearDefaultQuarrowInstance();
		UQWWrapperProxy::SetDefaultQuarrowInstance(nullptr);
		EXPECT_TRUE(UQWWrapperProxy::DefaultQuarrowInstance == nullptr);

		// A default set while a reachability pass is pending is marked reachable for it.
		SetIncrementalReachabilityAnalysisPendingForTest(true);
		UQWWrapperProxy::SetDefaultQuarrowInstance(A);
		SetIncrementalReachabilityAnalysisPendingForTest(false);
		EXPECT_TRUE(A->IsMarkedAsReachable());
		// A wrapper that is being destroyed becomes no default and is not rooted.
		B->ConditionalBeginDestroy();
		UQWWrapperProxy::SetDefaultQuarrowInstance(B);
		EXPECT_FALSE(A->IsRooted());
		EXPECT_FALSE(B->IsRooted());
		EXPECT_TRUE(UQWWrapperProxy::DefaultQuarrowInstance == nullptr);
	}

	TEST_F(BlueprintNodeTest, ValueFunctionsWithoutAWrapperAnswerEmptyAndTouchNothing)
	{
		FLogCapture Logs;
		EXPECT_FALSE(UQWWrapperProxy::Init(nullptr));
		EXPECT_FALSE(UQWWrapperProxy::CanReconnect(nullptr));
		EXPECT_TRUE(UQWWrapperProxy::GetStoredProfileId(nullptr).IsEmpty());
		UQWWrapperProxy::SetStoredProfileId(nullptr, TEXT("P"));
		EXPECT_TRUE(UQWAuthenticationProxy::GenerateAnonymousId(nullptr).IsEmpty());
		UQWAuthenticationProxy::Initialize(nullptr, TEXT("P"), TEXT("A"));
		EXPECT_EQ(Logs.Count(TEXT("LogQuarrow"), ELogVerbosity::Warning, TEXT("SetStoredProfileId: no wrapper given and no default wrapper set")), 1);
		EXPECT_TRUE(Auth().getProfileId().IsEmpty());
	}
}
