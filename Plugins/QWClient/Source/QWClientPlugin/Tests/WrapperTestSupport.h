#pragma once

// Shared pieces of the wrapper's tests: a temporary project (so that every test has its own
// save slots and configuration folder), a counter of slot writes, slot readers and writers, and
// a fixture that makes wrappers, checks that none of them leaks an object, and, for the unit
// tests, sends their packets to the scripted HTTP double.

#include "CommsTestSupport.h"
#include "ConfigTestSupport.h"
#include "CoreUObject.h"
#include "Kismet/GameplayStatics.h"
#include "QuarrowAuthentication.h"
#include "QuarrowClient.h"
#include "QuarrowComms.h"
#include "QuarrowSave.h"
#include "QuarrowWrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace QWWrapperTest
{
	// The three values a slot holds, or Found false when the slot cannot be loaded as a record.
	struct FSlot
	{
		bool Found = false;
		FString ProfileId;
		FString AnonymousId;
		FString AuthenticationType;
	};

	inline FSlot ReadSlot(const FString& SlotName)
	{
		FSlot Slot;
		USaveGame* Loaded = UGameplayStatics::LoadGameFromSlot(SlotName, 0);
		if (UQuarrowSave* Record = Cast<UQuarrowSave>(Loaded))
		{
			Slot.Found = true;
			Slot.ProfileId = Record->ProfileId;
			Slot.AnonymousId = Record->AnonymousId;
			Slot.AuthenticationType = Record->AuthenticationType;
		}
		if (Loaded)
		{
			Loaded->ConditionalBeginDestroy();
		}
		return Slot;
	}

	inline void WriteSlot(const FString& SlotName, const FString& ProfileId, const FString& AnonymousId, const FString& Type)
	{
		UQuarrowSave* Record = Cast<UQuarrowSave>(UGameplayStatics::CreateSaveGameObject(UQuarrowSave::StaticClass()));
		Record->ProfileId = ProfileId;
		Record->AnonymousId = AnonymousId;
		Record->AuthenticationType = Type;
		EXPECT_TRUE(UGameplayStatics::SaveGameToSlot(Record, SlotName, 0));
		Record->ConditionalBeginDestroy();
	}

	// Counts the slot writes while it lives (every save passes the engine's rename hook once).
	class FSaveCounter
	{
	public:
		explicit FSaveCounter(bool bLetSavesThrough = true)
		{
			SetSaveGameBeforeRenameHookForTest([this, bLetSavesThrough]() { ++Count; return bLetSavesThrough; });
		}
		~FSaveCounter() { SetSaveGameBeforeRenameHookForTest(nullptr); }
		FSaveCounter(const FSaveCounter&) = delete;
		FSaveCounter& operator=(const FSaveCounter&) = delete;

		int32 Count = 0;
	};

	inline std::string Utf8(const FString& Text) { return ToUtf8(Text); }

	// A temporary project in which wrappers are made. Every wrapper made here is destroyed at
	// the end of the test, and the test fails if any object outlives it.
	class FWrapperFixture : public QWConfigTest::FProjectFixture
	{
	protected:
		void SetUp() override
		{
			FProjectFixture::SetUp();
			CollectGarbage();
			LiveBefore = GetLiveObjectCount();
		}

		void TearDown() override
		{
			for (UQuarrowWrapper* Wrapper : Wrappers)
			{
				Wrapper->ConditionalBeginDestroy();
			}
			Wrappers.Reset();
			CollectGarbage();
			EXPECT_EQ(GetLiveObjectCount(), LiveBefore) << "objects outlived the test";
			FProjectFixture::TearDown();
		}

		// A new wrapper with that name, not initialised.
		UQuarrowWrapper* NewWrapper(const FString& Name = FString())
		{
			UQuarrowWrapper* Wrapper = NewObject<UQuarrowWrapper>();
			Wrapper->m_wrapperName = Name;
			Wrappers.Add(Wrapper);
			return Wrapper;
		}

		// Ends a wrapper's life now, as the garbage collector would.
		void DestroyWrapper(UQuarrowWrapper* Wrapper)
		{
			Wrappers.Remove(Wrapper);
			Wrapper->ConditionalBeginDestroy();
			CollectGarbage();
		}

		QuarrowAuthentication& AuthOf(UQuarrowWrapper* Wrapper) { return *Wrapper->getClient()->getAuthenticationService(); }

		FString SlotPath(const FString& SlotName) const
		{
			return FString((Root / "Saved" / "SaveGames").string().c_str()) + TEXT("/") + SlotName + TEXT(".sav");
		}

		TArray<UQuarrowWrapper*> Wrappers;
		int32 LiveBefore = 0;
	};

	// The wrapper's packets go to the scripted HTTP double, on the manual clock.
	class FScriptedWrapperFixture : public FWrapperFixture
	{
	protected:
		void SetUp() override
		{
			FWrapperFixture::SetUp();
			Clock = std::make_unique<FManualClock>(1000.0);
			Wrapper = NewScriptedWrapper(FString());
		}

		void TearDown() override
		{
			FWrapperFixture::TearDown();
			Clock.reset();
		}

		UQuarrowWrapper* NewScriptedWrapper(const FString& Name)
		{
			UQuarrowWrapper* Made = NewWrapper(Name);
			Made->getClient()->getComms()->SetHttpRequestFactory(Http.Factory());
			Made->initialize(TestServerUrl, TestSecret, TestAppId, TEXT("1.0.0"));
			return Made;
		}

		QuarrowAuthentication& Auth() { return AuthOf(Wrapper); }
		FQuarrowCommsTestPeer Peer() { return FQuarrowCommsTestPeer(*Wrapper->getClient()->getComms()); }

		FRecordingCallback& NewCallback(const FString& Tag)
		{
			Callbacks.push_back(std::make_unique<FRecordingCallback>(Reports, Tag));
			return *Callbacks.back();
		}

		void Pump() { Wrapper->runCallbacks(); }

		// Answers the newest request with these response entries (a JSON array text) and pumps
		// once, so that the callbacks run.
		void Answer(const FString& EntriesJson)
		{
			Http.Last().Answer(200, FString(TEXT("{\"responses\":")) + EntriesJson + TEXT("}"));
			Pump();
		}

		// The messages of one request, oldest request first.
		TArray<TSharedPtr<FJsonObject>> Messages(int32 RequestIndex)
		{
			TArray<TSharedPtr<FJsonObject>> Result;
			const TSharedPtr<FJsonObject> Packet = ParseObject(Http[RequestIndex].BodyText());
			if (!Packet) return Result;
			for (const TSharedPtr<FJsonValue>& Message : Packet->GetArrayField(TEXT("messages")))
			{
				Result.Add(Message->AsObject());
			}
			return Result;
		}

		TArray<FString> Operations(int32 RequestIndex) { return MessageOperations(Http[RequestIndex].BodyText()); }

		// The data of the only message of the newest request.
		TSharedPtr<FJsonObject> LastData()
		{
			const TArray<TSharedPtr<FJsonObject>> All = Messages(Http.Num() - 1);
			EXPECT_EQ(All.Num(), 1);
			return All.Num() > 0 ? All[0]->GetObjectField(TEXT("data")) : nullptr;
		}

		// Signs in anonymously through the wrapper and answers with a session and that profile id.
		void SignIn(const FString& ProfileId = TEXT("P1"))
		{
			Wrapper->authenticateAnonymous(nullptr, true);
			Pump();
			Answer(FString::Printf(TEXT("[{\"status\":200,\"data\":{\"sessionId\":\"S1\",\"profileId\":\"%s\"}}]"), *ProfileId));
			ASSERT_TRUE(Wrapper->getClient()->isAuthenticated());
		}

		std::unique_ptr<FManualClock> Clock;
		FScriptedHttp Http;
		UQuarrowWrapper* Wrapper = nullptr;
		FReportLog Reports;
		std::vector<std::unique_ptr<FRecordingCallback>> Callbacks;
	};
}
