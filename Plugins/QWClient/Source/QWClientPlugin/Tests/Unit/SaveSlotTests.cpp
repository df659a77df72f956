// The wrapper's save slot: first and second runs, names, damaged and foreign files, failed saves.

#include "WrapperTestSupport.h"

#include "QWClientPlugin.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace QWWrapperTest;

// Runs wrappers through initialisation against a save slot on disk, then checks the log lines, the
// file's contents and the values the wrapper hands back. A later run of the game is played by
// destroying one wrapper and initialising another under the same name, so only the slot carries
// values across. Log captures and save counters see only what happens while they exist, so each is
// created just before the step it observes.
class SaveSlotTest : public FWrapperFixture
{
protected:
	void TearDown() override
	{
		// The log category is shared by the whole process, and one test lowers it to Warning.
		// Without this reset, later tests that expect a line at Log verbosity would fail.
		LogQuarrow.ResetVerbosity();
		FWrapperFixture::TearDown();
	}

	// A wrapper initialised with explicit values, whose client is never pumped.
	UQuarrowWrapper* InitializedWrapper(const FString& Name)
	{
		// An empty name leads to the slot QuarrowSave, while "Alt" leads to AltQuarrowSave.
		UQuarrowWrapper* Wrapper = NewWrapper(Name);
		Wrapper->initialize(TEXT("http://127.0.0.1:9/dispatcherv2"), TEXT("secret"), TEXT("10001"), TEXT("1.0"));
		return Wrapper;
	}

	std::vector<std::string> Lines(const QWConfigTest::FLogCapture& Log, ELogVerbosity::Type Verbosity) const
	{
		std::vector<std::string> Result;
		for (const FString& Line : Log.Messages(TEXT("LogQuarrow"), Verbosity)) Result.push_back(Utf8(Line));
		return Result;
	}
};

TEST_F(SaveSlotTest, FirstRunLogsAndWritesAnEmptyRecord)
{
	QWConfigTest::FLogCapture Log;
	InitializedWrapper(FString());
	// ElementsAre also fixes the number of lines, so a second message at this verbosity would fail
	// the test.
	EXPECT_THAT(Lines(Log, ELogVerbosity::Log), ::testing::ElementsAre("QuarrowWrapper::loadData - Save file not found at '"
		+ Utf8(SlotPath(TEXT("QuarrowSave"))) + "'. Creating new save data."));
	const FSlot Slot = ReadSlot(TEXT("QuarrowSave"));
	// The ids are empty on a first run, so only this flag tells a written blank record from no
	// file.
	ASSERT_TRUE(Slot.Found);
	EXPECT_EQ(Utf8(Slot.ProfileId), "");
	EXPECT_EQ(Utf8(Slot.AnonymousId), "");
	EXPECT_EQ(Utf8(Slot.AuthenticationType), "");
}

TEST_F(SaveSlotTest, FirstRunMessageFollowsTheCategorysVerbosity)
{
	UE_SET_LOG_VERBOSITY(LogQuarrow, Warning);
	QWConfigTest::FLogCapture Log;
	InitializedWrapper(FString());
	EXPECT_TRUE(Lines(Log, ELogVerbosity::Log).empty());
	EXPECT_TRUE(ReadSlot(TEXT("QuarrowSave")).Found);
}

TEST_F(SaveSlotTest, SecondRunRestoresTheIdsWithoutWriting)
{
	UQuarrowWrapper* First = InitializedWrapper(FString());
	// The ids are set after initialisation because initialising forgets a profile id set earlier.
	AuthOf(First).setProfileId(TEXT("P1"));
	AuthOf(First).setAnonymousId(TEXT("A1"));
	First->initializeIdentity(true);
	DestroyWrapper(First);

	// Counting starts once the first wrapper is gone, so its own saves do not show up in the zero
	// expected below.
	FSaveCounter Saves;
	QWConfigTest::FLogCapture Log;
	UQuarrowWrapper* Second = InitializedWrapper(FString());
	EXPECT_EQ(Saves.Count, 0);
	EXPECT_TRUE(Lines(Log, ELogVerbosity::Log).empty());
	EXPECT_EQ(Utf8(Second->getStoredProfileId()), "P1");
	EXPECT_EQ(Utf8(Second->getStoredAnonymousId()), "A1");
	EXPECT_EQ(Utf8(Second->getAuthenticationType()), "Anonymous");
	EXPECT_TRUE(Second->canReconnect());
}

TEST_F(SaveSlotTest, EachNameHasASlotOfItsOwn)
{
	UQuarrowWrapper* Plain = InitializedWrapper(FString());
	UQuarrowWrapper* Alt = InitializedWrapper(TEXT("Alt"));
	EXPECT_EQ(Utf8(Plain->getSaveSlotName()), "QuarrowSave");
	EXPECT_EQ(Utf8(Alt->getSaveSlotName()), "AltQuarrowSave");
	EXPECT_TRUE(std::filesystem::exists(Root / "Saved" / "SaveGames" / "QuarrowSave.sav"));
	EXPECT_TRUE(std::filesystem::exists(Root / "Saved" / "SaveGames" / "AltQuarrowSave.sav"));

	AuthOf(Plain).setProfileId(TEXT("P-plain"));
	AuthOf(Plain).setAnonymousId(TEXT("A-plain"));
	Plain->initializeIdentity(true);
	AuthOf(Alt).setProfileId(TEXT("P-alt"));
	AuthOf(Alt).setAnonymousId(TEXT("A-alt"));
	// Passing false still stores the ids but leaves the authentication type empty, which gives the
	// two slots different values in every field read back below.
	Alt->initializeIdentity(false);
	DestroyWrapper(Plain);
	DestroyWrapper(Alt);

	UQuarrowWrapper* PlainAgain = InitializedWrapper(FString());
	UQuarrowWrapper* AltAgain = InitializedWrapper(TEXT("Alt"));
	EXPECT_EQ(Utf8(PlainAgain->getStoredProfileId()), "P-plain");
	EXPECT_EQ(Utf8(PlainAgain->getAuthenticationType()), "Anonymous");
	EXPECT_EQ(Utf8(AltAgain->getStoredProfileId()), "P-alt");
	EXPECT_EQ(Utf8(AltAgain->getStoredAnonymousId()), "A-alt");
	EXPECT_EQ(Utf8(AltAgain->getAuthenticationType()), "");
}

TEST_F(SaveSlotTest, ASlotOfEmptyIdsReplacesIdsSetBeforeInitialisation)
{
	WriteSlot(TEXT("QuarrowSave"), FString(), FString(), FString());
	UQuarrowWrapper* Wrapper = NewWrapper();
	AuthOf(Wrapper).setProfileId(TEXT("P-early"));
	AuthOf(Wrapper).setAnonymousId(TEXT("A-early"));
	Wrapper->initialize(TEXT("http://127.0.0.1:9/dispatcherv2"), TEXT("secret"), TEXT("10001"), TEXT("1.0"));
	EXPECT_EQ(Utf8(Wrapper->getStoredProfileId()), "");
	// This is the telling check. An anonymous id set early survives initialisation when the slot
	// is unreadable, so here it is the loaded empty value that replaces it. The profile id would
	// be forgotten either way.
	EXPECT_EQ(Utf8(Wrapper->getStoredAnonymousId()), "");
}

TEST_F(SaveSlotTest, AnUnreadableSlotIsReportedAndReplacedByTheCurrentValues)
{
	struct FCase
	{
		const char* Name;
		std::string Bytes;
	};
	// In each case the file exists but does not load, which must give the warning and not the
	// first-run message.
	const std::vector<FCase> Cases = {
		{ "garbage", "not a save game at all" },
		{ "empty", "" },
		{ "cut short", "QWSG\x01" },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const std::filesystem::path Path = Root / "Saved" / "SaveGames" / "QuarrowSave.sav";
		// The damaged bytes are written anew for each case, because the previous pass left a valid
		// slot behind.
		QWConfigTest::WriteBytes(Path, Case.Bytes);

		QWConfigTest::FLogCapture Log;
		// InitializedWrapper does not fit here, as the ids have to be in place before initialize
		// runs.
		UQuarrowWrapper* Wrapper = NewWrapper();
		AuthOf(Wrapper).setProfileId(TEXT("P-now"));
		AuthOf(Wrapper).setAnonymousId(TEXT("A-now"));
		Wrapper->initialize(TEXT("http://127.0.0.1:9/dispatcherv2"), TEXT("secret"), TEXT("10001"), TEXT("1.0"));

		EXPECT_THAT(Lines(Log, ELogVerbosity::Warning), ::testing::ElementsAre("QuarrowWrapper::loadData - Save file exists at '"
			+ Utf8(SlotPath(TEXT("QuarrowSave"))) + "' but could not be loaded. Check file permissions and integrity. Creating new save data."));
		const FSlot Slot = ReadSlot(TEXT("QuarrowSave"));
		ASSERT_TRUE(Slot.Found);
		// Initialising the client resets its communication, which forgets the profile id.
		EXPECT_EQ(Utf8(Slot.ProfileId), "");
		EXPECT_EQ(Utf8(Slot.AnonymousId), "A-now");
		DestroyWrapper(Wrapper);
	}
}

TEST_F(SaveSlotTest, AFailedSaveIsSilentAndTheNextSaveWritesTheValues)
{
	UQuarrowWrapper* Wrapper = InitializedWrapper(FString());
	{
		// Saves fail while this object lives. It is created after the wrapper's initialisation, so
		// the blank first-run record is already on disk.
		FSaveCounter Refused(false);
		QWConfigTest::FLogCapture Log;
		AuthOf(Wrapper).setProfileId(TEXT("P1"));
		AuthOf(Wrapper).setAnonymousId(TEXT("A1"));
		Wrapper->initializeIdentity(true);
		// Setting two ids and initialising the identity add up to a single save attempt.
		EXPECT_EQ(Refused.Count, 1);
		EXPECT_TRUE(Lines(Log, ELogVerbosity::Warning).empty());
		EXPECT_TRUE(Lines(Log, ELogVerbosity::Error).empty());
	}
	// The file still holds the blank record while the wrapper keeps P1 in memory, so a failed save
	// loses nothing that a later one could write.
	EXPECT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).ProfileId), "");
	EXPECT_EQ(Utf8(Wrapper->getStoredProfileId()), "P1");

	// The explicit save also writes the authentication type set during the refused attempt, not
	// just the ids.
	Wrapper->saveData();
	EXPECT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).ProfileId), "P1");
	EXPECT_EQ(Utf8(ReadSlot(TEXT("QuarrowSave")).AuthenticationType), "Anonymous");
}
