// Feeds arbitrary bytes (decoded as UTF-8, as every text from outside is) to
// the JSON reader. Whatever it accepts must survive a round trip: the
// condensed text of the tree reads back to a tree that writes the same text,
// and the pretty text reads back to the same condensed text.
//
// The bytes also go to the reader of UTF-8 bytes, which must give what the
// reader of the decoded text gives (the same tree, or the same error), and the
// writer of UTF-8 bytes must write the bytes of the text the text writer writes.
// With a member filter, the byte reader must accept and refuse the same, with
// the same error, and give the whole tree without the members left out.

#include "CoreMinimal.h"
#include "Serialization/JsonSerializer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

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

	template <typename FactoryType>
	std::string WriteBytes(const TSharedPtr<FJsonValue>& Value)
	{
		TArray<uint8> Out;
		if (!FJsonSerializer::Serialize(Value, FactoryType::Create(&Out))) std::abort();
		return std::string(reinterpret_cast<const char*>(Out.GetData()), static_cast<size_t>(Out.Num()));
	}

	// Leaves out about a third of the members, by depth and name (its first unit, without regard to
	// ASCII case, as the tree's keys match).
	bool Keeps(int32 Depth, const FString& Name)
	{
		const TCHAR First = Name.IsEmpty() ? u'_' : Name[0];
		const TCHAR Lower = First >= u'A' && First <= u'Z' ? static_cast<TCHAR>(First + 32) : First;
		return (static_cast<int32>(Lower) + Depth) % 3 != 0;
	}

	// Removes from the tree what Keeps leaves out; Depth is the nesting of Value (1 for the root).
	void RemoveLeftOut(const TSharedPtr<FJsonValue>& Value, int32 Depth)
	{
		if (Value->Type == EJson::Array)
		{
			for (const TSharedPtr<FJsonValue>& Element : Value->AsArray()) RemoveLeftOut(Element, Depth + 1);
		}
		else if (Value->Type == EJson::Object)
		{
			const TSharedPtr<FJsonObject> Object = Value->AsObject();
			TArray<FString> Names;
			for (const auto& Member : Object->Values) Names.Add(Member.Key);
			for (const FString& Name : Names)
			{
				if (!Keeps(Depth, Name)) Object->RemoveField(Name);
				else RemoveLeftOut(Object->Values[Name], Depth + 1);
			}
		}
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
	FString TextError;
	TSharedPtr<FJsonValue> First;
	{
		const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Text);
		FJsonSerializer::Deserialize(Reader, First);
		TextError = Reader->GetErrorMessage();
	}

	const TSharedRef<TJsonReader<UTF8CHAR>> ByteReader = TJsonReaderFactory<UTF8CHAR>::CreateFromView(Data, static_cast<int32>(Size));
	TSharedPtr<FJsonValue> FromBytes;
	FJsonSerializer::Deserialize(ByteReader, FromBytes);
	Require(FromBytes.IsValid() == First.IsValid(), "the byte reader disagrees", Text);
	Require(ByteReader->GetErrorMessage().Equals(TextError, ESearchCase::CaseSensitive), "the byte reader's error differs", Text);

	const TSharedRef<TJsonReader<UTF8CHAR>> FilteredReader = TJsonReaderFactory<UTF8CHAR>::CreateFromView(Data, static_cast<int32>(Size), &Keeps);
	TSharedPtr<FJsonValue> Filtered;
	FJsonSerializer::Deserialize(FilteredReader, Filtered);
	Require(Filtered.IsValid() == First.IsValid(), "the filtering reader disagrees", Text);
	Require(FilteredReader->GetErrorMessage().Equals(TextError, ESearchCase::CaseSensitive), "the filtering reader's error differs", Text);
	if (!First) return 0;
	{
		TSharedPtr<FJsonValue> Expected;
		FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(Data, static_cast<int32>(Size)), Expected);
		RemoveLeftOut(Expected, 1);
		const FString Want = Write<FCondensedFactory>(Expected);
		Require(Write<FCondensedFactory>(Filtered).Equals(Want, ESearchCase::CaseSensitive), "the filtered tree differs", Want);
	}

	const FString Condensed = Write<FCondensedFactory>(First);
	Require(Write<FCondensedFactory>(FromBytes).Equals(Condensed, ESearchCase::CaseSensitive), "the byte reader's tree differs", Condensed);
	Require(WriteBytes<FCondensedJsonUtf8WriterFactory>(First) == ToUtf8(Condensed), "condensed bytes differ", Condensed);
	const TSharedPtr<FJsonValue> Second = Read(Condensed);
	Require(Second.IsValid(), "condensed text does not read back", Condensed);
	Require(FJsonValue::CompareEqual(*First, *Second), "trees differ", Condensed);
	Require(Write<FCondensedFactory>(Second).Equals(Condensed, ESearchCase::CaseSensitive), "condensed text differs", Condensed);

	const FString Pretty = Write<TJsonWriterFactory<>>(First);
	Require(WriteBytes<TJsonWriterFactory<UTF8CHAR>>(First) == ToUtf8(Pretty), "pretty bytes differ", Pretty);
	const TSharedPtr<FJsonValue> Third = Read(Pretty);
	Require(Third.IsValid(), "pretty text does not read back", Pretty);
	Require(Write<FCondensedFactory>(Third).Equals(Condensed, ESearchCase::CaseSensitive), "pretty text reads differently", Pretty);

	// The object and array entry points agree with the generic one.
	TSharedPtr<FJsonObject> Object;
	const bool bObject = FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
	Require(bObject == (First->Type == EJson::Object), "object entry point disagrees", Condensed);
	return 0;
}
