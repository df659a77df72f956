// An idle game frame takes no memory from the heap: with a client signed in over the engine's HTTP
// module against the local backend, on the real clock, and nothing queued, FEngineLoop::Tick and
// runCallbacks allocate nothing, neither through operator new nor through malloc (this program
// counts both; see AllocationCounter.h).

#include "AllocationCounter.h"
#include "LocalBackendFixture.h"

#include "CoreMinimal.h"
#include "IServerCallback.h"
#include "Misc/EngineLoop.h"
#include "Misc/Guid.h"
#include "QuarrowAuthentication.h"
#include "QuarrowClient.h"

#include <cstdlib>
#include <string>

namespace
{
	class FCountingCallback final : public IServerCallback
	{
	public:
		void serverCallback(ServiceName, ServiceOperation, const FString&) override { ++Successes; }
		void serverError(ServiceName, ServiceOperation, int, int, const FString&) override { ++Errors; }
		int32 Successes = 0;
		int32 Errors = 0;
	};

	// Keeps the optimiser from dropping an allocation that nothing uses.
	void Use(void* Block) { asm volatile("" : : "r"(Block) : "memory"); }
}

class IdleFrameTest : public QWLocalBackend::LocalBackendTest
{
};

// The counter sees both kinds of allocation, so that a count of zero below means something.
TEST_F(IdleFrameTest, TheCounterSeesOperatorNewAndMalloc)
{
	FAllocationCount Count;
	void* const Block = std::malloc(24);
	Use(Block);
	std::free(Block);
	std::string* const Text = new std::string(100, 'x');
	Use(Text);
	delete Text; // two allocations: the object and its text
	EXPECT_EQ(Count.Allocations(), 3u);
}

TEST_F(IdleFrameTest, AnIdleFrameOfASignedInClientAllocatesNothing)
{
	QuarrowClient Client;
	Client.initialize(FString(backend().dispatcherUrl()), TEXT("local-main-secret"), TEXT("10001"), TEXT("1.0.0"));
	Client.initializeIdentity(FString(), FGuid::NewGuid().ToString(EGuidFormats::DigitsWithHyphens));
	FCountingCallback Login;
	Client.getAuthenticationService()->authenticateAnonymous(true, &Login);
	ASSERT_TRUE(FEngineLoop::TickUntil([&]() { Client.runCallbacks(); return Login.Successes + Login.Errors > 0; }, 10.0));
	ASSERT_EQ(Login.Successes, 1);
	ASSERT_TRUE(Client.isAuthenticated());
	// What the login left behind (its request's completion, the module's bookkeeping) settles.
	for (int32 Frame = 0; Frame < 10; ++Frame)
	{
		FEngineLoop::Tick();
		Client.runCallbacks();
	}

	uint64 Allocations = 0;
	{
		FAllocationCount Count;
		for (int32 Frame = 0; Frame < 20000; ++Frame)
		{
			FEngineLoop::Tick();
			Client.runCallbacks();
		}
		Allocations = Count.Allocations();
	}
	EXPECT_EQ(Allocations, 0u);
	EXPECT_TRUE(Client.isAuthenticated());
}
