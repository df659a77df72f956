/*
 * Checks that the module logs its startup line once, and nothing when the category is set quieter,
 * first on a module started by hand and then through the module manager, with a scoped sink
 * capturing the log.
 */
#include "QWClientPlugin.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	class FLogCapture
	{
	public:
		// The sink holds this object's address and the destructor puts the previous sink back, so
		// captures must end in the reverse order of their making.
		FLogCapture() { Previous = FLog::SetSink([this](const FLogMessage& Message) { Lines.push_back(Message); }); }
		~FLogCapture() { FLog::SetSink(std::move(Previous)); }
		std::vector<FLogMessage> Lines;

	private:
		FLog::FSink Previous;
	};
}

TEST(QWClientPluginModule, StartupLogsOneLineUnlessLogQuarrowIsQuieter)
{
	FQWClientPlugin Module;
	{
		FLogCapture Capture;
		Module.StartupModule();
		ASSERT_EQ(Capture.Lines.size(), 1u);
		EXPECT_EQ(Capture.Lines[0].Category, FString(TEXT("LogQuarrow")));
		EXPECT_EQ(Capture.Lines[0].Verbosity, ELogVerbosity::Log);
		EXPECT_TRUE(Capture.Lines[0].Message.Equals(FString(TEXT("Quarrow Plugin Startup")), ESearchCase::CaseSensitive));
		Module.ShutdownModule();
		EXPECT_EQ(Capture.Lines.size(), 1u);
	}
	{
		FLogCapture Capture;
		// The verbosity belongs to the shared category, not to Module, so it is reset before the
		// check for later tests.
		LogQuarrow.SetVerbosity(ELogVerbosity::Warning);
		Module.StartupModule();
		LogQuarrow.ResetVerbosity();
		EXPECT_TRUE(Capture.Lines.empty());
	}
}

TEST(QWClientPluginModule, IsRegisteredAndStartedByTheModuleManager)
{
	const FName Name(TEXT("QWClientPlugin"));
	ASSERT_TRUE(FModuleManager::Get().ModuleExists(TEXT("QWClientPlugin")));
	ASSERT_FALSE(FModuleManager::Get().IsModuleLoaded(Name));

	FLogCapture Capture;
	IModuleInterface* Module = FModuleManager::Get().LoadModule(Name);
	ASSERT_NE(Module, nullptr);
	EXPECT_NE(dynamic_cast<FQWClientPlugin*>(Module), nullptr);
	EXPECT_FALSE(Module->IsGameModule());
	ASSERT_EQ(Capture.Lines.size(), 1u);
	EXPECT_TRUE(Capture.Lines[0].Message.Equals(FString(TEXT("Quarrow Plugin Startup")), ESearchCase::CaseSensitive));

	EXPECT_TRUE(FModuleManager::Get().UnloadModule(Name));
	EXPECT_EQ(Capture.Lines.size(), 1u);
}
