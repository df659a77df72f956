/*
 * Exercises ini handling on two levels: a single FConfigFile held in memory, and the global
 * GConfig cache that maps paths to such files. The first two tests feed text to the parser and
 * check what is stored, then write values out and parse the result again. The ConfigCacheTest
 * cases go through GConfig with real files in a temporary directory, following a change from
 * setter to memory, from Flush to disk, and back through a reload. A file's Dirty flag links these
 * steps: it marks changes not yet written, and LoadFile and Flush must respect it.
 */
#include "CoreMinimal.h"
#include "CoreTestUtils.h"
#include "HAL/FileManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

using namespace QWCoreTest;

namespace
{
	TArray<FString> Values(const FConfigFile& File, const TCHAR* Section, const TCHAR* Key)
	{
		// A missing section and a missing key both give an empty array, while a key with an empty
		// value gives one empty string. That difference lets the tables below tell NoEquals
		// (nothing stored) from Empty (stored as "").
		const FConfigSection* Found = File.FindSection(FString(Section));
		const TArray<FString>* V = Found ? Found->FindValues(FString(Key)) : nullptr;
		return V ? *V : TArray<FString>();
	}

	// Order, count and letter case must all match, so {x, y} differs from {X, y} and from {y, x}.
	bool SameExactly(const TArray<FString>& A, const TArray<FString>& B)
	{
		// Checking the counts first keeps B[I] within range in the loop.
		if (A.Num() != B.Num()) return false;
		for (int32 I = 0; I < A.Num(); ++I)
		{
			if (!A[I].Equals(B[I], ESearchCase::CaseSensitive)) return false;
		}
		return true;
	}

	class ConfigCacheTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// A fatal failure in SetUp makes the test framework skip the test body, so no test
			// runs with an empty directory path.
			ASSERT_TRUE(Temp.IsValid());
			FConfigCacheIni::InitializeConfigSystem();
		}
		// Runs while Temp still exists, because the fixture's members are destroyed only after
		// TearDown.
		void TearDown() override { FConfigCacheIni::InitializeConfigSystem(); }

		FTempDir Temp;
	};
}

TEST(ConfigFileTests, ReadsTheIniRules)
{
	// The text mixes the three line endings on purpose: CR LF at the top, a lone CR after
	// Unclosed, and LF from there on. If a lone CR did not end a line, Inner would be swallowed
	// into the value of Unclosed. The byte order mark comes first, and the orphan key stands
	// before any section header, so it has nowhere to go.
	const FString Text(
		u"\uFEFForphan=ignored\r\n"
		u"; a comment\r\n"
		u"[Credentials]\r\n"
		u"  AppId = 1234 \r\n"
		u"# another comment\r\n"
		u"Quoted=\"  spaced \\\"q\\\" \\\\ \"\r\n"
		u"Unclosed=\"abc\r"
		u"Inner=a \"b\" c\n"
		u"NoEquals\n"
		u"=no key\n"
		u"Url=https://x.example/a?b=c;d#e\n"
		u"Empty=\n"
		u"[ Lists ]\n"
		u"Plain=a\n"
		u"Plain=a\n"
		u"+Unique=x\n"
		u"+Unique=X\n"
		u"+Unique=y\n"
		u".Dup=z\n"
		u".Dup=z\n"
		u"Gone=1\n"
		u"!Gone=\n"
		u"Less=1\n"
		u"Less=2\n"
		u"-Less=1\n"
		u"++Bad=1\n"
		u"[]\n"
		u"Lost=1\n"
		u"[credentials]\n"
		u"Later=yes\n");
	FConfigFile File;
	File.ProcessInputFileContents(Text);

	// The spaces inside [ Lists ] are trimmed, the empty header [] adds no name, and [credentials]
	// joins the existing section instead of becoming a third one.
	EXPECT_EQ(File.GetSectionNames(), TArray<FString>({TEXT("Credentials"), TEXT("Lists")}));
	struct FCase { const TCHAR* Section; const TCHAR* Key; TArray<FString> Expected; };
	// Quoted loses its outer quotes but keeps the spaces inside them, and its escapes turn into a
	// plain quote and a plain backslash. Unclosed has no closing quote, so its opening one is
	// ordinary text. In Lists, the + prefix adds a value only if it is not there yet, ignoring
	// case, so x, X, y gives {x, y}. The dot prefix adds even a duplicate, ! clears the key, and -
	// removes the matching value, so 1, 2 without 1 leaves {2}. Lost follows the nameless header
	// and must not fall back into Lists.
	const FCase Cases[] = {
		{TEXT("Credentials"), TEXT("AppId"), {TEXT("1234")}},
		{TEXT("CREDENTIALS"), TEXT("appid"), {TEXT("1234")}}, // names ignore case
		{TEXT("Credentials"), TEXT("Quoted"), {TEXT("  spaced \"q\" \\ ")}},
		{TEXT("Credentials"), TEXT("Unclosed"), {TEXT("\"abc")}},
		{TEXT("Credentials"), TEXT("Inner"), {TEXT("a \"b\" c")}},
		{TEXT("Credentials"), TEXT("NoEquals"), {}},
		{TEXT("Credentials"), TEXT("Url"), {TEXT("https://x.example/a?b=c;d#e")}},
		{TEXT("Credentials"), TEXT("Empty"), {TEXT("")}},
		{TEXT("Credentials"), TEXT("orphan"), {}},
		{TEXT("Credentials"), TEXT("Later"), {TEXT("yes")}}, // a section seen twice is one section
		{TEXT("Lists"), TEXT("Plain"), {TEXT("a"), TEXT("a")}},
		{TEXT("Lists"), TEXT("Unique"), {TEXT("x"), TEXT("y")}},
		{TEXT("Lists"), TEXT("Dup"), {TEXT("z"), TEXT("z")}},
		{TEXT("Lists"), TEXT("Gone"), {}},
		{TEXT("Lists"), TEXT("Less"), {TEXT("2")}},
		{TEXT("Lists"), TEXT("+Bad"), {}},
		{TEXT("Lists"), TEXT("Lost"), {}},
	};
	for (const FCase& C : Cases)
	{
		// The section and key are streamed into the message because the loop shares one assertion
		// among all rows.
		EXPECT_TRUE(SameExactly(Values(File, C.Section, C.Key), C.Expected)) << ToUtf8(FString(C.Section)) << " " << ToUtf8(FString(C.Key));
	}
}

TEST(ConfigFileTests, WrittenTextReadsBackExactly)
{
	// Each of these values except the first would change or be misread if written in a careless
	// way: outer spaces are trimmed, line breaks end the entry, and a leading quote starts a
	// quoted value. The last one holds a backslash followed by the letter n, which must not come
	// back as a line break.
	const TCHAR* const Tricky[] = {
		TEXT("plain"), TEXT(""), TEXT("  leading"), TEXT("trailing\t"), TEXT("two\nlines\r\nhere"), TEXT("\"starts with a quote"),
		TEXT("\"fully quoted\""), TEXT("back\\slash\\"), TEXT("a=b;c#d"), TEXT("caf\u00e9 \U0001F600"), TEXT("\\n is not a line break"),
	};
	FConfigFile File;
	TArray<FString> Array;
	for (const TCHAR* Value : Tricky) Array.Add(FString(Value));
	// The values share one key, so their order and the empty string among them must survive as
	// separate entries.
	File.FindOrAddSection(TEXT("Section")).SetArray(TEXT("Values"), Array);
	ASSERT_TRUE(File.SetString(TEXT("Other"), TEXT("Key"), TEXT("  x  ")));
	EXPECT_TRUE(File.Dirty);

	FConfigFile Reread;
	Reread.ProcessInputFileContents(File.WriteToString());
	EXPECT_TRUE(SameExactly(Values(Reread, TEXT("Section"), TEXT("Values")), Array));
	EXPECT_TRUE(SameExactly(Values(Reread, TEXT("Other"), TEXT("Key")), {TEXT("  x  ")}));
	// Writing what was just read gives the same text again, so repeated load and save cycles do
	// not make a file drift.
	EXPECT_TRUE(Reread.WriteToString().Equals(File.WriteToString(), ESearchCase::CaseSensitive));

	// Names that could not be read back are refused.
	for (const TCHAR* Bad : {TEXT("+Key"), TEXT("-Key"), TEXT(".Key"), TEXT("!Key"), TEXT(";Key"), TEXT("#Key"), TEXT("[Key"), TEXT("A=B"), TEXT(" Key"), TEXT("Key\n"), TEXT("")})
	{
		// Each name would be read as something else: a leading +, -, dot or ! as an operation, ;
		// or # as a comment, [ as a header. "A=B" would split at its first equals sign, outer
		// spaces would be trimmed, a line break would cut the entry, and a line without a name is
		// dropped. SetString reports the refusal by returning false.
		EXPECT_FALSE(File.SetString(TEXT("Section"), Bad, TEXT("v"))) << ToUtf8(FString(Bad));
	}
	// Section names are held to the same standard, since a line break would split the header and
	// an empty header opens no section.
	EXPECT_FALSE(File.SetString(TEXT("Bad\nSection"), TEXT("Key"), TEXT("v")));
	EXPECT_FALSE(File.SetString(TEXT(""), TEXT("Key"), TEXT("v")));
}

TEST_F(ConfigCacheTest, SetFlushAndReload)
{
	// Neither the file nor its Config directory exists yet, so the load fails and the flush
	// further down has to create both.
	const FString Path = Temp / TEXT("Config/QuarrowSettings.ini");
	EXPECT_FALSE(GConfig->LoadFile(Path));
	FString Value(TEXT("unchanged"));
	EXPECT_FALSE(GConfig->GetString(TEXT("Credentials"), TEXT("AppId"), Value, Path));
	EXPECT_TRUE(Value.Equals(TEXT("unchanged"), ESearchCase::CaseSensitive)); // a missing key leaves the target

	GConfig->SetString(TEXT("Credentials"), TEXT("AppId"), TEXT("12345"), Path);
	GConfig->SetString(TEXT("Credentials"), TEXT("ServerUrl"), TEXT("https://api.example.com/dispatcherv2"), Path);
	GConfig->SetInt(TEXT("Limits"), TEXT("Bundle"), -42, Path);
	GConfig->SetBool(TEXT("Limits"), TEXT("DebugLogging"), true, Path);
	GConfig->SetDouble(TEXT("Limits"), TEXT("Ratio"), 0.1, Path);
	GConfig->SetArray(TEXT("Limits"), TEXT("Hosts"), {TEXT("a"), TEXT("b"), TEXT("a")}, Path);
	// This name is refused like the ones in the previous test, which shows in the exact bytes
	// below: there is no line for it.
	GConfig->SetString(TEXT("Credentials"), TEXT("+Sneaky"), TEXT("x"), Path);
	EXPECT_FALSE(FPaths::FileExists(Path)); // nothing on disk before Flush
	GConfig->Flush(false, Path);
	ASSERT_TRUE(FPaths::FileExists(Path)); // the directory was created too
	// Sections and keys appear in the order they were first set, with one blank line between
	// sections and none at the end. An array takes one line per value, duplicates included. The
	// double is written with 17 significant digits, enough to read back the identical value, which
	// is why Ratio can be compared with plain equality later.
	EXPECT_EQ(ReadBytes(Path),
		"[Credentials]\nAppId=12345\nServerUrl=https://api.example.com/dispatcherv2\n\n"
		"[Limits]\nBundle=-42\nDebugLogging=True\nRatio=0.10000000000000001\nHosts=a\nHosts=b\nHosts=a\n");
	TArray<FString> Leftovers;
	// Nothing with .tmp in its name may stay behind next to the finished file.
	IFileManager::Get().FindFiles(Leftovers, *(Temp / TEXT("Config/*.tmp*")), true, false);
	EXPECT_TRUE(Leftovers.IsEmpty());

	// Dropping the file from memory forces the getters below to take their values from disk.
	GConfig->UnloadFile(Path);
	EXPECT_FALSE(GConfig->IsFileLoaded(Path));
	ASSERT_TRUE(GConfig->GetString(TEXT("credentials"), TEXT("appid"), Value, Path)); // loads on first use
	EXPECT_TRUE(Value.Equals(TEXT("12345"), ESearchCase::CaseSensitive));
	int32 Bundle = 0;
	bool bDebug = false;
	double Ratio = 0;
	EXPECT_TRUE(GConfig->GetInt(TEXT("Limits"), TEXT("Bundle"), Bundle, Path));
	EXPECT_TRUE(GConfig->GetBool(TEXT("Limits"), TEXT("DebugLogging"), bDebug, Path));
	EXPECT_TRUE(GConfig->GetDouble(TEXT("Limits"), TEXT("Ratio"), Ratio, Path));
	EXPECT_EQ(Bundle, -42);
	EXPECT_TRUE(bDebug);
	EXPECT_EQ(Ratio, 0.1);
	TArray<FString> Hosts;
	EXPECT_EQ(GConfig->GetArray(TEXT("Limits"), TEXT("Hosts"), Hosts, Path), 3);
	TArray<FString> Sections;
	ASSERT_TRUE(GConfig->GetSectionNames(Path, Sections));
	EXPECT_EQ(Sections, TArray<FString>({TEXT("Credentials"), TEXT("Limits")}));

	// The first call removes the key and returns true; the second finds nothing to remove and
	// returns false.
	EXPECT_TRUE(GConfig->RemoveKey(TEXT("Credentials"), TEXT("AppId"), Path));
	EXPECT_FALSE(GConfig->RemoveKey(TEXT("Credentials"), TEXT("AppId"), Path));
	// Emptying removes the keys but not the section itself, so its bare header is still written in
	// the bytes checked at the end. An unknown section gives false.
	EXPECT_TRUE(GConfig->EmptySection(TEXT("Limits"), Path));
	EXPECT_FALSE(GConfig->EmptySection(TEXT("Nowhere"), Path));
	// With true as its first argument, Flush also drops the file from the cache once it has been
	// written.
	GConfig->Flush(true, Path);
	EXPECT_FALSE(GConfig->IsFileLoaded(Path));
	EXPECT_EQ(ReadBytes(Path), "[Credentials]\nServerUrl=https://api.example.com/dispatcherv2\n\n[Limits]\n");
}

TEST_F(ConfigCacheTest, LoadFileRereadsCleanFilesAndKeepsUnsavedChanges)
{
	const FString Path = Temp / TEXT("settings.ini");
	WriteBytes(Path, "[S]\r\nKey=one\r\n");
	ASSERT_TRUE(GConfig->LoadFile(Path));
	// The pointer is kept to compare with the one found after the reload, so code that holds it
	// across a LoadFile of a clean file still has the live object.
	FConfigFile* File = GConfig->Find(Path);
	ASSERT_NE(File, nullptr);
	FString Value;

	WriteBytes(Path, "[S]\nKey=two\n"); // changed outside
	ASSERT_TRUE(GConfig->LoadFile(Path));
	EXPECT_EQ(GConfig->Find(Path), File); // read again in place
	ASSERT_TRUE(GConfig->GetString(TEXT("S"), TEXT("Key"), Value, Path));
	EXPECT_TRUE(Value.Equals(TEXT("two"), ESearchCase::CaseSensitive));

	// This makes the file dirty, so the next LoadFile succeeds without reading the disk; otherwise
	// Key=three would come in and Mine would be lost.
	GConfig->SetString(TEXT("S"), TEXT("Mine"), TEXT("unsaved"), Path);
	WriteBytes(Path, "[S]\nKey=three\n");
	ASSERT_TRUE(GConfig->LoadFile(Path));
	ASSERT_TRUE(GConfig->GetString(TEXT("S"), TEXT("Mine"), Value, Path));
	EXPECT_TRUE(Value.Equals(TEXT("unsaved"), ESearchCase::CaseSensitive));

	// Setting a value to what it is already changes nothing.
	GConfig->Flush(false);
	// The file is clean after the flush, so it is read again here, and the value compared by the
	// next SetString is the one on disk.
	ASSERT_TRUE(GConfig->LoadFile(Path));
	GConfig->SetString(TEXT("S"), TEXT("Mine"), TEXT("unsaved"), Path);
	EXPECT_FALSE(GConfig->Find(Path)->Dirty);

	// A clean file that disappeared leaves the cache.
	IFileManager::Get().Delete(*Path);
	// The load reports failure and also removes the entry, so stale values cannot be served for a
	// file that is gone.
	EXPECT_FALSE(GConfig->LoadFile(Path));
	EXPECT_FALSE(GConfig->IsFileLoaded(Path));
}

TEST_F(ConfigCacheTest, FailedFlushKeepsTheChanges)
{
	const FString Path = Temp / TEXT("blocked.ini");
	GConfig->SetString(TEXT("S"), TEXT("Key"), TEXT("value"), Path);
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*Path)); // a directory where the file should go
	// The write cannot succeed while a directory has that name. Although the call asks for the
	// file to be dropped, it stays loaded and dirty, because dropping it would lose the only copy
	// of the change.
	GConfig->Flush(true, Path);
	ASSERT_TRUE(GConfig->IsFileLoaded(Path));
	EXPECT_TRUE(GConfig->Find(Path)->Dirty);
	FString Value;
	EXPECT_TRUE(GConfig->GetString(TEXT("S"), TEXT("Key"), Value, Path));
	// With the obstacle gone, the same call now writes the kept change and drops the file, without
	// the value being set again.
	IFileManager::Get().DeleteDirectory(*Path);
	GConfig->Flush(true, Path);
	EXPECT_FALSE(GConfig->IsFileLoaded(Path));
	EXPECT_EQ(ReadBytes(Path), "[S]\nKey=value\n");
}

TEST_F(ConfigCacheTest, PathsNormaliseAndGameIniFollowsTheProject)
{
	const FString Path = Temp / TEXT("a.ini");
	// The directory sub does not exist, so the ".." has to be resolved in the text of the path.
	// Both spellings must lead to the one entry for a.ini, or the getter below would miss the
	// value.
	GConfig->SetString(TEXT("S"), TEXT("K"), TEXT("v"), Temp / TEXT("sub/../a.ini"));
	FString Value;
	EXPECT_TRUE(GConfig->GetString(TEXT("S"), TEXT("K"), Value, Temp.Path() + TEXT("/./a.ini")));
	// Backslashes count as separators too, and become forward slashes before "x" and ".." cancel
	// out.
	EXPECT_TRUE(FConfigCacheIni::NormalizeConfigIniPath(Temp.Path() + TEXT("\\x\\..\\a.ini")).Equals(Path, ESearchCase::CaseSensitive));
	EXPECT_FALSE(GConfig->IsFileLoaded(Temp / TEXT("A.ini"))); // file names keep their case

	{
		// The inner scope matters: the project directory is set while this object lives and put
		// back to an empty one at the closing brace, before the last check.
		FScopedProjectDir Project(Temp.Path());
		EXPECT_TRUE(GGameIni.Equals(Temp / TEXT("Config/DefaultGame.ini"), ESearchCase::CaseSensitive));
		EXPECT_TRUE(GEngineIni.Equals(Temp / TEXT("Config/DefaultEngine.ini"), ESearchCase::CaseSensitive));
		ASSERT_TRUE(FFileHelper::SaveStringToFile(
			FString(TEXT("[/Script/EngineSettings.GeneralProjectSettings]\nProjectVersion=1.2.3\n")), *(FPaths::ProjectConfigDir() + TEXT("DefaultGame.ini"))));
		// Nothing loaded this file explicitly; the lookup through GGameIni loads it on first use.
		ASSERT_TRUE(GConfig->GetString(TEXT("/Script/EngineSettings.GeneralProjectSettings"), TEXT("ProjectVersion"), Value, GGameIni));
		EXPECT_TRUE(Value.Equals(TEXT("1.2.3"), ESearchCase::CaseSensitive));
	}
	// The ini paths follow the project directory back, so GGameIni no longer points into the
	// temporary directory.
	EXPECT_FALSE(GGameIni.StartsWith(Temp.Path(), ESearchCase::CaseSensitive));
}
