/*
 * Checks how modules are registered, loaded, started, shut down and loaded again. The test modules
 * append a line to one shared event list from their callbacks and destructors, and the tests
 * compare that list with the expected order. The manager is shared too, so the fixture empties the
 * list before a test and unloads everything after it; without that, a module left loaded would not
 * start again in the next test.
 */
#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
	std::vector<std::string>& Events()
	{
		// Built on first use, so the list exists whenever a module first writes to it.
		static std::vector<std::string> List;
		return List;
	}

	// Registered first, yet started after every other module.
	class FTestGameModule : public FDefaultGameModuleImpl
	{
	public:
		void StartupModule() override { Events().push_back("Game:startup"); }
		void ShutdownModule() override { Events().push_back("Game:shutdown"); }
	};

	// Needs B: loads it from its own start-up.
	class FTestModuleA : public IModuleInterface
	{
	public:
		~FTestModuleA() override { Events().push_back("A:destroyed"); }
		void StartupModule() override
		{
			Events().push_back("A:startup-begin");
			FModuleManager::Get().LoadModule(TEXT("QWTestModuleB"));
			// Asks for itself while its own start-up is still running. The manager must hand back
			// this object; starting it again would recurse without end.
			bSawItself = FModuleManager::Get().LoadModule(TEXT("QWTestModuleA")) == this;
			Events().push_back("A:startup-end");
		}
		void PreUnloadCallback() override { Events().push_back("A:preunload"); }
		void ShutdownModule() override { Events().push_back("A:shutdown"); }
		bool bSawItself = false;
	};

	class FTestModuleB : public IModuleInterface
	{
	public:
		~FTestModuleB() override { Events().push_back("B:destroyed"); }
		void StartupModule() override { Events().push_back("B:startup"); }
		void PreUnloadCallback() override { Events().push_back("B:preunload"); }
		void ShutdownModule() override { Events().push_back("B:shutdown"); }
	};

	class ModuleManagerTest : public ::testing::Test
	{
	protected:
		void SetUp() override { Events().clear(); }
		void TearDown() override
		{
			// Runs before the list is cleared, because the callbacks of the modules being unloaded
			// still write to it.
			FModuleManager::Get().ShutdownAll();
			Events().clear();
		}
	};
}

// The game module comes first on purpose: its late start in StartupAll then cannot be a result of
// registration order.
IMPLEMENT_PRIMARY_GAME_MODULE(FTestGameModule, QWTestGame, "QWTestGame")
IMPLEMENT_MODULE(FTestModuleA, QWTestModuleA)
IMPLEMENT_MODULE(FTestModuleB, QWTestModuleB)
IMPLEMENT_MODULE(FDefaultModuleImpl, QWTestDefault)

TEST_F(ModuleManagerTest, RegisteredAtStaticInitialisation)
{
	FModuleManager& Manager = FModuleManager::Get();
	EXPECT_TRUE(Manager.ModuleExists(TEXT("QWTestModuleA")));
	EXPECT_TRUE(Manager.ModuleExists(TEXT("qwtestmoduleb"))); // names ignore case
	EXPECT_FALSE(Manager.ModuleExists(TEXT("NoSuchModule")));
	EXPECT_TRUE(Manager.GetPrimaryGameName().Equals(TEXT("QWTestGame"), ESearchCase::CaseSensitive));
	// Built without a target name of its own, the game names the target.
	EXPECT_TRUE(Manager.GetBuildTargetName().Equals(TEXT("QWTestGame"), ESearchCase::CaseSensitive));
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("QWTestModuleA")));
	EXPECT_EQ(Manager.LoadModule(TEXT("NoSuchModule")), nullptr);
	// GetModule only looks up loaded modules, so a registered one that has not been loaded gives
	// null.
	EXPECT_EQ(Manager.GetModule(TEXT("QWTestModuleA")), nullptr);
	EXPECT_TRUE(Events().empty()); // registration creates nothing
}

TEST_F(ModuleManagerTest, DependenciesStartFirstAndShutDownLast)
{
	FModuleManager& Manager = FModuleManager::Get();
	IModuleInterface* A = Manager.LoadModule(TEXT("QWTestModuleA"));
	ASSERT_NE(A, nullptr);
	EXPECT_TRUE(static_cast<FTestModuleA*>(A)->bSawItself);
	EXPECT_EQ(Manager.LoadModule(TEXT("QWTestModuleA")), A); // loaded once
	EXPECT_EQ(&FModuleManager::GetModuleChecked<FTestModuleA>(TEXT("QWTestModuleA")), A);
	EXPECT_TRUE(Manager.IsModuleLoaded(TEXT("QWTestModuleB")));
	EXPECT_FALSE(A->IsGameModule());
	// B starts inside A's start-up, so A can use it before its own start-up ends.
	EXPECT_EQ(Events(), (std::vector<std::string>{"A:startup-begin", "B:startup", "A:startup-end"}));

	Events().clear();
	Manager.ShutdownAll();
	// Shutdown takes two passes: the pre-unload callbacks run while all modules still exist, then
	// each module is shut down and destroyed before the next. The order is the reverse of finished
	// start-ups, not of load requests: B finished first, so it goes last and A can still use it
	// while shutting down.
	EXPECT_EQ(Events(), (std::vector<std::string>{"A:preunload", "B:preunload", "A:shutdown", "A:destroyed", "B:shutdown", "B:destroyed"}));
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("QWTestModuleA")));
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("QWTestModuleB")));

	// A module can be loaded again after shutdown, as a new object.
	ASSERT_NE(Manager.LoadModule(TEXT("QWTestModuleB")), nullptr);
	EXPECT_TRUE(Manager.UnloadModule(TEXT("QWTestModuleB")));
	// The second call finds nothing loaded and returns false.
	EXPECT_FALSE(Manager.UnloadModule(TEXT("QWTestModuleB")));
}

TEST_F(ModuleManagerTest, StartupAllStartsGameModulesLast)
{
	FModuleManager& Manager = FModuleManager::Get();
	Manager.StartupAll();
	ASSERT_FALSE(Events().empty());
	EXPECT_EQ(Events().back(), "Game:startup");
	EXPECT_TRUE(Manager.IsModuleLoaded(TEXT("QWTestDefault")));
	EXPECT_TRUE(Manager.GetModule(TEXT("QWTestGame"))->IsGameModule());
	Events().clear();
	Manager.ShutdownAll();
	// Looks for the first shutdown rather than the first event, since the pre-unload lines of A
	// and B come earlier and the game module records none.
	const auto FirstShutdown = std::find_if(Events().begin(), Events().end(), [](const std::string& E) { return E.find(":shutdown") != std::string::npos; });
	ASSERT_NE(FirstShutdown, Events().end());
	EXPECT_EQ(*FirstShutdown, "Game:shutdown");
}
