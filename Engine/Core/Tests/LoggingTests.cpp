/*
 * Checks which messages pass a category's verbosity, and what reaches the sink or, with none
 * installed, stderr. The sink and the verbosity of LogTemp are shared by the whole process, so
 * whatever a test changes it puts back before it ends.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

DECLARE_LOG_CATEGORY_EXTERN(LogQuietTestCategory, Warning, All);
DEFINE_LOG_CATEGORY(LogQuietTestCategory);

namespace
{
	// Captures what reaches the sink while alive; restores the previous sink after.
	struct FLogCapture
	{
		std::vector<FLogMessage> Messages;
		FLog::FSink Previous;
		FLogCapture()
		{
			// The sink holds a pointer to this object, so the capture must stay where it was built
			// until its destructor takes the sink out.
			Previous = FLog::SetSink([this](const FLogMessage& M) { Messages.push_back(M); });
		}
		// Captures must end in the reverse order of their creation, or an older sink would replace
		// a newer one.
		~FLogCapture() { FLog::SetSink(std::move(Previous)); }
	};
}

TEST(LoggingTests, DefinedCategoryTakesTheDeclaredDefaultVerbosity)
{
	EXPECT_EQ(LogQuietTestCategory.GetDefaultVerbosity(), ELogVerbosity::Warning);
	EXPECT_EQ(UE_GET_LOG_VERBOSITY(LogQuietTestCategory), ELogVerbosity::Warning);
	EXPECT_TRUE(UE_LOG_ACTIVE(LogQuietTestCategory, Warning));
	EXPECT_FALSE(UE_LOG_ACTIVE(LogQuietTestCategory, Log));

	FLogCapture Capture;
	UE_LOG(LogQuietTestCategory, Log, TEXT("dropped"));
	UE_LOG(LogQuietTestCategory, Error, TEXT("kept %d"), 7);
	ASSERT_EQ(Capture.Messages.size(), 1u);
	EXPECT_TRUE(Capture.Messages[0].Message.Equals(TEXT("kept 7"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Capture.Messages[0].Verbosity, ELogVerbosity::Error);
	EXPECT_TRUE(Capture.Messages[0].Category.Equals(TEXT("LogQuietTestCategory"), ESearchCase::CaseSensitive));
}

TEST(LoggingTests, RunTimeVerbosityGovernsTheActiveQuery)
{
	UE_SET_LOG_VERBOSITY(LogTemp, Warning);
	EXPECT_FALSE(UE_LOG_ACTIVE(LogTemp, Log));
	EXPECT_TRUE(UE_LOG_ACTIVE(LogTemp, Error));
	{
		FLogCapture Capture;
		UE_LOG(LogTemp, Log, TEXT("dropped"));
		EXPECT_TRUE(Capture.Messages.empty());
	}
	// Brings back the default level, at which Log passes and Verbose does not; otherwise the
	// Warning limit would silence LogTemp in later tests.
	LogTemp.ResetVerbosity();
	EXPECT_TRUE(UE_LOG_ACTIVE(LogTemp, Log));
	EXPECT_FALSE(UE_LOG_ACTIVE(LogTemp, Verbose));
	// Lookup by name ignores case and returns the category object itself.
	EXPECT_EQ(FLog::FindCategory(TEXT("logtemp")), &LogTemp);
}

TEST(LoggingTests, StderrLineNamesCategoryAndVerbosity)
{
	// No sink installed: the default output goes to stderr, one line per message.
	FLog::FSink Previous = FLog::SetSink(FLog::FSink());
	testing::internal::CaptureStderr();
	UE_LOG(LogTemp, Log, TEXT("plain \u00e9"));
	UE_LOG(LogTemp, Warning, TEXT("careful"));
	const std::string Output = testing::internal::GetCapturedStderr();
	FLog::SetSink(std::move(Previous));
	// The text is written as UTF-8, so U+00E9 comes out as the two bytes C3 A9.
	EXPECT_EQ(Output, "LogTemp: Log: plain \xC3\xA9\nLogTemp: Warning: careful\n");
}
