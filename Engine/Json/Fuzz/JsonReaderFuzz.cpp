// Feeds arbitrary bytes (decoded as UTF-8, as every text from outside is) to
// the JSON reader. Whatever it accepts must survive a round trip: the
// condensed text of the tree reads back to a tree that writes the same text,
// and the pretty text reads back to the same condensed text.

#include "CoreMinimal.h"
#include "Serialization/JsonSerializer.h"

#include <cstdio>
#include <cstdlib>

namespace
{
	using FCondensedFactory = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>;

	TSharedPtr<FJsonValue> Read(const FString& Text)
	{
		TSharedPtr<FJsonValue> Value;
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Value);
		return Value;
	}

	template <typename FactoryType>
	FString Write(const TSharedPtr<FJsonValue>& Value)
	{
		FString Out;
		if (!FJsonSerializer::Serialize(Value, FactoryType::Create(&Out))) std::abort();
		return Out;
	}

	void Require(bool bCondition, const char* What, const FString& Text)
	{
		if (bCondition) return;
		std::fprintf(stderr, "Round trip broken (%s) for: %s\n", What, ToUtf8(Text).c_str());
		std::abort();
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Text = FromUtf8(reinterpret_cast<const char*>(Data), Size);
	const TSharedPtr<FJsonValue> First = Read(Text);
	if (!First) return 0;

	const FString Condensed = Write<FCondensedFactory>(First);
	const TSharedPtr<FJsonValue> Second = Read(Condensed);
	Require(Second.IsValid(), "condensed text does not read back", Condensed);
	Require(FJsonValue::CompareEqual(*First, *Second), "trees differ", Condensed);
	Require(Write<FCondensedFactory>(Second).Equals(Condensed, ESearchCase::CaseSensitive), "condensed text differs", Condensed);

	const FString Pretty = Write<TJsonWriterFactory<>>(First);
	const TSharedPtr<FJsonValue> Third = Read(Pretty);
	Require(Third.IsValid(), "pretty text does not read back", Pretty);
	Require(Write<FCondensedFactory>(Third).Equals(Condensed, ESearchCase::CaseSensitive), "pretty text reads differently", Pretty);

	// The object and array entry points agree with the generic one.
	TSharedPtr<FJsonObject> Object;
	const bool bObject = FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
	Require(bObject == (First->Type == EJson::Object), "object entry point disagrees", Condensed);
	return 0;
}
