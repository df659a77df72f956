/*
 * Checks the engine's string layer: UTF-16 and UTF-8 conversion, case-blind comparison and
 * hashing, formatting, searching, number parsing and the string-keyed map. Short cases compare a
 * result with a literal. The long-text and map-growth tests instead build the expected value with
 * standard containers next to the engine's own and compare the two. The tests share no state, so
 * their order does not matter.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(StringTests, Utf8RoundTripAndInvalidBytes)
{
	// One character for each UTF-8 length: 1 + 1 + 1 + 2 = 5 UTF-16 units become 1 + 2 + 3 + 4 =
	// 10 bytes.
	const FString Text(TEXT("e\u00e9\u20ac\U0001F600"));
	EXPECT_EQ(Text.Len(), 5); // the emoji is a surrogate pair
	const FTCHARToUTF8 Utf8(Text);
	EXPECT_EQ(std::string(Utf8.Get()), "e\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
	EXPECT_TRUE(FString(UTF8_TO_TCHAR(Utf8.Get())).Equals(Text));

	struct FCase { const char* Bytes; const char16_t* Expected; };
	// The number of U+FFFD shows how the decoder groups bad bytes. C0 can never begin a sequence,
	// so C0 and AF are replaced one by one, while the three bytes of an encoded surrogate give a
	// single replacement.
	const FCase Cases[] = {
		{"\xC3", u"\uFFFD"},                    // truncated
		{"\xC0\xAF", u"\uFFFD\uFFFD"},          // overlong lead is invalid
		{"\xED\xA0\x80", u"\uFFFD"},            // encoded surrogate
		{"a\xFFz", u"a\uFFFDz"},                // stray byte
		{"\xE2\x82x", u"\uFFFDx"},              // broken sequence resumes at the next byte
	};
	for (const FCase& C : Cases)
	{
		EXPECT_TRUE(FString(UTF8_TO_TCHAR(C.Bytes)).Equals(FString(C.Expected))) << C.Bytes;
	}
	// An unpaired surrogate encodes as U+FFFD.
	const char16_t Lone[] = {u'a', 0xD800, u'b', 0};
	// The literal is split before "b" because a hex escape takes every hex digit that follows, and
	// b is one.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(Lone)), "a\xEF\xBF\xBD" "b");
}

// The conversions copy ASCII in blocks: a character of any other kind converts the same
// wherever it stands in a long text, before, inside or after a block, and the text after it
// converts too.
TEST(StringTests, Utf8ConversionsOfLongTextHandleOtherCharactersAnywhere)
{
	struct FCharacter { std::u16string Units; std::string Bytes; };
	const FCharacter Characters[] = {
		{u"\u00e9", "\xC3\xA9"},
		{u"\u20ac", "\xE2\x82\xAC"},
		{u"\U0001F600", "\xF0\x9F\x98\x80"},
		{std::u16string(1, static_cast<char16_t>(0xD800)), "\xEF\xBF\xBD"},
		{std::u16string(1, static_cast<char16_t>(0xDC00)), "\xEF\xBF\xBD"},
		{u"\u00e9\u00e9\u4e2d", "\xC3\xA9\xC3\xA9\xE4\xB8\xAD"},
	};
	const std::string Ascii = "The quick brown fox jumps over the lazy dog, 0123456789.";
	for (const FCharacter& C : Characters)
	{
		// The bound is inclusive, so the character is also tried after the last letter: 56 ASCII
		// characters give 57 positions.
		for (size_t At = 0; At <= Ascii.size(); ++At)
		{
			std::u16string Units(Ascii.begin(), Ascii.begin() + static_cast<std::ptrdiff_t>(At));
			Units += C.Units;
			Units.append(Ascii.begin() + static_cast<std::ptrdiff_t>(At), Ascii.end());
			const std::string Expected = Ascii.substr(0, At) + C.Bytes + Ascii.substr(At);
			const std::string Bytes = ToUtf8(FString(Units));
			ASSERT_EQ(Bytes, Expected) << "at " << At;

			// Back from bytes: what was valid comes back as it was; a lone surrogate as U+FFFD.
			const FString Back = FromUtf8(Bytes.data(), Bytes.size());
			// The emoji also consists of surrogate units, but it has two of them; the size test
			// keeps it out, since a proper pair must come back unchanged.
			const bool bLone = C.Units.size() == 1 && C.Units[0] >= 0xD800 && C.Units[0] <= 0xDFFF;
			std::u16string ExpectedBack = Units;
			// The text before the character is ASCII, one unit each, so the surrogate sits exactly
			// at index At.
			if (bLone) ExpectedBack[At] = 0xFFFD;
			ASSERT_TRUE(Back.ToStdU16() == ExpectedBack) << "at " << At;
		}
	}

	// Invalid bytes anywhere in long text decode to U+FFFD and the rest decodes on.
	for (size_t At = 0; At <= Ascii.size(); ++At)
	{
		// E2 82 lacks its third byte and is cut off by the next letter, or by FF when At is the
		// end. Either way it counts as one replacement and FF as a second.
		const std::string Bytes = Ascii.substr(0, At) + "\xE2\x82" + Ascii.substr(At) + "\xFF";
		std::u16string Expected(Ascii.begin(), Ascii.begin() + static_cast<std::ptrdiff_t>(At));
		Expected += u'\uFFFD';
		Expected.append(Ascii.begin() + static_cast<std::ptrdiff_t>(At), Ascii.end());
		Expected += u'\uFFFD';
		ASSERT_TRUE(FromUtf8(Bytes.data(), Bytes.size()).ToStdU16() == Expected) << "at " << At;
	}
}

TEST(StringTests, CaseBlindEqualityAndMapKeysKeepInsertionOrder)
{
	EXPECT_TRUE(FString(TEXT("Session")) == FString(TEXT("sESSION")));
	EXPECT_FALSE(FString(TEXT("Session")).Equals(TEXT("session"), ESearchCase::CaseSensitive));
	// Strings that compare equal must hash equal, or a hashed lookup would miss a key spelled in
	// another case.
	EXPECT_EQ(GetTypeHash(FString(TEXT("AbC"))), GetTypeHash(FString(TEXT("aBc"))));

	for (int32 Count : {3, 40}) // linear and hashed lookups
	{
		TMap<FString, int32> Map;
		for (int32 I = 0; I < Count; ++I) Map.Add(FString::Printf(TEXT("Key%d"), I), I);
		// The entry keeps its first spelling and position, which the case-sensitive loop below
		// confirms: it still expects "Key1" in second place.
		Map.Add(TEXT("KEY1"), 100); // replaces in place
		EXPECT_EQ(Map.Num(), Count);
		int32 Pos = 0;
		for (const auto& Pair : Map)
		{
			EXPECT_TRUE(Pair.Key.Equals(FString::Printf(TEXT("Key%d"), Pos), ESearchCase::CaseSensitive));
			++Pos;
		}
		ASSERT_NE(Map.Find(TEXT("key1")), nullptr);
		EXPECT_EQ(*Map.Find(TEXT("key1")), 100);
		EXPECT_EQ(Map.Remove(TEXT("KEY0")), 1);
		EXPECT_EQ(Map.Find(TEXT("Key0")), nullptr);
		// The first entry is gone by now, so this shows that entries behind a removed one can
		// still be found by key.
		EXPECT_EQ(Map.FindRef(TEXT("key2")), 2);
	}
}

TEST(StringTests, PrintfFormats)
{
	EXPECT_EQ(FString::Printf(TEXT("%d|%5d|%-3d|%03d"), 7, 42, 1, 5), FString(TEXT("7|   42|1  |005")));
	EXPECT_EQ(FString::Printf(TEXT("%s=%s"), TEXT("k"), *FString(TEXT("v"))), FString(TEXT("k=v")));
	// -5000000000 does not fit in 32 bits, so it proves that %lld reads a full 64-bit argument.
	// The double nearest to 1.005 lies slightly below it, hence 1.00 and not 1.01.
	EXPECT_EQ(FString::Printf(TEXT("%lld %u %x %.2f %%"), static_cast<int64>(-5000000000LL), 3u, 255, 1.005), FString(TEXT("-5000000000 3 ff 1.00 %")));
	// A narrow string given to %s is read as UTF-8, so C3 A9 becomes one character.
	EXPECT_EQ(FString::Printf(TEXT("%s"), "utf8 \xC3\xA9"), FString(TEXT("utf8 \u00e9")));
	EXPECT_EQ(FString::Printf(TEXT("%d %d"), 1), FString(TEXT("1 0"))); // a missing argument prints as zero
}

TEST(StringTests, SearchSplitAndPieces)
{
	const FString S(TEXT("https://host/path/dispatcherv2//"));
	EXPECT_EQ(S.Find(TEXT("/")), 6);
	// A search from the end still returns an index counted from the start.
	EXPECT_EQ(S.Find(TEXT("/"), ESearchCase::IgnoreCase, ESearchDir::FromEnd), S.Len() - 1);
	EXPECT_EQ(S.Find(TEXT("DISPATCHER"), ESearchCase::CaseSensitive), INDEX_NONE);
	FString L, R;
	ASSERT_TRUE(FString(TEXT("a=b=c")).Split(TEXT("="), &L, &R));
	EXPECT_EQ(L, FString(TEXT("a")));
	EXPECT_EQ(R, FString(TEXT("b=c")));
	ASSERT_TRUE(FString(TEXT("a=b=c")).Split(TEXT("="), &L, &R, ESearchCase::IgnoreCase, ESearchDir::FromEnd));
	EXPECT_EQ(L, FString(TEXT("a=b")));
	EXPECT_EQ(FString(TEXT("abc")).Mid(1, 100), FString(TEXT("bc")));
	// The range is clipped, not shifted: positions -2 to 0 are asked for and only position 0
	// exists, which leaves "a".
	EXPECT_EQ(FString(TEXT("abc")).Mid(-2, 3), FString(TEXT("a")));
	EXPECT_EQ(FString(TEXT("abc")).Left(-1), FString());
	EXPECT_EQ(FString(TEXT("abc")).RightChop(5), FString());
	EXPECT_EQ(FString(TEXT("  x y \t")).TrimStartAndEnd(), FString(TEXT("x y")));
	// Replace ignores case unless told otherwise, so "x" matches the capital X.
	EXPECT_EQ(FString(TEXT("aXa")).Replace(TEXT("x"), TEXT("yy")), FString(TEXT("ayya")));
	// Joining leaves exactly one slash, whether the two sides bring two, as here, or none, as in
	// the next case.
	EXPECT_EQ(FString(TEXT("dir/")) / TEXT("/file"), FString(TEXT("dir/file")));
	EXPECT_EQ(FString(TEXT("dir")) / TEXT("file"), FString(TEXT("dir/file")));
	TArray<FString> Parts;
	// The last argument drops empty pieces; the gap between the two commas would otherwise count
	// as a third.
	EXPECT_EQ(FString(TEXT("a,,b")).ParseIntoArray(Parts, TEXT(","), true), 2);
	EXPECT_EQ(FString::Join(Parts, TEXT("+")), FString(TEXT("a+b")));
}

TEST(StringTests, NumbersAndBools)
{
	EXPECT_EQ(FString::FormatAsNumber(1234567), FString(TEXT("1,234,567")));
	EXPECT_EQ(FString::FormatAsNumber(-1000), FString(TEXT("-1,000")));
	EXPECT_EQ(FString::FormatAsNumber(999), FString(TEXT("999")));
	EXPECT_EQ(FCString::Atoi(TEXT("  -42abc")), -42);
	// A number too large for int32 stops at the maximum and does not wrap round.
	EXPECT_EQ(FCString::Atoi(TEXT("99999999999")), 2147483647);
	EXPECT_EQ(FCString::Atoi(TEXT("x")), 0);
	EXPECT_TRUE(FString(TEXT("True")).ToBool());
	EXPECT_TRUE(FString(TEXT("1")).ToBool());
	EXPECT_FALSE(FString(TEXT("false")).ToBool());
	EXPECT_FALSE(FString(TEXT("0")).ToBool());
}

TEST(StringTests, MapStaysConsistentThroughGrowthAndRemoval)
{
	// Against a plain reference: insertion order, replacement in place, removal by key
	// and through an iterator, across the switch between linear and indexed lookup.
	TMap<FString, int32> Map;
	std::vector<std::pair<std::u16string, int32>> Reference;
	// An ASSERT inside the lambda leaves only the lambda. The size check therefore has to come
	// first: it ends the comparison before Reference could be indexed past its end.
	auto Check = [&]() {
		ASSERT_EQ(Map.Num(), static_cast<int32>(Reference.size()));
		size_t I = 0;
		for (const auto& Pair : Map)
		{
			EXPECT_EQ(Pair.Key.ToStdU16(), Reference[I].first);
			EXPECT_EQ(Pair.Value, Reference[I].second);
			// The upper-case lookup checks that the key index still agrees with the entry order,
			// independent of spelling.
			ASSERT_NE(Map.Find(Pair.Key.ToUpper()), nullptr);
			++I;
		}
	};
	for (int32 I = 0; I < 200; ++I)
	{
		const FString Key = FString::Printf(TEXT("k%d"), I);
		Map.Add(Key, I);
		Reference.emplace_back(Key.ToStdU16(), I);
		if (I % 7 == 3)
		{
			// Both outcomes occur. At I = 3 the key K1 exists and is replaced, while at I = 24 the
			// key K12 was removed at I = 14 and is appended in upper case.
			const FString Old = FString::Printf(TEXT("K%d"), I / 2);
			const bool bPresent = Map.Contains(Old);
			Map.Add(Old, -I); // replaces in place with the original spelling, or appends
			bool bReplaced = false;
			for (auto& Entry : Reference) { if (FString(Entry.first) == Old) { Entry.second = -I; bReplaced = true; } }
			if (!bReplaced) Reference.emplace_back(Old.ToStdU16(), -I);
			EXPECT_EQ(bPresent, bReplaced);
		}
		if (I % 5 == 4)
		{
			// The key was added two rounds earlier, so exactly one entry must go: k2 at I = 4, k7
			// at I = 9.
			const FString Gone = FString::Printf(TEXT("k%d"), I - 2);
			EXPECT_EQ(Map.Remove(Gone), 1);
			Reference.erase(std::find_if(Reference.begin(), Reference.end(), [&](const auto& E) { return FString(E.first) == Gone; }));
		}
	}
	Check();
	for (auto It = Map.CreateIterator(); It; ++It)
	{
		// After a removal the loop still runs ++It, which must land on the entry behind the
		// removed one. A skipped entry would show up in the next Check.
		if (It.Value() % 3 == 0) It.RemoveCurrent();
	}
	Reference.erase(std::remove_if(Reference.begin(), Reference.end(), [](const auto& E) { return E.second % 3 == 0; }), Reference.end());
	Check();
	EXPECT_EQ(Map.Find(TEXT("absent")), nullptr);
	TMap<FString, int32> Moved = std::move(Map);
	// A moved-from map must be empty in both its entries and its lookup, so that a search finds
	// nothing stale.
	EXPECT_EQ(Map.Num(), 0);
	EXPECT_EQ(Map.Find(TEXT("k1")), nullptr);
	EXPECT_EQ(Moved.Num(), static_cast<int32>(Reference.size()));
}
