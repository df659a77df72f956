// The request pipeline's listener proxies: what each notification broadcasts on OnCallback, that
// notifications never end a listener's life, how the comms root and unroot listeners, and the
// six listener classes' register and deregister functions, also called by name.

#include "BlueprintProxies/QWBlueprintRestCallProxyBase.h"
#include "BlueprintProxies/QWAutoReconnectCallbackProxy.h"
#include "BlueprintProxies/QWGlobalErrorCallbackProxy.h"
#include "BlueprintProxies/QWNetworkErrorCallbackProxy.h"
#include "BlueprintProxies/QWRestEventCallbackProxy.h"
#include "BlueprintProxies/QWRestFileCallbackProxy.h"
#include "BlueprintProxies/QWRestRewardCallbackProxy.h"
#include "BlueprintProxies/QWReturnData.h"
#include "BlueprintProxies/QWWrapperProxy.h"
#include "CommsTestSupport.h"
#include "CoreMinimal.h"
#include "ListenerProbe.h"
#include "QuarrowClient.h"
#include "QuarrowComms.h"
#include "QuarrowWrapper.h"
#include "UObject/Script.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include "Misc/EngineLoop.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
	// Gives each test a probe that records what listeners broadcast. Listeners made here start
	// unrooted, so a test that needs one to be rooted must root it or register it.
	class ListenerProxyTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Probe = UQWListenerProbe::Make();
		}

		// The probe is released before the collection, and listeners that a test leaves unrooted
		// can go in the same pass instead of piling up into the next test.
		void TearDown() override
		{
			Probe->Release();
			CollectGarbage();
		}

		// A listener whose OnCallback reports to the probe; not rooted, as its class makes it.
		template <typename TListener = UQWBlueprintRestCallProxyBase>
		TListener* MakeListener()
		{
			TListener* Listener = NewObject<TListener>(GetTransientPackage());
			Listener->OnCallback.AddDynamic(Probe, &UQWListenerProbe::Receive);
			return Listener;
		}

		// Names are compared with case, which FString's == would ignore: "read" in place of "READ"
		// fails here.
		static void ExpectRecord(const FQW_ReturnData& Record, const TCHAR* Service, const TCHAR* Operation, int32 Status, int32 Reason)
		{
			EXPECT_TRUE(Record.ServiceName.Equals(Service, ESearchCase::CaseSensitive)) << ToUtf8(Record.ServiceName);
			EXPECT_TRUE(Record.ServiceOperation.Equals(Operation, ESearchCase::CaseSensitive)) << ToUtf8(Record.ServiceOperation);
			EXPECT_EQ(Record.StatusCode, Status);
			EXPECT_EQ(Record.ReasonCode, Reason);
		}

		UQWListenerProbe* Probe = nullptr;
	};

	TEST_F(ListenerProxyTest, EachNotificationBroadcastsItsTextAndRecord)
	{
		struct FCase
		{
			const char* Name;
			// Each lambda casts the proxy to one callback interface and calls through it, as a
			// caller would that knows only the interface.
			std::function<void(UQWBlueprintRestCallProxyBase&)> Notify;
			const TCHAR* Json;
			const TCHAR* Service;
			const TCHAR* Operation;
			int32 Status;
			int32 Reason;
		};
		// An upload notification has no service or operation, so its upload id stands in both
		// fields: "U-1" is expected twice. A completion is given no status and must report 200
		// with reason 0, whereas a failure passes on its own 900 and 90100. The global error is
		// the one case that fills all four fields from separate arguments.
		const FCase Cases[] = {
			{"event", [](UQWBlueprintRestCallProxyBase& L) { static_cast<IEventCallback&>(L).eventCallback(TEXT("{\"events\":[]}")); },
				TEXT("{\"events\":[]}"), TEXT(""), TEXT(""), 0, 0},
			{"reward", [](UQWBlueprintRestCallProxyBase& L) { static_cast<IRewardCallback&>(L).rewardCallback(TEXT("{\"apiRewards\":[]}")); },
				TEXT("{\"apiRewards\":[]}"), TEXT(""), TEXT(""), 0, 0},
			{"network loss", [](UQWBlueprintRestCallProxyBase& L) { static_cast<INetworkErrorCallback&>(L).networkError(); },
				TEXT(""), TEXT(""), TEXT(""), 0, 0},
			{"global error", [](UQWBlueprintRestCallProxyBase& L) {
				 static_cast<IGlobalErrorCallback&>(L).globalError(ServiceName(TEXT("entity")), ServiceOperation(TEXT("READ")), 400, 40001, TEXT("{\"e\":1}"));
			 },
				TEXT("{\"e\":1}"), TEXT("entity"), TEXT("READ"), 400, 40001},
			{"upload completed", [](UQWBlueprintRestCallProxyBase& L) { static_cast<IFileUploadCallback&>(L).fileUploadCompleted(TEXT("U-1"), TEXT("{\"ok\":true}")); },
				TEXT("{\"ok\":true}"), TEXT("U-1"), TEXT("U-1"), 200, 0},
			{"upload failed", [](UQWBlueprintRestCallProxyBase& L) { static_cast<IFileUploadCallback&>(L).fileUploadFailed(TEXT("U-2"), 900, 90100, TEXT("{\"no\":1}")); },
				TEXT("{\"no\":1}"), TEXT("U-2"), TEXT("U-2"), 900, 90100},
			{"re-authenticated", [](UQWBlueprintRestCallProxyBase& L) { static_cast<IAutoReconnectCallback&>(L).autoReconnectSuccess(TEXT("{\"s\":1}")); },
				TEXT("{\"s\":1}"), TEXT(""), TEXT(""), 0, 0},
			// The failure of a re-authentication carries an empty record too, status 0 included.
			{"re-authentication failed", [](UQWBlueprintRestCallProxyBase& L) { static_cast<IAutoReconnectCallback&>(L).autoReconnectFailed(TEXT("{\"f\":1}")); },
				TEXT("{\"f\":1}"), TEXT(""), TEXT(""), 0, 0},
		};
		UQWBlueprintRestCallProxyBase* Listener = MakeListener();
		// Rooted by hand, because no comms is involved here. Without this the IsRooted check in
		// the loop could not show that a notification leaves the root alone.
		Listener->AddToRoot();
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			// Emptied for each case, so that a count of 1 means exactly one broadcast for this
			// notification, and Received[0] belongs to it.
			Probe->Received.Reset();
			Case.Notify(*Listener);
			ASSERT_EQ(Probe->Received.Num(), 1);
			EXPECT_TRUE(Probe->Received[0].JsonData.Equals(Case.Json, ESearchCase::CaseSensitive));
			ExpectRecord(Probe->Received[0].AdditionalData, Case.Service, Case.Operation, Case.Status, Case.Reason);
			// A notification never ends a listener's life.
			EXPECT_TRUE(Listener->IsRooted());
			EXPECT_FALSE(Listener->HasBegunDestroy());
			EXPECT_TRUE(Listener->OnCallback.IsBound());
		}
		// Undoes the AddToRoot above; a rooted listener would survive the collection in TearDown.
		Listener->RemoveFromRoot();
	}

	TEST_F(ListenerProxyTest, ListenerIsNotRootedUntilRegistered)
	{
		QuarrowClient Client;
		QuarrowComms& Comms = *Client.getComms();
		UQWBlueprintRestCallProxyBase* First = MakeListener();
		UQWBlueprintRestCallProxyBase* Second = MakeListener();
		EXPECT_FALSE(First->IsRooted());

		Comms.RegisterFileUploadCallback(First);
		EXPECT_TRUE(First->IsRooted());
		// Registering a second listener of the same kind needs no deregistration in between. The
		// single deregistration below then acts on Second, the latest one.
		Comms.RegisterFileUploadCallback(Second);
		EXPECT_TRUE(Second->IsRooted());

		Comms.DeregisterFileUploadCallback();
		EXPECT_FALSE(Second->IsRooted());
		// Deregistering takes away the root but does not destroy. The object stays readable until
		// a garbage collection takes it, so code that keeps the pointer longer needs a root of its
		// own.
		EXPECT_FALSE(Second->HasBegunDestroy());
		// With the slot already empty this call must simply do nothing.
		Comms.DeregisterFileUploadCallback();
	}

	TEST_F(ListenerProxyTest, DestroyedCommsLeaveNoListenerRooted)
	{
		// Declared outside the inner block, so the pointers outlive the client and its comms.
		// Reading them afterwards relies on no garbage collection having run, since nothing roots
		// the listeners by then.
		UQWBlueprintRestCallProxyBase* Listeners[6];
		{
			QuarrowClient Client;
			QuarrowComms& Comms = *Client.getComms();
			// The reference to the array's pointer matters: a plain copy would leave the array
			// unset.
			for (UQWBlueprintRestCallProxyBase*& Listener : Listeners)
			{
				Listener = MakeListener();
			}
			// One listener per kind, so all six slots are filled when the client goes. The base
			// class serves for each of them, because the comms takes a base pointer whatever the
			// kind.
			Comms.RegisterEventCallback(Listeners[0]);
			Comms.RegisterRewardCallback(Listeners[1]);
			Comms.RegisterFileUploadCallback(Listeners[2]);
			Comms.RegisterGlobalErrorCallback(Listeners[3]);
			Comms.RegisterNetworkErrorCallback(Listeners[4]);
			Comms.RegisterAutoReconnectCallback(Listeners[5]);
			for (UQWBlueprintRestCallProxyBase* Listener : Listeners)
			{
				EXPECT_TRUE(Listener->IsRooted());
			}
		}
		// Nobody deregistered, so the roots can only have been removed by the destruction of the
		// client and its comms. A slot forgotten there would keep its listener alive for good.
		for (UQWBlueprintRestCallProxyBase* Listener : Listeners)
		{
			EXPECT_FALSE(Listener->IsRooted());
		}
	}

	TEST(ListenerReflectionTest, RecordAndDelegateAreReflected)
	{
		// Event, reward and network notifications are expected to carry just such an untouched
		// record, so the zeros and empty names have to come from the struct's own defaults.
		const FQW_ReturnData Empty;
		EXPECT_TRUE(Empty.ServiceName.IsEmpty());
		EXPECT_TRUE(Empty.ServiceOperation.IsEmpty());
		EXPECT_EQ(Empty.StatusCode, 0);
		EXPECT_EQ(Empty.ReasonCode, 0);

		UScriptStruct* Struct = FQW_ReturnData::StaticStruct();
		ASSERT_NE(Struct, nullptr);
		UClass* Base = UQWBlueprintRestCallProxyBase::StaticClass();
		ASSERT_NE(Base, nullptr);
		EXPECT_TRUE(Base->IsChildOf(UObject::StaticClass()));
	}

	// ---------------------------------------------------------------------------------------------
	// The six listener classes and their Blueprint functions

	struct FListenerKind
	{
		// The name as reflection knows it, without the U prefix of the C++ class.
		const TCHAR* ClassName;
		const TCHAR* RegisterName;
		const TCHAR* DeregisterName;
		// A pointer to StaticClass instead of its result, so filling the table at program start
		// calls no class registration.
		UClass* (*Class)();
		UQWBlueprintRestCallProxyBase* (*Register)(UQuarrowWrapper*);
		void (*Deregister)(UQuarrowWrapper*);
		// The comms' own functions for this kind. Pairing one of them with a Blueprint function
		// shows that both work on the same slot: one side registers, the other deregisters.
		void (QuarrowComms::*CommsRegister)(UQWBlueprintRestCallProxyBase*);
		void (QuarrowComms::*CommsDeregister)();
	};

	// Each register function returns its own proxy type, and function pointers with different
	// return types do not convert to each other. Taking the function as a template argument yields
	// one plain function per kind that converts the result to the base, which fits
	// FListenerKind::Register.
	template <typename T, T* (*F)(UQuarrowWrapper*)>
	UQWBlueprintRestCallProxyBase* AsBase(UQuarrowWrapper* Wrapper)
	{
		return F(Wrapper);
	}

	// One row per kind; the tests that loop over Kinds pick up a new row without further change.
	// The file kind is the one whose names differ between the layers: RegisterFileCallback belongs
	// to RegisterFileUploadCallback of the comms.
	const FListenerKind Kinds[] = {
		{TEXT("QWRestEventCallbackProxy"), TEXT("RegisterEventCallback"), TEXT("DeregisterEventCallback"), &UQWRestEventCallbackProxy::StaticClass,
			&AsBase<UQWRestEventCallbackProxy, &UQWRestEventCallbackProxy::RegisterEventCallback>, &UQWRestEventCallbackProxy::DeregisterEventCallback,
			&QuarrowComms::RegisterEventCallback, &QuarrowComms::DeregisterEventCallback},
		{TEXT("QWRestRewardCallbackProxy"), TEXT("RegisterRewardCallback"), TEXT("DeregisterRewardCallback"), &UQWRestRewardCallbackProxy::StaticClass,
			&AsBase<UQWRestRewardCallbackProxy, &UQWRestRewardCallbackProxy::RegisterRewardCallback>, &UQWRestRewardCallbackProxy::DeregisterRewardCallback,
			&QuarrowComms::RegisterRewardCallback, &QuarrowComms::DeregisterRewardCallback},
		{TEXT("QWRestFileCallbackProxy"), TEXT("RegisterFileCallback"), TEXT("DeregisterFileCallback"), &UQWRestFileCallbackProxy::StaticClass,
			&AsBase<UQWRestFileCallbackProxy, &UQWRestFileCallbackProxy::RegisterFileCallback>, &UQWRestFileCallbackProxy::DeregisterFileCallback,
			&QuarrowComms::RegisterFileUploadCallback, &QuarrowComms::DeregisterFileUploadCallback},
		{TEXT("QWGlobalErrorCallbackProxy"), TEXT("RegisterGlobalErrorCallback"), TEXT("DeregisterGlobalErrorCallback"), &UQWGlobalErrorCallbackProxy::StaticClass,
			&AsBase<UQWGlobalErrorCallbackProxy, &UQWGlobalErrorCallbackProxy::RegisterGlobalErrorCallback>,
			&UQWGlobalErrorCallbackProxy::DeregisterGlobalErrorCallback, &QuarrowComms::RegisterGlobalErrorCallback,
			&QuarrowComms::DeregisterGlobalErrorCallback},
		{TEXT("QWNetworkErrorCallbackProxy"), TEXT("RegisterNetworkErrorCallback"), TEXT("DeregisterNetworkErrorCallback"),
			&UQWNetworkErrorCallbackProxy::StaticClass, &AsBase<UQWNetworkErrorCallbackProxy, &UQWNetworkErrorCallbackProxy::RegisterNetworkErrorCallback>,
			&UQWNetworkErrorCallbackProxy::DeregisterNetworkErrorCallback, &QuarrowComms::RegisterNetworkErrorCallback,
			&QuarrowComms::DeregisterNetworkErrorCallback},
		{TEXT("QWAutoReconnectCallbackProxy"), TEXT("RegisterAutoReconnectCallback"), TEXT("DeregisterAutoReconnectCallback"),
			&UQWAutoReconnectCallbackProxy::StaticClass, &AsBase<UQWAutoReconnectCallbackProxy, &UQWAutoReconnectCallbackProxy::RegisterAutoReconnectCallback>,
			&UQWAutoReconnectCallbackProxy::DeregisterAutoReconnectCallback, &QuarrowComms::RegisterAutoReconnectCallback,
			&QuarrowComms::DeregisterAutoReconnectCallback},
	};

	// Holds two wrappers, so that a test can tell a registration with the wrapper it passed from
	// one that went elsewhere. Both are rooted for the length of the test, since these raw
	// pointers would not protect them from a collection.
	class ListenerRegistrationTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			WrapperA = NewObject<UQuarrowWrapper>(GetTransientPackage());
			WrapperB = NewObject<UQuarrowWrapper>(GetTransientPackage());
			WrapperA->AddToRoot();
			WrapperB->AddToRoot();
		}

		void TearDown() override
		{
			// One test points the default at WrapperB, which is destroyed just below, and another
			// counts on there being no default at all. The reset therefore comes first and runs
			// after every test.
			UQWWrapperProxy::DefaultQuarrowInstance.Reset();
			for (UQuarrowWrapper* Wrapper : {WrapperA, WrapperB})
			{
				Wrapper->RemoveFromRoot();
				// Destruction is started here rather than left to the collection; the conditional
				// form keeps BeginDestroy from running a second time when the collector reaches
				// the wrapper.
				Wrapper->ConditionalBeginDestroy();
			}
			CollectGarbage();
		}

		// Goes past the Blueprint functions to the comms behind a wrapper, so that a test can act
		// on or check the slot directly.
		static QuarrowComms& CommsOf(UQuarrowWrapper* Wrapper) { return *Wrapper->getClient()->getComms(); }

		UQuarrowWrapper* WrapperA = nullptr;
		UQuarrowWrapper* WrapperB = nullptr;
	};

	TEST_F(ListenerRegistrationTest, RegisterRootsANewListenerWithTheWrappersComms)
	{
		for (const FListenerKind& Kind : Kinds)
		{
			SCOPED_TRACE(ToUtf8(Kind.ClassName));
			UQWBlueprintRestCallProxyBase* Listener = Kind.Register(WrapperA);
			ASSERT_NE(Listener, nullptr);
			// The pointer has the base type, so the object's real class must be checked
			// separately: the function has to create its own proxy class.
			EXPECT_EQ(Listener->GetClass(), Kind.Class());
			EXPECT_TRUE(Listener->IsRooted());

			// Registered with A's comms under its own kind, not with B's.
			(CommsOf(WrapperB).*Kind.CommsDeregister)();
			EXPECT_TRUE(Listener->IsRooted());
			(CommsOf(WrapperA).*Kind.CommsDeregister)();
			// This is the proof of where the listener was: had it been registered under another
			// kind, clearing this kind's slot would have left it rooted.
			EXPECT_FALSE(Listener->IsRooted());
			EXPECT_FALSE(Listener->HasBegunDestroy());
		}
	}

	// The reverse of the test before: the comms registers directly and the Blueprint function
	// deregisters. A plain base listener is enough, as deregistration goes by slot and not by the
	// class of the object.
	TEST_F(ListenerRegistrationTest, DeregisterUnrootsTheListenerOfItsKind)
	{
		for (const FListenerKind& Kind : Kinds)
		{
			SCOPED_TRACE(ToUtf8(Kind.ClassName));
			UQWBlueprintRestCallProxyBase* Listener = NewObject<UQWBlueprintRestCallProxyBase>(GetTransientPackage());
			(CommsOf(WrapperA).*Kind.CommsRegister)(Listener);
			ASSERT_TRUE(Listener->IsRooted());
			// B has no listener of this kind, so the call must leave the one held by A untouched.
			Kind.Deregister(WrapperB);
			EXPECT_TRUE(Listener->IsRooted());
			Kind.Deregister(WrapperA);
			EXPECT_FALSE(Listener->IsRooted());
			// Nothing registered: nothing happens.
			Kind.Deregister(WrapperA);
		}
	}

	TEST_F(ListenerRegistrationTest, NullWrapperMeansTheDefaultWrapper)
	{
		UQWWrapperProxy::DefaultQuarrowInstance = WrapperB;
		UQWBlueprintRestCallProxyBase* Listener = UQWRestFileCallbackProxy::RegisterFileCallback(nullptr);
		EXPECT_TRUE(Listener->IsRooted());
		// A is not the default, so emptying its slot must not reach the listener.
		CommsOf(WrapperA).DeregisterFileUploadCallback();
		EXPECT_TRUE(Listener->IsRooted());
		// Null has to resolve to the default here as well; otherwise a listener registered with
		// null could not be removed with null.
		UQWRestFileCallbackProxy::DeregisterFileCallback(nullptr);
		EXPECT_FALSE(Listener->IsRooted());
	}

	TEST_F(ListenerRegistrationTest, WithoutAnyWrapperNothingIsRegistered)
	{
		// Created before the calls, so that both warnings fall within the capture.
		FLogCapture Logs;
		UQWBlueprintRestCallProxyBase* Listener = UQWRestEventCallbackProxy::RegisterEventCallback(nullptr);
		// A caller gets an object even when registration is impossible, so a Blueprint node can
		// still bind to it. What marks the failure is the missing root and the warning.
		ASSERT_NE(Listener, nullptr);
		EXPECT_FALSE(Listener->IsRooted());
		UQWRestEventCallbackProxy::DeregisterEventCallback(nullptr);
		EXPECT_EQ(Logs.Count(TEXT("LogQuarrow"), ELogVerbosity::Warning, TEXT("RegisterEventCallback: no wrapper given and no default wrapper set")), 1);
		EXPECT_EQ(Logs.Count(TEXT("LogQuarrow"), ELogVerbosity::Warning, TEXT("DeregisterEventCallback: no wrapper given and no default wrapper set")), 1);
		// Its one report (BlueprintNodeTests) comes in the next engine tick; then it is gone.
		FEngineLoop::Tick();
		EXPECT_TRUE(Listener->HasBegunDestroy());
	}

	TEST_F(ListenerRegistrationTest, BlueprintFunctionsAreReflectedAndCallableByName)
	{
		const FScriptPackage* Package = FReflectionRegistry::FindPackage(TEXT("/Script/QWClientPlugin"));
		ASSERT_NE(Package, nullptr);
		for (const FListenerKind& Kind : Kinds)
		{
			SCOPED_TRACE(ToUtf8(Kind.ClassName));
			UClass* Class = Package->FindClass(Kind.ClassName);
			// The lookup by name has to yield the very same UClass as StaticClass, not merely one
			// with an equal name.
			ASSERT_EQ(Class, Kind.Class());
			EXPECT_TRUE(Class->IsChildOf(UQWBlueprintRestCallProxyBase::StaticClass()));
			for (const TCHAR* Name : {Kind.RegisterName, Kind.DeregisterName})
			{
				UFunction* Function = Class->FindFunctionByName(FName(Name));
				ASSERT_NE(Function, nullptr) << ToUtf8(Name);
				// Compared for equality, so an additional flag fails the test just as a missing
				// one does.
				EXPECT_EQ(Function->GetFunctionFlags(), FUNC_Static | FUNC_Final | FUNC_Native | FUNC_Public | FUNC_BlueprintCallable);
				// The wrapper is the one input; the listener that the register function returns
				// does not count as an input pin.
				ASSERT_EQ(Function->GetNumInputPins(), 1);
			}

			// The wrapper travels as a plain UObject pointer, and the result comes back as one
			// too, which is why the class of the made object is checked afterwards.
			const FBlueprintCallResult Result = CallStaticFunctionByName(Class, Kind.RegisterName, {FPinValue(static_cast<UObject*>(WrapperA))});
			ASSERT_TRUE(Result) << ToUtf8(Result.Error);
			UObject* Made = Result.ReturnValue.Get<UObject*>();
			ASSERT_NE(Made, nullptr);
			EXPECT_EQ(Made->GetClass(), Class);
			EXPECT_TRUE(Made->IsRooted());
			// Clears the slot through the same wrapper, so the round trip by name ends with
			// nothing left rooted.
			ASSERT_TRUE(CallStaticFunctionByName(Class, Kind.DeregisterName, {FPinValue(static_cast<UObject*>(WrapperA))}));
			EXPECT_FALSE(Made->IsRooted());
		}
	}
}
