/*
 * Converts between text and bytes, gzips byte arrays, and writes JSON objects as condensed text or
 * UTF-8. Both condensing functions write the tree once and then ask the writer how deep it nested.
 * IsCondensedStraight decides from that depth whether the result stands or the tree is written
 * again through pretty text and MinifyJson, so both forms take the same route for the same tree.
 */
#include "ConvertUtilities.h"

#include "Dom/JsonObject.h"
#include "Misc/Compression.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

// The length is passed explicitly because the array need not end with a zero byte.
FString ConvertUtilities::QWBytesToString(const TArray<uint8>& InArray)
{
	if (InArray.Num() == 0)
	{
		return FString();
	}
	const FUTF8ToTCHAR converted(reinterpret_cast<const ANSICHAR*>(InArray.GetData()), InArray.Num());
	return FString(converted.Length(), converted.Get());
}

// Narrows each character to its low 8 bits, which is not UTF-8: U+0141 becomes 0x41. Stops at the
// buffer's end, the text's end or an embedded zero, and returns the count written without adding a
// terminator; "abc" into a two-byte buffer gives 2.
int32 ConvertUtilities::QWStringToBytes(const FString& InString, uint8* OutBytes, int32 MaxBufferSize)
{
	if (OutBytes == nullptr || MaxBufferSize <= 0)
	{
		return 0;
	}
	const int32 length = InString.Len();
	int32 written = 0;
	while (written < MaxBufferSize && written < length)
	{
		const TCHAR unit = InString[written];
		if (unit == 0)
		{
			break;
		}
		OutBytes[written] = static_cast<uint8>(unit & 0xFF);
		++written;
	}
	return written;
}

TArray<uint8> ConvertUtilities::QWStringToBytesArray(const FString& InString)
{
	const FTCHARToUTF8 converted(InString);
	// An embedded zero character encodes as a zero byte; the body ends there.
	const ANSICHAR* bytes = converted.Get();
	int32 length = 0;
	while (length < converted.Length() && bytes[length] != 0)
	{
		++length;
	}
	return TArray<uint8>(reinterpret_cast<const uint8*>(bytes), length);
}

TArray<uint8> ConvertUtilities::CompressBytes(const TArray<uint8>& UncompressedData, bool bLogSuccess)
{
	TArray<uint8> compressed;
	if (UncompressedData.Num() == 0)
	{
		return compressed;
	}

	// compressedSize goes in as the buffer's capacity and comes back as the size used, to which
	// the array is then cut.
	const int32 bound = FCompression::CompressMemoryBound(NAME_Gzip, UncompressedData.Num());
	int32 compressedSize = bound;
	compressed.SetNumUninitialized(bound);
	if (bound > 0
		&& FCompression::CompressMemory(NAME_Gzip, compressed.GetData(), compressedSize, UncompressedData.GetData(), UncompressedData.Num())
		&& compressedSize > 0 && compressedSize <= bound)
	{
		compressed.SetNum(compressedSize);
		if (bLogSuccess)
		{
			UE_LOG(LogTemp, Log, TEXT("Compress using GZIP successful"));
		}
	}
	else
	{
		// Failure leaves an empty array, the same result as for empty input.
		compressed.Empty();
		UE_LOG(LogTemp, Error, TEXT("Failed to compress data."));
	}
	return compressed;
}

// Text that does not parse as a JSON object, such as one with an array at its root, comes back
// unchanged.
FString ConvertUtilities::MinifyJson(const FString& InJson)
{
	TSharedPtr<FJsonObject> jsonObject;
	TSharedRef<TJsonReader<TCHAR>> reader = TJsonReaderFactory<TCHAR>::Create(InJson);
	if (!FJsonSerializer::Deserialize(reader, jsonObject) || !jsonObject.IsValid())
	{
		return InJson;
	}

	FString condensed;
	TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&condensed);
	if (!FJsonSerializer::Serialize(jsonObject.ToSharedRef(), writer))
	{
		return InJson;
	}
	return condensed;
}

namespace
{
	// The reader refuses text nested deeper than this; condensed text up to it reads back as the
	// tree it was written from (the writer writes surrogates and every number in a form that the
	// reader takes back unchanged), so that writing that tree again gives the same text. Deeper
	// trees take the long way, which keeps the text exactly what it would be.
	constexpr int32 SafeNestingDepth = 500;

	// If the reader refuses the pretty text, MinifyJson hands it back as it is, so the result
	// keeps its line breaks and indentation.
	FString CondenseTheLongWay(const TSharedRef<FJsonObject>& Object)
	{
		FString pretty;
		FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&pretty));
		return ConvertUtilities::MinifyJson(pretty);
	}
}

FString ConvertUtilities::CondenseJson(const TSharedRef<FJsonObject>& Object)
{
	FString condensed;
	const TSharedRef<FCondensedJsonWriter> writer = FCondensedJsonWriterFactory::Create(&condensed);
	FJsonSerializer::Serialize(Object, writer);
	return IsCondensedStraight(writer->GetDeepestNesting()) ? condensed : CondenseTheLongWay(Object);
}

TArray<uint8> ConvertUtilities::CondenseJsonToUtf8(const TSharedRef<FJsonObject>& Object)
{
	TArray<uint8> bytes;
	int32 depth = 0;
	{
		// The depth is copied out because the writer lives only in this block, so it is gone
		// before bytes is returned.
		const TSharedRef<FCondensedJsonUtf8Writer> writer = FCondensedJsonUtf8WriterFactory::Create(&bytes);
		FJsonSerializer::Serialize(Object, writer);
		depth = writer->GetDeepestNesting();
	}
	if (IsCondensedStraight(depth))
	{
		return bytes;
	}
	return QWStringToBytesArray(CondenseTheLongWay(Object));
}

// A depth of 500 still counts as straight; 501 takes the long way.
bool ConvertUtilities::IsCondensedStraight(int32 DeepestNesting)
{
	return DeepestNesting <= SafeNestingDepth;
}
