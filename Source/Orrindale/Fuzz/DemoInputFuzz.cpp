// Feeds arbitrary input to the demo program's two readers of outside input. An odd first byte:
// the rest is a relay payload from another player, read as a splat; whatever is accepted must
// read back the same after it is written again. An even first byte: the rest is a command line
// (arguments separated by zero bytes); whatever is accepted must name a backend, an app and a
// secret.

#include "CoreMinimal.h"
#include "DemoOptions.h"
#include "DemoSplat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size == 0) return 0;
	const std::string Rest(reinterpret_cast<const char*>(Data) + 1, Size - 1);
	if (Data[0] & 1)
	{
		const FString Text(UTF8_TO_TCHAR(Rest.c_str()));
		FDemoSplat Splat;
		FString Error;
		if (!DemoSplatFromText(Text, Splat, Error))
		{
			if (Error.IsEmpty()) std::abort();
			return 0;
		}
		FDemoSplat Again;
		if (!DemoSplatFromText(DemoSplatToText(Splat), Again, Error) || Again.Index != Splat.Index || Again.bReliable != Splat.bReliable
			|| !Again.Colour.Equals(Splat.Colour, ESearchCase::CaseSensitive) || Again.X < 0 || Again.X > 1 || Again.Y < 0 || Again.Y > 1)
		{
			std::abort();
		}
		return 0;
	}

	std::vector<std::string> Args{ "OrrindaleDemo" };
	size_t Start = 0;
	while (Start <= Rest.size())
	{
		const size_t End = std::min(Rest.find('\0', Start), Rest.size());
		Args.push_back(Rest.substr(Start, End - Start));
		Start = End + 1;
	}
	std::vector<const char*> Argv;
	for (const std::string& Arg : Args) Argv.push_back(Arg.c_str());
	FDemoOptions Options;
	const FDemoParseResult Result = ParseDemoOptions(static_cast<int>(Argv.size()), Argv.data(), Options, [](const char* Name) -> const char* {
		return std::strcmp(Name, "DEMO_SECRET") == 0 ? "secret" : (std::strcmp(Name, "DEMO_EMPTY") == 0 ? "" : nullptr);
	});
	if (Result.Outcome == EDemoParse::Run && (Options.ServerUrl.IsEmpty() || Options.AppId.IsEmpty() || Options.Secret.IsEmpty()))
	{
		std::abort();
	}
	if (Result.Outcome == EDemoParse::Error && Result.Error.IsEmpty()) std::abort();
	return 0;
}
