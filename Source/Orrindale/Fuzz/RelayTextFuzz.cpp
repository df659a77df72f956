// Feeds arbitrary relay message bytes through the game module's relay helpers, as a Blueprint
// graph does with what another player sent: the bytes decoded to text, the profile id cut out
// of it, the text read as a hex colour, and the text encoded again. Checks that encoding the
// decoded text and decoding it once more gives the same text (up to a zero character).

#include "CoreMinimal.h"
#include "RelayNetworkInterface.h"
#include "SplatterAnimationLibrary.h"
#include "UObject/UObjectGlobals.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static ARelayNetworkInterface* Relay = [] {
		ARelayNetworkInterface* Made = NewObject<ARelayNetworkInterface>();
		Made->AddToRoot();
		return Made;
	}();

	const TArray<uint8> Bytes(Data, static_cast<int32>(Size));
	const FString Text = Relay->QWBytesToString(Bytes);

	const FString Id = Relay->GetProfileIdFromString(Text);
	if (Id.Len() > Text.Len())
	{
		std::abort();
	}
	(void)USplatterAnimationLibrary::HexToColor(Text);

	int32 Zero = Text.Len();
	for (int32 I = 0; I < Text.Len(); ++I)
	{
		if (Text[I] == 0)
		{
			Zero = I;
			break;
		}
	}
	if (!Relay->QWBytesToString(Relay->QWStringToBytes(Text)).Equals(Text.Left(Zero), ESearchCase::CaseSensitive))
	{
		std::abort();
	}
	return 0;
}
