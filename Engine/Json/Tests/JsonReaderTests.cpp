#include "JsonTestHelpers.h"

#include <charconv>
#include <cmath>
#include <cstring>

using namespace JsonTest;

namespace
{
	std::string Nested(int32 Depth, const char* Open, const char* Close, const char* Inner = "")
	{
		std::string S;
		for (int32 I = 0; I < Depth; ++I) S += Open;
		S += Inner;
		for (int32 I = 0; I < Depth; ++I) S += Close;
		return S;
	}
}

// Valid documents and the condensed text they read back as.
TEST(JsonReaderTests, ValidDocumentsReadAsExpected)
{
	struct FCase { std::string Input; std::string Expected; };
	const FCase Cases[] = {
		{"{}", "{}"},
		{" \t\r\n{ \"a\" : 1 ,\n\t\"b\" :[ ] } \r\n", "{\"a\":1,\"b\":[]}"},
		{"{\"text\": \"blanks  stay\\tinside\"}", "{\"text\":\"blanks  stay\\tinside\"}"},
		{"[1,-0,0.5,1e2,1E-2,-12.5e+3,0e7,10]", "[1,-0,0.5,100,0.01,-12500,0,10]"},
		{"[true,false,null]", "[true,false,null]"},
		{"\"\\u00e9\\/\\b\\f\\n\\r\\t\\\"\\\\\"", "\"\xC3\xA9/\\b\\f\\n\\r\\t\\\"\\\\\""},
		{"\"\\u0000\\u001F\\u0041\"", "\"\\u0000\\u001fA\""},
		{"\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
		// Escaped surrogates: a pair decodes to its character; lone halves to U+FFFD.
		{"\"\\ud83d\\uDE00\"", "\"\xF0\x9F\x98\x80\""},
		{"\"\\uD800\"", "\"\xEF\xBF\xBD\""},
		{"\"\\uDC00x\"", "\"\xEF\xBF\xBDx\""},
		{"\"\\uD800\\u0041\"", "\"\xEF\xBF\xBD" "A\""},
		{"\"\\uD800\\uD800\\uDC00\"", "\"\xEF\xBF\xBD\xF0\x90\x80\x80\""},
		{"\"a\\uD83Db\"", "\"a\xEF\xBF\xBD" "b\""},
		// Numbers: too small for a double round to zero; long mantissas round correctly.
		{"[1e-400,-1e-400,2.4e-324]", "[0,-0,0]"},
		{"123456789012345678901234567890", "1.2345678901234568e+29"},
		{"0.1000000000000000055511151231257827", "0.1"},
		{"9007199254740993", "9007199254740992"},
		{"0.000000000000000000000000000000000000001e39", "1"},
		{"1.7976931348623157e308", "1.7976931348623157e+308"},
		// A repeated member keeps its first place and spelling and takes the last value.
		{"{\"a\":1,\"b\":2,\"a\":3}", "{\"a\":3,\"b\":2}"},
		{"{\"Key\":1,\"KEY\":2}", "{\"Key\":2}"},
		{Nested(TJsonReader<>::MaxNestingDepth, "[", "]"), Nested(TJsonReader<>::MaxNestingDepth, "[", "]")},
		{Nested(TJsonReader<>::MaxNestingDepth, "{\"k\":", "}", "1"), Nested(TJsonReader<>::MaxNestingDepth, "{\"k\":", "}", "1")},
	};
	for (const FCase& C : Cases)
	{
		FString Error;
		const TSharedPtr<FJsonValue> Value = Parse(FromU8(C.Input), &Error);
		ASSERT_TRUE(Value.IsValid()) << C.Input.substr(0, 80) << ": " << U8(Error);
		EXPECT_EQ(U8(Condensed(Value)), C.Expected) << C.Input.substr(0, 80);
		EXPECT_TRUE(Error.IsEmpty());
	}
}

TEST(JsonReaderTests, InvalidDocumentsFailWithAMessage)
{
	const std::string Cases[] = {
		"", "   ", "{", "}", "[", "]", "[1,]", "{\"a\":1,}", "[,1]", "[1 2]", "{\"a\" 1}", "{\"a\":}", "{a:1}", "{'a':1}",
		"{\"a\":1 \"b\":2}", "{1:2}", "01", "-01", "-", "1.", ".5", "1e", "1e+", "+1", "0x10", "1.5.2", "--1",
		"NaN", "Infinity", "-Infinity", "tru", "nul", "falsey", "True", "[1]x", "{} {}", "1 2", "\"abc", "\"abc\\",
		"\"a\x01" "b\"", "\"tab\there\"", "\"line\nbreak\"", "\"\\x\"", "\"\\u12G4\"", "\"\\u12\"", "\"\\uD800\\u12\"", "\"\\U0041\"",
		"1e400", "-1e400", "[1.8e308]", "123456789012345678901234567890e300",
		"/* c */ {}", "{} // c", "\xEF\xBB\xBF{}", std::string("{}\0", 3), std::string("\0", 1),
		Nested(TJsonReader<>::MaxNestingDepth + 1, "[", "]"),
		Nested(TJsonReader<>::MaxNestingDepth + 1, "{\"k\":", "}", "1"),
		Nested(200000, "[", ""),  // far beyond the limit: must fail, not exhaust the stack
		Nested(200000, "{\"a\":", ""),
	};
	for (const std::string& C : Cases)
	{
		FString Error;
		EXPECT_FALSE(Parse(FromU8(C), &Error).IsValid()) << C.substr(0, 80);
		EXPECT_FALSE(Error.IsEmpty()) << C.substr(0, 80);
	}
}

TEST(JsonReaderTests, ErrorMessageNamesTheLineAndColumn)
{
	FString Error;
	EXPECT_FALSE(Parse(TEXT("{\n  \"a\": tru\n}"), &Error).IsValid());
	EXPECT_NE(Error.Find(TEXT("line 2, column 8")), INDEX_NONE) << U8(Error);
	EXPECT_FALSE(Parse(TEXT("[1e999]"), &Error).IsValid());
	EXPECT_NE(Error.Find(TEXT("column 2")), INDEX_NONE) << U8(Error);
	EXPECT_NE(Error.Find(TEXT("out of range")), INDEX_NONE) << U8(Error);
}

TEST(JsonReaderTests, DeserializeChecksTheRootKind)
{
	TSharedPtr<FJsonObject> Object;
	TArray<TSharedPtr<FJsonValue>> Array;
	TSharedPtr<FJsonValue> Value;

	const TSharedRef<TJsonReader<>> ArrayText = TJsonReaderFactory<>::Create(TEXT("[1]"));
	EXPECT_FALSE(FJsonSerializer::Deserialize(ArrayText, Object));
	EXPECT_FALSE(Object.IsValid());
	EXPECT_FALSE(ArrayText->GetErrorMessage().IsEmpty());

	EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("[1, \"a\"]")), Array));
	ASSERT_EQ(Array.Num(), 2);
	EXPECT_EQ(Array[1]->AsString(), FString(TEXT("a")));
	EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TEXT("{}")), Array));
	EXPECT_EQ(Array.Num(), 0);

	for (const TCHAR* Scalar : {TEXT("5"), TEXT("\"s\""), TEXT("true"), TEXT("null")})
	{
		EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Scalar), Object)) << U8(Scalar);
		EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Scalar), Value)) << U8(Scalar);
	}
	EXPECT_EQ(Value->Type, EJson::Null);

	// A reader reads its text once.
	const TSharedRef<TJsonReader<>> Once = TJsonReaderFactory<>::Create(TEXT("{}"));
	EXPECT_TRUE(FJsonSerializer::Deserialize(Once, Object));
	EXPECT_FALSE(FJsonSerializer::Deserialize(Once, Object));
}

// Numbers read exactly as the standard library's correctly rounded conversion
// reads them, on the fast path and off it.
TEST(JsonReaderTests, NumbersRoundCorrectly)
{
	const char* const Cases[] = {
		"0.1", "0.3", "3.14159", "-2.5e-3", "1e22", "1e23", "9007199254740991", "9007199254740993", "18446744073709551615",
		"123456789.123456789", "2.2250738585072011e-308", "2.2250738585072014e-308", "4.9e-324", "1e-323",
		"1.7976931348623157e308", "7.2057594037927933e16", "0.000001", "1234567890123456789e-19", "5e-22", "8.5e22",
		"1.00000000000000011102230246251565404236316680908203125", "1.000000000000000111022302462515654042363166809082031251",
	};
	for (const char* Text : Cases)
	{
		double Expected = 0.0;
		ASSERT_EQ(std::from_chars(Text, Text + std::strlen(Text), Expected).ec, std::errc()) << Text;
		const TSharedPtr<FJsonValue> Value = Parse(FString(Text));
		ASSERT_TRUE(Value.IsValid()) << Text;
		EXPECT_EQ(Value->AsNumber(), Expected) << Text;
	}
}

// Whatever the writer prints for a double reads back as the same double.
TEST(JsonReaderTests, WrittenNumbersReadBackExactly)
{
	uint64 State = 0x2545F4914F6CDD1Dull;
	TArray<TSharedPtr<FJsonValue>> Numbers;
	for (int32 I = 0; I < 20000; ++I)
	{
		State ^= State << 13; State ^= State >> 7; State ^= State << 17;
		double D = 0.0;
		uint64 Bits = State;
		std::memcpy(&D, &Bits, sizeof(D));
		if (!std::isfinite(D)) continue;
		if (I % 4 == 1) D = static_cast<double>(static_cast<int64>(State % 2000000000000ull)) / 1000.0;  // "money-like" values
		if (I % 4 == 2) D = static_cast<double>(static_cast<int64>(State >> 11)) * ((State & 1) ? 1.0 : -1.0);  // integers up to 2^53
		Numbers.Add(MakeShared<FJsonValueNumber>(D));
	}
	const TSharedPtr<FJsonValue> Original = MakeShared<FJsonValueArray>(Numbers);
	const TSharedPtr<FJsonValue> Read = Parse(Condensed(Original));
	ASSERT_TRUE(Read.IsValid());
	const TArray<TSharedPtr<FJsonValue>>& Back = Read->AsArray();
	ASSERT_EQ(Back.Num(), Numbers.Num());
	for (int32 I = 0; I < Numbers.Num(); ++I)
	{
		const double A = Numbers[I]->AsNumber();
		const double B = Back[I]->AsNumber();
		ASSERT_TRUE(A == B && std::signbit(A) == std::signbit(B)) << I << ": " << U8(QWJsonPrivate::FormatNumber(A));
	}
}

// Bytes read by the UTF-8 reader give what their decoded text gives the text reader: the same
// tree, or the same failure at the same line and column (counted in UTF-16 units).
TEST(JsonReaderTests, Utf8BytesReadAsTheirDecodedText)
{
	const std::string Long(40, 'a');
	const std::string Cases[] = {
		"{\"a\":[1,2.5,-3e2,true,false,null],\"b\":{\"c\":\"d\"}}",
		" \t\r\n{ \"k\" : \"\\u00e9\\uD83D\\uDE00\\uD800\\n\\\"\" } ",
		"\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"",
		"[\"" + Long + "\xC3\xA9" + Long + "\xF0\x9F\x98\x80" + Long + "\"]",
		// Invalid sequences in strings decode to U+FFFD and resume where the decoder does.
		"[\"\xC3\", \"\xE2\x82x\", \"\xC0\xAF\", \"\xED\xA0\x80\", \"\xF4\x90\x80\x80\", \"\x80\xBF\", \"" + Long + "\xFF" + Long + "\"]",
		"{\"\xE2\x82\":1,\"\xF0\x9F\x98\":2}",
		"\"\xE2\"",
		// Failures: outside strings, at, before and after other characters, on later lines.
		"\xEF\xBB\xBF{}", "\xC3\xA9", "[1,\xC3\xA9]", "{\"a\":1}\xF0\x9F\x98\x80", "[\"\xF0\x9F\x98\x80\xC3\xA9\", tru]",
		"{\n\"\xF0\x9F\x98\x80\":\n  \"\xC3\xA9\" x}", "\"" + Long + "\xC3\xA9\x01\"", "\"\\\xC3\xA9\"", "\"\\u12\xC3\xA9\"",
		"\"\\uD800\\u12\xC3\xA9\"", "\"abc\xC3", "\"abc\\", "", "[", std::string("[\"a\0b\"]", 7), "tr\xC3\xA9",
		"-\xC3\xA9", "1e\xC3\xA9", Nested(TJsonReader<>::MaxNestingDepth + 1, "[", "]"),
	};
	for (const std::string& C : Cases)
	{
		FString TextError;
		const TSharedPtr<FJsonValue> FromText = Parse(FromU8(C), &TextError);

		const TSharedRef<TJsonReader<UTF8CHAR>> Reader = TJsonReaderFactory<UTF8CHAR>::CreateFromView(reinterpret_cast<const UTF8CHAR*>(C.data()), static_cast<int32>(C.size()));
		TSharedPtr<FJsonValue> FromBytes;
		EXPECT_EQ(FJsonSerializer::Deserialize(Reader, FromBytes), FromText.IsValid()) << C.substr(0, 80);
		EXPECT_TRUE(Reader->GetErrorMessage().Equals(TextError, ESearchCase::CaseSensitive)) << C.substr(0, 80) << ": " << U8(Reader->GetErrorMessage()) << " / " << U8(TextError);
		if (FromText && FromBytes)
		{
			EXPECT_TRUE(Condensed(FromBytes).Equals(Condensed(FromText), ESearchCase::CaseSensitive)) << C.substr(0, 80);
		}
	}

	// Held bytes, moved or copied in, read the same; the object entry point checks the root.
	TArray<uint8> Bytes = {'{', '"', 0xC3, 0xA9, '"', ':', '1', '}'};
	TSharedPtr<FJsonObject> Object;
	EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::Create(Bytes), Object));
	EXPECT_EQ(Object->GetIntegerField(TEXT("\u00e9")), 1);
	EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::Create(std::move(Bytes)), Object));
	const TArray<uint8> ArrayBytes = {'[', ']'};
	const TSharedRef<TJsonReader<UTF8CHAR>> ArrayReader = TJsonReaderFactory<UTF8CHAR>::Create(ArrayBytes);
	EXPECT_FALSE(FJsonSerializer::Deserialize(ArrayReader, Object));
	EXPECT_FALSE(Object.IsValid());
	EXPECT_FALSE(ArrayReader->GetErrorMessage().IsEmpty());
	EXPECT_FALSE(FJsonSerializer::Deserialize(ArrayReader, Object)) << "a reader reads its bytes once";
}

namespace
{
	// Keeps every member but those whose name starts with "skip".
	bool KeepUnlessSkip(int32, const FString& Name) { return !Name.StartsWith(TEXT("skip"), ESearchCase::CaseSensitive); }

	// The tree without the members KeepUnlessSkip leaves out, at any depth.
	void RemoveSkipped(const TSharedPtr<FJsonValue>& Value)
	{
		if (!Value) return;
		if (Value->Type == EJson::Array)
		{
			for (const TSharedPtr<FJsonValue>& Element : Value->AsArray()) RemoveSkipped(Element);
			return;
		}
		if (Value->Type != EJson::Object) return;
		const TSharedPtr<FJsonObject> Object = Value->AsObject();
		TArray<FString> Names;
		for (const auto& Member : Object->Values) Names.Add(Member.Key);
		for (const FString& Name : Names)
		{
			if (!KeepUnlessSkip(0, Name)) Object->RemoveField(Name);
			else RemoveSkipped(Object->Values[Name]);
		}
	}

	TSharedPtr<FJsonValue> ParseBytes(const std::string& Bytes, FJsonMemberFilter Filter, FString& OutError)
	{
		const TSharedRef<TJsonReader<UTF8CHAR>> Reader =
			TJsonReaderFactory<UTF8CHAR>::CreateFromView(reinterpret_cast<const UTF8CHAR*>(Bytes.data()), static_cast<int32>(Bytes.size()), Filter);
		TSharedPtr<FJsonValue> Value;
		FJsonSerializer::Deserialize(Reader, Value);
		OutError = Reader->GetErrorMessage();
		return Value;
	}
}

// A member that the filter leaves out is read and checked as any other: the same documents are
// accepted and refused, with the same errors, and the tree is the whole tree without that member.
TEST(JsonReaderTests, FilteredMembersAreCheckedButNotBuilt)
{
	const std::string Long(40, 'x');
	const std::string Values[] = {
		// Accepted.
		"1", "-0.5e-3", "1e-400", "true", "false", "null", "\"\"", "\"" + Long + "\"", "\"\\u00e9\\uD83D\\uDE00\\uD800\\n\\\"\\/\"",
		"\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", "\"\xC3\", \"\xC0\xAF\xED\xA0\x80\xFF\"", "[]", "{}", "[1,[2,{\"a\":[]}],\"s\"]",
		"{\"keep\":{\"skip2\":1,\"b\":2},\"skip3\":[3]}", "{\"a\":1,\"A\":2}", Nested(TJsonReader<>::MaxNestingDepth - 1, "[", "]"),
		// Refused, inside the left-out member.
		"", "tru", "nul", "-", "01", "1.", "1e400", "[1,]", "[1 2]", "{\"a\":}", "{\"a\" 1}", "{a:1}", "{\"a\":1,}", "\"abc",
		"\"abc\\", "\"a\x01" "b\"", "\"\\x\"", "\"\\u12G4\"", "\"\\uD800\\u12\"", "\"" + Long + "\xC3\xA9\x01\"",
		Nested(TJsonReader<>::MaxNestingDepth, "[", "]"), Nested(TJsonReader<>::MaxNestingDepth, "{\"k\":", "}", "1"),
		Nested(200000, "[", ""),
	};
	for (const std::string& V : Values)
	{
		for (const std::string& Document : {"{\"skip\":" + V + ",\"keep\":[1,{\"a\":\"b\"}]}", "{\"a\":{\"b\":1,\"skip\":" + V + "},\n\"c\":2}",
				 "[{\"skip\":[" + V + "]}]", "{\"skip\":" + V + "}"})
		{
			SCOPED_TRACE(Document.substr(0, 80));
			FString FullError;
			const TSharedPtr<FJsonValue> Full = ParseBytes(Document, nullptr, FullError);
			FString FilteredError;
			const TSharedPtr<FJsonValue> Filtered = ParseBytes(Document, &KeepUnlessSkip, FilteredError);
			ASSERT_EQ(Filtered.IsValid(), Full.IsValid());
			EXPECT_TRUE(FilteredError.Equals(FullError, ESearchCase::CaseSensitive)) << U8(FilteredError) << " / " << U8(FullError);
			if (Full)
			{
				RemoveSkipped(Full);
				EXPECT_TRUE(Condensed(Filtered).Equals(Condensed(Full), ESearchCase::CaseSensitive)) << U8(Condensed(Filtered));
			}
		}
	}

	// The filter hears each member once, with the depth of the object that holds it (arrays
	// count), and never a member inside a left-out one.
	static TArray<FString> Heard;
	Heard.Reset();
	FString Error;
	const TSharedPtr<FJsonValue> Value = ParseBytes("{\"a\":{\"b\":[{\"c\":1}]},\"skip\":{\"x\":{\"y\":1}},\"A\":2}",
		[](int32 Depth, const FString& Name) {
			Heard.Add(FString::Printf(TEXT("%d %s"), Depth, *Name));
			return KeepUnlessSkip(Depth, Name);
		},
		Error);
	ASSERT_TRUE(Value.IsValid()) << U8(Error);
	EXPECT_EQ(Heard, (TArray<FString>{TEXT("1 a"), TEXT("2 b"), TEXT("4 c"), TEXT("1 skip"), TEXT("1 A")}));
	EXPECT_EQ(U8(Condensed(Value)), "{\"a\":2}") << "a repeated name keeps its first spelling and takes the last value";
}
