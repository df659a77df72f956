/*
 * Checks how objects are named, rooted, destroyed, collected and cast. Destruction has two stages:
 * ConditionalBeginDestroy makes an object invalid at once, and a later CollectGarbage frees it if
 * it is unrooted and no longer serves as an outer. SetUp records the live and rooted counts, and
 * most tests compare against them at the end to show that nothing leaked. Pointers may be read
 * between the two stages but not after the collection that frees the object.
 */
#include "CoreUObject.h"
#include "Delegates/Delegate.h"
#include "ReflectionFixture.h"

#include <gtest/gtest.h>

namespace
{
	// Frees everything a test left destroyed, so that counts start clean.
	struct FObjectTest : ::testing::Test
	{
		// Collection runs before the counts are taken; otherwise leftovers of an earlier test
		// would be included and vanish during this one.
		void SetUp() override { CollectGarbage(); LiveBefore = GetLiveObjectCount(); RootedBefore = GetRootedObjectCount(); }
		int32 LiveBefore = 0;
		int32 RootedBefore = 0;
	};

	// Only begins destruction; the memory goes at the next CollectGarbage. Without the unrooting a
	// rooted object would survive that collection.
	void Destroy(UObject* Object)
	{
		Object->RemoveFromRoot();
		Object->ConditionalBeginDestroy();
	}
}

TEST_F(FObjectTest, NewObjectLivesInTheTransientPackageWithGeneratedNames)
{
	UFixtureWrapper* A = NewObject<UFixtureWrapper>();
	UFixtureWrapper* B = NewObject<UFixtureWrapper>(GetTransientPackage());
	ASSERT_NE(A, nullptr);
	EXPECT_EQ(A->GetOuter(), GetTransientPackage());
	EXPECT_EQ(B->GetOuter(), GetTransientPackage());
	EXPECT_EQ(A->GetClass(), UFixtureWrapper::StaticClass());
	// The generated name starts with the class name without its U prefix, followed by an
	// underscore and a distinguishing part.
	EXPECT_TRUE(A->GetName().StartsWith(TEXT("FixtureWrapper_"), ESearchCase::CaseSensitive));
	EXPECT_NE(A->GetName(), B->GetName());
	EXPECT_EQ(A->GetPathName(), FString(TEXT("/Engine/Transient.")) + A->GetName());
	EXPECT_EQ(GetLiveObjectCount(), LiveBefore + 2);

	UFixtureWrapper* Named = NewObject<UFixtureWrapper>(GetTransientPackage(), FName(TEXT("Alt")));
	EXPECT_EQ(Named->GetName(), TEXT("Alt"));
	EXPECT_EQ(FindObject<UFixtureWrapper>(nullptr, TEXT("Alt")), Named);
	// The name matches but the class does not, so the lookup gives null.
	EXPECT_EQ(FindObject<UFixtureAccess>(nullptr, TEXT("Alt")), nullptr);

	Destroy(A);
	Destroy(B);
	Destroy(Named);
	// The name can no longer be found as soon as destruction begins, before the collection below.
	EXPECT_EQ(FindObject<UFixtureWrapper>(nullptr, TEXT("Alt")), nullptr);
	CollectGarbage();
	EXPECT_EQ(GetLiveObjectCount(), LiveBefore);
}

// Sets up three states side by side: rooted and destroyed, unrooted and destroyed, and unrooted
// but never destroyed. Only the second may be freed.
TEST_F(FObjectTest, CollectGarbageFreesOnlyDestroyedUnrootedObjects)
{
	UFixtureActor* Rooted = NewObject<UFixtureActor>();
	UFixtureActor* Doomed = NewObject<UFixtureActor>();
	UFixtureActor* Untouched = NewObject<UFixtureActor>();
	Rooted->AddToRoot();
	Rooted->ConditionalBeginDestroy();
	Doomed->ConditionalBeginDestroy();
	TWeakObjectPtr<UFixtureActor> WeakRooted(Rooted);
	TWeakObjectPtr<UFixtureActor> WeakDoomed(Doomed);
	TWeakObjectPtr<UFixtureActor> WeakUntouched(Untouched);

	CollectGarbage();

	// The rooted one is still there (reachable with bEvenIfPendingKill) though destroyed.
	EXPECT_EQ(WeakRooted.Get(true), Rooted);
	EXPECT_EQ(Rooted->BeginDestroyCalls, 1);
	EXPECT_EQ(WeakDoomed.Get(true), nullptr);
	EXPECT_TRUE(WeakDoomed.IsStale());
	// No root or reference holds Untouched; it survives because its destruction was never
	// requested.
	EXPECT_TRUE(WeakUntouched.IsValid());
	EXPECT_TRUE(IsValid(Untouched));
	// Rooted and Untouched remain, hence two more than at the start.
	EXPECT_EQ(GetLiveObjectCount(), LiveBefore + 2);
	EXPECT_EQ(GetRootedObjectCount(), RootedBefore + 1);

	// Destruction of Rooted already began above, so clearing the root flag is enough for the next
	// collection to free it.
	Rooted->RemoveFromRoot();
	Destroy(Untouched);
	CollectGarbage();
	EXPECT_EQ(WeakRooted.Get(true), nullptr);
	EXPECT_EQ(GetLiveObjectCount(), LiveBefore);
	EXPECT_EQ(GetRootedObjectCount(), RootedBefore);
}

TEST_F(FObjectTest, WeakPointerTurnsInvalidWhenDestructionBeginsAndStaysInvalid)
{
	UFixtureActor* Actor = NewObject<UFixtureActor>();
	TWeakObjectPtr<UFixtureActor> Weak = MakeWeakObjectPtr(Actor);
	EXPECT_TRUE(Weak.IsValid());
	EXPECT_FALSE(Weak == nullptr);
	EXPECT_EQ(Weak.Get(), Actor);

	Actor->ConditionalBeginDestroy();
	EXPECT_FALSE(IsValid(Actor));
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_TRUE(Weak == nullptr);
	EXPECT_EQ(Weak.Get(), nullptr);
	// Passing true still reaches the object in the stage between the start of destruction and the
	// collection.
	EXPECT_EQ(Weak.Get(true), Actor);

	CollectGarbage();
	// A new object in the freed slot is not the one the pointer named.
	UFixtureActor* Successor = NewObject<UFixtureActor>();
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_EQ(Weak.Get(true), nullptr);
	Destroy(Successor);
	CollectGarbage();
}

TEST_F(FObjectTest, RootingIsAFlagNotACount)
{
	UFixtureWrapper* Wrapper = NewObject<UFixtureWrapper>();
	Wrapper->AddToRoot();
	Wrapper->AddToRoot();
	EXPECT_TRUE(Wrapper->IsRooted());
	EXPECT_EQ(GetRootedObjectCount(), RootedBefore + 1);
	// One removal undoes both AddToRoot calls. Code that roots the same object in two places
	// therefore loses it at the first release.
	Wrapper->RemoveFromRoot();
	EXPECT_FALSE(Wrapper->IsRooted());
	EXPECT_EQ(GetRootedObjectCount(), RootedBefore);

	Wrapper->ConditionalBeginDestroy();
	CollectGarbage();
	EXPECT_EQ(GetLiveObjectCount(), LiveBefore);
}

TEST_F(FObjectTest, BeginDestroyRunsOnce)
{
	UFixtureActor* Actor = NewObject<UFixtureActor>();
	EXPECT_TRUE(Actor->ConditionalBeginDestroy());
	// The return value says whether this call started the destruction; the second finds it already
	// begun and does not run BeginDestroy again.
	EXPECT_FALSE(Actor->ConditionalBeginDestroy());
	EXPECT_EQ(Actor->BeginDestroyCalls, 1);
	EXPECT_TRUE(Actor->HasBegunDestroy());
	CollectGarbage();
	EXPECT_EQ(GetLiveObjectCount(), LiveBefore);
}

TEST_F(FObjectTest, AnObjectThatIsStillAnOuterIsKept)
{
	UFixtureWrapper* Parent = NewObject<UFixtureWrapper>();
	UFixtureActor* Child = NewObject<UFixtureActor>(Parent);
	EXPECT_EQ(Child->GetOuter(), Parent);
	EXPECT_EQ(Child->GetPackage(), GetTransientPackage());
	Parent->ConditionalBeginDestroy();
	CollectGarbage();
	// The child still names its outer, so the outer is not freed yet.
	EXPECT_EQ(Child->GetOuter()->GetName(), Parent->GetName());
	// A dot separates the package from its direct object and a colon separates that object from
	// the one inside it.
	EXPECT_EQ(Child->GetPathName(), FString(TEXT("/Engine/Transient.")) + Parent->GetName() + TEXT(":") + Child->GetName());
	// With parent and child both destroyed, a single collection frees the pair and the count
	// returns to its start.
	Child->ConditionalBeginDestroy();
	CollectGarbage();
	EXPECT_EQ(GetLiveObjectCount(), LiveBefore);
}

TEST_F(FObjectTest, MarkAsReachableIsAFlagClearedByTheCollector)
{
	UFixtureWrapper* Wrapper = NewObject<UFixtureWrapper>();
	EXPECT_FALSE(IsIncrementalReachabilityAnalysisPending());
	Wrapper->MarkAsReachable();
	EXPECT_TRUE(Wrapper->IsMarkedAsReachable());
	// Wrapper was not destroyed, so it survives this collection and its cleared flag can be read.
	CollectGarbage();
	EXPECT_FALSE(Wrapper->IsMarkedAsReachable());
	Destroy(Wrapper);
	CollectGarbage();
}

TEST_F(FObjectTest, CastFollowsTheReflectedClassAndInterfaces)
{
	UFixtureEventProxy* Proxy = NewObject<UFixtureEventProxy>();
	UObject* AsObject = Proxy;
	EXPECT_EQ(Cast<UFixtureProxyBase>(AsObject), Proxy);
	EXPECT_EQ(Cast<UFixtureEventProxy>(AsObject), Proxy);
	// UFixtureBlockProxy shares the base class with Proxy but is a sibling, so the cast gives
	// null.
	EXPECT_EQ(Cast<UFixtureBlockProxy>(AsObject), nullptr);
	EXPECT_EQ(Cast<UFixtureWrapper>(static_cast<UObject*>(nullptr)), nullptr);
	// ExactCast wants the class itself; a derived object does not count as its base.
	EXPECT_EQ(ExactCast<UFixtureProxyBase>(AsObject), nullptr);
	EXPECT_TRUE(Proxy->IsA<UFixtureProxyBase>());
	EXPECT_FALSE(Proxy->IsA<UFixtureWrapper>());

	UFixtureActor* Actor = NewObject<UFixtureActor>();
	UObject* ActorObject = Actor;
	// IFixtureGreeter does not derive from UObject, so this cast has to find the interface through
	// the object's class.
	IFixtureGreeter* Greeter = Cast<IFixtureGreeter>(ActorObject);
	ASSERT_NE(Greeter, nullptr);
	EXPECT_EQ(Greeter->Greet(), TEXT("hello"));
	EXPECT_EQ(Cast<IFixtureGreeter>(AsObject), nullptr);
	EXPECT_TRUE(Actor->GetClass()->ImplementsInterface(UFixtureGreeter::StaticClass()));
	EXPECT_FALSE(Proxy->GetClass()->ImplementsInterface(UFixtureGreeter::StaticClass()));
	EXPECT_TRUE(Actor->Implements<UFixtureGreeter>());
	EXPECT_FALSE(Proxy->Implements<UFixtureGreeter>());

	Destroy(Proxy);
	Destroy(Actor);
	CollectGarbage();
}

TEST_F(FObjectTest, ProxyRootedByItsConstructorReleasesItself)
{
	UFixtureEventProxy* Proxy = NewObject<UFixtureEventProxy>();
	EXPECT_TRUE(Proxy->IsRooted());
	EXPECT_EQ(GetRootedObjectCount(), RootedBefore + 1);
	// Nothing but the root flag set by the constructor protects the proxy in this collection.
	CollectGarbage();
	EXPECT_TRUE(IsValid(Proxy));
	Proxy->ReportSuccess(TEXT("{}"), FFixtureRecord());
	// Reading Proxy is still allowed here because it has begun destruction but has not been
	// collected.
	EXPECT_FALSE(IsValid(Proxy));
	CollectGarbage();
	EXPECT_EQ(GetLiveObjectCount(), LiveBefore);
	EXPECT_EQ(GetRootedObjectCount(), RootedBefore);
}

TEST_F(FObjectTest, ClassDefaultObjectIsMadeOnDemandAndNotCounted)
{
	UObject* Default = UFixtureEventProxy::StaticClass()->GetDefaultObject();
	ASSERT_NE(Default, nullptr);
	EXPECT_TRUE(Default->HasAnyFlags(RF_ClassDefaultObject));
	// The default object runs the proxy constructor and so is rooted as well, yet both counts
	// below stay unchanged.
	EXPECT_TRUE(Default->IsRooted());
	EXPECT_EQ(UFixtureEventProxy::StaticClass()->GetDefaultObject(), Default);
	EXPECT_EQ(GetDefault<UFixtureEventProxy>(), Default);
	EXPECT_EQ(GetDefault<UFixtureAccess>()->Other, EFixtureAccess::NONE);
	EXPECT_EQ(GetLiveObjectCount(), LiveBefore);
	EXPECT_EQ(GetRootedObjectCount(), RootedBefore);
}

TEST_F(FObjectTest, NativeDelegatesToObjectsLapseWhenDestructionBegins)
{
	UFixtureActor* Actor = NewObject<UFixtureActor>();
	TDelegate<int32(int32)> Doubler;
	// This delegate takes the member pointer directly, without the name lookup that dynamic
	// delegates need.
	Doubler.BindUObject(Actor, &UFixtureActor::Double);
	TMulticastDelegate<void(int32, const TArray<uint8>&)> Relay;
	int32 WeakLambdaCalls = 0;
	Relay.AddUObject(Actor, &UFixtureActor::HandleRelay);
	// The lambda never touches Actor, but its binding lasts only as long as Actor is valid. The
	// counter is captured by reference and must outlive the broadcasts.
	Relay.AddWeakLambda(Actor, [&WeakLambdaCalls](int32, const TArray<uint8>&) { ++WeakLambdaCalls; });
	ASSERT_TRUE(Doubler.IsBound());
	EXPECT_EQ(Doubler.Execute(21), 42);
	Relay.Broadcast(7, TArray<uint8>{1, 2});
	EXPECT_EQ(Actor->ReceivedBytes.Num(), 2);
	EXPECT_EQ(WeakLambdaCalls, 1);

	Actor->ConditionalBeginDestroy();
	EXPECT_FALSE(Doubler.IsBound());
	EXPECT_FALSE(Relay.IsBound());
	// Both entries are skipped: the counter stays at 1 and ReceivedBytes keeps its two elements.
	// Actor can be read because the collection comes later.
	Relay.Broadcast(8, TArray<uint8>{3});
	EXPECT_EQ(WeakLambdaCalls, 1);
	EXPECT_EQ(Actor->ReceivedBytes.Num(), 2);
	CollectGarbage();
	EXPECT_EQ(GetLiveObjectCount(), LiveBefore);
}
