// The service nodes without a backend: each call table names every registered function of its
// classes (the functions that answer at once aside), and every row, called by name through its
// thunk with no wrapper and no default wrapper instance, returns its proxy, reports one failure
// (900, 90500) in the next engine tick, never touches a wrapper and is released. The functions
// that answer at once: the upload queries without a wrapper, and the time conversions.

#include "BlueprintProxies/QWWrapperProxy.h"
#include "CommsTestSupport.h"
#include "CoreUObject.h"
#include "DataServiceProxyCalls.h"
#include "Engine/World.h"
#include "ListenerProbe.h"
#include "Misc/EngineLoop.h"
#include "QuarrowACL.h"
#include "QuarrowGroupACL.h"
#include "ScopedTimeZone.h"
#include "SocialServiceProxyCalls.h"
#include "UObject/Script.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
	using QWServiceProxyCalls::FProxyCall;
	using QWServiceProxyCalls::PinsWithWrapper;

	std::string Utf8(const FString& Text) { return ToUtf8(Text); }

	// One call table with the classes it covers, and the ACL objects its rows connect.
	struct FCallGroup
	{
		std::string Name;
		// The classes whose registered functions must all be accounted for by Calls or Immediate.
		std::vector<UClass*> Classes;
		std::vector<FProxyCall> Calls;
		// Functions that answer at once, as class and function name; they have no row in Calls
		// because they return no proxy to wait for.
		std::vector<std::pair<UClass*, std::string>> Immediate;
	};

	class ServiceProxyNodes : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The ACL objects must exist before the tables are built, because the rows take their
			// pointers.
			GroupAcl = UQuarrowGroupACL::CreateNewGroupACL(EAcl::READ_ONLY, EAcl::READ_WRITE);
			EntityAcl = UQuarrowACL::CreateNewACL(EAcl::READ_ONLY);
			std::vector<UClass*> DataClasses = QWDataProxyCalls::Classes();
			// The time conversions belong to this class, so it has to be among the classes counted
			// for the "data" group.
			DataClasses.push_back(UQWTimeUtilsProxy::StaticClass());
			Groups = {
				{ "social", QWSocialProxyCalls::Classes(), QWSocialProxyCalls::Calls(GroupAcl), {} },
				{ "data", DataClasses, QWDataProxyCalls::Calls(EntityAcl, TEXT("/nonexistent/upload.bin")), QWDataProxyCalls::ImmediateFunctions() },
			};
		}

		void TearDown() override
		{
			// Destruction is begun by hand before the collection, so the ACL objects do not carry
			// over into the object counts of later tests.
			GroupAcl->ConditionalBeginDestroy();
			EntityAcl->ConditionalBeginDestroy();
			CollectGarbage();
		}

		UQuarrowGroupACL* GroupAcl = nullptr;
		UQuarrowACL* EntityAcl = nullptr;
		std::vector<FCallGroup> Groups;
	};

	TEST_F(ServiceProxyNodes, TheCallTablesCoverEveryRegisteredFunction)
	{
		// Compares names in both directions: each registered function must be in exactly one of
		// the two sets, and the final count shows that the sets hold nothing else.
		for (const FCallGroup& Group : Groups)
		{
			SCOPED_TRACE(Group.Name);
			std::set<std::string> Called;
			for (const FProxyCall& Call : Group.Calls)
			{
				SCOPED_TRACE(Call.Name());
				// ExcludeSuper makes a row name the class that declares the function; an inherited
				// function would not be found.
				EXPECT_NE(Call.Class->FindFunctionByName(FName(*Call.Function), EIncludeSuperFlag::ExcludeSuper), nullptr);
				// A set, so several rows may call the same function with different pins and still
				// count once.
				Called.insert(Utf8(Call.Class->GetName()) + "." + Utf8(Call.Function));
			}
			std::set<std::string> Immediate;
			for (const auto& [Class, Function] : Group.Immediate)
			{
				// Unlike the rows, an immediate function may be listed only once; second is false
				// for a repeated name.
				EXPECT_TRUE(Immediate.insert(Utf8(Class->GetName()) + "." + Function).second);
			}
			size_t Registered = 0;
			for (const UClass* Class : Group.Classes)
			{
				for (const UFunction* Function : Class->GetFunctions())
				{
					const std::string Name = Utf8(Class->GetName()) + "." + Utf8(Function->GetName());
					EXPECT_NE(Called.count(Name) + Immediate.count(Name), 0u) << Name << " has no row in the call table";
					EXPECT_FALSE(Called.count(Name) && Immediate.count(Name)) << Name << " answers at once and has a row";
					++Registered;
				}
			}
			// Catches what the loop above cannot: a row for a class missing from Group.Classes
			// raises the left side but not Registered.
			EXPECT_EQ(Called.size() + Immediate.size(), Registered);
		}
	}

	TEST_F(ServiceProxyNodes, WithoutAWrapperEveryNodeReportsOneFailureLaterAndIsReleased)
	{
		UQWWrapperProxy::ClearDefaultQuarrowInstance();
		// The nodes have to work with no world at all, so a world left by another test would make
		// this run prove less.
		ASSERT_EQ(GWorld, nullptr);
		// Counted before the probes are made, so the comparison at the end covers the probes as
		// well as the proxies.
		const int32 RootedBefore = GetRootedObjectCount();
		UQWListenerProbe* Success = UQWListenerProbe::Make();
		UQWListenerProbe* Failure = UQWListenerProbe::Make();
		FLogCapture Logs;
		size_t Nodes = 0;
		for (const FCallGroup& Group : Groups)
		{
			for (const FProxyCall& Call : Group.Calls)
			{
				SCOPED_TRACE(Call.Name());
				++Nodes;
				// The probes are shared by all nodes; clearing them makes the later count of 1
				// belong to this node alone.
				Success->Received.Reset();
				Failure->Received.Reset();
				// A null wrapper pin, together with the cleared default instance, leaves the node
				// nothing to send through.
				const FBlueprintCallResult Result = CallStaticFunctionByName(Call.Class, Call.Function, PinsWithWrapper(Call, nullptr));
				ASSERT_TRUE(Result) << Utf8(Result.Error);
				UQWBlueprintCallProxyBase* Proxy = Cast<UQWBlueprintCallProxyBase>(Result.ReturnValue.Get<UObject*>());
				ASSERT_NE(Proxy, nullptr);
				EXPECT_EQ(Proxy->GetClass(), Call.Class);
				EXPECT_TRUE(Proxy->IsRooted());
				// Binding happens after the call has returned, as in a Blueprint graph, which is
				// why the failure has to wait for a tick.
				Proxy->OnSuccess.AddDynamic(Success, &UQWListenerProbe::Receive);
				Proxy->OnFailure.AddDynamic(Failure, &UQWListenerProbe::Receive);
				EXPECT_EQ(Failure->Received.Num(), 0) << "reported before the graph could bind";

				FEngineLoop::Tick();
				// The first tick delivers the failure; the second gives a wrongly repeated report
				// the chance to show up in the count.
				FEngineLoop::Tick();
				EXPECT_EQ(Success->Received.Num(), 0);
				ASSERT_EQ(Failure->Received.Num(), 1);
				const FQW_ReturnData& Record = Failure->Received[0].AdditionalData;
				EXPECT_EQ(Utf8(Record.ServiceName), "");
				EXPECT_EQ(Utf8(Record.ServiceOperation), "");
				EXPECT_EQ(Record.StatusCode, UQWBlueprintCallProxyBase::NoWrapperStatus);
				EXPECT_EQ(Record.ReasonCode, UQWBlueprintCallProxyBase::NoWrapperReason);
				EXPECT_EQ(Utf8(Failure->Received[0].JsonData),
					Utf8(UQWBlueprintCallProxyBase::MakeUnstartableErrorJson(UQWBlueprintCallProxyBase::NoWrapperReason)));
				// The proxy is unrooted by now but still read through a raw pointer, so no garbage
				// collection may be put between the ticks and these two checks.
				EXPECT_FALSE(Proxy->IsRooted());
				EXPECT_TRUE(Proxy->HasBegunDestroy());
			}
		}
		// One warning per node.
		EXPECT_EQ(Logs.Messages(TEXT("LogQuarrow")).Num(), static_cast<int32>(Nodes));
		// The probes are released before the count, or they could be mistaken for leaked proxies.
		Success->Release();
		Failure->Release();
		EXPECT_EQ(GetRootedObjectCount(), RootedBefore);
	}

	// The upload queries answer at once; without a wrapper they make nothing, warn once each and
	// answer as for an unknown upload.
	TEST(FileValueFunctions, WithoutAWrapperAnswerAsForNoUploadAndWarn)
	{
		UQWWrapperProxy::ClearDefaultQuarrowInstance();
		// Leftovers of earlier tests are collected first; if they went away later, they could hide
		// an object made by the calls below.
		CollectGarbage();
		const int32 LiveBefore = GetLiveObjectCount();
		FLogCapture Logs;
		UClass* const File = UQWFileProxy::StaticClass();
		// The pins are passed by position: the null wrapper first, then the upload id. All four
		// functions take the same pair.
		TArray<FPinValue> Pins = { FPinValue(static_cast<UObject*>(nullptr)), FPinValue(FString(TEXT("u1"))) };

		const FBlueprintCallResult Progress = CallStaticFunctionByName(File, TEXT("GetUploadProgress"), Pins);
		ASSERT_TRUE(Progress) << Utf8(Progress.Error);
		EXPECT_EQ(Progress.ReturnValue.Get<float>(), -1.0f);
		const FBlueprintCallResult Sent = CallStaticFunctionByName(File, TEXT("GetUploadBytesTransferred"), Pins);
		ASSERT_TRUE(Sent) << Utf8(Sent.Error);
		EXPECT_EQ(Sent.ReturnValue.Get<int32>(), -1);
		const FBlueprintCallResult Total = CallStaticFunctionByName(File, TEXT("GetUploadTotalBytesToTransfer"), Pins);
		ASSERT_TRUE(Total) << Utf8(Total.Error);
		EXPECT_EQ(Total.ReturnValue.Get<int32>(), -1);
		const FBlueprintCallResult Cancel = CallStaticFunctionByName(File, TEXT("CancelUpload"), Pins);
		ASSERT_TRUE(Cancel) << Utf8(Cancel.Error);

		// One warning per call in call order, so index 0 belongs to the first query and index 3 to
		// the cancel.
		const TArray<FString> Warnings = Logs.Messages(TEXT("LogQuarrow"));
		ASSERT_EQ(Warnings.Num(), 4);
		EXPECT_TRUE(Warnings[0].StartsWith(TEXT("GetUploadProgress:")));
		EXPECT_TRUE(Warnings[3].StartsWith(TEXT("CancelUpload:")));
		// A tick passes before counting, so that work put off until the next frame would be seen
		// too.
		FEngineLoop::Tick();
		EXPECT_EQ(GetLiveObjectCount(), LiveBefore) << "a value function made an object";
	}

	// The conversions called as a graph calls them, on the class: milliseconds cut toward zero, and
	// local and UTC dates shifted by the zone's offset at the date given (winter and summer differ),
	// not the current time.
	TEST(TimeUtilsNodes, ConvertTheDatesTheyAreGiven)
	{
		UClass* const Time = UQWTimeUtilsProxy::StaticClass();
		const auto Call = [Time](const TCHAR* Function, FPinValue Pin) {
			const FBlueprintCallResult Result = CallStaticFunctionByName(Time, Function, { std::move(Pin) });
			// EXPECT rather than ASSERT, because the lambda returns a value and gtest's ASSERT
			// macros need a void function.
			EXPECT_TRUE(Result) << Utf8(Result.Error);
			return Result;
		};
		const auto Millis = [&](FDateTime Date) { return Call(TEXT("UTCDateTimeToUTCMillisBP"), FPinValue(Date)).ReturnValue.Get<int64>(); };
		const auto Date = [&](const TCHAR* Function, FPinValue Pin) { return Call(Function, std::move(Pin)).ReturnValue.Get<FDateTime>(); };
		// A tick is 100 ns, so a millisecond is 10,000 ticks. Below, 10,009,000 ticks are 1000.9
		// ms and give 1000, and -5,000 ticks are -0.5 ms and give 0, where rounding down would
		// give -1.
		const int64 Epoch = FDateTime(1970, 1, 1).GetTicks();

		EXPECT_EQ(Millis(FDateTime(1970, 1, 1)), 0);
		EXPECT_EQ(Millis(FDateTime(Epoch + 10009000)), 1000) << "1970-01-01 00:00:01.0009";
		EXPECT_EQ(Millis(FDateTime(Epoch - 5000)), 0) << "1969-12-31 23:59:59.9995, toward zero";
		EXPECT_EQ(Millis(FDateTime(2023, 11, 14, 22, 13, 20, 123)), 1700000000123);
		EXPECT_EQ(Date(TEXT("UTCMillisToUTCDateTime"), FPinValue(int64(0))), FDateTime(1970, 1, 1));
		EXPECT_EQ(Date(TEXT("UTCMillisToUTCDateTime"), FPinValue(int64(-1000))), FDateTime(1969, 12, 31, 23, 59, 59));
		EXPECT_EQ(Date(TEXT("UTCMillisToUTCDateTime"), FPinValue(int64(1700000000123))), FDateTime(2023, 11, 14, 22, 13, 20, 123));

		// POSIX zone strings count west as positive, so CET-1 is one hour ahead of UTC. Summer
		// time, two hours ahead, runs from the last Sunday of March to the last Sunday of October.
		// Noon local is therefore 11:00 UTC in January and 10:00 UTC in July. The values above are
		// plain UTC and need no zone.
		ScopedTimeZone Zone("CET-1CEST,M3.5.0,M10.5.0/3");
		EXPECT_EQ(Date(TEXT("LocalTimeToUTCTimeBP"), FPinValue(FDateTime(2024, 1, 15, 12, 0, 0))), FDateTime(2024, 1, 15, 11, 0, 0));
		EXPECT_EQ(Date(TEXT("LocalTimeToUTCTimeBP"), FPinValue(FDateTime(2024, 7, 15, 12, 0, 0))), FDateTime(2024, 7, 15, 10, 0, 0));
		EXPECT_EQ(Date(TEXT("UTCTimeToLocalTimeBP"), FPinValue(FDateTime(2024, 1, 15, 11, 0, 0))), FDateTime(2024, 1, 15, 12, 0, 0));
		// The 250 ms must survive the shift, so the conversion may not go through whole seconds
		// and drop the rest.
		EXPECT_EQ(Date(TEXT("UTCTimeToLocalTimeBP"), FPinValue(FDateTime(2024, 7, 15, 10, 0, 0, 250))), FDateTime(2024, 7, 15, 12, 0, 0, 250));
	}
}
