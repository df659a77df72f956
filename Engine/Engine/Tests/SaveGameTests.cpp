/*
 * Checks that save-game records survive a trip through a slot file or a memory buffer, and that
 * malformed input loads as null. The fixture gives each test its own project directory and
 * compares the live object count before and after, so records made or loaded go through Make, Load
 * or FromMemory, or are added to Made by hand. MakeFile, IdsPayload and WriteStringProperty build
 * files piece by piece, with a correct checksum around content that the real writer would not
 * produce. The last test compares with files from a separate writer, which catches a mistake that
 * this engine's writer and reader share.
 */
#include "CoreUObject.h"
#include "HAL/FileManager.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "SaveGameFixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
	struct FSaveGameTest : ::testing::Test
	{
		void SetUp() override
		{
			// A writable array, because mkdtemp replaces the X characters in place.
			char Template[] = "/tmp/qw-savegame-XXXXXX";
			ASSERT_NE(mkdtemp(Template), nullptr);
			Root = Template;
			FPaths::SetProjectDir(FString(Root.c_str()));
			CollectGarbage();
			// Counted after a collection, so garbage left by earlier tests does not enter the
			// baseline.
			LiveBefore = GetLiveObjectCount();
		}
		void TearDown() override
		{
			// Hooks outlive a test that stops at a failed assertion, and one of them refers to a
			// local variable of its test, so the hook is dropped before anything else.
			SetSaveGameBeforeRenameHookForTest(nullptr);
			// The pointers are weak, so a record that is already gone yields null and is skipped.
			for (const TWeakObjectPtr<UObject>& W : Made) { if (UObject* O = W.Get(true)) O->ConditionalBeginDestroy(); }
			CollectGarbage();
			// Whatever is still alive after the collection, such as a record left over from a
			// refused load, makes the counts differ.
			EXPECT_EQ(GetLiveObjectCount(), LiveBefore);
			FPaths::SetProjectDir(FString());
			std::filesystem::remove_all(Root);
		}
		template <typename T>
		T* Make() { T* O = Cast<T>(UGameplayStatics::CreateSaveGameObject(T::StaticClass())); Made.Add(O); return O; }
		// The record is noted before the cast: one of an unexpected class gives the caller null
		// but is still destroyed in TearDown.
		template <typename T>
		T* Load(const FString& Slot) { USaveGame* G = UGameplayStatics::LoadGameFromSlot(Slot, 0); if (G) Made.Add(G); return Cast<T>(G); }
		USaveGame* FromMemory(const TArray<uint8>& Bytes) { USaveGame* G = UGameplayStatics::LoadGameFromMemory(Bytes); if (G) Made.Add(G); return G; }

		std::string Root;
		TArray<TWeakObjectPtr<UObject>> Made;
		int32 LiveBefore = 0;
	};

	// A file of the save format from a hand-made payload, with a correct checksum.
	TArray<uint8> MakeFile(const TArray<uint8>& Payload, uint32 Version = 1)
	{
		TArray<uint8> Bytes;
		QWReflection::FValueWriter W(Bytes);
		// The header takes 4 + 4 + 4 = 12 bytes and the checksum 4 more, so a file is 16 bytes
		// longer than its payload.
		W.WriteBytes("QWSG", 4);
		W.WriteU32(Version);
		W.WriteU32(static_cast<uint32>(Payload.Num()));
		W.WriteBytes(Payload.GetData(), Payload.Num());
		// The checksum covers the magic, version, length and payload. The argument is computed
		// before WriteU32 appends to Bytes, so the checksum does not include itself.
		W.WriteU32(static_cast<uint32>(crc32(0, Bytes.GetData(), static_cast<uInt>(Bytes.Num()))));
		return Bytes;
	}

	TArray<uint8> IdsPayload(const FString& ClassPath, TFunction<void(QWReflection::FValueWriter&)> Properties)
	{
		TArray<uint8> Payload;
		QWReflection::FValueWriter W(Payload);
		W.WriteString(ClassPath);
		// The callback has to write the property count first and then that many properties;
		// nothing here checks that they agree, which lets the tests make them disagree.
		Properties(W);
		return Payload;
	}

	void WriteStringProperty(QWReflection::FValueWriter& W, const TCHAR* Name, const TCHAR* Tag, const FString& Value)
	{
		// The value goes to a buffer of its own because its size in bytes is written ahead of it.
		// The tag is free text here, so a test can claim a type that the class does not declare.
		TArray<uint8> V;
		QWReflection::FValueWriter VW(V);
		VW.WriteString(Value);
		W.WriteString(Name);
		W.WriteString(Tag);
		W.WriteU32(static_cast<uint32>(V.Num()));
		W.WriteBytes(V.GetData(), V.Num());
	}
}

TEST_F(FSaveGameTest, EveryPropertyKindSurvivesASlotRoundTrip)
{
	USaveFixtureEverything* Saved = Make<USaveFixtureEverything>();
	ASSERT_NE(Saved, nullptr);
	Saved->bFlag = true;
	Saved->Byte = 200;
	Saved->Count = -7;
	// 2^53 + 1 is the smallest positive integer a double cannot hold, so a detour through floating
	// point would come back one too low.
	Saved->Big = (int64(1) << 53) + 1;
	Saved->Ratio = 0.1f;
	Saved->Precise = 1.0 / 3.0;
	// One character needs two bytes in UTF-8, the other lies beyond 16 bits, so both a narrow and
	// a 16-bit shortcut would show.
	Saved->Text = TEXT("h\u00e9llo \U0001F600");
	Saved->Label = FName(TEXT("Label"));
	Saved->Kind = ESaveFixtureKind::Third;
	Saved->When = FDateTime(2023, 7, 1, 8, 9, 10, 11);
	// The empty string sits in the middle, so dropping it would shift the last element.
	Saved->Names = {TEXT("a"), TEXT(""), TEXT("c")};
	Saved->Scores.Add(TEXT("x"), 1);
	Saved->Scores.Add(TEXT("y"), -2);
	Saved->Seen.Add(3);
	Saved->Seen.Add(5);
	Saved->Point.X = 4;
	Saved->Point.Label = TEXT("p");
	Saved->Point.Path = {1, 2};
	Saved->Points.Add(Saved->Point);
	// A transient property and an object reference get values other than their defaults; finding 0
	// and null after loading proves that neither was restored.
	Saved->NotSaved = 99;
	Saved->Reference = Saved;
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Saved, TEXT("Everything"), 0));
	EXPECT_TRUE(UGameplayStatics::DoesSaveGameExist(TEXT("Everything"), 0));
	EXPECT_TRUE(std::filesystem::exists(Root + "/Saved/SaveGames/Everything.sav"));
	EXPECT_FALSE(std::filesystem::exists(Root + "/Saved/SaveGames/Everything.sav.tmp"));

	USaveFixtureEverything* Loaded = Load<USaveFixtureEverything>(TEXT("Everything"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_NE(Loaded, Saved);
	EXPECT_TRUE(Loaded->bFlag);
	EXPECT_EQ(Loaded->Byte, 200);
	EXPECT_EQ(Loaded->Count, -7);
	EXPECT_EQ(Loaded->Big, (int64(1) << 53) + 1);
	// Compared exactly, with no tolerance: the floating-point values must come back unchanged.
	EXPECT_EQ(Loaded->Ratio, 0.1f);
	EXPECT_EQ(Loaded->Precise, 1.0 / 3.0);
	EXPECT_TRUE(Loaded->Text.Equals(Saved->Text, ESearchCase::CaseSensitive));
	EXPECT_EQ(Loaded->Label, FName(TEXT("Label")));
	EXPECT_EQ(Loaded->Kind, ESaveFixtureKind::Third);
	EXPECT_EQ(Loaded->When, Saved->When);
	EXPECT_EQ(Loaded->Names, Saved->Names);
	EXPECT_EQ(Loaded->Scores, Saved->Scores);
	EXPECT_TRUE(Loaded->Seen.Contains(3) && Loaded->Seen.Contains(5) && Loaded->Seen.Num() == 2);
	EXPECT_EQ(Loaded->Point.Label, TEXT("p"));
	EXPECT_EQ(Loaded->Point.Path, (TArray<int32>{1, 2}));
	ASSERT_EQ(Loaded->Points.Num(), 1);
	EXPECT_EQ(Loaded->Points[0].X, 4);
	EXPECT_EQ(Loaded->NotSaved, 0);
	EXPECT_EQ(Loaded->Reference, nullptr);
}

TEST_F(FSaveGameTest, TwoSlotsKeepTheirOwnValues)
{
	USaveFixtureIds* Main = Make<USaveFixtureIds>();
	Main->ProfileId = TEXT("profile-main");
	Main->AuthenticationType = TEXT("Anonymous");
	USaveFixtureIds* Alt = Make<USaveFixtureIds>();
	Alt->ProfileId = TEXT("profile-alt");
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Main, TEXT("QuarrowSave"), 0));
	// Alt still has the default SaveSlotName, "QuarrowSave", yet it must land in its own file: the
	// argument picks the slot, not the property.
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Alt, TEXT("AltQuarrowSave"), 0));

	USaveFixtureIds* LoadedMain = Load<USaveFixtureIds>(TEXT("QuarrowSave"));
	USaveFixtureIds* LoadedAlt = Load<USaveFixtureIds>(TEXT("AltQuarrowSave"));
	ASSERT_NE(LoadedMain, nullptr);
	ASSERT_NE(LoadedAlt, nullptr);
	EXPECT_EQ(LoadedMain->ProfileId, TEXT("profile-main"));
	EXPECT_EQ(LoadedMain->AuthenticationType, TEXT("Anonymous"));
	EXPECT_EQ(LoadedMain->SaveSlotName, TEXT("QuarrowSave"));
	EXPECT_EQ(LoadedAlt->ProfileId, TEXT("profile-alt"));
	EXPECT_EQ(LoadedAlt->AuthenticationType, TEXT(""));

	EXPECT_EQ(Load<USaveFixtureIds>(TEXT("Missing")), nullptr);
	EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(TEXT("Missing"), 0));
	EXPECT_TRUE(UGameplayStatics::DeleteGameInSlot(TEXT("AltQuarrowSave"), 0));
	EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(TEXT("AltQuarrowSave"), 0));
	EXPECT_TRUE(UGameplayStatics::DoesSaveGameExist(TEXT("QuarrowSave"), 0));
}

TEST_F(FSaveGameTest, DamagedTruncatedAndForeignDataLoadsAsNull)
{
	// Each case below breaks the format in its own way. Those built with MakeFile carry a correct
	// checksum, so the refusal has to come from a check on the content.
	USaveFixtureIds* Record = Make<USaveFixtureIds>();
	Record->ProfileId = TEXT("pppppppppppppppp");
	TArray<uint8> Good;
	ASSERT_TRUE(UGameplayStatics::SaveGameToMemory(Record, Good));
	// The untouched bytes must load, or the null results below would prove nothing.
	ASSERT_NE(FromMemory(Good), nullptr);

	struct FCase { const char* What; TArray<uint8> Bytes; };
	TArray<FCase> Cases;
	Cases.Add({"empty", {}});
	Cases.Add({"text file", TArray<uint8>(reinterpret_cast<const uint8*>("[Credentials]\nAppId=1\n"), 22)});
	// 4 leaves just the magic, 11 ends one byte short of the 12-byte header, 12 leaves the header
	// alone, 15 is one less than the smallest possible file, and the last cut loses one byte of
	// the checksum.
	for (int32 Cut : {1, 4, 11, 12, 15, Good.Num() / 2, Good.Num() - 1})
	{
		Cases.Add({"truncated", TArray<uint8>(Good.GetData(), Cut)});
	}
	TArray<uint8> Flipped = Good;
	Flipped[Flipped.Num() / 2] ^= 0x20;
	Cases.Add({"flipped byte", Flipped});
	// A change that leaves the structure intact: only the checksum can tell.
	TArray<uint8> Retyped = Good;
	const std::string AsText(reinterpret_cast<const char*>(Good.GetData()), static_cast<size_t>(Good.Num()));
	// The run of sixteen letters is there to be found in the raw bytes; swapping one letter keeps
	// every length right.
	const size_t At = AsText.find("pppppppppppppppp");
	ASSERT_NE(At, std::string::npos);
	Retyped[static_cast<int32>(At) + 3] = 'q';
	Cases.Add({"changed character", Retyped});
	TArray<uint8> Trailing = Good;
	// The extra byte follows the checksum, so the stored length no longer accounts for the whole
	// file.
	Trailing.Add(0);
	Cases.Add({"trailing byte", Trailing});
	TArray<uint8> BadMagic = Good;
	BadMagic[0] = 'X';
	Cases.Add({"bad magic", BadMagic});
	// Strips the 12 header bytes and the 4 checksum bytes, 16 in all, to get a valid payload. In
	// the next case only the version is wrong.
	TArray<uint8> Payload(Good.GetData() + 12, Good.Num() - 16);
	Cases.Add({"newer version", MakeFile(Payload, 2)});
	Cases.Add({"not a save game class", MakeFile(IdsPayload(TEXT("/Script/EngineTests.SaveFixtureActor"), [](auto& W) { W.WriteU32(0); }))});
	Cases.Add({"abstract class", MakeFile(IdsPayload(TEXT("/Script/Engine.SaveGame"), [](auto& W) { W.WriteU32(0); }))});
	Cases.Add({"unknown class", MakeFile(IdsPayload(TEXT("/Script/Nowhere.Nothing"), [](auto& W) { W.WriteU32(0); }))});
	// Claims a million properties with no data behind the count; the reader has to run out of
	// input cleanly.
	Cases.Add({"count beyond the data", MakeFile(IdsPayload(TEXT("/Script/EngineTests.SaveFixtureIds"), [](auto& W) { W.WriteU32(1000000); }))});
	Cases.Add({"value shorter than its size", MakeFile(IdsPayload(TEXT("/Script/EngineTests.SaveFixtureIds"), [](auto& W) {
		W.WriteU32(1);
		W.WriteString(TEXT("ProfileId"));
		W.WriteString(TEXT("FString"));
		// The size says 40, but only 4 + 2 = 6 bytes follow.
		W.WriteU32(40);
		W.WriteU32(2);
		W.WriteBytes("ab", 2);
	}))});
	Cases.Add({"string longer than its value", MakeFile(IdsPayload(TEXT("/Script/EngineTests.SaveFixtureIds"), [](auto& W) {
		W.WriteU32(1);
		W.WriteString(TEXT("ProfileId"));
		W.WriteString(TEXT("FString"));
		// Here the size is right, 4 + 2 = 6, but the string's own length says 9 where only 2 bytes
		// remain.
		W.WriteU32(6);
		W.WriteU32(9);
		W.WriteBytes("ab", 2);
	}))});
	Cases.Add({"enumeration value beyond its byte", MakeFile(IdsPayload(TEXT("/Script/EngineTests.SaveFixtureEverything"), [](auto& W) {
		W.WriteU32(1);
		W.WriteString(TEXT("Kind"));
		W.WriteString(TEXT("enum ESaveFixtureKind"));
		W.WriteU32(8);
		// Cut to one byte, 257 would become 1 and pass for Second, so the range has to be checked
		// before narrowing.
		W.WriteU64(257);
	}))});
	Cases.Add({"extra bytes after the properties", MakeFile(IdsPayload(TEXT("/Script/EngineTests.SaveFixtureIds"), [](auto& W) {
		W.WriteU32(0);
		// Unlike the trailing byte above, this one lies inside the payload, counted by the length
		// and covered by the checksum.
		W.WriteU8(1);
	}))});

	for (const FCase& C : Cases)
	{
		EXPECT_EQ(FromMemory(C.Bytes), nullptr) << C.What;
	}

	// The same on disk: a damaged slot file loads as null.
	const FString Path = UGameplayStatics::GetSaveGamePath(TEXT("Damaged"));
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Flipped, *Path));
	// Existence says nothing about the content: the slot is reported although it cannot be loaded.
	EXPECT_TRUE(UGameplayStatics::DoesSaveGameExist(TEXT("Damaged"), 0));
	EXPECT_EQ(Load<USaveGame>(TEXT("Damaged")), nullptr);
}

TEST_F(FSaveGameTest, UnknownAndRetypedPropertiesKeepTheirDefaults)
{
	const TArray<uint8> File = MakeFile(IdsPayload(TEXT("/Script/EngineTests.SaveFixtureIds"), [](auto& W) {
		// The first property does not exist in the class and the second is declared as uint32 but
		// tagged as a string. ProfileId comes last, so it is read correctly only if both were
		// skipped by their exact size.
		W.WriteU32(3);
		WriteStringProperty(W, TEXT("Gone"), TEXT("FString"), TEXT("ignored"));
		WriteStringProperty(W, TEXT("UserIndex"), TEXT("FString"), TEXT("was a string"));
		WriteStringProperty(W, TEXT("ProfileId"), TEXT("FString"), TEXT("kept"));
	}));
	USaveFixtureIds* Loaded = Cast<USaveFixtureIds>(FromMemory(File));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->ProfileId, TEXT("kept"));
	EXPECT_EQ(Loaded->UserIndex, 0u);
	// Absent from the file, so the default set by the class stays.
	EXPECT_EQ(Loaded->SaveSlotName, TEXT("QuarrowSave"));
}

TEST_F(FSaveGameTest, ACrashBeforeTheRenameLeavesTheOldSlotReadable)
{
	USaveFixtureIds* Record = Make<USaveFixtureIds>();
	Record->ProfileId = TEXT("old");
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Record, TEXT("Slot"), 0));

	Record->ProfileId = TEXT("new");
	bool bHookRan = false;
	// Returning false stops the save between the finished temporary file and the rename. The hook
	// refers to a local variable, so it must not run after this test has ended.
	SetSaveGameBeforeRenameHookForTest([&bHookRan] { bHookRan = true; return false; });
	EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(Record, TEXT("Slot"), 0));
	EXPECT_TRUE(bHookRan);
	// The new data sits complete in the temporary file; the slot is the old one.
	EXPECT_TRUE(std::filesystem::exists(Root + "/Saved/SaveGames/Slot.sav.tmp"));
	USaveFixtureIds* AfterCrash = Load<USaveFixtureIds>(TEXT("Slot"));
	ASSERT_NE(AfterCrash, nullptr);
	EXPECT_EQ(AfterCrash->ProfileId, TEXT("old"));

	SetSaveGameBeforeRenameHookForTest(nullptr);
	// The leftover temporary file must not get in the way of the next save, whose rename then
	// removes it.
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Record, TEXT("Slot"), 0));
	EXPECT_FALSE(std::filesystem::exists(Root + "/Saved/SaveGames/Slot.sav.tmp"));
	USaveFixtureIds* AfterSave = Load<USaveFixtureIds>(TEXT("Slot"));
	ASSERT_NE(AfterSave, nullptr);
	EXPECT_EQ(AfterSave->ProfileId, TEXT("new"));
}

TEST_F(FSaveGameTest, CreateSaveGameObjectNeedsAConcreteSaveGameClass)
{
	EXPECT_EQ(UGameplayStatics::CreateSaveGameObject(nullptr), nullptr);
	EXPECT_EQ(UGameplayStatics::CreateSaveGameObject(USaveGame::StaticClass()), nullptr);
	// An explicitly built TSubclassOf can carry a class outside its base, so the function has to
	// turn it away at run time.
	EXPECT_EQ(UGameplayStatics::CreateSaveGameObject(TSubclassOf<USaveGame>(ASaveFixtureActor::StaticClass())), nullptr);
	USaveFixtureIds* Record = Make<USaveFixtureIds>();
	ASSERT_NE(Record, nullptr);
	EXPECT_EQ(Record->GetOuter(), GetTransientPackage());
	EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(nullptr, TEXT("Nothing"), 0));
	// The refused save must not leave a slot behind.
	EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(TEXT("Nothing"), 0));

	// The library's reflected functions run by name, as a Blueprint graph calls them.
	FBlueprintCallResult R = CallStaticFunctionByName(UGameplayStatics::StaticClass(), TEXT("SaveGameToSlot"),
		{FPinValue(Record), FPinValue(TEXT("ByName")), FPinValue(int32(0))});
	ASSERT_TRUE(R) << ToUtf8(R.Error);
	EXPECT_TRUE(R.ReturnValue.Get<bool>());
	R = CallStaticFunctionByName(UGameplayStatics::StaticClass(), TEXT("CreateSaveGameObject"), {FPinValue(USaveFixtureOther::StaticClass())});
	ASSERT_TRUE(R) << ToUtf8(R.Error);
	UObject* Other = R.ReturnValue.Get<UObject*>();
	ASSERT_NE(Other, nullptr);
	// Made through reflection rather than Make, so it has to be noted by hand or the live count in
	// TearDown could be off.
	Made.Add(Other);
	EXPECT_EQ(Other->GetClass(), USaveFixtureOther::StaticClass());
	// Called by name, a class of the wrong kind fails the call itself, whereas the direct call
	// above returns null.
	EXPECT_FALSE(CallStaticFunctionByName(UGameplayStatics::StaticClass(), TEXT("CreateSaveGameObject"), {FPinValue(ASaveFixtureActor::StaticClass())}));
}

TEST_F(FSaveGameTest, FilesOfAnIndependentWriterLoad)
{
	// The fuzzer's seeds were written from the format's description by a separate writer.
	const FString Corpus(QW_SAVEGAME_CORPUS_DIR);
	TArray<uint8> Bytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *(Corpus / TEXT("ids.sav"))));
	USaveFixtureIds* Ids = Cast<USaveFixtureIds>(FromMemory(Bytes));
	ASSERT_NE(Ids, nullptr);
	EXPECT_EQ(Ids->ProfileId, TEXT("profile-1"));
	EXPECT_EQ(Ids->AnonymousId, TEXT("ANON-0001"));
	EXPECT_EQ(Ids->AuthenticationType, TEXT("Anonymous"));

	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *(Corpus / TEXT("everything.sav"))));
	USaveFixtureEverything* Every = Cast<USaveFixtureEverything>(FromMemory(Bytes));
	ASSERT_NE(Every, nullptr);
	// 2^40 does not fit in 32 bits, so a truncated read would show.
	EXPECT_EQ(Every->Big, int64(1) << 40);
	EXPECT_EQ(Every->Kind, ESaveFixtureKind::Third);
	EXPECT_TRUE(Every->Text.Equals(TEXT("h\u00e9llo"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Every->Scores.FindRef(TEXT("x")), 1);
	ASSERT_EQ(Every->Points.Num(), 1);
	EXPECT_EQ(Every->Points[0].Path, (TArray<int32>{1, 2}));
	EXPECT_EQ(Every->When.GetTicks(), 638238000000000000);

	// And what this writer makes of the record is byte for byte the independent file.
	TArray<uint8> Again;
	// Loading tolerates differences that this does not: a change in property order, type tags or
	// number widths fails here even when the reader still copes.
	ASSERT_TRUE(UGameplayStatics::SaveGameToMemory(Ids, Again));
	// Read again because Bytes now holds the other file.
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *(Corpus / TEXT("ids.sav"))));
	EXPECT_EQ(Again, Bytes);
}
