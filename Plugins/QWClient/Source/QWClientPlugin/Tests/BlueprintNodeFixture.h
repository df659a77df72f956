#pragma once

// The fixture of the Blueprint node tests against the local backend: wrappers made and
// initialised through the wrapper proxy's own functions, nodes called by name through their
// thunks as a graph calls them, and their one report. Every test ends with nothing left in the
// root set and every object it made freed.

#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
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

class BlueprintNodeFixture : public QWLocalBackend::LocalBackendTest
{
protected:
	// What a node reported, or Kind "none".
	struct FNodeOutcome
	{
		std::string Kind = "none";
		FString Json;
		FQW_ReturnData Record;
		int32 Reports = 0;
	};

	static std::string Utf8(const FString& Text) { return ToUtf8(Text); }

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

