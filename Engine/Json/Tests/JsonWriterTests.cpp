/*
 * Checks the JSON text and UTF-8 writers against exact expected output. Most tests build or parse
 * a tree, serialize it in the pretty or condensed layout and compare it as std::string. Others
 * drive a writer call by call, where a misplaced call has to show up as a false Close(). The last
 * two tests hold the byte writer to the UTF-8 form of the expected or written text, so they lean
 * on the layouts, number formats and escapes that the earlier tests pin down.
 */
#include "JsonTestHelpers.h"

#include <cmath>
#include <limits>
#include <random>

using namespace JsonTest;

namespace
{
	// Members are written in the order they are set here, and the layout test compares whole
	// documents, so reordering these calls changes its expected strings.
	TSharedRef<FJsonObject> ErrorJson(int32 Status, int32 Reason, const FString& Message)
	{
		TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetNumberField(TEXT("status"), Status);
		Object->SetNumberField(TEXT("reason_code"), Reason);
		Object->SetStringField(TEXT("statusMessage"), Message);
		Object->SetStringField(TEXT("severity"), TEXT("ERROR"));
		return Object;
	}

	// Uses the Serialize overload that takes an object directly, where Pretty() passes a value of
	// any kind.
	FString PrettyObject(const TSharedRef<FJsonObject>& Object)
	{
		FString Out;
		EXPECT_TRUE(FJsonSerializer::Serialize(Object, TJsonWriterFactory<>::Create(&Out)));
		return Out;
	}
}

TEST(JsonWriterTests, PrettyFlatObjectLayout)
{
	EXPECT_EQ(U8(PrettyObject(ErrorJson(403, 40304, TEXT("No session")))),
		"{\n\t\"status\": 403,\n\t\"reason_code\": 40304,\n\t\"statusMessage\": \"No session\",\n\t\"severity\": \"ERROR\"\n}");
	// The message mixes a quote, a backslash, a newline, a carriage return, a tab and a slash. All
	// are escaped except the slash, which is written bare.
	EXPECT_EQ(U8(PrettyObject(ErrorJson(-1, 90001, TEXT("say \"hi\"\\\nnext\r\tend/")))),
		"{\n\t\"status\": -1,\n\t\"reason_code\": 90001,\n\t\"statusMessage\": \"say \\\"hi\\\"\\\\\\nnext\\r\\tend/\",\n\t\"severity\": \"ERROR\"\n}");
	EXPECT_EQ(U8(PrettyObject(ErrorJson(900, 90001, FString()))),
		"{\n\t\"status\": 900,\n\t\"reason_code\": 90001,\n\t\"statusMessage\": \"\",\n\t\"severity\": \"ERROR\"\n}");
	EXPECT_EQ(U8(PrettyObject(MakeShared<FJsonObject>())), "{}");
}

TEST(JsonWriterTests, NestedLayoutPrettyAndCondensed)
{
	// Nonempty containers put each element on its own line, one tab per level, while empty ones
	// stay as [] or {} at any depth. The object holding "d" is an element of "c" and sits at three
	// tabs, so its member gets four.
	const TSharedPtr<FJsonValue> Value = Parse(TEXT("{\"a\":{\"b\":1,\"c\":[true,{\"d\":null},[]]},\"e\":{},\"f\":[\"x\"]}"));
	ASSERT_TRUE(Value.IsValid());
	EXPECT_EQ(U8(Pretty(Value)),
		"{\n"
		"\t\"a\": {\n"
		"\t\t\"b\": 1,\n"
		"\t\t\"c\": [\n"
		"\t\t\ttrue,\n"
		"\t\t\t{\n"
		"\t\t\t\t\"d\": null\n"
		"\t\t\t},\n"
		"\t\t\t[]\n"
		"\t\t]\n"
		"\t},\n"
		"\t\"e\": {},\n"
		"\t\"f\": [\n"
		"\t\t\"x\"\n"
		"\t]\n"
		"}");
	// This is the parsed text again, character for character, so the line also checks a round trip
	// without added blanks.
	EXPECT_EQ(U8(Condensed(Value)), "{\"a\":{\"b\":1,\"c\":[true,{\"d\":null},[]]},\"e\":{},\"f\":[\"x\"]}");
	EXPECT_EQ(U8(Pretty(Parse(TEXT("[1,[2]]")))), "[\n\t1,\n\t[\n\t\t2\n\t]\n]");
	EXPECT_EQ(U8(Pretty(Parse(TEXT("\"s\"")))), "\"s\"");
}

TEST(JsonWriterTests, NumberFormats)
{
	struct FCase { double Value; const char* Expected; };
	// Each number gets the fewest digits that read back as the same double: 1/3 needs 16, 0.1 +
	// 0.2 needs 17. In these cases 1e16 is still written out in full and 1e17 takes an exponent;
	// at the small end 0.0001 is plain and 0.00001 becomes 1e-05. The literal 9007199254740993.0
	// is already rounded to ...992 before the writer sees it. NaN and the infinities have no JSON
	// form and become null.
	const FCase Cases[] = {
		{900, "900"}, {-1, "-1"}, {0, "0"}, {-0.0, "-0"}, {90001, "90001"}, {2147483647.0, "2147483647"},
		{0.1, "0.1"}, {-0.5, "-0.5"}, {1.0 / 3.0, "0.3333333333333333"}, {0.1 + 0.2, "0.30000000000000004"}, {123.456, "123.456"}, {1700000000123.0, "1700000000123"},
		{1e21, "1e+21"}, {1.5e-7, "1.5e-07"}, {0.0001, "0.0001"}, {0.00001, "1e-05"},
		{9007199254740993.0, "9007199254740992"}, {1e16, "10000000000000000"}, {99999999999999984.0, "99999999999999984"},
		{1e17, "1e+17"}, {123456789012345680000.0, "1.2345678901234568e+20"},
		{std::numeric_limits<double>::max(), "1.7976931348623157e+308"}, {std::numeric_limits<double>::denorm_min(), "5e-324"},
		{std::numeric_limits<double>::quiet_NaN(), "null"}, {std::numeric_limits<double>::infinity(), "null"}, {-std::numeric_limits<double>::infinity(), "null"},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(U8(Condensed(MakeShared<FJsonValueNumber>(C.Value))), C.Expected) << C.Expected;
	}

	// Integers handed to the writer directly are exact, also beyond 2^53.
	FString Out;
	const TSharedRef<FCondensedJsonWriter> Writer = FCondensedFactory::Create(&Out);
	Writer->WriteArrayStart();
	// 2^53 + 1 has no double of its own and would end in 992 if it passed through one. The next
	// two values are the ends of the integer ranges: the largest uint64 does not fit an int64, so
	// it needs unsigned formatting.
	Writer->WriteValue(static_cast<int64>(9007199254740993LL));
	Writer->WriteValue(std::numeric_limits<int64>::min());
	Writer->WriteValue(std::numeric_limits<uint64>::max());
	Writer->WriteValue(-7);
	Writer->WriteArrayEnd();
	EXPECT_TRUE(Writer->Close());
	EXPECT_EQ(U8(Out), "[9007199254740993,-9223372036854775808,18446744073709551615,-7]");
}

TEST(JsonWriterTests, StringEscapes)
{
	struct FCase { FString Text; const char* Expected; };
	// There is no terminator and the zero sits in the middle, so the string below is built with an
	// explicit length of 3. The zero must come out as an escape and not end the text.
	const TCHAR Nul[] = {u'a', 0, u'b'};
	const FCase Cases[] = {
		{TEXT("\"\\"), "\"\\\"\\\\\""},
		{TEXT("\b\f\n\r\t"), "\"\\b\\f\\n\\r\\t\""},
		{TEXT("\x01\x1f\x0b"), "\"\\u0001\\u001f\\u000b\""},
		{FString(Nul, 3), "\"a\\u0000b\""},
		{TEXT("/ \x7f \u00e9 \u2028 \U0001F600"), "\"/ \x7f \xC3\xA9 \xE2\x80\xA8 \xF0\x9F\x98\x80\""},
		{TEXT("a long run of plain text before an escape\nand after it"), "\"a long run of plain text before an escape\\nand after it\""},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(U8(Condensed(MakeShared<FJsonValueString>(C.Text))), C.Expected);
	}
	// Member names are escaped the same way.
	TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetBoolField(TEXT("k\"\t"), true);
	FString Out;
	FJsonSerializer::Serialize(Object, FCondensedFactory::Create(&Out));
	EXPECT_EQ(U8(Out), "{\"k\\\"\\t\":true}");
}

TEST(JsonWriterTests, MisplacedCallsFailTheDocument)
{
	// The lambdas capture nothing, so they convert to this plain function pointer.
	struct FCase { const char* Name; void (*Write)(FCondensedJsonWriter&); };
	const FCase Cases[] = {
		{"value without name in object", [](FCondensedJsonWriter& W) { W.WriteObjectStart(); W.WriteValue(1); W.WriteObjectEnd(); }},
		{"named value in array", [](FCondensedJsonWriter& W) { W.WriteArrayStart(); W.WriteValue(TEXT("k"), 1); W.WriteArrayEnd(); }},
		{"two roots", [](FCondensedJsonWriter& W) { W.WriteValue(1); W.WriteValue(2); }},
		{"unclosed", [](FCondensedJsonWriter& W) { W.WriteObjectStart(); }},
		{"mismatched end", [](FCondensedJsonWriter& W) { W.WriteObjectStart(); W.WriteArrayEnd(); }},
		{"end without start", [](FCondensedJsonWriter& W) { W.WriteObjectEnd(); }},
		{"name without value", [](FCondensedJsonWriter& W) { W.WriteObjectStart(); W.WriteIdentifierPrefix(TEXT("k")); W.WriteObjectEnd(); }},
		{"nothing", [](FCondensedJsonWriter&) {}},
	};
	for (const FCase& C : Cases)
	{
		FString Out;
		FCondensedJsonWriter Writer(&Out);
		// Several cases end with a well-placed call after the bad one: an unnamed value in an
		// object is followed by a matching WriteObjectEnd. The nesting is then balanced again, so
		// Close() can only refuse if the writer remembers the earlier mistake.
		C.Write(Writer);
		EXPECT_FALSE(Writer.Close()) << C.Name;
	}

	// The writer appends to what the string holds; proper calls close fine.
	FString Out(TEXT(">"));
	FPrettyJsonWriter Writer(&Out);
	Writer.WriteObjectStart();
	Writer.WriteValue(TEXT("n"), 1);
	Writer.WriteArrayStart(TEXT("list"));
	Writer.WriteValue(TEXT("s"));
	Writer.WriteNull();
	Writer.WriteArrayEnd();
	// This writes the name alone, and the next call supplies its value. Ending the object here
	// instead would be the "name without value" failure above.
	Writer.WriteIdentifierPrefix(TEXT("o"));
	Writer.WriteObjectStart();
	Writer.WriteObjectEnd();
	Writer.WriteObjectEnd();
	EXPECT_TRUE(Writer.Close());
	EXPECT_EQ(U8(Out), ">{\n\t\"n\": 1,\n\t\"list\": [\n\t\t\"s\",\n\t\tnull\n\t],\n\t\"o\": {}\n}");
}

namespace
{
	// The length is passed along, so a zero byte would not cut the string short.
	std::string Bytes(const TArray<uint8>& Array) { return std::string(reinterpret_cast<const char*>(Array.GetData()), static_cast<size_t>(Array.Num())); }

	// A tree with every kind of value and the text that is hard to convert: escapes, characters
	// of two, three and four bytes, unpaired surrogates, runs longer and shorter than a block.
	TSharedRef<FJsonObject> AwkwardTree()
	{
		// No high surrogate (0xD83D) stands directly before a low one (0xDE00), so all four stay
		// unpaired. Swapping the last two units would form a valid pair and break the literal byte
		// check in the test below.
		const TCHAR Lone[] = {u'x', static_cast<TCHAR>(0xD83D), u'y', static_cast<TCHAR>(0xDE00), static_cast<TCHAR>(0xDE00), static_cast<TCHAR>(0xD83D)};
		TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetStringField(TEXT("plain"), TEXT("a run of plain ASCII text longer than one block of units"));
		Object->SetStringField(TEXT("mixed \u00e9"), TEXT("caf\u00e9 \u20ac12 \U0001F409 na\u00efve \"q\" \\ \t\x01\x1f end"));
		Object->SetStringField(TEXT("lone"), FString(6, Lone));
		Object->SetStringField(TEXT("\u4e2d\u6587"), TEXT("\u4e2d\u6587\u5b57\u7b26\u4e32\u4e2d\u6587\u5b57\u7b26\u4e32\u4e2d\u6587"));
		Object->SetStringField(TEXT("straddle"), TEXT("0123456\U0001F6000123456\u00e9012345\u00e9\U0001F600"));
		Object->SetStringField(TEXT(""), FString());
		TArray<TSharedPtr<FJsonValue>> Values;
		for (double Number : {0.0, -0.0, 1.0, -7.0, 0.1, 1e21, 1.5e-7, 123456789012345678.0, std::numeric_limits<double>::quiet_NaN()})
		{
			Values.Add(MakeShared<FJsonValueNumber>(Number));
		}
		Values.Add(MakeShared<FJsonValueBoolean>(true));
		Values.Add(MakeShared<FJsonValueNull>());
		Values.Add(MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{}));
		Values.Add(MakeShared<FJsonValueObject>(MakeShared<FJsonObject>()));
		Object->SetArrayField(TEXT("values"), Values);
		return Object;
	}
}

// The byte writer writes exactly the UTF-8 bytes of the text the text writer writes, in both
// layouts, for scalars at the root, and for the writer's own calls.
TEST(JsonWriterTests, Utf8WriterWritesTheBytesOfTheText)
{
	const TSharedRef<FJsonObject> Tree = AwkwardTree();
	FString Text;
	TArray<uint8> Utf8;
	ASSERT_TRUE(FJsonSerializer::Serialize(Tree, FCondensedFactory::Create(&Text)));
	ASSERT_TRUE(FJsonSerializer::Serialize(Tree, FCondensedJsonUtf8WriterFactory::Create(&Utf8)));
	EXPECT_EQ(Bytes(Utf8), U8(Text));
	// The comparison above would also hold if both sides treated unpaired surrogates in the same
	// unexpected way, so the bytes of "lone" are spelled out: x, U+FFFD, y, then three more
	// U+FFFD, one for each unpaired unit.
	EXPECT_NE(Bytes(Utf8).find("\"x\xEF\xBF\xBDy\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""), std::string::npos) << Bytes(Utf8);

	FString PrettyText;
	TArray<uint8> PrettyUtf8;
	ASSERT_TRUE(FJsonSerializer::Serialize(Tree, TJsonWriterFactory<>::Create(&PrettyText)));
	ASSERT_TRUE(FJsonSerializer::Serialize(Tree, TJsonWriterFactory<UTF8CHAR>::Create(&PrettyUtf8)));
	EXPECT_EQ(Bytes(PrettyUtf8), U8(PrettyText));

	// The list ends with an empty array and an empty object, so these are tried as roots along
	// with the scalars.
	for (const TSharedPtr<FJsonValue>& Scalar : Tree->GetArrayField(TEXT("values")))
	{
		TArray<uint8> Out;
		FJsonSerializer::Serialize(Scalar, FCondensedJsonUtf8WriterFactory::Create(&Out));
		EXPECT_EQ(Bytes(Out), U8(Condensed(Scalar)));
	}

	// Appended to what the array holds; the array holds exactly the text once the root is done,
	// also while the writer lives on.
	TArray<uint8> Out = {'>'};
	TJsonWriter<UTF8CHAR, TPrettyJsonPrintPolicy<UTF8CHAR>> Writer(&Out);
	Writer.WriteObjectStart();
	Writer.WriteValue(TEXT("n"), 1);
	Writer.WriteArrayStart(TEXT("list"));
	Writer.WriteValue(TEXT("s\u00e9"));
	Writer.WriteNull();
	Writer.WriteArrayEnd();
	Writer.WriteObjectEnd();
	EXPECT_TRUE(Writer.Close());
	EXPECT_EQ(Bytes(Out), ">{\n\t\"n\": 1,\n\t\"list\": [\n\t\t\"s\xC3\xA9\",\n\t\tnull\n\t]\n}");
	// The object is level 1 and the list inside it level 2. The figure is a maximum, so it stays
	// at 2 after both are closed.
	EXPECT_EQ(Writer.GetDeepestNesting(), 2);

	// A misplaced call leaves what was written before it, and nothing more.
	TArray<uint8> Failed;
	FCondensedJsonUtf8Writer Misused(&Failed);
	Misused.WriteArrayStart();
	// The check has to come before the name is written, or the output would already hold "k" after
	// the bracket.
	Misused.WriteValue(TEXT("k"), 1);
	EXPECT_FALSE(Misused.Close());
	EXPECT_EQ(Bytes(Failed), "[");
}

// Strings of every shape (escapes, text beyond ASCII, pairs and lone surrogates, at every place
// in and across the blocks the writers take at a time, and long enough to make the output grow):
// the text writer writes the escapes that each unit asks for and the byte writer the bytes of
// that text, whatever text the output held before.
TEST(JsonWriterTests, TextAndBytesAgreeOnStringsOfEveryShape)
{
	// Units and Written are matched by index, so an entry added to one needs its partner at the
	// same place in the other. A nullptr marks the surrogates, whose bytes depend on the
	// neighbour: 0xD83D followed by 0xDE00 becomes U+1F600, and otherwise each becomes U+FFFD.
	const TCHAR Units[] = {u'a', u'Z', u' ', u'/', u'"', u'\\', u'\n', u'\t', u'\x01', u'\x1f', u'\u00e9', u'\u20ac', static_cast<TCHAR>(0xD83D), static_cast<TCHAR>(0xDE00)};
	const char* const Written[] = {"a", "Z", " ", "/", "\\\"", "\\\\", "\\n", "\\t", "\\u0001", "\\u001f", "\u00e9", "\u20ac", nullptr, nullptr};
	// The seed is fixed and the raw generator output is used with %, not a library distribution,
	// so a failing round number gives the same string on every run.
	std::mt19937 Random(20240611);
	for (int32 Round = 0; Round < 4000; ++Round)
	{
		// The first half stays below 40 units, which tries many short lengths and positions; the
		// second goes up to 699 to force the output to grow.
		const size_t Length = Round < 2000 ? Random() % 40 : Random() % 700;
		FString Text;
		FString Expected = TEXT("\"");
		for (size_t Index = 0; Index < Length; ++Index)
		{
			const size_t Pick = Random() % std::size(Units);
			Text.AppendChar(Units[Pick]);
			// A surrogate goes as it is; the bytes turn unpaired ones into U+FFFD.
			Expected += Written[Pick] ? FromU8(Written[Pick]) : FString(1, &Units[Pick]);
		}
		Expected += TEXT("\"");
		// The bracket is only earlier text in the output. The writer did not open an array, so a
		// single string is a complete root and Close() succeeds.
		FString Out = TEXT("[");
		{
			FCondensedJsonWriter Writer(&Out);
			Writer.WriteValue(Text);
			ASSERT_TRUE(Writer.Close());
			ASSERT_EQ(U8(Out), "[" + U8(Expected)) << Round;
		}
		TArray<uint8> Bytes;
		// Expected is converted as a whole, not unit by unit, so surrogates that happen to be
		// drawn next to each other can join into one four-byte character, as they must in the byte
		// writer.
		ASSERT_TRUE(FJsonSerializer::Serialize(MakeShared<FJsonValueString>(Text), FCondensedJsonUtf8WriterFactory::Create(&Bytes)));
		ASSERT_EQ(std::string(reinterpret_cast<const char*>(Bytes.GetData()), static_cast<size_t>(Bytes.Num())), U8(Expected)) << Round;
	}
}
