/*
 * Binds UFixtureActor handlers to dynamic delegates, broadcasts, and reads the results from the
 * Received arrays that the handlers fill. Actors come from MakeActor, which remembers them weakly
 * so that TearDown can destroy whatever a test left behind. The tests cover argument copying,
 * constant references, handlers whose object began destruction, refused bindings, binding by name
 * and edits made to the list during a broadcast. Several tests read an actor after
 * ConditionalBeginDestroy, which works only until the next CollectGarbage.
 */
#include "CoreUObject.h"
#include "ReflectionFixture.h"

#include <gtest/gtest.h>

namespace
{
	// Holds its actors weakly, so a test may destroy or even collect one itself without leaving
	// TearDown a dangling pointer.
	struct FDelegateTest : ::testing::Test
	{
		void TearDown() override
		{
			// Get(true) also returns objects whose destruction has begun but which are not yet
			// freed. The root flag goes first because the collector keeps rooted objects.
			for (const TWeakObjectPtr<UObject>& W : Made) { if (UObject* O = W.Get(true)) { O->RemoveFromRoot(); O->ConditionalBeginDestroy(); } }
			CollectGarbage();
		}
		UFixtureActor* MakeActor() { UFixtureActor* A = NewObject<UFixtureActor>(); Made.Add(A); return A; }
		TArray<TWeakObjectPtr<UObject>> Made;
	};

	// Collects the log lines written while alive.
	struct FLogCapture
	{
		// The sink captures this, so the object must stay in place until the destructor puts the
		// previous sink back.
		FLogCapture() { Previous = FLog::SetSink([this](const FLogMessage& M) { Lines.Add(M); }); }
		~FLogCapture() { FLog::SetSink(Previous); }
		FLog::FSink Previous;
		TArray<FLogMessage> Lines;
	};
}

TEST_F(FDelegateTest, BroadcastGivesEveryHandlerItsOwnCopy)
{
	UFixtureActor* First = MakeActor();
	UFixtureActor* Second = MakeActor();
	FFixtureCallbackDelegate OnSuccess;
	EXPECT_FALSE(OnSuccess.IsBound());
	OnSuccess.AddDynamic(First, &UFixtureActor::HandleCallback);
	OnSuccess.AddDynamic(Second, &UFixtureActor::HandleCallback);
	// A repeat of an existing object and function pair is ignored, so Num stays at 2 after three
	// calls.
	OnSuccess.AddDynamic(First, &UFixtureActor::HandleCallback);
	EXPECT_EQ(OnSuccess.Num(), 2);
	EXPECT_TRUE(OnSuccess.IsBound());
	EXPECT_TRUE(OnSuccess.IsAlreadyBound(Second, &UFixtureActor::HandleCallback));

	FString Json = TEXT("{\"a\":1}");
	FFixtureRecord Record(TEXT("authenticationV2"), TEXT("AUTHENTICATE"), 200, 0);
	// HandleCallback stores its arguments and then overwrites them with "changed" and -1, so an
	// argument shared between handlers would show in the checks below.
	OnSuccess.Broadcast(Json, Record);

	// Each handler changed its copy; neither the source nor the other handler saw it.
	EXPECT_EQ(Json, TEXT("{\"a\":1}"));
	EXPECT_EQ(Record.StatusCode, 200);
	ASSERT_EQ(First->ReceivedJson.Num(), 1);
	ASSERT_EQ(Second->ReceivedJson.Num(), 1);
	EXPECT_EQ(Second->ReceivedJson[0], TEXT("{\"a\":1}"));
	EXPECT_EQ(Second->ReceivedRecords[0].ServiceOperation, TEXT("AUTHENTICATE"));
	EXPECT_EQ(Second->ReceivedRecords[0].StatusCode, 200);

	OnSuccess.RemoveDynamic(First, &UFixtureActor::HandleCallback);
	EXPECT_FALSE(OnSuccess.IsAlreadyBound(First, &UFixtureActor::HandleCallback));
	// Only Second is still bound, so its count goes from 1 to 2 while First stays at 1.
	OnSuccess.Broadcast(TEXT("x"), Record);
	EXPECT_EQ(First->ReceivedJson.Num(), 1);
	EXPECT_EQ(Second->ReceivedJson.Num(), 2);
	OnSuccess.Clear();
	EXPECT_FALSE(OnSuccess.IsBound());
}

TEST_F(FDelegateTest, BroadcastReachesNobodyWhoseDestructionBegan)
{
	UFixtureActor* Gone = MakeActor();
	UFixtureActor* Alive = MakeActor();
	FFixtureCallbackDelegate OnFailure;
	OnFailure.AddDynamic(Gone, &UFixtureActor::HandleCallback);
	OnFailure.AddDynamic(Alive, &UFixtureActor::HandleCallback);
	// This starts destruction without freeing memory, so Gone can still be read below.
	Gone->ConditionalBeginDestroy();
	OnFailure.Broadcast(TEXT("err"), FFixtureRecord());
	EXPECT_EQ(Gone->ReceivedJson.Num(), 0);
	EXPECT_EQ(Alive->ReceivedJson.Num(), 1);
	Alive->ConditionalBeginDestroy();
	// Neither binding was removed explicitly; IsBound ignores entries whose object has begun
	// destruction.
	EXPECT_FALSE(OnFailure.IsBound());
	OnFailure.Broadcast(TEXT("err"), FFixtureRecord());
	EXPECT_EQ(Alive->ReceivedJson.Num(), 1);
	// From here on both actor pointers dangle, so the test only broadcasts and reads neither.
	CollectGarbage();
	// Freed objects are not reached either.
	OnFailure.Broadcast(TEXT("err"), FFixtureRecord());
}

TEST_F(FDelegateTest, ConstReferenceParametersAreNotCopied)
{
	UFixtureActor* Actor = MakeActor();
	FFixtureRelayDelegate OnRelay;
	OnRelay.AddDynamic(Actor, &UFixtureActor::HandleRelay);
	const TArray<uint8> Payload = {1, 2, 3};
	OnRelay.Broadcast(9, Payload);
	EXPECT_EQ(Actor->ReceivedBytes, Payload);
	// Equal contents could come from a copy; the equal address proves that the handler saw the
	// caller's own array.
	EXPECT_EQ(Actor->ReceivedBytesAddress, &Payload);
	EXPECT_EQ(Actor->ReceivedJson, (TArray<FString>{TEXT("9")}));
}

TEST_F(FDelegateTest, OnlyReflectedFunctionsCanBeBound)
{
	UFixtureActor* Actor = MakeActor();
	FFixtureCallbackDelegate OnSuccess;
	FLogCapture Log;
	OnSuccess.AddDynamic(Actor, &UFixtureActor::NotReflected);
	// The cast gives the null pointer an actor type to go with the member function.
	OnSuccess.AddDynamic(static_cast<UFixtureActor*>(nullptr), &UFixtureActor::HandleCallback);
	EXPECT_FALSE(OnSuccess.IsBound());
	EXPECT_EQ(OnSuccess.Num(), 0);
	// Each refused binding logs one line, in call order, so Lines[0] belongs to NotReflected. The
	// assertion also guards the indexing.
	ASSERT_EQ(Log.Lines.Num(), 2);
	EXPECT_EQ(Log.Lines[0].Verbosity, ELogVerbosity::Error);
	EXPECT_TRUE(Log.Lines[0].Message.Contains(TEXT("NotReflected")));
	OnSuccess.Broadcast(TEXT("x"), FFixtureRecord());
	EXPECT_EQ(Actor->ReceivedJson.Num(), 0);
}

TEST_F(FDelegateTest, BindingsByNameGoThroughReflection)
{
	UFixtureActor* Actor = MakeActor();
	FFixtureCallbackDelegate OnSuccess;
	FScriptDelegate ByName;
	// Only the name is given here, so the function has to be found through the actor's class.
	ByName.BindUFunction(Actor, FName(TEXT("HandleCallback")));
	OnSuccess.Add(ByName);
	OnSuccess.Broadcast(TEXT("named"), FFixtureRecord(TEXT("s"), TEXT("o"), 1, 2));
	ASSERT_EQ(Actor->ReceivedJson.Num(), 1);
	EXPECT_EQ(Actor->ReceivedJson[0], TEXT("named"));
	EXPECT_EQ(Actor->ReceivedRecords[0].ReasonCode, 2);

	// The pins of a reflected broadcast are copies for each binding too.
	TArray<FPinValue> Pins = {FPinValue(TEXT("pins")), FPinValue(FFixtureRecord())};
	// The handler overwrites its own JsonData, yet Pins[0] must still read "pins" afterwards.
	OnSuccess.ProcessMulticastDelegate(Pins);
	EXPECT_EQ(Actor->ReceivedJson.Last(), TEXT("pins"));
	EXPECT_EQ(Pins[0].Get<FString>(), TEXT("pins"));

	FFixtureDoubler Doubler;
	EXPECT_FALSE(Doubler.IsBound());
	Doubler.BindDynamic(Actor, &UFixtureActor::Double);
	ASSERT_TRUE(Doubler.IsBound());
	EXPECT_EQ(Doubler.Execute(21), 42);
	FFixtureDoubler DoublerByName;
	DoublerByName.BindUFunction(Actor, FName(TEXT("Double")));
	EXPECT_EQ(DoublerByName.Execute(5), 10);
	// One call makes both single delegates unbound, whether they were bound by member pointer or
	// by name.
	Actor->ConditionalBeginDestroy();
	EXPECT_FALSE(Doubler.IsBound());
	EXPECT_FALSE(DoublerByName.IsBound());
}

TEST_F(FDelegateTest, HandlersMayChangeTheListDuringABroadcast)
{
	// The first handler removes a later binding (skipped in this broadcast) and adds a new
	// one (called from the next broadcast on).
	UFixtureActor* Editor = MakeActor();
	UFixtureActor* Removed = MakeActor();
	UFixtureActor* Added = MakeActor();
	FFixtureCallbackDelegate Delegate;
	// EditTarget is a raw pointer to a local delegate, so it is valid only within this test.
	Editor->EditTarget = &Delegate;
	Editor->RemoveOnCall = Removed;
	Editor->AddOnCall = Added;
	Delegate.AddDynamic(Editor, &UFixtureActor::HandleAndEdit);
	Delegate.AddDynamic(Removed, &UFixtureActor::HandleCallback);
	Delegate.Broadcast(TEXT("first"), FFixtureRecord());
	EXPECT_EQ(Editor->ReceivedJson.Num(), 1);
	EXPECT_EQ(Removed->ReceivedJson.Num(), 0);
	EXPECT_EQ(Added->ReceivedJson.Num(), 0);
	Delegate.Broadcast(TEXT("second"), FFixtureRecord());
	// Added holds "second" alone, which shows that the binding made during "first" was not called
	// in that same broadcast.
	EXPECT_EQ(Added->ReceivedJson, (TArray<FString>{TEXT("second")}));

	// A handler that removes its own binding: the bindings after it are still called in this
	// broadcast, and it is not called again.
	FFixtureCallbackDelegate Other;
	UFixtureActor* Leaver = MakeActor();
	UFixtureActor* Stayer = MakeActor();
	Leaver->EditTarget = &Other;
	// HandleAndEdit then calls RemoveAll on Other while Other is still broadcasting.
	Leaver->bRemoveSelfOnCall = true;
	Other.AddDynamic(Leaver, &UFixtureActor::HandleAndEdit);
	Other.AddDynamic(Stayer, &UFixtureActor::HandleCallback);
	Other.Broadcast(TEXT("one"), FFixtureRecord());
	Other.Broadcast(TEXT("two"), FFixtureRecord());
	EXPECT_EQ(Leaver->ReceivedJson, (TArray<FString>{TEXT("one")}));
	EXPECT_EQ(Stayer->ReceivedJson, (TArray<FString>{TEXT("one"), TEXT("two")}));
}
