// The headless Orrindale demo: two players, each with its own wrapper and save slot, play one
// relay session against a backend through the wrapper and the Blueprint nodes, as the game's
// graphs do (DemoSession). See --help.
#include "CoreMinimal.h"
#include "DemoConsole.h"
#include "DemoOptions.h"
#include "DemoSession.h"
#include "HAL/FileManager.h"
#include "HttpModule.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "WebSocketsModule.h"

#include <cstdio>
#include <cstdlib>

namespace
{
	int Refuse(const FString& Error)
	{
		const FTCHARToUTF8 Text(Error);
		std::fprintf(stderr, "OrrindaleDemo: %s\n", Text.Get());
		return 2;
	}
}

int main(int Argc, char** Argv)
{
	FDemoOptions Options;
	const FDemoParseResult Parsed = ParseDemoOptions(Argc, Argv, Options, [](const char* Name) { return std::getenv(Name); });
	if (Parsed.Outcome == EDemoParse::Help)
	{
		const FTCHARToUTF8 Usage(DemoUsage());
		std::fputs(Usage.Get(), stdout);
		return 0;
	}
	if (Parsed.Outcome == EDemoParse::Error)
	{
		return Refuse(Parsed.Error);
	}
	if (!Options.CaFile.IsEmpty() && !IFileManager::Get().FileExists(*Options.CaFile))
	{
		return Refuse(FString::Printf(TEXT("--ca-file \"%s\" is not a file that can be read"), *Options.CaFile));
	}
	if (Options.bCheckArguments)
	{
		return 0;
	}

	if (!Options.ProjectDir.IsEmpty())
	{
		FPaths::SetProjectDir(Options.ProjectDir);
	}
	int ExitCode = 1;
	{
		// Before the modules start, so that their log lines go through it too.
		FDemoConsole Console(Options.bVerbose);
		FModuleManager::Get().StartupAll();
		if (!Options.CaFile.IsEmpty())
		{
			// One authority for both of the backend's TLS peers: the dispatcher and the RTT server.
			FHttpModule::Get().SetCaFilePath(Options.CaFile);
			FWebSocketsModule::Get().SetCaFilePath(Options.CaFile);
		}
		{
			FDemoSession Session(Options, Console);
			ExitCode = Session.Run();
		}
		FModuleManager::Get().ShutdownAll();
	}
	return ExitCode;
}
