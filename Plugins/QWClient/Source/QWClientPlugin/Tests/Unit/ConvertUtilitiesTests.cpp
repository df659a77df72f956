/*
 * Checks the conversions between text, bytes, gzip and condensed JSON. Byte results are compared
 * with bytes written out by hand, compressed output is unpacked again with zlib, and log lines are
 * caught by a sink that lasts as long as its object. The last test ties the JSON functions
 * together: condensing a tree directly, as text or as UTF-8 bytes, must give what MinifyJson makes
 * of the pretty text, over awkward strings, numbers and nesting depths.
 */
#include "ConvertUtilities.h"

#include "Dom/JsonObject.h"
#include "Logging/LogMacros.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <limits>
#include <random>
#include <vector>

namespace
{
	// Captures log lines for the life of the object.
	class FLogCapture
	{
	public:
		// SetSink hands back the sink it replaces, and the destructor puts that one back, so
		// captures can be nested if they end in reverse order. The lambda holds this, so the
		// object must stay where it was made.
		FLogCapture() { Previous = FLog::SetSink([this](const FLogMessage& Message) { Lines.push_back(Message); }); }
		~FLogCapture() { FLog::SetSink(std::move(Previous)); }
		std::vector<FLogMessage> Lines;

	private:
		FLog::FSink Previous;
	};

	// Inflates exactly one gzip stream; fails the test when bytes follow it.
	std::vector<uint8> Gunzip(const TArray<uint8>& Stream)
	{
		// Zeroing the structure also selects zlib's default allocators.
		z_stream Z{};
		// Adding 16 to the window bits makes zlib accept only the gzip format, so a bare zlib or
		// deflate stream fails.
		EXPECT_EQ(inflateInit2(&Z, 16 + MAX_WBITS), Z_OK);
		Z.next_in = const_cast<Bytef*>(Stream.GetData());
		Z.avail_in = static_cast<uInt>(Stream.Num());
		std::vector<uint8> Out;
		int Result = Z_OK;
		// Runs until inflate returns something other than Z_OK. A complete stream ends with
		// Z_STREAM_END, while a truncated one ends with an error when no progress is possible, so
		// the loop can't hang.
		while (Result == Z_OK)
		{
			uint8 Chunk[4096];
			Z.next_out = Chunk;
			Z.avail_out = sizeof(Chunk);
			Result = inflate(&Z, Z_NO_FLUSH);
			// avail_out is the space left over, so the difference is what this round wrote. The
			// 70000 noise bytes come out as 17 full chunks of 4096 and one of 368.
			Out.insert(Out.end(), Chunk, Chunk + (sizeof(Chunk) - Z.avail_out));
		}
		EXPECT_EQ(Result, Z_STREAM_END);
		EXPECT_EQ(Z.avail_in, 0u) << "bytes follow the gzip stream";
		inflateEnd(&Z);
		return Out;
	}

	TArray<uint8> Bytes(std::initializer_list<uint8> List) { return TArray<uint8>(List); }
}

TEST(ConvertUtilities, StringToBytesKeepsLowByteOfEachUnitAndStopsAtLimitOrZero)
{
	struct FCase { FString Input; int32 Max; std::vector<uint8> Expected; };
	const TCHAR WithZero[] = { u'a', 0, u'b' };
	const FCase Cases[] = {
		{ TEXT("abc"), 2, { 0x61, 0x62 } },
		{ TEXT("abc"), 10, { 0x61, 0x62, 0x63 } },
		{ TEXT("\u00E9"), 10, { 0xE9 } },              // not UTF-8: one byte
		{ TEXT("\u0141x"), 10, { 0x41, 0x78 } },       // high bits are dropped
		{ FString(WithZero, 3), 10, { 0x61 } },        // stops before a zero unit
		{ TEXT(""), 10, {} },
		{ TEXT("abc"), 0, {} },
		{ TEXT("abc"), -5, {} },
	};
	for (const FCase& Case : Cases)
	{
		uint8 Buffer[16];
		// Fills the buffer with a marker byte, so that a write past the expected end can be seen.
		// The expected bytes must not reach 16, because the byte after them is read as well.
		std::fill(std::begin(Buffer), std::end(Buffer), 0xCD);
		const int32 Written = ConvertUtilities::QWStringToBytes(Case.Input, Buffer, Case.Max);
		ASSERT_EQ(Written, static_cast<int32>(Case.Expected.size())) << ToUtf8(Case.Input) << " max " << Case.Max;
		EXPECT_EQ(std::vector<uint8>(Buffer, Buffer + Written), Case.Expected);
		EXPECT_EQ(Buffer[Written], 0xCD) << "nothing may be written past the copied bytes (no terminator)";
	}
	EXPECT_EQ(ConvertUtilities::QWStringToBytes(TEXT("abc"), nullptr, 10), 0);
}

TEST(ConvertUtilities, StringToBytesArrayIsUtf8CutAtTheFirstZero)
{
	const TCHAR WithZero[] = { u'a', 0, u'b' };
	// The two units are a surrogate pair for one character: 0x10000 + (0x3D << 10) + 0x200 is
	// U+1F600, which takes four bytes in UTF-8. Encoding each unit by itself would give six.
	const TCHAR Emoji[] = { 0xD83D, 0xDE00 };
	struct FCase { FString Input; TArray<uint8> Expected; };
	const FCase Cases[] = {
		{ TEXT("\u00E9"), Bytes({ 0xC3, 0xA9 }) },
		{ FString(Emoji, 2), Bytes({ 0xF0, 0x9F, 0x98, 0x80 }) },
		{ FString(WithZero, 3), Bytes({ 0x61 }) },
		{ TEXT(""), Bytes({}) },
		{ TEXT("{\"a\":1}"), Bytes({ '{', '"', 'a', '"', ':', '1', '}' }) },
	};
	for (const FCase& Case : Cases)
	{
		const TArray<uint8> Actual = ConvertUtilities::QWStringToBytesArray(Case.Input);
		EXPECT_EQ(std::vector<uint8>(Actual.GetData(), Actual.GetData() + Actual.Num()),
			std::vector<uint8>(Case.Expected.GetData(), Case.Expected.GetData() + Case.Expected.Num()));
	}
}

TEST(ConvertUtilities, BytesToStringDecodesAllBytesAsUtf8)
{
	EXPECT_TRUE(ConvertUtilities::QWBytesToString(Bytes({ 0xC3, 0xA9 })).Equals(FString(TEXT("\u00E9")), ESearchCase::CaseSensitive));
	EXPECT_TRUE(ConvertUtilities::QWBytesToString(TArray<uint8>()).IsEmpty());
	// The invalid byte becomes one replacement character, and the letters around it survive.
	EXPECT_TRUE(ConvertUtilities::QWBytesToString(Bytes({ 'a', 0xFF, 'b' })).Equals(FString(TEXT("a\uFFFDb")), ESearchCase::CaseSensitive));

	// This direction keeps zeros, while QWStringToBytesArray stops at the first one, so a round
	// trip holds only for text without zeros.
	const FString Decoded = ConvertUtilities::QWBytesToString(Bytes({ 'a', 0, 'b' }));
	ASSERT_EQ(Decoded.Len(), 3) << "every byte is decoded, zeros included";
	EXPECT_EQ(Decoded[1], 0);

	// The five units cover UTF-8 lengths of one, two, three and four bytes, the last from a
	// surrogate pair, so 10 bytes make the trip.
	const TCHAR Text[] = { u'x', 0x00E9, 0x20AC, 0xD83D, 0xDE00 };
	const FString Original(Text, 5);
	EXPECT_TRUE(ConvertUtilities::QWBytesToString(ConvertUtilities::QWStringToBytesArray(Original)).Equals(Original, ESearchCase::CaseSensitive));
}

TEST(ConvertUtilities, CompressBytesGivesExactlyOneGzipStreamOfTheInput)
{
	// The fixed seed gives the same noise in each run, so a failure can be repeated. Noise hardly
	// compresses, which tests output about as large as the input, while the repeated text tests
	// the opposite.
	std::mt19937 Random(7);
	TArray<uint8> Noise;
	for (int I = 0; I < 70000; ++I) Noise.Add(static_cast<uint8>(Random()));
	TArray<uint8> Text;
	for (int I = 0; I < 300; ++I) Text.Append(ConvertUtilities::QWStringToBytesArray(TEXT("{\"service\":\"entity\",\"operation\":\"READ\"},")));

	const TArray<uint8> One = Bytes({ 'x' });

	for (const TArray<uint8>* Input : std::initializer_list<const TArray<uint8>*>{ &Text, &Noise, &One })
	{
		const TArray<uint8> Compressed = ConvertUtilities::CompressBytes(*Input, false);
		// Fatal, because the next two lines read the gzip signature bytes 1F 8B by index.
		ASSERT_GE(Compressed.Num(), 2);
		EXPECT_EQ(Compressed[0], 0x1F);
		EXPECT_EQ(Compressed[1], 0x8B);
		EXPECT_EQ(Gunzip(Compressed), std::vector<uint8>(Input->GetData(), Input->GetData() + Input->Num()));
	}
	// The text is 300 copies of 40 bytes, 12000 in all, so the compressed form must stay below
	// 3000. Output that was merely stored would fail.
	EXPECT_LT(ConvertUtilities::CompressBytes(Text, false).Num(), Text.Num() / 4);
}

TEST(ConvertUtilities, CompressBytesLogsSuccessOnlyWhenAskedAndNothingForEmptyInput)
{
	FLogCapture Capture;
	EXPECT_EQ(ConvertUtilities::CompressBytes(TArray<uint8>(), true).Num(), 0);
	EXPECT_TRUE(Capture.Lines.empty());

	ConvertUtilities::CompressBytes(Bytes({ 1, 2, 3 }), false);
	EXPECT_TRUE(Capture.Lines.empty());

	ConvertUtilities::CompressBytes(Bytes({ 1, 2, 3 }), true);
	ASSERT_EQ(Capture.Lines.size(), 1u);
	EXPECT_EQ(Capture.Lines[0].Category, FString(TEXT("LogTemp")));
	EXPECT_EQ(Capture.Lines[0].Verbosity, ELogVerbosity::Log);
	EXPECT_TRUE(Capture.Lines[0].Message.Equals(FString(TEXT("Compress using GZIP successful")), ESearchCase::CaseSensitive));

	// At Warning the category drops lines of level Log, so the count stays at 1 although logging
	// is asked for. The level is shared by the whole process and has to be reset for later tests.
	LogTemp.SetVerbosity(ELogVerbosity::Warning);
	ConvertUtilities::CompressBytes(Bytes({ 1, 2, 3 }), true);
	LogTemp.ResetVerbosity();
	EXPECT_EQ(Capture.Lines.size(), 1u);
}

TEST(ConvertUtilities, MinifyJsonCondensesObjectsAndReturnsAnythingElseUnchanged)
{
	const FString Spread = TEXT("{\n\t\"service\" :  \"a b\",\r\n  \"n\": [ 1, 2.5 ,-3 ],\n\t\"o\": { \"t\": true, \"z\": null }\n}\n");
	EXPECT_TRUE(ConvertUtilities::MinifyJson(Spread).Equals(FString(TEXT(R"({"service":"a b","n":[1,2.5,-3],"o":{"t":true,"z":null}})")), ESearchCase::CaseSensitive))
		<< ToUtf8(ConvertUtilities::MinifyJson(Spread));

	// Valid JSON is returned as it came too when its top level isn't one object: the array and the
	// number keep their spaces. The trailing comma and the second object make the other texts
	// invalid as a single document.
	const FString Unchanged[] = { TEXT(" [1, 2] "), TEXT("{\"a\": 1,}"), TEXT(""), TEXT("  42 "), TEXT("{\"a\":1} {\"b\":2}") };
	for (const FString& Text : Unchanged)
	{
		EXPECT_TRUE(ConvertUtilities::MinifyJson(Text).Equals(Text, ESearchCase::CaseSensitive)) << ToUtf8(Text);
	}
}

namespace
{
	FString PrettyOf(const TSharedRef<FJsonObject>& Object)
	{
		FString Text;
		FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Text));
		return Text;
	}

	// An object holding Depth levels of arrays and objects in turn, with a string at the bottom.
	TSharedRef<FJsonObject> Nested(int32 Depth)
	{
		// Builds from the inside out, and the root counts as one level, which is why the loop
		// starts at 1. Nested(3) first wraps the string in an array, then that in an object, and
		// gives {"deep":{"k":["bottom"]}}.
		TSharedPtr<FJsonValue> Value = MakeShared<FJsonValueString>(TEXT("bottom"));
		for (int32 Level = 1; Level < Depth; ++Level)
		{
			if (Level % 2)
			{
				Value = MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{ Value });
			}
			else
			{
				TSharedRef<FJsonObject> Inner = MakeShared<FJsonObject>();
				Inner->SetField(TEXT("k"), Value);
				Value = MakeShared<FJsonValueObject>(Inner.ToSharedPtr());
			}
		}
		TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
		Root->SetField(TEXT("deep"), Value);
		return Root;
	}
}

// The packet body is written condensed from the tree, as text and straight as UTF-8 bytes; it must
// be the very text (and its bytes) that condensing the pretty text gives, also where the reader
// would refuse or change what the writer wrote.
TEST(ConvertUtilities, CondenseJsonWritesWhatMinifyJsonMakesOfThePrettyText)
{
	std::vector<std::pair<const char*, TSharedRef<FJsonObject>>> Cases;
	auto Add = [&Cases](const char* Name, const TFunction<void(FJsonObject&)>& Fill)
	{
		TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Fill(*Object);
		Cases.emplace_back(Name, Object);
	};
	Add("empty", [](FJsonObject&) {});
	Add("escapes", [](FJsonObject& O) {
		O.SetStringField(TEXT("s"), FString(TEXT("q\"b\\s/ \n\r\t\b\f")) + FString(1, u"\u0001") + FString(1, u"\u001f"));
		O.SetStringField(TEXT(""), TEXT("empty key"));
		// The length is passed so that the zero in the middle stays part of the string.
		O.SetStringField(TEXT("zero"), FString(3, u"a\0b"));
	});
	Add("non-ASCII", [](FJsonObject& O) {
		O.SetStringField(TEXT("accents"), FString(u"\u00e9t\u00e9 \u4e2d"));
		O.SetStringField(TEXT("pair"), FString(u"\U0001F600"));
		// Half of a surrogate pair on its own has no valid UTF-8 form, so the text and byte
		// writers must agree on what to do with it.
		const TCHAR High[] = { u'a', static_cast<TCHAR>(0xD800), u'b' };
		const TCHAR Low[] = { static_cast<TCHAR>(0xDC00) };
		O.SetStringField(TEXT("high alone"), FString(3, High));
		O.SetStringField(TEXT("low alone"), FString(1, Low));
	});
	Add("numbers", [](FJsonObject& O) {
		// These include negative zero, the smallest and largest doubles, and 9007199254740993,
		// which a double rounds to 9007199254740992. NaN and the infinities have no JSON form, so
		// here the reader may refuse what was written.
		const double Values[] = { 0.0, -0.0, 0.1, -3.0, 1e300, 1.5e-300, 5e-324, 123456789012345678.0, 9007199254740993.0,
			std::numeric_limits<double>::max(), std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
			-std::numeric_limits<double>::infinity() };
		TArray<TSharedPtr<FJsonValue>> Numbers;
		for (double Value : Values) Numbers.Add(MakeShared<FJsonValueNumber>(Value));
		O.SetArrayField(TEXT("n"), Numbers);
	});
	Add("kinds and order", [](FJsonObject& O) {
		O.SetBoolField(TEXT("b"), true);
		O.SetField(TEXT("z"), MakeShared<FJsonValueNull>());
		O.SetArrayField(TEXT("empty"), {});
		O.SetObjectField(TEXT("o"), MakeShared<FJsonObject>());
		O.SetStringField(TEXT("Key"), TEXT("first"));
		// Keys are compared without regard to case, so this replaces the value set under Key and
		// adds no second field.
		O.SetStringField(TEXT("key"), TEXT("replaces, in the first one's place"));
	});
	// Neighbouring depths such as 500 and 501, or 511 to 513, are tried so that the functions
	// can't differ by one level unnoticed.
	for (int32 Depth : { 100, 500, 501, 511, 512, 513, 520, 700 })
	{
		Cases.emplace_back("nesting", Nested(Depth));
	}

	for (const auto& [Name, Object] : Cases)
	{
		// The slower way round, through pretty text and the parser, serves as the reference. Where
		// the parser refuses the text, the reference is the pretty text itself, and the direct
		// writers have to match that too.
		const FString Expected = ConvertUtilities::MinifyJson(PrettyOf(Object));
		const FString Condensed = ConvertUtilities::CondenseJson(Object);
		EXPECT_TRUE(Condensed.Equals(Expected, ESearchCase::CaseSensitive)) << Name << ": " << ToUtf8(Condensed).substr(0, 200);
		EXPECT_EQ(ConvertUtilities::QWStringToBytesArray(Condensed), ConvertUtilities::QWStringToBytesArray(Expected)) << Name;
		// The body as it is sent: those bytes, written straight from the tree.
		EXPECT_EQ(ConvertUtilities::CondenseJsonToUtf8(Object), ConvertUtilities::QWStringToBytesArray(Expected)) << Name;
	}
}
