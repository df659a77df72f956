/*
 * Checks the JSON value tree through its public calls: members are set on an object or parsed from
 * text, then read back through getters or as serialized text. The tests cover member order and
 * name lookup, conversions between kinds, integer range checks, null handling and deep copies. The
 * last one sends a document through the condensed and the pretty writer and parses both results
 * again. Expected texts are literal, so a change in number layout or escaping shows up here. Each
 * test builds its own objects and shares no state with the others.
 */
#include "JsonTestHelpers.h"

#include "Dom/JsonObject.h"

#include <cmath>
#include <limits>

using namespace JsonTest;

TEST(JsonObjectTests, InsertionOrderAndCaseBlindKeys)
{
	for (int32 Extra : {0, 40}) // small objects search linearly, large ones through a hash index
	{
		// A fresh object per pass, so the 40 extra members of the second pass meet the same checks
		// as the plain three-member object.
		TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetStringField(TEXT("b"), TEXT("1"));
		Object->SetNumberField(TEXT("Alpha"), 2);
		for (int32 I = 0; I < Extra; ++I) Object->SetNumberField(FString::Printf(TEXT("k%d"), I), I);
		Object->SetBoolField(TEXT("c"), true);
		// The count stays at 3 + Extra, and the text below still has "Alpha":3 in second place,
		// not an "ALPHA" at the end.
		Object->SetNumberField(TEXT("ALPHA"), 3); // replaces in place, keeps the first spelling
		EXPECT_EQ(Object->Values.Num(), 3 + Extra);
		EXPECT_EQ(Object->GetNumberField(TEXT("alpha")), 3);
		EXPECT_TRUE(Object->HasField(TEXT("C")));
		EXPECT_TRUE(Object->HasTypedField<EJson::Boolean>(TEXT("C")));
		EXPECT_FALSE(Object->HasTypedField<EJson::String>(TEXT("c")));

		FString Out;
		FJsonSerializer::Serialize(Object, FCondensedFactory::Create(&Out));
		std::string Expected = "{\"b\":\"1\",\"Alpha\":3";
		for (int32 I = 0; I < Extra; ++I) Expected += ",\"k" + std::to_string(I) + "\":" + std::to_string(I);
		Expected += ",\"c\":true}";
		EXPECT_EQ(U8(Out), Expected);

		// Removing the first member is the hard case for an index: members behind it must still be
		// found (K39) and keep their order, with Alpha now first.
		Object->RemoveField(TEXT("B"));
		EXPECT_FALSE(Object->HasField(TEXT("b")));
		if (Extra > 0)
		{
			EXPECT_EQ(Object->GetIntegerField(TEXT("K39")), 39);
		}
		EXPECT_EQ(Object->Values.begin()->Key, FString(TEXT("Alpha")));
	}
}

TEST(JsonObjectTests, GettersGiveDefaultsForAbsentOrOtherKinds)
{
	TSharedPtr<FJsonObject> Object;
	// A failed parse resets Object to null, so this has to stop the test before the lines below
	// dereference it.
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT(
		"{\"s\":\"text\",\"n\":12.75,\"b\":true,\"a\":[\"x\",\"y\"],\"mixed\":[\"x\",1],\"o\":{\"k\":\"v\"},\"z\":null,"
		"\"ns\":\"-4.5\",\"bs\":\"TRUE\"}")), Object));

	EXPECT_EQ(Object->GetStringField(TEXT("missing")), FString());
	EXPECT_EQ(Object->GetNumberField(TEXT("s")), 0.0);
	EXPECT_EQ(Object->GetBoolField(TEXT("z")), false);
	EXPECT_EQ(Object->GetArrayField(TEXT("o")).Num(), 0);
	// An absent object field yields an empty object, not a null pointer, which is what lets getter
	// calls be chained.
	const TSharedPtr<FJsonObject> Absent = Object->GetObjectField(TEXT("missing"));
	ASSERT_TRUE(Absent.IsValid());
	EXPECT_EQ(Absent->Values.Num(), 0);
	EXPECT_EQ(Object->GetObjectField(TEXT("O"))->GetStringField(TEXT("K")), FString(TEXT("v")));
	// Asking for the wrong kind gives a value of kind Null that can be dereferenced; None as the
	// requested kind accepts whatever is stored. Only TryGetField reports absence with a null
	// pointer.
	EXPECT_EQ(Object->GetField<EJson::Number>(TEXT("s"))->Type, EJson::Null);
	EXPECT_EQ(Object->GetField<EJson::None>(TEXT("s"))->AsString(), FString(TEXT("text")));
	EXPECT_FALSE(Object->TryGetField(TEXT("missing")).IsValid());

	// Conversions between kinds.
	EXPECT_EQ(Object->GetStringField(TEXT("n")), FString(TEXT("12.75")));
	EXPECT_EQ(Object->GetStringField(TEXT("b")), FString(TEXT("true")));
	EXPECT_EQ(Object->GetNumberField(TEXT("ns")), -4.5);
	EXPECT_EQ(Object->GetNumberField(TEXT("b")), 1.0);
	EXPECT_TRUE(Object->GetBoolField(TEXT("bs")));
	// The 7, like "kept" below, is a marker: a failed TryGet call must leave the caller's variable
	// as it was.
	double Number = 7;
	EXPECT_FALSE(Object->TryGetNumberField(TEXT("s"), Number));
	EXPECT_EQ(Number, 7);
	FString Text = TEXT("kept");
	EXPECT_FALSE(Object->TryGetStringField(TEXT("o"), Text));
	EXPECT_EQ(Text, FString(TEXT("kept")));

	TArray<FString> Strings;
	EXPECT_TRUE(Object->TryGetStringArrayField(TEXT("a"), Strings));
	EXPECT_EQ(Strings.Num(), 2);
	EXPECT_TRUE(Object->TryGetStringArrayField(TEXT("mixed"), Strings)); // numbers convert to text
	EXPECT_FALSE(Object->TryGetStringArrayField(TEXT("o"), Strings));
	const TSharedPtr<FJsonObject>* Inner = nullptr;
	EXPECT_TRUE(Object->TryGetObjectField(TEXT("o"), Inner));
	EXPECT_FALSE(Object->TryGetObjectField(TEXT("z"), Inner));
	EXPECT_TRUE(Object->HasTypedField<EJson::Null>(TEXT("z")));
}

TEST(JsonObjectTests, IntegerConversionsTruncateAndCheckRange)
{
	// bInt32 and bUInt32 tell whether the checked getters succeed, Int32 and UInt32 what they then
	// give. Saturated is the result of GetIntegerField, which has no way to report failure and
	// clamps to the int32 range, with NaN giving 0.
	struct FCase { double Value; bool bInt32; int32 Int32; bool bUInt32; uint32 UInt32; int32 Saturated; };
	// Truncation comes before the range check: -0.5 becomes 0 and fits uint32, while -1.9 becomes
	// -1 and does not. The large values sit on either side of a limit, such as 2147483647 and
	// 2147483648. The lowest int32 is spelled -2147483647 - 1 because 2147483648 is itself no int
	// literal.
	const FCase Cases[] = {
		{1.9, true, 1, true, 1, 1},
		{-1.9, true, -1, false, 0, -1},
		{-0.5, true, 0, true, 0, 0},
		{2147483647.0, true, 2147483647, true, 2147483647u, 2147483647},
		{2147483648.0, false, 0, true, 2147483648u, 2147483647},
		{-2147483648.0, true, -2147483647 - 1, false, 0, -2147483647 - 1},
		{-2147483649.0, false, 0, false, 0, -2147483647 - 1},
		{4294967296.0, false, 0, false, 0, 2147483647},
		{1e300, false, 0, false, 0, 2147483647},
		{std::numeric_limits<double>::quiet_NaN(), false, 0, false, 0, 0},
	};
	for (const FCase& C : Cases)
	{
		TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetNumberField(TEXT("v"), C.Value);
		// 12345 is no expected result in the table, so finding it afterwards proves that a failed
		// call wrote nothing.
		int32 I = 12345;
		uint32 U = 12345;
		EXPECT_EQ(Object->TryGetNumberField(TEXT("v"), I), C.bInt32) << C.Value;
		EXPECT_EQ(I, C.bInt32 ? C.Int32 : 12345) << C.Value;
		EXPECT_EQ(Object->TryGetNumberField(TEXT("v"), U), C.bUInt32) << C.Value;
		EXPECT_EQ(U, C.bUInt32 ? C.UInt32 : 12345u) << C.Value;
		EXPECT_EQ(Object->GetIntegerField(TEXT("v")), C.Saturated) << C.Value;
	}

	// A double holds both numbers exactly: the first is below 2^53 and the second is a power of
	// two, so the comparisons can ask for equality.
	TSharedPtr<FJsonObject> Read;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("{\"t\":1700000000123,\"big\":9223372036854775808}")), Read));
	int64 Millis = 0;
	EXPECT_TRUE(Read->TryGetNumberField(TEXT("t"), Millis));
	EXPECT_EQ(Millis, 1700000000123LL);
	EXPECT_FALSE(Read->TryGetNumberField(TEXT("big"), Millis)); // 2^63 does not fit
	uint64 Unsigned = 0;
	EXPECT_TRUE(Read->TryGetNumberField(TEXT("big"), Unsigned));
	EXPECT_EQ(Unsigned, 9223372036854775808ull);
}

TEST(JsonObjectTests, NullObjectsAndDeepCopies)
{
	TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	// Four ways to hold nothing, one output: a null object, a null array element, a null field
	// pointer and an object value around no object are written as null. They differ when queried:
	// extraJson is a field of kind Null, whereas raw, a bare null pointer, does not count as
	// present.
	Object->SetObjectField(TEXT("extraJson"), nullptr);
	Object->SetArrayField(TEXT("list"), TArray<TSharedPtr<FJsonValue>>{MakeShared<FJsonValueString>(TEXT("a")), nullptr});
	Object->SetField(TEXT("raw"), nullptr);
	Object->Values.Add(TEXT("noObject"), MakeShared<FJsonValueObject>(nullptr));
	FString Out;
	FJsonSerializer::Serialize(Object, FCondensedFactory::Create(&Out));
	EXPECT_EQ(U8(Out), "{\"extraJson\":null,\"list\":[\"a\",null],\"raw\":null,\"noObject\":null}");
	EXPECT_TRUE(Object->HasTypedField<EJson::Null>(TEXT("extraJson")));
	EXPECT_FALSE(Object->HasField(TEXT("raw")));

	TSharedPtr<FJsonObject> Source;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("{\"a\":{\"b\":[1,{\"c\":2}]},\"d\":\"e\"}")), Source));
	// Duplicate fills an object that the caller has already made.
	TSharedPtr<FJsonObject> Copy = MakeShared<FJsonObject>();
	FJsonObject::Duplicate(Source, Copy);
	EXPECT_TRUE(FJsonValue::CompareEqual(FJsonValueObject(Source), FJsonValueObject(Copy)));
	// The change goes through object, array and object again. Had the copy shared any of these
	// nodes, Source would read 3 instead of 2 below.
	Copy->GetObjectField(TEXT("a"))->GetArrayField(TEXT("b"))[1]->AsObject()->SetNumberField(TEXT("c"), 3);
	Copy->SetStringField(TEXT("d"), TEXT("changed"));
	EXPECT_EQ(Source->GetObjectField(TEXT("a"))->GetArrayField(TEXT("b"))[1]->AsObject()->GetNumberField(TEXT("c")), 2);
	EXPECT_EQ(Source->GetStringField(TEXT("d")), FString(TEXT("e")));
	EXPECT_FALSE(FJsonValue::CompareEqual(FJsonValueObject(Source), FJsonValueObject(Copy)));
}

// Reading what either writer wrote gives the same tree and the same text.
TEST(JsonObjectTests, RoundTrips)
{
	// Gathers what is easily lost on the way: escapes, a character outside the 16-bit range, empty
	// containers, exponents and negative zero.
	const FString Text = FromU8(
		"{\"packetId\":3,\"sessionId\":\"s\\u00e9ss\",\"messages\":[{\"service\":\"authenticationV2\",\"operation\":\"AUTHENTICATE\","
		"\"data\":{\"externalId\":\"\\\"x\\\"\\n\",\"timeZoneOffset\":-5.5,\"forceCreate\":true,\"extraJson\":null,"
		"\"list\":[[],{},[1e-9,1.5e300,-0]],\"emoji\":\"\xF0\x9F\x98\x80\",\"ctl\":\"\\u0007\"}}]}");
	const TSharedPtr<FJsonValue> First = Parse(Text);
	ASSERT_TRUE(First.IsValid());
	const FString CondensedText = Condensed(First);
	const FString PrettyText = Pretty(First);
	const TSharedPtr<FJsonValue> FromCondensed = Parse(CondensedText);
	const TSharedPtr<FJsonValue> FromPretty = Parse(PrettyText);
	ASSERT_TRUE(FromCondensed.IsValid() && FromPretty.IsValid());
	EXPECT_TRUE(FJsonValue::CompareEqual(*First, *FromCondensed));
	EXPECT_TRUE(FJsonValue::CompareEqual(*First, *FromPretty));
	// Compared with case, so that even 1E-09 in place of 1e-09 would fail.
	EXPECT_TRUE(Condensed(FromCondensed).Equals(CondensedText, ESearchCase::CaseSensitive));
	EXPECT_TRUE(Condensed(FromPretty).Equals(CondensedText, ESearchCase::CaseSensitive));
	EXPECT_TRUE(Pretty(FromPretty).Equals(PrettyText, ESearchCase::CaseSensitive));
	EXPECT_EQ(U8(CondensedText),
		"{\"packetId\":3,\"sessionId\":\"s\xC3\xA9ss\",\"messages\":[{\"service\":\"authenticationV2\",\"operation\":\"AUTHENTICATE\","
		"\"data\":{\"externalId\":\"\\\"x\\\"\\n\",\"timeZoneOffset\":-5.5,\"forceCreate\":true,\"extraJson\":null,"
		"\"list\":[[],{},[1e-09,1.5e+300,-0]],\"emoji\":\"\xF0\x9F\x98\x80\",\"ctl\":\"\\u0007\"}}]}");
}
