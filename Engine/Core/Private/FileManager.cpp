/*
 * Implements file access on POSIX calls and std::filesystem: whole-file reads and writes in
 * QWFilePrivate, and the IFileManager behind IFileManager::Get. Paths arrive as UTF-16 and pass
 * through ToNativePath before they reach the system. Replacing writes go to a temporary file that
 * is then renamed over the target, and a move between file systems reuses the same read and write
 * helpers. The manager object has no fields of its own, so its calls share no state beyond the
 * file system.
 */
#include "HAL/FileManager.h"
#include "Containers/StringConv.h"
#include "QWFileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace QWFilePrivate
{
	std::string ToNativePath(const TCHAR* Path)
	{
		std::string Out;
		// A null path leaves Out empty, and the functions below treat an empty path as a failure
		// or as a missing file.
		if (Path) QWStringConv::Utf16ToUtf8(Path, std::char_traits<TCHAR>::length(Path), Out);
		std::replace(Out.begin(), Out.end(), '\\', '/');
		return Out;
	}

	std::string ToNativePath(const FString& Path)
	{
		return ToNativePath(*Path);
	}

	namespace
	{
		std::string ParentOf(const std::string& Path)
		{
			// "a/b.txt" gives "a" and "/b.txt" gives "/"; a bare name gives an empty string,
			// meaning the current directory.
			const size_t Slash = Path.find_last_of('/');
			if (Slash == std::string::npos) return std::string();
			if (Slash == 0) return "/";
			return Path.substr(0, Slash);
		}

		bool MakeParentDirectories(const std::string& Path)
		{
			const std::string Parent = ParentOf(Path);
			if (Parent.empty()) return true;
			std::error_code Error;
			fs::create_directories(fs::path(Parent), Error);
			// Judged by the end state, because create_directories also returns false when the
			// directory was already there.
			return fs::is_directory(fs::path(Parent), Error);
		}

		bool WriteAll(int Fd, const void* Data, size_t Size)
		{
			const char* Bytes = static_cast<const char*>(Data);
			// write may take only part of the data, so the loop advances by what was accepted.
			// With Size 0 the pointer is never used and may be null.
			while (Size > 0)
			{
				const ssize_t Written = ::write(Fd, Bytes, Size);
				if (Written < 0)
				{
					// A signal interrupted the call before anything was written, so the same bytes
					// are tried again.
					if (errno == EINTR) continue;
					return false;
				}
				Bytes += Written;
				Size -= static_cast<size_t>(Written);
			}
			return true;
		}

		std::string TemporaryNameBeside(const std::string& Path)
		{
			// One generator per thread, so concurrent writers need no lock around it.
			static thread_local std::mt19937_64 Random{std::random_device{}()};
			char Suffix[32];
			std::snprintf(Suffix, sizeof(Suffix), ".tmp%016llx", static_cast<unsigned long long>(Random()));
			// The name stays in the target's directory because rename works only within one file
			// system.
			return Path + Suffix;
		}
	}

	bool WriteFileAtomically(const std::string& Path, const void* Data, size_t Size)
	{
		if (Path.empty() || !MakeParentDirectories(Path)) return false;
		// Only a clash of temporary names leads to another attempt; any other failure to open ends
		// the call at once.
		for (int Attempt = 0; Attempt < 8; ++Attempt)
		{
			const std::string Temporary = TemporaryNameBeside(Path);
			// O_EXCL makes open fail on an existing name, so two writers cannot share one
			// temporary file. The target ends up as this new file, with mode 0644 less the umask,
			// rather than the old file rewritten.
			const int Fd = ::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
			if (Fd < 0)
			{
				if (errno == EEXIST) continue;
				return false;
			}
			// The data is flushed before the rename, so that the final name is not given to
			// contents still waiting to reach the disk.
			const bool bWritten = WriteAll(Fd, Data, Size) && ::fsync(Fd) == 0;
			// Kept apart from the line above so that the descriptor is closed even when writing
			// failed.
			const bool bClosed = ::close(Fd) == 0;
			if (!bWritten || !bClosed || ::rename(Temporary.c_str(), Path.c_str()) != 0)
			{
				::unlink(Temporary.c_str());
				return false;
			}
			return true;
		}
		return false;
	}

	bool AppendToFile(const std::string& Path, const void* Data, size_t Size)
	{
		if (Path.empty() || !MakeParentDirectories(Path)) return false;
		// O_APPEND moves to the current end for every write. There is no temporary file here, so a
		// failure halfway can leave part of the data in place.
		const int Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
		if (Fd < 0) return false;
		const bool bWritten = WriteAll(Fd, Data, Size);
		// close comes first in the condition so that a failed write cannot skip it.
		return ::close(Fd) == 0 && bWritten;
	}

	namespace
	{
		// Reads the file straight into Out (a std::string or a TArray<uint8>), sized to the file
		// first, so that no second copy of the contents is ever held.
		template <typename FBuffer>
		bool ReadWholeFileInto(const std::string& Path, FBuffer& Out, size_t MaxSize, void (*Resize)(FBuffer&, size_t),
			uint8* (*DataOf)(FBuffer&))
		{
			const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
			if (Fd < 0) return false;
			struct stat Info{};
			// Directories, pipes and devices are refused, since their st_size does not give a
			// length to read. A file already over the limit is refused before any buffer is
			// allocated.
			if (::fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode) || static_cast<uint64>(Info.st_size) > MaxSize)
			{
				::close(Fd);
				return false;
			}
			// Filled locally and moved to Out at the end, so a failed read leaves the caller's
			// buffer as it was.
			FBuffer Data;
			size_t Size = static_cast<size_t>(Info.st_size);
			Resize(Data, Size);
			size_t Filled = 0;
			bool bOk = true;
			while (true)
			{
				if (Filled == Size)
				{
					// The whole size that fstat gave has been read: the file may still have grown
					// since, within the limit.
					char More[65536];
					// Reading into a stack buffer lets the usual case, end of file, be seen
					// without enlarging Data. A file whose reported size is 0 comes straight here
					// and is still read in full.
					const ssize_t Count = ::read(Fd, More, sizeof(More));
					if (Count < 0 && errno == EINTR) continue;
					if (Count <= 0)
					{
						bOk = Count == 0;
						break;
					}
					// Size never exceeds MaxSize, so this subtraction cannot wrap, as adding Count
					// to Size could.
					if (static_cast<size_t>(Count) > MaxSize - Size)
					{
						bOk = false;
						break;
					}
					// Doubling keeps the number of reallocations low. With Size 100 and Count 50
					// it becomes 200 and Filled 150, so the next read goes directly into the
					// remaining 50 bytes.
					Size = std::min(MaxSize, std::max(Size * 2, Size + static_cast<size_t>(Count)));
					Resize(Data, Size);
					std::memcpy(DataOf(Data) + Filled, More, static_cast<size_t>(Count));
					Filled += static_cast<size_t>(Count);
					continue;
				}
				const ssize_t Count = ::read(Fd, DataOf(Data) + Filled, Size - Filled);
				if (Count < 0)
				{
					if (errno == EINTR) continue;
					bOk = false;
					break;
				}
				// The file ended before the size fstat gave, so it has shrunk since; what was read
				// is accepted.
				if (Count == 0) break;
				Filled += static_cast<size_t>(Count);
			}
			::close(Fd);
			if (!bOk) return false;
			// Cuts off the unused tail left by a shrunken file or by the doubling.
			if (Filled != Size) Resize(Data, Filled);
			Out = std::move(Data);
			return true;
		}
	}

	bool ReadWholeFile(const std::string& Path, std::string& Out, size_t MaxSize)
	{
		// The buffer type is spelled out because it cannot be deduced from lambdas, which convert
		// to the function pointers only once that type is known.
		return ReadWholeFileInto<std::string>(
			Path, Out, MaxSize, [](std::string& B, size_t N) { B.resize(N); }, [](std::string& B) { return reinterpret_cast<uint8*>(B.data()); });
	}

	bool ReadWholeFile(const std::string& Path, TArray<uint8>& Out, size_t MaxSize)
	{
		// An array holds at most INT32_MAX elements.
		MaxSize = std::min<size_t>(MaxSize, static_cast<size_t>(INT32_MAX));
		return ReadWholeFileInto<TArray<uint8>>(
			Path, Out, MaxSize, [](TArray<uint8>& B, size_t N) { B.SetNumUninitialized(static_cast<int32>(N)); },
			[](TArray<uint8>& B) { return B.GetData(); });
	}
}

namespace
{
	using QWFilePrivate::ToNativePath;

	bool IsMissing(int Error)
	{
		// ENOTDIR means that a parent in the path is not a directory, so nothing can exist under
		// that name.
		return Error == ENOENT || Error == ENOTDIR;
	}

	bool StatPath(const std::string& Path, struct stat& Info)
	{
		// stat follows symbolic links, so a link with no target counts as missing.
		return !Path.empty() && ::stat(Path.c_str(), &Info) == 0;
	}

	bool CopyFileContents(const std::string& From, const std::string& To)
	{
		std::string Data;
		// The whole file is held in memory during the copy, with no size limit beyond that.
		if (!QWFilePrivate::ReadWholeFile(From, Data, SIZE_MAX)) return false;
		return QWFilePrivate::WriteFileAtomically(To, Data.data(), Data.size());
	}

	class FFileManagerPosix final : public IFileManager
	{
	public:
		bool FileExists(const TCHAR* Filename) override
		{
			struct stat Info{};
			return StatPath(ToNativePath(Filename), Info) && S_ISREG(Info.st_mode);
		}

		bool DirectoryExists(const TCHAR* Directory) override
		{
			struct stat Info{};
			return StatPath(ToNativePath(Directory), Info) && S_ISDIR(Info.st_mode);
		}

		int64 FileSize(const TCHAR* Filename) override
		{
			struct stat Info{};
			// -1 keeps a missing file or a directory apart from an empty file, whose size is 0.
			if (!StatPath(ToNativePath(Filename), Info) || !S_ISREG(Info.st_mode)) return -1;
			return static_cast<int64>(Info.st_size);
		}

		bool Delete(const TCHAR* Filename, bool RequireExists, bool EvenReadOnly, bool Quiet) override
		{
			(void)EvenReadOnly;
			(void)Quiet;
			const std::string Path = ToNativePath(Filename);
			if (Path.empty()) return false;
			// lstat: a symbolic link is deleted itself, whatever it points to.
			struct stat Info{};
			// With RequireExists false, a file that is already gone counts as deleted; other
			// errors, such as a denied permission, still fail.
			if (::lstat(Path.c_str(), &Info) != 0) return !RequireExists && IsMissing(errno);
			if (S_ISDIR(Info.st_mode)) return false;
			// The file can vanish between lstat and unlink, so a missing name is judged the same
			// way again here.
			return ::unlink(Path.c_str()) == 0 || (!RequireExists && IsMissing(errno));
		}

		bool Move(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool Attributes, bool bDoNotRetryOrError) override
		{
			(void)EvenIfReadOnly;
			(void)Attributes;
			(void)bDoNotRetryOrError;
			const std::string To = ToNativePath(Dest);
			const std::string From = ToNativePath(Src);
			struct stat Info{};
			// The source is checked before the destination's directory is made, so a move of a
			// missing file leaves no new directories behind.
			if (From.empty() || To.empty() || !StatPath(From, Info)) return false;
			if (!MakeDirectory(*FString(QWParent(To).c_str()), true)) return false;
			if (Replace)
			{
				if (::rename(From.c_str(), To.c_str()) == 0) return true;
			}
			else
			{
				// The kernel checks for the name and renames in one step, so a file created
				// meanwhile is not overwritten.
				if (::renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0) return true;
				if (errno == EEXIST) return false;
				if (errno == EINVAL || errno == ENOSYS)
				{
					// No RENAME_NOREPLACE here: a hard link fails on an existing name too.
					if (::link(From.c_str(), To.c_str()) == 0)
					{
						::unlink(From.c_str());
						return true;
					}
					if (errno != EXDEV) return false;
				}
			}
			// Reads the errno of the last rename or link, so no other call may be put in between.
			// Only a move to another file system goes on, and only for a regular file; a directory
			// is not copied.
			if (errno != EXDEV || !S_ISREG(Info.st_mode)) return false;
			struct stat DestInfo{};
			if (!Replace && StatPath(To, DestInfo)) return false;
			// The source is unlinked only once the complete copy stands under the new name.
			if (!CopyFileContents(From, To)) return false;
			::unlink(From.c_str());
			return true;
		}

		bool MakeDirectory(const TCHAR* Path, bool Tree) override
		{
			const std::string Native = ToNativePath(Path);
			if (Native.empty()) return false;
			std::error_code Error;
			if (Tree) fs::create_directories(fs::path(Native), Error);
			else ::mkdir(Native.c_str(), 0755);
			// A directory that already existed counts as success, while a file of that name does
			// not.
			return fs::is_directory(fs::path(Native), Error);
		}

		bool DeleteDirectory(const TCHAR* Path, bool RequireExists, bool Tree) override
		{
			const std::string Native = ToNativePath(Path);
			if (Native.empty()) return false;
			struct stat Info{};
			if (::lstat(Native.c_str(), &Info) != 0) return !RequireExists && IsMissing(errno);
			// lstat does not follow links, so a symbolic link to a directory is refused instead of
			// its target being emptied.
			if (!S_ISDIR(Info.st_mode)) return false;
			std::error_code Error;
			// Without Tree, rmdir removes the directory only if it is empty.
			if (Tree) fs::remove_all(fs::path(Native), Error);
			else ::rmdir(Native.c_str());
			return !fs::exists(fs::symlink_status(fs::path(Native), Error));
		}

		void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Filename, bool Files, bool Directories) override
		{
			// Cleared before the directory is opened, so one that cannot be opened gives an empty
			// list and not old results.
			FoundFiles.Reset();
			std::string Native = ToNativePath(Filename);
			std::string Directory;
			std::string Pattern;
			const size_t Slash = Native.find_last_of('/');
			if (Slash == std::string::npos) { Directory = "."; Pattern = Native; }
			else { Directory = Slash == 0 ? "/" : Native.substr(0, Slash); Pattern = Native.substr(Slash + 1); }
			if (Pattern.empty()) Pattern.push_back('*');
			DIR* Dir = ::opendir(Directory.c_str());
			if (!Dir) return;
			std::vector<std::string> Names;
			while (const dirent* Entry = ::readdir(Dir))
			{
				const std::string Name = Entry->d_name;
				if (Name == "." || Name == "..") continue;
				// With no flags, * also matches names that begin with a dot, and the comparison is
				// case-sensitive.
				if (::fnmatch(Pattern.c_str(), Name.c_str(), 0) != 0) continue;
				struct stat Info{};
				if (!StatPath(Directory + "/" + Name, Info)) continue;
				if ((Files && S_ISREG(Info.st_mode)) || (Directories && S_ISDIR(Info.st_mode))) Names.push_back(Name);
			}
			::closedir(Dir);
			// readdir promises no order; sorting by bytes makes the result repeatable.
			std::sort(Names.begin(), Names.end());
			for (const std::string& Name : Names) FoundFiles.Add(FromUtf8(Name.data(), Name.size()));
		}

		FDateTime GetTimeStamp(const TCHAR* Filename) override
		{
			struct stat Info{};
			if (!StatPath(ToNativePath(Filename), Info)) return FDateTime::MinValue();
			// The seconds are widened to int64 before they are scaled to ticks, and the
			// nanoseconds add the part below a second.
			return FDateTime(FDateTime::UnixEpochTicks + static_cast<int64>(Info.st_mtim.tv_sec) * ETimespan::TicksPerSecond +
				Info.st_mtim.tv_nsec / ETimespan::NanosecondsPerTick);
		}

	private:
		static std::string QWParent(const std::string& Path)
		{
			const size_t Slash = Path.find_last_of('/');
			// Gives "." where ParentOf gives an empty string, because Move passes the result to
			// MakeDirectory, which refuses an empty path.
			if (Slash == std::string::npos) return ".";
			if (Slash == 0) return "/";
			return Path.substr(0, Slash);
		}
	};
}

IFileManager& IFileManager::Get()
{
	// Built on the first call, and the language makes that initialisation thread-safe.
	static FFileManagerPosix Instance;
	return Instance;
}

void IFileManager::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* Extension)
{
	FString Wildcard = FString(Directory);
	if (!Wildcard.IsEmpty() && !Wildcard.EndsWith(TEXT("/")) && !Wildcard.EndsWith(TEXT("\\"))) Wildcard += TEXT("/");
	FString Ext = Extension ? FString(Extension) : FString();
	// "*.txt", ".txt" and "txt" all end up as ".txt". A null extension or "*" ends up empty, so
	// the wildcard becomes "*" and matches every file.
	if (Ext.StartsWith(TEXT("*"))) Ext.RightChopInline(1);
	if (!Ext.IsEmpty() && !Ext.StartsWith(TEXT("."))) Ext = FString(TEXT(".")) + Ext;
	Wildcard += TEXT("*");
	Wildcard += Ext;
	FindFiles(FoundFiles, *Wildcard, true, false);
}
