// Fuzz target for the core's decoders of outside input: Base64, gzip and zlib
// streams, GUID text, URLs and percent-encoding. The first byte picks one.
#include "CoreMinimal.h"
#include "GenericPlatform/GenericPlatformHttp.h"
#include "Misc/Base64.h"
#include "Misc/Compression.h"
#include "Misc/Guid.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size == 0) return 0;
	const uint8 Selector = Data[0] % 5;
	const uint8* Body = Data + 1;
	const size_t BodySize = Size - 1;
	const FString Text = FromUtf8(reinterpret_cast<const char*>(Body), BodySize);
	switch (Selector)
	{
	case 0:
	{
		TArray<uint8> Bytes;
		if (FBase64::Decode(Text, Bytes))
		{
			// Whatever decodes, decodes again to the same bytes from its own encoding.
			TArray<uint8> Again;
			if (!FBase64::Decode(FBase64::Encode(Bytes), Again) || !(Again == Bytes)) std::abort();
		}
		FBase64::Decode(Text, Bytes, EBase64Mode::UrlSafe);
		break;
	}
	case 1:
	case 2:
	{
		TArray<uint8> Out;
		const FName Format = Selector == 1 ? FName(NAME_Gzip) : FName(NAME_Zlib);
		if (FCompression::UncompressMemoryToArray(Format, Out, Body, static_cast<int64>(BodySize), 1 << 20))
		{
			TArray<uint8> Exact;
			Exact.SetNum(Out.Num());
			if (!FCompression::UncompressMemory(Format, Exact.GetData(), Exact.Num(), Body, static_cast<int32>(BodySize)) || !(Exact == Out)) std::abort();
		}
		break;
	}
	case 3:
	{
		FGuid Guid;
		if (FGuid::Parse(Text, Guid))
		{
			FGuid Again;
			if (!FGuid::Parse(Guid.ToString(EGuidFormats::DigitsWithHyphens), Again) || Again != Guid) std::abort();
		}
		break;
	}
	default:
	{
		const TOptional<FQWUrlParts> Parts = FPlatformHttp::ParseUrl(Text);
		(void)Parts;
		FPlatformHttp::UrlDecode(Text);
		if (!FPlatformHttp::UrlDecode(FPlatformHttp::UrlEncode(Text)).Equals(Text, ESearchCase::CaseSensitive)) std::abort();
		break;
	}
	}
	return 0;
}
