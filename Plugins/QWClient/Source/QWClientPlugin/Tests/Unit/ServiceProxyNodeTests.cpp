// The social, group, competition and messaging nodes without a backend: the call table names
// every registered function of their classes, and every row, called by name through its thunk
// with no wrapper and no default wrapper instance, returns its proxy, reports one failure
// (900, 90500) in the next engine tick, never touches a wrapper and is released.

#include "BlueprintProxies/QWWrapperProxy.h"
#include "CommsTestSupport.h"
#include "CoreUObject.h"
#include "Engine/World.h"
#include "ListenerProbe.h"
#include "Misc/EngineLoop.h"
#include "QuarrowGroupACL.h"
#include "SocialServiceProxyCalls.h"
#include "UObject/Script.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
	using namespace QWSocialProxyCalls;

	std::string Utf8(const FString& Text) { return ToUtf8(Text); }

	TEST(SocialServiceProxyNodes, TheCallTableCoversEveryRegisteredFunction)
	{
		UQuarrowGroupACL* Acl = UQuarrowGroupACL::CreateNewGroupACL(EAcl::READ_ONLY, EAcl::READ_WRITE);
		const std::vector<FProxyCall> Table = Calls(Acl);
		std::set<std::string> Called;
		for (const FProxyCall& Call : Table)
		{
			SCOPED_TRACE(Call.Name());
			EXPECT_NE(Call.Class->FindFunctionByName(FName(*Call.Function), EIncludeSuperFlag::ExcludeSuper), nullptr);
			Called.insert(Utf8(Call.Class->GetName()) + "." + Utf8(Call.Function));
		}
		size_t Registered = 0;
		for (const UClass* Class : Classes())
		{
			for (const UFunction* Function : Class->GetFunctions())
			{
				const std::string Name = Utf8(Class->GetName()) + "." + Utf8(Function->GetName());
				EXPECT_TRUE(Called.count(Name)) << Name << " has no row in the call table";
				++Registered;
			}
		}
		EXPECT_EQ(Called.size(), Registered);
		Acl->ConditionalBeginDestroy();
	}

	TEST(SocialServiceProxyNodes, WithoutAWrapperEveryNodeReportsOneFailureLaterAndIsReleased)
	{
		UQWWrapperProxy::ClearDefaultQuarrowInstance();
		ASSERT_EQ(GWorld, nullptr);
		UQuarrowGroupACL* Acl = UQuarrowGroupACL::CreateNewGroupACL(EAcl::READ_ONLY, EAcl::READ_WRITE);
		const int32 RootedBefore = GetRootedObjectCount();
		UQWListenerProbe* Success = UQWListenerProbe::Make();
		UQWListenerProbe* Failure = UQWListenerProbe::Make();
		FLogCapture Logs;
		const std::vector<FProxyCall> Table = Calls(Acl);
		for (const FProxyCall& Call : Table)
		{
			SCOPED_TRACE(Call.Name());
			Success->Received.Reset();
			Failure->Received.Reset();
			TArray<FPinValue> Pins = Call.Pins;
			Pins.Insert(FPinValue(nullptr), 0);
			const FBlueprintCallResult Result = CallStaticFunctionByName(Call.Class, Call.Function, Pins);
			ASSERT_TRUE(Result) << Utf8(Result.Error);
			UQWBlueprintCallProxyBase* Proxy = Cast<UQWBlueprintCallProxyBase>(Result.ReturnValue.Get<UObject*>());
			ASSERT_NE(Proxy, nullptr);
			EXPECT_EQ(Proxy->GetClass(), Call.Class);
			EXPECT_TRUE(Proxy->IsRooted());
			Proxy->OnSuccess.AddDynamic(Success, &UQWListenerProbe::Receive);
			Proxy->OnFailure.AddDynamic(Failure, &UQWListenerProbe::Receive);
			EXPECT_EQ(Failure->Received.Num(), 0) << "reported before the graph could bind";

			FEngineLoop::Tick();
			FEngineLoop::Tick();
			EXPECT_EQ(Success->Received.Num(), 0);
			ASSERT_EQ(Failure->Received.Num(), 1);
			const FQW_ReturnData& Record = Failure->Received[0].AdditionalData;
			EXPECT_EQ(Utf8(Record.ServiceName), "");
			EXPECT_EQ(Utf8(Record.ServiceOperation), "");
			EXPECT_EQ(Record.StatusCode, UQWBlueprintCallProxyBase::NoWrapperStatus);
			EXPECT_EQ(Record.ReasonCode, UQWBlueprintCallProxyBase::NoWrapperReason);
			EXPECT_EQ(Utf8(Failure->Received[0].JsonData), Utf8(UQWBlueprintCallProxyBase::MakeUnstartableErrorJson(UQWBlueprintCallProxyBase::NoWrapperReason)));
			EXPECT_FALSE(Proxy->IsRooted());
			EXPECT_TRUE(Proxy->HasBegunDestroy());
		}
		// One warning per node.
		EXPECT_EQ(Logs.Messages(TEXT("LogQuarrow")).Num(), static_cast<int32>(Table.size()));
		Success->Release();
		Failure->Release();
		EXPECT_EQ(GetRootedObjectCount(), RootedBefore);
		Acl->ConditionalBeginDestroy();
		CollectGarbage();
	}
}
