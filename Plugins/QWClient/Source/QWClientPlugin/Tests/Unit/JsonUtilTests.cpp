/*
 * Exercises JsonUtil's conversions between text, string lists and JSON values. Text that does not
 * qualify is seen as an invalid shared pointer, so the parsing tests check validity before they
 * read a value. The last test joins both directions: it prints an object, parses the text again
 * and compares content and key order.
 */
#include "JsonUtil.h"

#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>

TEST(JsonUtil, StringToValueGivesAnObjectOnlyForObjectText)
{
	const TSharedPtr<FJsonObject> Object = JsonUtil::jsonStringToValue(TEXT(" {\"a\": 1, \"b\": {\"c\": \"d\"}} "));
	ASSERT_TRUE(Object.IsValid());
	EXPECT_EQ(Object->GetNumberField(TEXT("a")), 1.0);
	EXPECT_EQ(Object->GetObjectField(TEXT("b"))->GetStringField(TEXT("c")), FString(TEXT("d")));

	// Complete JSON of another kind is refused just like broken text: "[1, 2]" parses but is no
	// object, while "{\"a\":1} x" starts with a good object and fails for what follows it.
	const TCHAR* NotObjects[] = { TEXT(""), TEXT("[1, 2]"), TEXT("5"), TEXT("\"text\""), TEXT("null"), TEXT("{\"a\":"), TEXT("{\"a\":1} x") };
	for (const TCHAR* Text : NotObjects)
	{
		EXPECT_FALSE(JsonUtil::jsonStringToValue(Text).IsValid()) << ToUtf8(FString(Text));
	}
}

TEST(JsonUtil, StringToActualValueAcceptsObjectsAndArraysOnly)
{
	const TSharedPtr<FJsonValue> Array = JsonUtil::jsonStringToActualValue(TEXT("[\"x\", 2]"));
	ASSERT_TRUE(Array.IsValid());
	ASSERT_EQ(Array->Type, EJson::Array);
	ASSERT_EQ(Array->AsArray().Num(), 2);
	EXPECT_EQ(Array->AsArray()[0]->AsString(), FString(TEXT("x")));

	const TSharedPtr<FJsonValue> Object = JsonUtil::jsonStringToActualValue(TEXT("{\"k\": [ ]}"));
	ASSERT_TRUE(Object.IsValid());
	EXPECT_EQ(Object->Type, EJson::Object);
	EXPECT_TRUE(Object->AsObject()->HasField(TEXT("k")));

	const TCHAR* Rejected[] = { TEXT("5"), TEXT("\"s\""), TEXT("true"), TEXT("null"), TEXT(""), TEXT("[1,"), TEXT("[1] [2]") };
	for (const TCHAR* Text : Rejected)
	{
		EXPECT_FALSE(JsonUtil::jsonStringToActualValue(Text).IsValid()) << ToUtf8(FString(Text));
	}
}

TEST(JsonUtil, ArrayToJsonArrayMakesOneStringValuePerItemInOrder)
{
	const TArray<TSharedPtr<FJsonValue>> Values = JsonUtil::arrayToJsonArray({ TEXT("first"), TEXT(""), TEXT("Third") });
	ASSERT_EQ(Values.Num(), 3);
	const TCHAR* Expected[] = { TEXT("first"), TEXT(""), TEXT("Third") };
	for (int32 I = 0; I < 3; ++I)
	{
		ASSERT_TRUE(Values[I].IsValid());
		EXPECT_EQ(Values[I]->Type, EJson::String);
		// FString's == ignores case, so only this comparison would notice "Third" coming back as
		// "third".
		EXPECT_TRUE(Values[I]->AsString().Equals(FString(Expected[I]), ESearchCase::CaseSensitive));
	}
	EXPECT_EQ(JsonUtil::arrayToJsonArray({}).Num(), 0);
}

TEST(JsonUtil, ValueToStringIsPrettyAndReadsBackToTheSameObject)
{
	TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetStringField(TEXT("operation"), TEXT("CONNECT"));
	Object->SetNumberField(TEXT("n"), -12);
	TSharedRef<FJsonObject> Inner = MakeShared<FJsonObject>();
	// The quote in the key and the line break in the value must be escaped on printing, or the
	// text could not be read back.
	Inner->SetStringField(TEXT("q\"uote"), TEXT("line\nbreak"));
	Object->SetObjectField(TEXT("data"), Inner);

	const FString Text = JsonUtil::jsonValueToString(Object);
	EXPECT_TRUE(Text.StartsWith(TEXT("{\n\t\"operation\": \"CONNECT\",\n\t\"n\": -12,"), ESearchCase::CaseSensitive)) << ToUtf8(Text);

	const TSharedPtr<FJsonObject> Back = JsonUtil::jsonStringToValue(Text);
	ASSERT_TRUE(Back.IsValid());
	EXPECT_TRUE(FJsonValue::CompareEqual(FJsonValueObject(Object), FJsonValueObject(Back)));
	TArray<FString> Keys;
	for (const auto& Pair : Back->Values) Keys.Add(Pair.Key);
	// CompareEqual looks fields up by name, so the order of insertion needs this check of its own.
	EXPECT_EQ(Keys, (TArray<FString>{ TEXT("operation"), TEXT("n"), TEXT("data") }));
}
