#pragma once

// Shared pieces of the configuration store and function library tests: a temporary project
// whose Config folder the tests fill, native configuration files made by the native
// configuration writer (Tools/NativeConfigWriter) with the key file of this build, and a log
// capture.

#include "CoreMinimal.h"
#include "Internationalization/Internationalization.h"
#include "HAL/PlatformMisc.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace QWConfigTest
{
	struct FWriterApp
	{
		std::string AppId;
		std::string AppName;
		std::string Secret;
		// A damage of the writer ("wrong_marker", "short_share:3", ...); empty for none.
		std::string Damage;
	};

	struct FWriterFile
	{
		FWriterApp Main;
		std::vector<FWriterApp> Children;
		std::string ServerUrl = "https://api.staging.quarrow.example/dispatcherv2";
		std::string AppVersion = "2.7.1";
	};

	inline std::string ReadBytes(const std::filesystem::path& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		std::ostringstream Text;
		Text << In.rdbuf();
		return Text.str();
	}

	inline void WriteBytes(const std::filesystem::path& Path, const std::string& Bytes)
	{
		std::filesystem::create_directories(Path.parent_path());
		std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
	}

	inline std::filesystem::path SourceDir()
	{
		if (const char* Dir = std::getenv("QW_SOURCE_DIR"))
		{
			return Dir;
		}
		// .../Plugins/QWClient/Source/QWClientPlugin/Tests/ConfigTestSupport.h
		return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / ".." / "..";
	}

	// The key file this build's native configuration library was made with: the cache entry
	// QW_NATIVE_KEY_FILE of the build tree (QW_BINARY_DIR, else the one the test was built in),
	// else the development keys.
	inline std::filesystem::path KeyFile()
	{
		const char* BinaryDir = std::getenv("QW_BINARY_DIR");
#ifdef QW_TEST_BINARY_DIR
		if (!BinaryDir) BinaryDir = QW_TEST_BINARY_DIR;
#endif
		if (BinaryDir)
		{
			std::ifstream Cache(std::filesystem::path(BinaryDir) / "CMakeCache.txt");
			const std::string Prefix = "QW_NATIVE_KEY_FILE:FILEPATH=";
			for (std::string Line; std::getline(Cache, Line);)
			{
				if (Line.rfind(Prefix, 0) == 0)
				{
					return Line.substr(Prefix.size());
				}
			}
		}
		return SourceDir() / "Config" / "NativeKeys" / "dev-keys.ini";
	}

	inline std::string JsonString(const std::string& Text)
	{
		std::string Out = "\"";
		for (const unsigned char C : Text)
		{
			if (C == '"' || C == '\\')
			{
				Out += '\\';
				Out += static_cast<char>(C);
			}
			else if (C < 0x20)
			{
				char Escaped[8];
				std::snprintf(Escaped, sizeof(Escaped), "\\u%04x", C);
				Out += Escaped;
			}
			else
			{
				Out += static_cast<char>(C);
			}
		}
		return Out + "\"";
	}

	inline std::string HexOf(const std::string& Bytes)
	{
		static constexpr char Digits[] = "0123456789abcdef";
		std::string Hex;
		for (const unsigned char C : Bytes)
		{
			Hex += Digits[C >> 4];
			Hex += Digits[C & 0x0f];
		}
		return Hex;
	}

	inline std::string AppJson(const FWriterApp& App)
	{
		std::string Json = "{\"app_id\": " + JsonString(App.AppId) + ", \"app_name\": " + JsonString(App.AppName)
			+ ", \"secret_hex\": \"" + HexOf(App.Secret) + "\"";
		if (!App.Damage.empty())
		{
			Json += ", \"damage\": " + JsonString(App.Damage);
		}
		return Json + "}";
	}

	// Writes the native configuration files with one run of the writer; returns their texts in
	// the order given. Fails the current test when the writer does not succeed.
	inline std::vector<std::string> WriteNativeFiles(const std::filesystem::path& WorkDir, const std::vector<FWriterFile>& Files)
	{
		std::string Input = "{\"files\": [";
		for (size_t I = 0; I < Files.size(); ++I)
		{
			const FWriterFile& File = Files[I];
			Input += I == 0 ? "" : ", ";
			Input += "{\"path\": " + JsonString((WorkDir / ("native-" + std::to_string(I) + ".ini")).string())
				+ ", \"server_url\": " + JsonString(File.ServerUrl) + ", \"app_version\": " + JsonString(File.AppVersion)
				+ ", \"main\": " + AppJson(File.Main) + ", \"children\": [";
			for (size_t C = 0; C < File.Children.size(); ++C)
			{
				Input += (C == 0 ? "" : ", ") + AppJson(File.Children[C]);
			}
			Input += "]}";
		}
		Input += "]}";
		const std::filesystem::path InputPath = WorkDir / "apps.json";
		WriteBytes(InputPath, Input);

		const std::string Command = "python3 '" + (SourceDir() / "Tools" / "NativeConfigWriter" / "native_config_writer.py").string()
			+ "' --keys '" + KeyFile().string() + "' --input '" + InputPath.string() + "'";
		std::vector<std::string> Texts;
		if (std::system(Command.c_str()) != 0)
		{
			ADD_FAILURE() << "the native configuration writer failed: " << Command;
			return Texts;
		}
		for (size_t I = 0; I < Files.size(); ++I)
		{
			Texts.push_back(ReadBytes(WorkDir / ("native-" + std::to_string(I) + ".ini")));
		}
		return Texts;
	}

	// Every log line while it lives.
	class FLogCapture
	{
	public:
		FLogCapture()
		{
			Previous = FLog::SetSink([this](const FLogMessage& Message) { Lines.push_back(Message); });
		}
		~FLogCapture() { FLog::SetSink(Previous); }
		FLogCapture(const FLogCapture&) = delete;
		FLogCapture& operator=(const FLogCapture&) = delete;

		// The messages of one category and verbosity, in order.
		std::vector<FString> Messages(const FString& Category, ELogVerbosity::Type Verbosity) const
		{
			std::vector<FString> Result;
			for (const FLogMessage& Line : Lines)
			{
				if (Line.Category == Category && Line.Verbosity == Verbosity)
				{
					Result.push_back(Line.Message);
				}
			}
			return Result;
		}

		bool AnyContains(const FString& Text) const
		{
			for (const FLogMessage& Line : Lines)
			{
				if (Line.Message.Contains(Text, ESearchCase::CaseSensitive))
				{
					return true;
				}
			}
			return false;
		}

		std::vector<FLogMessage> Lines;

	private:
		FLog::FSink Previous;
	};

	// A temporary project: the engine's project directory points at it for the fixture's life,
	// with an empty configuration cache and the platform's locale read anew.
	// A project folder of its own under the system's temporary folder, with an empty Config
	// folder, that is the engine's project for as long as this object lives.
	class FTemporaryProject
	{
	public:
		explicit FTemporaryProject(const std::string& Prefix)
		{
			std::string Pattern = (std::filesystem::temp_directory_path() / (Prefix + "-XXXXXX")).string();
			if (!mkdtemp(Pattern.data()))
			{
				ADD_FAILURE() << "cannot make a temporary project folder";
			}
			Root = Pattern;
			std::filesystem::create_directories(Root / "Config");
			FPaths::SetProjectDir(FString(Root.string().c_str()));
			FConfigCacheIni::InitializeConfigSystem();
		}
		~FTemporaryProject()
		{
			FPaths::SetProjectDir(FString());
			FConfigCacheIni::InitializeConfigSystem();
			std::error_code Ignored;
			std::filesystem::remove_all(Root, Ignored);
		}
		FTemporaryProject(const FTemporaryProject&) = delete;
		FTemporaryProject& operator=(const FTemporaryProject&) = delete;

		std::filesystem::path Root;
	};

	class FProjectFixture : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			std::string Pattern = (std::filesystem::temp_directory_path() / "qw-config-XXXXXX").string();
			ASSERT_NE(mkdtemp(Pattern.data()), nullptr);
			Root = Pattern;
			std::filesystem::create_directories(ConfigDir());
			FPaths::SetProjectDir(FString(Root.string().c_str()));
			FConfigCacheIni::InitializeConfigSystem();
		}

		void TearDown() override
		{
			FPaths::SetProjectDir(FString());
			FConfigCacheIni::InitializeConfigSystem();
			FPlatformMisc::SetDefaultLocaleOverride(FString());
			FPlatformMisc::SetDefaultLanguageOverride(FString());
			FInternationalization::Get().ResetToDefaults();
			std::error_code Ignored;
			std::filesystem::remove_all(Root, Ignored);
		}

		std::filesystem::path ConfigDir() const { return Root / "Config"; }
		std::filesystem::path NativePath() const { return ConfigDir() / "QuarrowNative.ini"; }
		std::filesystem::path SettingsPath() const { return ConfigDir() / "QuarrowSettings.ini"; }

		void WriteNative(const std::string& Text) const { WriteBytes(NativePath(), Text); }
		void WriteSettings(const std::string& Text) const { WriteBytes(SettingsPath(), Text); }
		void WriteProjectVersion(const std::string& Version) const
		{
			WriteBytes(ConfigDir() / "DefaultGame.ini", "[/Script/EngineSettings.GeneralProjectSettings]\nProjectVersion=" + Version + "\n");
		}
		std::string ReadSettings() const { return ReadBytes(SettingsPath()); }

		// A directory for the writer's input and output, outside the project's Config folder.
		std::filesystem::path WorkDir() const
		{
			const std::filesystem::path Dir = Root / "work";
			std::filesystem::create_directories(Dir);
			return Dir;
		}

		std::filesystem::path Root;
	};
}
