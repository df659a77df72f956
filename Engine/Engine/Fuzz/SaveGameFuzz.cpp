// Fuzzes the save-game reader. Inputs whose first byte is zero are taken as a payload (class
// path and property block) and wrapped in a valid header and checksum, so that the fuzzer gets
// past the checksum to the property reader; the others are read as whole files.

#include "CoreUObject.h"
#include "Kismet/GameplayStatics.h"
#include "SaveGameFixture.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size > (1u << 20))
	{
		return 0;
	}
	// Make sure the fixture classes are registered.
	(void)USaveFixtureEverything::StaticClass();
	(void)USaveFixtureIds::StaticClass();

	TArray<uint8> Bytes;
	if (Size > 0 && Data[0] == 0)
	{
		QWReflection::FValueWriter W(Bytes);
		W.WriteBytes("QWSG", 4);
		W.WriteU32(1);
		W.WriteU32(static_cast<uint32>(Size - 1));
		W.WriteBytes(Data + 1, static_cast<int64>(Size - 1));
		W.WriteU32(static_cast<uint32>(crc32(0, Bytes.GetData(), static_cast<uInt>(Bytes.Num()))));
	}
	else
	{
		Bytes = TArray<uint8>(reinterpret_cast<const uint8*>(Data), static_cast<int32>(Size));
	}
	if (USaveGame* Loaded = UGameplayStatics::LoadGameFromMemory(Bytes))
	{
		// What loads must save again.
		TArray<uint8> Again;
		USaveGame* Reloaded = UGameplayStatics::SaveGameToMemory(Loaded, Again) ? UGameplayStatics::LoadGameFromMemory(Again) : nullptr;
		if (!Reloaded)
		{
			__builtin_trap();
		}
		Reloaded->ConditionalBeginDestroy();
		Loaded->ConditionalBeginDestroy();
	}
	CollectGarbage();
	return 0;
}
