/*
 * Checks path handling, reading and writing whole files, and the file manager, on real files in a
 * temporary directory made for each test that needs one. Path results are compared with case. File
 * contents are written or read back as raw bytes beside the code under test, so an encoding error
 * cannot cancel itself out between save and load. One test measures the memory of the process
 * through /proc, so it needs Linux.
 */
#include "CoreMinimal.h"
#include "CoreTestUtils.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace QWCoreTest;

namespace
{
	void ExpectText(const FString& Actual, const TCHAR* Expected, const char* Context = "")
	{
		EXPECT_TRUE(Actual.Equals(FString(Expected), ESearchCase::CaseSensitive))
			<< Context << ": got \"" << ToUtf8(Actual) << "\", want \"" << ToUtf8(FString(Expected)) << "\"";
	}

	// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
	long StatusKiB(const std::string& Field)
	{
		std::ifstream Status("/proc/self/status");
		std::string Line;
		while (std::getline(Status, Line))
		{
			// Matches at the start of the line only, and the colon keeps a field from matching a
			// longer name. stol skips the blanks before the number and stops at the unit after it.
			if (Line.rfind(Field + ":", 0) == 0) return std::stol(Line.substr(Field.size() + 1));
		}
		return -1;
	}

	// Lists files whose names contain ".tmp", leaving out directories. An empty result after a
	// save means no temporary file stayed in Dir.
	TArray<FString> TemporaryLeftovers(const FString& Dir)
	{
		TArray<FString> All;
		IFileManager::Get().FindFiles(All, *(Dir / TEXT("*.tmp*")), true, false);
		return All;
	}
}

TEST(PathsTests, ProjectDirectoriesComeFromSettingEnvironmentOrWorkingDirectory)
{
	FTempDir Temp;
	ASSERT_TRUE(Temp.IsValid());
	{
		// Null unsets the variable, so the working directory is what remains to choose from.
		FScopedEnv Env("QW_PROJECT_DIR", nullptr);
		char Cwd[4096];
		ASSERT_NE(::getcwd(Cwd, sizeof(Cwd)), nullptr);
		ExpectText(FPaths::ProjectDir(), *(FString(Cwd) + TEXT("/")), "working directory");
	}
	{
		FScopedEnv Env("QW_PROJECT_DIR", Temp.NativePath().c_str());
		ExpectText(FPaths::ProjectDir(), *(Temp.Path() + TEXT("/")), "environment");
		// The variable is still set here, which shows that the setting takes precedence.
		// "Other/../Game" is collapsed to "Game", and the result ends in a slash.
		FScopedProjectDir Setting(Temp / TEXT("Other/../Game"));
		ExpectText(FPaths::ProjectDir(), *(Temp.Path() + TEXT("/Game/")), "setting wins");
		ExpectText(FPaths::ProjectConfigDir(), *(Temp.Path() + TEXT("/Game/Config/")), "config");
		ExpectText(FPaths::ProjectSavedDir(), *(Temp.Path() + TEXT("/Game/Saved/")), "saved");
		ExpectText(FPaths::ProjectContentDir(), *(Temp.Path() + TEXT("/Game/Content/")), "content");
	}
	{
		// A relative setting is made absolute when it is set.
		FScopedProjectDir Setting(FString(TEXT("Relative/Dir")));
		EXPECT_FALSE(FPaths::IsRelative(FPaths::ProjectDir()));
		EXPECT_TRUE(FPaths::ProjectDir().EndsWith(TEXT("/Relative/Dir/"), ESearchCase::CaseSensitive));
	}
}

TEST(PathsTests, PathPieces)
{
	struct FCase { const char16_t* Path; const char16_t* Clean; const char16_t* Base; const char16_t* Dir; const char16_t* Ext; };
	// Only the last dot after the last separator starts an extension: archive.tar.gz gives gz, and
	// the dots in dir.with.dots count for nothing. Either slash separates and is kept as written.
	// A path ending in a separator has an empty file name, and the directory of a file in the root
	// is "/" rather than empty.
	const FCase Cases[] = {
		{u"Saved/SaveGames/AltQuarrowSave.sav", u"AltQuarrowSave.sav", u"AltQuarrowSave", u"Saved/SaveGames", u"sav"},
		{u"C:\\Files\\log.txt", u"log.txt", u"log", u"C:\\Files", u"txt"},
		{u"/archive.tar.gz", u"archive.tar.gz", u"archive.tar", u"/", u"gz"},
		{u"dir.with.dots/README", u"README", u"README", u"dir.with.dots", u""},
		{u"plain", u"plain", u"plain", u"", u""},
		{u"dir/", u"", u"", u"dir", u""},
		{u"", u"", u"", u"", u""},
	};
	for (const FCase& C : Cases)
	{
		const FString Path(C.Path);
		const std::string Name = ToUtf8(Path);
		ExpectText(FPaths::GetCleanFilename(Path), C.Clean, Name.c_str());
		ExpectText(FPaths::GetBaseFilename(Path), C.Base, Name.c_str());
		ExpectText(FPaths::GetPath(Path), C.Dir, Name.c_str());
		ExpectText(FPaths::GetExtension(Path), C.Ext, Name.c_str());
	}
	// With true the dot is kept in the extension.
	ExpectText(FPaths::GetExtension(TEXT("a/b.json"), true), TEXT(".json"));
	// With false the directory stays in front of the base name.
	ExpectText(FPaths::GetBaseFilename(TEXT("a/b.json"), false), TEXT("a/b"));
	// The dot in the directory "a.b" is not taken for an extension, and the new extension may be
	// given with or without its dot.
	ExpectText(FPaths::ChangeExtension(TEXT("a.b/c.txt"), TEXT("ini")), TEXT("a.b/c.ini"));
	ExpectText(FPaths::ChangeExtension(TEXT("a.b/c"), TEXT(".ini")), TEXT("a.b/c.ini"));
	// Doubled slashes at a joint become one, and an empty piece adds no separator.
	ExpectText(FPaths::Combine(FString(TEXT("a/")), TEXT("/b"), FString(), TEXT("c.ini")), TEXT("a/b/c.ini"));
	ExpectText(FPaths::Combine(FString(TEXT("")), TEXT("b")), TEXT("b"));
	EXPECT_TRUE(FPaths::IsRelative(TEXT("a/b")));
	EXPECT_TRUE(FPaths::IsRelative(TEXT("")));
	EXPECT_FALSE(FPaths::IsRelative(TEXT("/a")));
	// A drive letter makes a path absolute on this platform too.
	EXPECT_FALSE(FPaths::IsRelative(TEXT("C:/a")));
	FString Dir(TEXT("a\\b\\\\"));
	// Turns backslashes into slashes and removes the whole run of separators at the end.
	FPaths::NormalizeDirectoryName(Dir);
	ExpectText(Dir, TEXT("a/b"));
}

TEST(PathsTests, CollapsingAndFullPaths)
{
	struct FCase { const char16_t* In; bool bOk; const char16_t* Out; };
	// A ".." removes the name before it. At the start of a relative path there is none to remove,
	// so "../a/../../b" becomes "../../b", and a path that cancels out entirely becomes ".". An
	// absolute path that would climb above the root fails and is left as it was.
	const FCase Cases[] = {
		{u"a/./b/../c", true, u"a/c"},
		{u"/a/b/../../c/", true, u"/c/"},
		{u"../a/../../b", true, u"../../b"},
		{u"a\\..\\b", true, u"b"},
		{u"a/..", true, u"."},
		{u"/..", false, u"/.."},
		{u"/a/../../b", false, u"/a/../../b"},
	};
	for (const FCase& C : Cases)
	{
		FString Path(C.In);
		EXPECT_EQ(FPaths::CollapseRelativeDirectories(Path), C.bOk) << ToUtf8(FString(C.In));
		ExpectText(Path, C.Out, ToUtf8(FString(C.In)).c_str());
	}
	ExpectText(FPaths::ConvertRelativePathToFull(TEXT("/base/dir"), TEXT("x/../y.ini")), TEXT("/base/dir/y.ini"));
	// An absolute second argument ignores the base but is still collapsed.
	ExpectText(FPaths::ConvertRelativePathToFull(TEXT("/base"), TEXT("/abs/./z")), TEXT("/abs/z"));
	// Above the root stays at the root, as the file system reads such a path.
	ExpectText(FPaths::ConvertRelativePathToFull(TEXT("/"), TEXT("../../etc")), TEXT("/etc"));
	char Cwd[4096];
	ASSERT_NE(::getcwd(Cwd, sizeof(Cwd)), nullptr);
	// Without a base, the working directory is used.
	ExpectText(FPaths::ConvertRelativePathToFull(TEXT("q.ini")), *(FString(Cwd) / TEXT("q.ini")));
}

TEST(FileHelperTests, TextEncodingsRoundTrip)
{
	FTempDir Temp;
	ASSERT_TRUE(Temp.IsValid());
	// The accent and the emoji take two and four bytes in UTF-8, and the emoji takes two units in
	// UTF-16, so lengths in units and in bytes differ.
	const FString Text(TEXT("caf\u00e9 \U0001F600\nline 2"));
	const std::string Utf8 = ToUtf8(Text);
	struct FCase { FFileHelper::EEncodingOptions Encoding; std::string Prefix; };
	// The prefix is the byte order mark expected at the start of the file; AutoDetect writes this
	// text as UTF-8 without one.
	const FCase Cases[] = {
		{FFileHelper::EEncodingOptions::AutoDetect, ""},
		{FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM, ""},
		{FFileHelper::EEncodingOptions::ForceUTF8, "\xEF\xBB\xBF"},
		{FFileHelper::EEncodingOptions::ForceUnicode, "\xFF\xFE"},
	};
	for (const FCase& C : Cases)
	{
		const FString Path = Temp / TEXT("Deep/Er/text.txt"); // directories are created
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Path, C.Encoding));
		const std::string Bytes = ReadBytes(Path);
		EXPECT_EQ(Bytes.substr(0, C.Prefix.size()), C.Prefix);
		// In UTF-16 the file is the mark plus two bytes per unit: this text has 14 units, which
		// gives 30 bytes.
		if (C.Encoding != FFileHelper::EEncodingOptions::ForceUnicode) EXPECT_EQ(Bytes.substr(C.Prefix.size()), Utf8);
		else EXPECT_EQ(Bytes.size(), 2 + 2 * static_cast<size_t>(Text.Len()));
		FString Loaded;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *Path));
		EXPECT_TRUE(Loaded.Equals(Text, ESearchCase::CaseSensitive)) << static_cast<int>(C.Encoding);
	}
	// UTF-16 big-endian with its mark, invalid UTF-8, a dangling UTF-16 byte.
	struct FRaw { std::string Bytes; const char16_t* Expected; };
	// Strings with zero bytes need an explicit length, or they would end at the first zero. The
	// literal before "b" is split because the hex escape would otherwise take in the b. Each
	// undecodable byte here becomes U+FFFD.
	const FRaw Raw[] = {
		{std::string("\xFE\xFF\x00\x41\x00\xE9", 6), u"A\u00e9"},
		{std::string("a\xFF" "b"), u"a\uFFFDb"},
		{std::string("\xFF\xFE\x41\x00\x42", 5), u"A\uFFFD"},
		{std::string(), u""},
	};
	for (const FRaw& R : Raw)
	{
		const FString Path = Temp / TEXT("raw.txt");
		WriteBytes(Path, R.Bytes);
		// Old content shows that loading an empty file succeeds and clears the string.
		FString Loaded(TEXT("old"));
		ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *Path));
		EXPECT_TRUE(Loaded.Equals(FString(R.Expected), ESearchCase::CaseSensitive));
	}
	FString Untouched(TEXT("keep"));
	EXPECT_FALSE(FFileHelper::LoadFileToString(Untouched, *(Temp / TEXT("missing.txt"))));
	EXPECT_FALSE(FFileHelper::LoadFileToString(Untouched, *Temp.Path())); // a directory
	// Both failed loads leave the caller's string as it was.
	ExpectText(Untouched, TEXT("keep"));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("caf\u00e9")), *(Temp / TEXT("ansi.txt")), FFileHelper::EEncodingOptions::ForceAnsi));
	// A character that ANSI output cannot hold is written as a question mark.
	EXPECT_EQ(ReadBytes(Temp / TEXT("ansi.txt")), "caf?");
}

TEST(FileHelperTests, LinesBytesAppendAndAtomicReplace)
{
	FTempDir Temp;
	ASSERT_TRUE(Temp.IsValid());
	const FString Path = Temp / TEXT("lines.txt");
	// Mixes both line endings, an empty line that must be kept, and a last line without an ending.
	WriteBytes(Path, "one\r\ntwo\n\nlast");
	TArray<FString> Lines;
	ASSERT_TRUE(FFileHelper::LoadFileToStringArray(Lines, *Path));
	ASSERT_EQ(Lines.Num(), 4);
	ExpectText(Lines[0], TEXT("one"));
	ExpectText(Lines[1], TEXT("two"));
	ExpectText(Lines[2], TEXT(""));
	ExpectText(Lines[3], TEXT("last"));
	WriteBytes(Path, "a\nb\n");
	ASSERT_TRUE(FFileHelper::LoadFileToStringArray(Lines, *Path));
	// A final line ending adds no empty line. The array still held four entries, so 2 also shows
	// that loading replaces them.
	EXPECT_EQ(Lines.Num(), 2);

	// Zero bytes and values from 0x80 up show that the data is not treated as text.
	const TArray<uint8> Binary = {0, 1, 0xFF, 0, 0x80};
	const FString BinPath = Temp / TEXT("bin.dat");
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Binary, *BinPath));
	// Append keeps the five bytes already there and adds the 7 after them.
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(TArray<uint8>({7}), *BinPath, nullptr, FILEWRITE_Append));
	TArray<uint8> Loaded;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Loaded, *BinPath));
	EXPECT_EQ(Loaded, TArray<uint8>({0, 1, 0xFF, 0, 0x80, 7}));

	// Replacing shrinks the file to the new content and leaves no temporary file.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("x")), *BinPath));
	EXPECT_EQ(ReadBytes(BinPath), "x");
	EXPECT_TRUE(TemporaryLeftovers(Temp.Path()).IsEmpty());
	// A target that cannot be replaced (a directory) fails and leaves nothing behind.
	IFileManager::Get().MakeDirectory(*(Temp / TEXT("adir")));
	EXPECT_FALSE(FFileHelper::SaveStringToFile(FString(TEXT("x")), *(Temp / TEXT("adir"))));
	EXPECT_TRUE(TemporaryLeftovers(Temp.Path()).IsEmpty());
	EXPECT_TRUE(FPaths::DirectoryExists(Temp / TEXT("adir")));
}

// A whole-file load holds the contents once: the peak memory of loading a large file into an array
// grows by about its size, not twice it (a copy through a string on the way).
TEST(FileHelperTests, LoadingIntoAnArrayHoldsTheContentsOnce)
{
	FTempDir Temp;
	ASSERT_TRUE(Temp.IsValid());
	const FString Path = Temp / TEXT("large.bin");
	// 65536 KiB, or 64 MiB: large enough to stand out from the other memory use of the process.
	constexpr long SizeKiB = 64 * 1024;
	{
		const int Fd = ::open(ToUtf8(Path).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		ASSERT_GE(Fd, 0);
		// A sparse file: its zeros cost no memory here, only in the reader.
		ASSERT_EQ(::ftruncate(Fd, SizeKiB * 1024 - 5), 0);
		// Fills the last five bytes and brings the file to its full size, so finding them later
		// proves the load reached the end.
		ASSERT_EQ(::pwrite(Fd, "tail!", 5, SizeKiB * 1024 - 5), 5);
		::close(Fd);
	}
	{
		// Writing 5 to clear_refs sets the peak (VmHWM) back to the present size (VmRSS).
		std::ofstream ClearRefs("/proc/self/clear_refs");
		ClearRefs << "5";
		// The stream buffers its output, so the write may happen only on closing; checking the
		// state earlier could miss a failure.
		ClearRefs.close();
		ASSERT_TRUE(ClearRefs.good()) << "the peak memory of this process cannot be reset";
	}
	const long Before = StatusKiB("VmRSS");
	ASSERT_GT(Before, 0);
	// The peak must start within 1 MiB of the present size, or an earlier peak could hide the
	// growth measured below.
	ASSERT_LE(StatusKiB("VmHWM"), Before + 1024);
	{
		TArray<uint8> Loaded;
		ASSERT_TRUE(FFileHelper::LoadFileToArray(Loaded, *Path));
		ASSERT_EQ(Loaded.Num(), SizeKiB * 1024);
		EXPECT_EQ(std::string(reinterpret_cast<const char*>(&Loaded[Loaded.Num() - 5]), 5), "tail!");
	}
	// The array is already freed, but VmHWM keeps the highest size reached, so its memory still
	// counts.
	const long Growth = StatusKiB("VmHWM") - Before;
	// At least 58982 KiB proves that the load was measured at all. The limit of 98304 KiB leaves
	// room for overhead but not for a second copy, which would bring the growth to about 131072
	// KiB.
	EXPECT_GE(Growth, SizeKiB * 9 / 10);
	EXPECT_LT(Growth, SizeKiB * 3 / 2) << "loading " << SizeKiB << " KiB raised the peak by " << Growth << " KiB";

	// A file that holds more than its size said when it was opened (here one whose size is 0) is
	// read to its end, as text too.
	TArray<uint8> Status;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Status, TEXT("/proc/self/status")));
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(Status.GetData()), 5), "Name:");
	EXPECT_NE(std::string(reinterpret_cast<const char*>(Status.GetData()), static_cast<size_t>(Status.Num())).find("VmHWM:"), std::string::npos);
	FString StatusText;
	ASSERT_TRUE(FFileHelper::LoadFileToString(StatusText, TEXT("/proc/self/status")));
	EXPECT_TRUE(StatusText.Contains(TEXT("VmHWM:")));
}

TEST(FileManagerTests, FilesAndDirectories)
{
	FTempDir Temp;
	ASSERT_TRUE(Temp.IsValid());
	IFileManager& FM = IFileManager::Get();
	const FString Dir = Temp / TEXT("a/b/c");
	// Without the second argument only the last directory of the path is made.
	EXPECT_FALSE(FM.MakeDirectory(*Dir)); // parents missing
	EXPECT_TRUE(FM.MakeDirectory(*Dir, true));
	EXPECT_TRUE(FM.MakeDirectory(*Dir, true)); // already there
	EXPECT_TRUE(FM.DirectoryExists(*Dir));
	EXPECT_FALSE(FM.FileExists(*Dir));

	const FString File = Dir / TEXT("one.sav");
	// -1 marks a missing file or a directory, which keeps both apart from an empty file with size
	// 0.
	EXPECT_EQ(FM.FileSize(*File), -1);
	WriteBytes(File, "");
	EXPECT_EQ(FM.FileSize(*File), 0);
	WriteBytes(File, "12345");
	EXPECT_EQ(FM.FileSize(*File), 5);
	EXPECT_EQ(FM.FileSize(*Dir), -1);
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	EXPECT_EQ(PlatformFile.FileSize(*File), 5);
	EXPECT_EQ(PlatformFile.FileSize(*(Dir / TEXT("none"))), -1);
	EXPECT_TRUE(FM.FileExists(*File));
	EXPECT_FALSE(FM.DirectoryExists(*File));
	const double Age = (FDateTime::UtcNow() - FM.GetTimeStamp(*File)).GetTotalSeconds();
	// Allows for a file time slightly ahead of the clock and for a slow run, yet a local time
	// taken for UTC would miss by far more in most zones.
	EXPECT_GE(Age, -2.0);
	EXPECT_LE(Age, 60.0);
	// A missing file has no time and gives the minimum date.
	EXPECT_EQ(FM.GetTimeStamp(*(Dir / TEXT("none"))), FDateTime::MinValue());

	WriteBytes(Dir / TEXT("two.sav"), "2");
	WriteBytes(Dir / TEXT("note.txt"), "n");
	// A directory with a matching name shows that the two flags below choose files and directories
	// separately.
	FM.MakeDirectory(*(Dir / TEXT("sub.sav")));
	TArray<FString> Found;
	FM.FindFiles(Found, *(Dir / TEXT("*.sav")), true, false);
	EXPECT_EQ(Found, TArray<FString>({TEXT("one.sav"), TEXT("two.sav")}));
	// Found still held two names, so the single result shows that a search replaces the array.
	// Names come back without their directory.
	FM.FindFiles(Found, *(Dir / TEXT("*.sav")), false, true);
	EXPECT_EQ(Found, TArray<FString>({TEXT("sub.sav")}));
	FM.FindFiles(Found, *Dir, TEXT("txt"));
	EXPECT_EQ(Found, TArray<FString>({TEXT("note.txt")}));
	// A null extension matches every file; the count is 3 because the directory sub.sav is left
	// out.
	FM.FindFiles(Found, *Dir, nullptr);
	EXPECT_EQ(Found.Num(), 3);
	FM.FindFiles(Found, *(Temp / TEXT("nowhere/*")), true, true);
	EXPECT_TRUE(Found.IsEmpty());

	// Move: replaces by default, refuses to with Replace false, creates directories.
	const FString Moved = Temp / TEXT("x/y/moved.sav");
	// The destination comes first and the source second.
	EXPECT_TRUE(FM.Move(*Moved, *File));
	EXPECT_FALSE(FM.FileExists(*File));
	EXPECT_EQ(ReadBytes(Moved), "12345");
	EXPECT_FALSE(FM.Move(*Moved, *(Dir / TEXT("two.sav")), false));
	// A refused move leaves the destination as it was, and the source is still there too.
	EXPECT_EQ(ReadBytes(Moved), "12345");
	EXPECT_TRUE(FM.FileExists(*(Dir / TEXT("two.sav"))));
	EXPECT_TRUE(FM.Move(*Moved, *(Dir / TEXT("two.sav"))));
	EXPECT_EQ(ReadBytes(Moved), "2");
	// A missing source makes the move fail.
	EXPECT_FALSE(FM.Move(*Moved, *(Dir / TEXT("missing"))));

	// Delete: only files; a missing file counts as deleted unless required.
	EXPECT_FALSE(FM.Delete(*Dir));
	EXPECT_TRUE(FM.Delete(*Moved));
	EXPECT_FALSE(FM.FileExists(*Moved));
	EXPECT_TRUE(FM.Delete(*Moved));
	// The second argument demands that the file exist, so deleting it again now fails.
	EXPECT_FALSE(FM.Delete(*Moved, true));

	EXPECT_FALSE(FM.DeleteDirectory(*(Temp / TEXT("a")))); // not empty
	// The third argument removes the directory with everything in it.
	EXPECT_TRUE(FM.DeleteDirectory(*(Temp / TEXT("a")), false, true));
	EXPECT_FALSE(FM.DirectoryExists(*(Temp / TEXT("a"))));
	// As with files, a missing directory counts as deleted unless the second argument demands it.
	EXPECT_TRUE(FM.DeleteDirectory(*(Temp / TEXT("a"))));
	EXPECT_FALSE(FM.DeleteDirectory(*(Temp / TEXT("a")), true));
}
