// Blueprint nodes called by name through their thunks, as a graph calls them, against the local
// backend: a login through the wrapper node and through the authentication node, and identity
// requests. Each node's delegates fire exactly once with the call's record, the proxy is released,
// and nothing is left in the root set.

#include "BlueprintProxies/QWAuthenticationProxy.h"
#include "BlueprintProxies/QWIdentityProxy.h"
#include "BlueprintProxies/QWRestEventCallbackProxy.h"
#include "BlueprintProxies/QWWrapperProxy.h"
#include "CommsTestSupport.h"
#include "CoreUObject.h"
#include "ListenerProbe.h"
#include "LocalBackendFixture.h"
#include "Misc/EngineLoop.h"
#include "QuarrowWrapper.h"
#include "UObject/Script.h"
#include "WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	std::string Utf8(const FString& Text) { return ToUtf8(Text); }

	// What a node reported, or Kind "none".
	struct FNodeOutcome
	{
		std::string Kind = "none";
		FString Json;
		FQW_ReturnData Record;
		int32 Reports = 0;
	};
}

class BlueprintNodeIntegrationTest : public QWLocalBackend::LocalBackendTest
{
protected:
	void SetUp() override
	{
		LocalBackendTest::SetUp();
		Project = std::make_unique<QWConfigTest::FTemporaryProject>("qw-nodes");
		CollectGarbage();
		LiveBefore = GetLiveObjectCount();
		RootedBefore = GetRootedObjectCount();
	}

	void TearDown() override
	{
		EXPECT_EQ(GetRootedObjectCount(), RootedBefore) << "a flow left something rooted";
		for (UQuarrowWrapper* Wrapper : Wrappers) Wrapper->ConditionalBeginDestroy();
		Wrappers.Reset();
		CollectGarbage();
		EXPECT_EQ(GetLiveObjectCount(), LiveBefore);
		Project.reset();
	}

	// A wrapper made and initialised through the wrapper proxy's own functions.
	UQuarrowWrapper* NewWrapper(const FString& Name = FString())
	{
		const FBlueprintCallResult Made = CallStaticFunctionByName(UQWWrapperProxy::StaticClass(), TEXT("CreateQuarrowWrapper"), { FPinValue(Name) });
		EXPECT_TRUE(Made) << Utf8(Made.Error);
		UQuarrowWrapper* Wrapper = Cast<UQuarrowWrapper>(Made.ReturnValue.Get<UObject*>());
		EXPECT_FALSE(Wrapper->IsRooted());
		Wrappers.Add(Wrapper);
		const FBlueprintCallResult Initialized = CallStaticFunctionByName(UQWWrapperProxy::StaticClass(), TEXT("Initialize"),
			{ FPinValue(static_cast<UObject*>(Wrapper)), FPinValue(FString(UTF8_TO_TCHAR(backend().dispatcherUrl().c_str()))),
				FPinValue(FString(TEXT("local-main-secret"))), FPinValue(FString(TEXT("10001"))), FPinValue(FString(TEXT("2.7.1"))) });
		EXPECT_TRUE(Initialized) << Utf8(Initialized.Error);
		return Wrapper;
	}

	// Calls the node by name, binds both delegates once it has returned, and runs frames until it
	// reports; a few more frames then show that it reports only once.
	FNodeOutcome Run(UQuarrowWrapper* Wrapper, UClass* Class, const TCHAR* Function, TArray<FPinValue> Pins)
	{
		FNodeOutcome Outcome;
		UQWListenerProbe* Success = UQWListenerProbe::Make();
		UQWListenerProbe* Failure = UQWListenerProbe::Make();
		const FBlueprintCallResult Result = CallStaticFunctionByName(Class, Function, Pins);
		EXPECT_TRUE(Result) << Utf8(Result.Error);
		UQWBlueprintCallProxyBase* Proxy = Result ? Cast<UQWBlueprintCallProxyBase>(Result.ReturnValue.Get<UObject*>()) : nullptr;
		if (Proxy)
		{
			EXPECT_EQ(Proxy->GetClass(), Class);
			EXPECT_TRUE(Proxy->IsRooted());
			Proxy->OnSuccess.AddDynamic(Success, &UQWListenerProbe::Receive);
			Proxy->OnFailure.AddDynamic(Failure, &UQWListenerProbe::Receive);
			const bool bReported = FEngineLoop::TickUntil([&] {
				Wrapper->runCallbacks();
				return Success->Received.Num() + Failure->Received.Num() > 0;
			}, 20.0);
			EXPECT_TRUE(bReported) << "the node never reported";
			for (int32 Frame = 0; Frame < 3; ++Frame)
			{
				FEngineLoop::Tick();
				Wrapper->runCallbacks();
			}
			Outcome.Reports = Success->Received.Num() + Failure->Received.Num();
			EXPECT_EQ(Outcome.Reports, 1);
			const TArray<UQWListenerProbe::FReceived>& Got = Success->Received.Num() > 0 ? Success->Received : Failure->Received;
			if (Got.Num() > 0)
			{
				Outcome.Kind = Success->Received.Num() > 0 ? "success" : "failure";
				Outcome.Json = Got[0].JsonData;
				Outcome.Record = Got[0].AdditionalData;
			}
			EXPECT_FALSE(Proxy->IsRooted());
			EXPECT_TRUE(Proxy->HasBegunDestroy());
		}
		Success->Release();
		Failure->Release();
		return Outcome;
	}

	static void ExpectRecord(const FNodeOutcome& Outcome, const char* Kind, const char* Service, const char* Operation, int32 Status, int32 Reason)
	{
		EXPECT_EQ(Outcome.Kind, Kind) << Utf8(Outcome.Json);
		EXPECT_EQ(Utf8(Outcome.Record.ServiceName), Service);
		EXPECT_EQ(Utf8(Outcome.Record.ServiceOperation), Operation);
		EXPECT_EQ(Outcome.Record.StatusCode, Status);
		EXPECT_EQ(Outcome.Record.ReasonCode, Reason);
	}

	static std::string ProfileIdOf(const FNodeOutcome& Outcome)
	{
		const TSharedPtr<FJsonObject> Reply = ParseObject(Outcome.Json);
		const TSharedPtr<FJsonObject>* Data = nullptr;
		FString ProfileId;
		if (Reply && Reply->TryGetObjectField(TEXT("data"), Data)) (*Data)->TryGetStringField(TEXT("profileId"), ProfileId);
		return Utf8(ProfileId);
	}

	static UObject* Pin(UQuarrowWrapper* Wrapper) { return Wrapper; }

	std::unique_ptr<QWConfigTest::FTemporaryProject> Project;
	TArray<UQuarrowWrapper*> Wrappers;
	int32 LiveBefore = 0;
	int32 RootedBefore = 0;
};

TEST_F(BlueprintNodeIntegrationTest, TheWrapperNodeSignsInAndStoresTheProfileId)
{
	UQuarrowWrapper* Wrapper = NewWrapper(TEXT("Nodes"));
	// A registered listener is the one thing a flow leaves rooted, until it is deregistered.
	const FBlueprintCallResult Registered =
		CallStaticFunctionByName(UQWRestEventCallbackProxy::StaticClass(), TEXT("RegisterEventCallback"), { FPinValue(Pin(Wrapper)) });
	ASSERT_TRUE(Registered) << Utf8(Registered.Error);
	const FNodeOutcome Login = Run(Wrapper, UQWWrapperProxy::StaticClass(), TEXT("AuthenticateAnonymous"), { FPinValue(Pin(Wrapper)) });
	EXPECT_EQ(GetRootedObjectCount(), RootedBefore + 1);
	ASSERT_TRUE(CallStaticFunctionByName(UQWRestEventCallbackProxy::StaticClass(), TEXT("DeregisterEventCallback"), { FPinValue(Pin(Wrapper)) }));
	EXPECT_EQ(GetRootedObjectCount(), RootedBefore);
	// Deregistration leaves the listener to the collector, which here frees only what is destroyed.
	Registered.ReturnValue.Get<UObject*>()->ConditionalBeginDestroy();
	ExpectRecord(Login, "success", "authenticationV2", "AUTHENTICATE", 200, 0);
	const std::string ProfileId = ProfileIdOf(Login);
	ASSERT_FALSE(ProfileId.empty());

	const FBlueprintCallResult Stored = CallStaticFunctionByName(UQWWrapperProxy::StaticClass(), TEXT("GetStoredProfileId"), { FPinValue(Pin(Wrapper)) });
	ASSERT_TRUE(Stored) << Utf8(Stored.Error);
	EXPECT_EQ(Utf8(Stored.ReturnValue.Get<FString>()), ProfileId);
	EXPECT_EQ(Utf8(QWWrapperTest::ReadSlot(Wrapper->getSaveSlotName()).ProfileId), ProfileId);
	const FBlueprintCallResult CanReconnect = CallStaticFunctionByName(UQWWrapperProxy::StaticClass(), TEXT("CanReconnect"), { FPinValue(Pin(Wrapper)) });
	EXPECT_TRUE(CanReconnect.ReturnValue.Get<bool>());
}

TEST_F(BlueprintNodeIntegrationTest, TheAuthenticationNodeSignsInWithoutTheSaveSlot)
{
	UQuarrowWrapper* Wrapper = NewWrapper();
	const FString SlotProfileBefore = QWWrapperTest::ReadSlot(Wrapper->getSaveSlotName()).ProfileId;
	const FNodeOutcome Login = Run(Wrapper, UQWAuthenticationProxy::StaticClass(), TEXT("AuthenticateUniversal"),
		{ FPinValue(Pin(Wrapper)), FPinValue(FString(TEXT("node-user"))), FPinValue(FString(TEXT("node-pw"))), FPinValue(true) });
	ExpectRecord(Login, "success", "authenticationV2", "AUTHENTICATE", 200, 0);
	const std::string ProfileId = ProfileIdOf(Login);
	ASSERT_FALSE(ProfileId.empty());

	// The service holds the reply's profile id; the slot was not written by this login.
	const FBlueprintCallResult Held = CallStaticFunctionByName(UQWAuthenticationProxy::StaticClass(), TEXT("GetProfileId"), { FPinValue(Pin(Wrapper)) });
	ASSERT_TRUE(Held) << Utf8(Held.Error);
	EXPECT_EQ(Utf8(Held.ReturnValue.Get<FString>()), ProfileId);
	EXPECT_EQ(Utf8(QWWrapperTest::ReadSlot(Wrapper->getSaveSlotName()).ProfileId), Utf8(SlotProfileBefore));

	// A wrong password is the backend's failure, reported once on OnFailure.
	const FNodeOutcome Wrong = Run(Wrapper, UQWAuthenticationProxy::StaticClass(), TEXT("AuthenticateUniversal"),
		{ FPinValue(Pin(Wrapper)), FPinValue(FString(TEXT("node-user"))), FPinValue(FString(TEXT("other"))), FPinValue(false) });
	EXPECT_EQ(Wrong.Kind, "failure");
	EXPECT_EQ(Utf8(Wrong.Record.ServiceOperation), "AUTHENTICATE");
	EXPECT_NE(Wrong.Record.StatusCode, 200);
	EXPECT_NE(Wrong.Record.ReasonCode, 0);
}

TEST_F(BlueprintNodeIntegrationTest, IdentityNodesAttachAndReportTheirOperation)
{
	UQuarrowWrapper* Wrapper = NewWrapper();
	// Before a session the pipeline fails the request without sending it.
	const FNodeOutcome Early = Run(Wrapper, UQWIdentityProxy::StaticClass(), TEXT("AttachEmailIdentity"),
		{ FPinValue(Pin(Wrapper)), FPinValue(FString(TEXT("node@local"))), FPinValue(FString(TEXT("pw"))) });
	ExpectRecord(Early, "failure", "identity", "ATTACH", 403, 40304);

	// The default wrapper stands in for a null pin.
	UQWWrapperProxy::SetDefaultQuarrowInstance(Wrapper);
	ExpectRecord(Run(Wrapper, UQWWrapperProxy::StaticClass(), TEXT("AuthenticateAnonymous"), { FPinValue(nullptr) }),
		"success", "authenticationV2", "AUTHENTICATE", 200, 0);
	const FNodeOutcome Attached = Run(Wrapper, UQWIdentityProxy::StaticClass(), TEXT("AttachEmailIdentity"),
		{ FPinValue(nullptr), FPinValue(FString(TEXT("node@local"))), FPinValue(FString(TEXT("pw"))) });
	ExpectRecord(Attached, "success", "identity", "ATTACH", 200, 0);
	const FNodeOutcome Identities = Run(Wrapper, UQWIdentityProxy::StaticClass(), TEXT("GetIdentities"), { FPinValue(Pin(Wrapper)) });
	ExpectRecord(Identities, "success", "identity", "GET_IDENTITIES", 200, 0);
	EXPECT_TRUE(Identities.Json.Contains(TEXT("node@local"))) << Utf8(Identities.Json);
	UQWWrapperProxy::ClearDefaultQuarrowInstance();
}
