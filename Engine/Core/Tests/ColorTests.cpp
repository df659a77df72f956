/*
 * Tests FColor: how FromHex parses text, in which order the channels lie in memory, and what the
 * constructors fill in. The parsing test walks a table of texts and expected colours, and the
 * stream operator makes a failed comparison print readable channels.
 */
#include "CoreMinimal.h"
#include "Math/Color.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

static std::ostream& operator<<(std::ostream& Out, const FColor& Color)
{
	// The casts matter: uint8 is a character type to a stream and would print as a glyph.
	return Out << "(R=" << int(Color.R) << " G=" << int(Color.G) << " B=" << int(Color.B) << " A=" << int(Color.A) << ")";
}

TEST(ColorTests, FromHexReadsTheThreeFormsWithOrWithoutAHash)
{
	// One emoji as its two UTF-16 units, then F. There is no terminator, so the string is built
	// with an explicit length of 3 and takes the three-digit form.
	const TCHAR Emoji[] = { 0xD83D, 0xDE00, u'F' };
	struct FCase { FString Text; FColor Expected; };
	const FCase Cases[] = {
		{ TEXT("#FF8000"), FColor(255, 128, 0, 255) },
		{ TEXT("ff8000"), FColor(255, 128, 0, 255) },
		{ TEXT("#F80"), FColor(255, 136, 0, 255) },     // each digit doubled
		{ TEXT("aBc"), FColor(0xAA, 0xBB, 0xCC, 255) },
		{ TEXT("#11223344"), FColor(0x11, 0x22, 0x33, 0x44) },
		{ TEXT("000000"), FColor(0, 0, 0, 255) },         // opaque black, not the failure value
		// Characters that are not hex digits count as 0.
		{ TEXT("GG00zz"), FColor(0, 0, 0, 255) },
		{ TEXT("#Z1F"), FColor(0x00, 0x11, 0xFF, 255) },
		{ TEXT("##12"), FColor(0x00, 0x11, 0x22, 255) },  // only one '#' is skipped
		{ FString(Emoji, 3), FColor(0, 0, 0xFF, 255) },  // a surrogate pair is two non-digits
		// Any other length is the failure value, transparent black.
		{ TEXT(""), FColor(0, 0, 0, 0) },
		{ TEXT("#"), FColor(0, 0, 0, 0) },
		{ TEXT("#12"), FColor(0, 0, 0, 0) },
		{ TEXT("1234"), FColor(0, 0, 0, 0) },
		{ TEXT("#12345"), FColor(0, 0, 0, 0) },
		{ TEXT("1234567"), FColor(0, 0, 0, 0) },
		{ TEXT("123456789"), FColor(0, 0, 0, 0) },
		{ TEXT(" #FFF"), FColor(0, 0, 0, 0) },
		{ TEXT("#FFFFFF "), FColor(0, 0, 0, 0) },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FColor::FromHex(Case.Text), Case.Expected) << TCHAR_TO_UTF8(*Case.Text);
	}
}

TEST(ColorTests, ChannelsLieInMemoryAsBlueGreenRedAlpha)
{
	const FColor Color(1, 2, 3, 4);
	uint8 Bytes[4];
	// Guards the copy below: with padding or a wider channel, four bytes would not cover the
	// colour.
	static_assert(sizeof(FColor) == 4);
	std::memcpy(Bytes, &Color, 4);
	EXPECT_EQ(Bytes[0], 3);
	EXPECT_EQ(Bytes[1], 2);
	EXPECT_EQ(Bytes[2], 1);
	EXPECT_EQ(Bytes[3], 4);
	EXPECT_EQ(FColor(), FColor(ForceInit));
	EXPECT_EQ(FColor(), FColor(0, 0, 0, 0));
	// Leaving out alpha gives an opaque colour, whereas the default constructor gives transparent
	// black.
	EXPECT_NE(FColor(1, 2, 3), FColor(1, 2, 3, 4));
	EXPECT_EQ(FColor(1, 2, 3).A, 255);
}
