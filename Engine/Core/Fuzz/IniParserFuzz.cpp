// Fuzz target for the INI reader: any bytes, read as UTF-8 text, must parse
// without fault, and what the writer makes of the result must read back to the
// same file (writing it again gives the same text).
#include "CoreMinimal.h"
#include "Misc/ConfigCacheIni.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Text = FromUtf8(reinterpret_cast<const char*>(Data), Size);
	FConfigFile First;
	First.ProcessInputFileContents(Text);
	const FString Written = First.WriteToString();

	FConfigFile Second;
	Second.ProcessInputFileContents(Written);
	const FString Rewritten = Second.WriteToString();
	if (!Rewritten.Equals(Written, ESearchCase::CaseSensitive))
	{
		std::fprintf(stderr, "INI text changed on the way back:\n--- first\n%s\n--- second\n%s\n", ToUtf8(Written).c_str(), ToUtf8(Rewritten).c_str());
		std::abort();
	}

	// Every key that the reader kept is one that the cache would accept.
	for (const auto& Section : First)
	{
		if (!FConfigFile::IsValidSectionName(Section.Key)) std::abort();
		for (const auto& Pair : Section.Value)
		{
			if (!FConfigSection::IsValidKeyName(Pair.Key) || Pair.Value.IsEmpty()) std::abort();
		}
	}
	return 0;
}
