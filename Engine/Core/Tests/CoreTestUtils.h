#pragma once

#include "CoreMinimal.h"
#include "Misc/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace QWCoreTest
{
	// A fresh directory under the system's temporary directory, removed with
	// everything in it when the object goes.
	class FTempDir
	{
	public:
		FTempDir()
		{
			std::string Pattern = (std::filesystem::temp_directory_path() / "qwcore-XXXXXX").string();
			Native = ::mkdtemp(Pattern.data()) ? Pattern : std::string();
		}
		~FTempDir()
		{
			std::error_code Error;
			if (!Native.empty()) std::filesystem::remove_all(Native, Error);
		}
		FTempDir(const FTempDir&) = delete;
		FTempDir& operator=(const FTempDir&) = delete;

		bool IsValid() const { return !Native.empty(); }
		const std::string& NativePath() const { return Native; }
		FString Path() const { return FString(Native.c_str()); }
		// The path of an entry inside the directory.
		FString operator/(const TCHAR* Relative) const { return Path() / FString(Relative); }

	private:
		std::string Native;
	};

	// Sets (or, with null, unsets) an environment variable until it goes.
	class FScopedEnv
	{
	public:
		FScopedEnv(const char* InName, const char* Value) : Name(InName)
		{
			if (const char* Old = std::getenv(InName)) { bHadOld = true; OldValue = Old; }
			if (Value) setenv(InName, Value, 1);
			else unsetenv(InName);
		}
		~FScopedEnv()
		{
			if (bHadOld) setenv(Name.c_str(), OldValue.c_str(), 1);
			else unsetenv(Name.c_str());
		}
		FScopedEnv(const FScopedEnv&) = delete;
		FScopedEnv& operator=(const FScopedEnv&) = delete;

	private:
		std::string Name;
		bool bHadOld = false;
		std::string OldValue;
	};

	inline std::string ReadBytes(const FString& Path)
	{
		std::ifstream In(ToUtf8(Path), std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
	}

	inline void WriteBytes(const FString& Path, const std::string& Bytes)
	{
		std::ofstream Out(ToUtf8(Path), std::ios::binary | std::ios::trunc);
		Out << Bytes;
	}

	// Points the project root at a temporary directory for one test.
	class FScopedProjectDir
	{
	public:
		explicit FScopedProjectDir(const FString& Dir) { FPaths::SetProjectDir(Dir); }
		~FScopedProjectDir() { FPaths::SetProjectDir(FString()); }
	};
}
