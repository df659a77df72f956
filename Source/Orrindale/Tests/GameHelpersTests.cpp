/*
 * Calls the relay actor's text and profile id helpers and the splatter library's curve and colour
 * functions directly, and compares the results with literal tables. Relay cases share a fixture
 * that makes a new actor before each test and collects it afterwards. Library cases need no object
 * because those functions are static. Curve results are compared bit for bit, so a change in
 * rounding, operand order or the sign of zero fails a test even when the number looks the same.
 */
#include "RelayNetworkInterface.h"
#include "SplatterAnimationLibrary.h"

#include "QuarrowWrapper.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
	std::string Utf8(const FString& Text) { return std::string(TCHAR_TO_UTF8(*Text)); }

	std::vector<uint8> ToVector(const TArray<uint8>& Bytes) { return std::vector<uint8>(Bytes.GetData(), Bytes.GetData() + Bytes.Num()); }

	// Copies the representation with memcpy, because reading a float through a uint32 pointer
	// would break the aliasing rules.
	uint32 Bits(float Value)
	{
		uint32 Out;
		std::memcpy(&Out, &Value, sizeof(Out));
		return Out;
	}

	// Exact: the same bits (so -0 is not 0), or NaN for NaN.
	::testing::AssertionResult SameFloat(float Actual, float Expected)
	{
		// NaN is tested apart from the bits because the sign and payload of a computed NaN depend
		// on the hardware.
		if (std::isnan(Expected) ? std::isnan(Actual) : Bits(Actual) == Bits(Expected))
		{
			return ::testing::AssertionSuccess();
		}
		// %a writes the exact value in hexadecimal, so two floats one unit apart in the last place
		// print differently.
		char Text[96];
		std::snprintf(Text, sizeof(Text), "got %a, expected %a", static_cast<double>(Actual), static_cast<double>(Expected));
		return ::testing::AssertionFailure() << Text;
	}

	constexpr float Inf = std::numeric_limits<float>::infinity();
	constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

	class RelayHelpersTest : public ::testing::Test
	{
	protected:
		void SetUp() override { Relay = NewObject<ARelayNetworkInterface>(); }
		void TearDown() override
		{
			Relay->ConditionalBeginDestroy();
			// Collecting here also frees objects a test body made itself and only began to
			// destroy.
			CollectGarbage();
		}
		ARelayNetworkInterface* Relay = nullptr;
	};

	// Positions From..To (inclusive, counted from 1) of a text whose character at position P is
	// the unit 0x4E00 + P, so that every cut shows which positions it kept; empty when To < From.
	FString Span(int32 From, int32 To)
	{
		FString Text;
		// The longest text used has 150 units and ends at 0x4E96, far below the surrogates, so one
		// position is one TCHAR.
		for (int32 P = From; P <= To; ++P) Text.AppendChar(static_cast<TCHAR>(0x4E00 + P));
		return Text;
	}
}

TEST_F(RelayHelpersTest, StringToBytesIsUtf8UpToTheFirstZero)
{
	// A surrogate pair for U+1F600, which must become one four-byte sequence and not two
	// three-byte ones. These arrays have no terminator, so their length is passed to FString.
	const TCHAR Emoji[] = { 0xD83D, 0xDE00 };
	// The explicit length of 3 keeps the 'b' in the string, yet only the 'a' before the zero may
	// be encoded.
	const TCHAR WithZero[] = { u'a', 0, u'b' };
	// A high surrogate without its partner has no UTF-8 form and turns into U+FFFD, the bytes EF
	// BF BD.
	const TCHAR Lone[] = { 0xD800, u'x' };
	struct FCase { FString Text; std::vector<uint8> Bytes; };
	const FCase Cases[] = {
		{ TEXT("AB"), { 65, 66 } },
		{ TEXT("\u00E9"), { 0xC3, 0xA9 } },
		{ TEXT("\u0100"), { 0xC4, 0x80 } },
		{ TEXT("\u20AC"), { 0xE2, 0x82, 0xAC } },
		{ FString(Emoji, 2), { 0xF0, 0x9F, 0x98, 0x80 } },
		{ FString(Lone, 2), { 0xEF, 0xBF, 0xBD, 'x' } },
		{ FString(WithZero, 3), { 'a' } },
		{ TEXT(""), {} },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ToVector(Relay->QWStringToBytes(Case.Text)), Case.Bytes) << Utf8(Case.Text);
	}
}

TEST_F(RelayHelpersTest, BytesToStringDecodesEveryByteAsUtf8)
{
	EXPECT_EQ(Utf8(Relay->QWBytesToString(TArray<uint8>{ 195, 169 })), "\u00E9");
	EXPECT_EQ(Utf8(Relay->QWBytesToString(TArray<uint8>{ 65, 66 })), "AB");
	EXPECT_TRUE(Relay->QWBytesToString(TArray<uint8>()).IsEmpty());
	EXPECT_TRUE(Relay->QWBytesToString(TArray<uint8>{ 'a', 0xFF }).Equals(FString(TEXT("a\uFFFD")), ESearchCase::CaseSensitive));
	// Decoding keeps a zero byte and what follows it, while encoding stops there, so only texts
	// without a zero survive the round trip.
	EXPECT_EQ(Relay->QWBytesToString(TArray<uint8>{ 'a', 0, 'b' }).Len(), 3);
}

TEST_F(RelayHelpersTest, TextSentBetweenTwoPlayersArrivesUnchanged)
{
	// A second actor decodes, which shows that the bytes alone carry the text and no state of the
	// sender is needed.
	ARelayNetworkInterface* Receiver = NewObject<ARelayNetworkInterface>();
	const TCHAR Emoji[] = { 0xD83D, 0xDE00 };
	for (const FString& Text : { FString(TEXT("\u00E9")), FString(TEXT("plain ASCII {\"x\":1}")),
			 FString(TEXT("caf\u00E9 \u0100 \u20AC ")) + FString(Emoji, 2) })
	{
		const TArray<uint8> Wire = Relay->QWStringToBytes(Text);
		EXPECT_TRUE(Receiver->QWBytesToString(Wire).Equals(Text, ESearchCase::CaseSensitive)) << Utf8(Text);
	}
	// ASCII text gives one byte per character, as before.
	EXPECT_EQ(ToVector(Relay->QWStringToBytes(TEXT("{\"op\":7}"))), (std::vector<uint8>{ '{', '"', 'o', 'p', '"', ':', '7', '}' }));
	Receiver->ConditionalBeginDestroy();
}

TEST_F(RelayHelpersTest, VersionIsTheClientLibrarysForAnyWrapper)
{
	UQuarrowWrapper* Wrapper = NewObject<UQuarrowWrapper>();
	EXPECT_EQ(Utf8(Relay->GetQuarrowVersion(nullptr)), "6.1.0");
	EXPECT_EQ(Utf8(Relay->GetQuarrowVersion(Wrapper)), "6.1.0");
	Wrapper->ConditionalBeginDestroy();
}

// Positions 7 to 42 are kept, 43 to 112 are dropped and everything from 113 on is kept. A text of
// 150 units therefore gives 36 + 38 = 74 units.
TEST_F(RelayHelpersTest, ProfileIdIsCutOutOfTheTextByPosition)
{
	struct FCase { int32 Length; FString Expected; };
	const FCase Cases[] = {
		{ 41, Span(7, 41) },
		{ 42, Span(7, 42) },
		{ 80, Span(7, 42) },
		{ 112, Span(7, 42) },
		{ 113, Span(7, 42) + Span(113, 113) },
		{ 150, Span(7, 42) + Span(113, 150) },
		// Shorter texts are cut only as far as they reach.
		{ 40, Span(7, 40) },
		{ 7, Span(7, 7) },
		{ 6, FString() },
		{ 3, FString() },
		{ 0, FString() },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(Relay->GetProfileIdFromString(Span(1, Case.Length)).Equals(Case.Expected, ESearchCase::CaseSensitive)) << "length " << Case.Length;
	}

	// The prefix has 6 characters and the id 36, so the id fills positions 7 to 42. With 70
	// trailer characters the text ends at 112 and only the id is left; the 71st lands on 113 and
	// its '6' is appended.
	const FString Id(TEXT("5f1c3e2a-9b7d-4c6e-8a1f-0d2b4c6e8a1f"));
	const FString Trailer(TEXT("|0000000000111111111122222222223333333333444444444455555555556666666666"));
	ASSERT_EQ(Trailer.Len(), 71);
	EXPECT_EQ(Utf8(Relay->GetProfileIdFromString(FString(TEXT("{\"id\":")) + Id + Trailer.Left(70))), Utf8(Id));
	EXPECT_EQ(Utf8(Relay->GetProfileIdFromString(FString(TEXT("{\"id\":")) + Id + Trailer)), Utf8(Id) + "6");
}

// Apart from the sign of zero, the finite rows fit the smaller of a rising line t * (1 + b) / a
// and a falling line (2 + b) - t * (1 + b) / a. For t = 0.75, a = 1, b = 1 both give 1.5, the
// peak.
TEST(SplatterAnimationLibrary, SplatSizeRisesPeaksAndFallsInSinglePrecision)
{
	struct FCase { float T, A, B, Expected; };
	const FCase Cases[] = {
		{ 0.0f, 1.0f, 0.0f, 0.0f },
		{ 1.0f, 1.0f, 0.0f, 1.0f },
		{ 2.0f, 1.0f, 0.0f, -0.0f },           // both products equal: the falling value's -0
		{ 3.0f, 1.0f, 0.0f, -1.0f },
		{ 0.5f, 1.0f, 1.0f, 1.0f },            // rising
		{ 1.0f, 1.0f, 1.0f, 1.0f },            // falling: 3 - 2
		{ 0.75f, 1.0f, 1.0f, 1.5f },           // the peak
		{ 1.5f, 1.0f, 1.0f, -0.0f },           // back at (negative) 0 at a * (2 + b) / (1 + b)
		{ 0.7f, 0.3f, 0.1f, -0x1.ddddda0p-2f }, // rounded at every step (in double, or fused: another value)
		{ 1.0f, 0.0f, 0.0f, -Inf },            // a = 0: the falling value
		{ 0.5f, 0.0f, 1.0f, -Inf },
		{ 0.0f, 0.0f, 0.0f, NaN },             // both NaN: the rising one
		{ NaN, 1.0f, 0.0f, NaN },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(SameFloat(USplatterAnimationLibrary::SplatSizeOverTime(Case.T, Case.A, Case.B), Case.Expected))
			<< "t=" << Case.T << " a=" << Case.A << " b=" << Case.B;
	}
}

// The rows fit t / a with a floor of 0.25. 0 / 0 has to stay NaN, so the order of operands in the
// comparison with the floor matters: swapped, it could return 0.25.
TEST(SplatterAnimationLibrary, OpacityNeverDropsBelowAQuarterAndIsNotCapped)
{
	struct FCase { float T, A, Expected; };
	const FCase Cases[] = {
		{ 0.0f, 1.0f, 0.25f },
		{ 0.5f, 1.0f, 0.5f },
		{ 2.0f, 1.0f, 2.0f },
		{ 0.25f, 1.0f, 0.25f },
		{ -3.0f, 1.0f, 0.25f },
		{ 1.0f, 3.0f, 0x1.555556p-2f },
		{ 1.0f, 0.0f, Inf },
		{ 0.0f, 0.0f, NaN },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(SameFloat(USplatterAnimationLibrary::SplatOpacityOverTime(Case.T, Case.A), Case.Expected)) << "t=" << Case.T << " a=" << Case.A;
	}
}

// The rows fit 1 - (t / a)^2, so the sign of t does not matter. For the ratio 1 + 3 * 2^-23 the
// square holds a term 9 * 2^-46, which a double keeps and a float drops.
TEST(SplatterAnimationLibrary, FadeSquaresTheSingleRatioInDouble)
{
	struct FCase { float T, A, Expected; };
	const FCase Cases[] = {
		{ 0.0f, 2.0f, 1.0f },
		{ 1.0f, 2.0f, 0.75f },
		{ 2.0f, 2.0f, 0.0f },
		{ 4.0f, 2.0f, -3.0f },
		{ -4.0f, 2.0f, -3.0f },
		// The ratio is rounded to float, its square is not: both other ways give 0x1.948b10p-2.
		{ 0.7f, 0.9f, 0x1.948b0ep-2f },
		// Squared in float the small term would be lost: -0x1.8p-21.
		{ 0x1.000006p+0f, 1.0f, -0x1.800004p-21f },
		{ 1.0f, 0.0f, -Inf },
		{ 0.0f, 0.0f, NaN },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(SameFloat(USplatterAnimationLibrary::FadeOpacityOverTime(Case.T, Case.A), Case.Expected)) << "t=" << Case.T << " a=" << Case.A;
	}
}

TEST(SplatterAnimationLibrary, HexToColorIsTheEnginesColourOfTheText)
{
	for (const TCHAR* Text : { TEXT("#FF8000"), TEXT("80c0ff"), TEXT("#F80"), TEXT("#11223344"), TEXT("zz"), TEXT(""), TEXT("#"), TEXT("#12345"), TEXT("GG00zz") })
	{
		EXPECT_EQ(USplatterAnimationLibrary::HexToColor(Text), FColor::FromHex(Text)) << Utf8(Text);
	}
	// Literal colours back up the loop, which would still pass if the helper and the engine
	// changed together. In the short form each digit is doubled: F80 becomes FF, 88, 00, so green
	// is 136.
	EXPECT_EQ(USplatterAnimationLibrary::HexToColor(TEXT("#FF8000")), FColor(255, 128, 0, 255));
	EXPECT_EQ(USplatterAnimationLibrary::HexToColor(TEXT("#F80")), FColor(255, 136, 0, 255));
	EXPECT_EQ(USplatterAnimationLibrary::HexToColor(TEXT("#11223344")), FColor(0x11, 0x22, 0x33, 0x44));
	EXPECT_EQ(USplatterAnimationLibrary::HexToColor(TEXT("oops")), FColor(0, 0, 0, 0));
}
