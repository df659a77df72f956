// Blueprint nodes called by name through their thunks, as a graph calls them, against the local
// backend: a login through the wrapper node and through the authentication node, and identity
// requests. Each node's delegates fire exactly once with the call's record, the proxy is released,
// and nothing is left in the root set.

#include "BlueprintNodeFixture.h"
#include "BlueprintProxies/QWAuthenticationProxy.h"
#include "BlueprintProxies/QWIdentityProxy.h"
#include "BlueprintProxies/QWRestEventCallbackProxy.h"
#include "BlueprintProxies/QWWrapperProxy.h"
#include "WrapperTestSupport.h"

class BlueprintNodeIntegrationTest : public BlueprintNodeFixture
{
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
