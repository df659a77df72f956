/*
 * Checks the MD5, Base64 and GUID code against published vectors, hand-worked values and malformed
 * input. The tests mostly run in both directions, encoding or formatting a value and then decoding
 * or parsing it back. Failed decodes and parses are given a prefilled output, to show that it is
 * left as it was. Two tests use random data: one for buffers of several megabytes, the other for
 * the quality of new GUIDs.
 */
#include "CoreMinimal.h"
#include "Misc/Base64.h"
#include "Misc/Guid.h"
#include "Misc/SecureHash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>

namespace
{
	TArray<uint8> BytesOf(const std::string& S)
	{
		return TArray<uint8>(reinterpret_cast<const uint8*>(S.data()), static_cast<int32>(S.size()));
	}
}

// RFC 1321, appendix A.5.
TEST(MD5Tests, MatchesTheReferenceSuite)
{
	struct FCase { const char* Input; const char* Digest; };
	// The lengths matter as well. The 62-byte message leaves no room in its 64-byte block for the
	// padding and the length, so a second block is needed, and the 80-byte message already fills
	// more than one block by itself.
	const FCase Cases[] = {
		{"", "d41d8cd98f00b204e9800998ecf8427e"},
		{"a", "0cc175b9c0f1b6a831c399e269772661"},
		{"abc", "900150983cd24fb0d6963f7d28e17f72"},
		{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
		{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
		{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
		{"12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57edf4a22be3c955ac49da2e2107b67a"},
	};
	for (const FCase& C : Cases)
	{
		const FString Expected(C.Digest);
		EXPECT_TRUE(FMD5::HashAnsiString(*FString(C.Input)).Equals(Expected, ESearchCase::CaseSensitive)) << C.Input;
		EXPECT_TRUE(FMD5::HashBytes(reinterpret_cast<const uint8*>(C.Input), std::strlen(C.Input)).Equals(Expected, ESearchCase::CaseSensitive)) << C.Input;

		// The same digest when the message arrives in pieces, and Final leaves
		// the object ready for the next message.
		FMD5 Md5;
		// An unrelated message is digested first. If Final did not reset the state, these 7 bytes
		// would change the digest of the real input.
		Md5.Update(reinterpret_cast<const uint8*>("garbage"), 7);
		uint8 Ignored[16];
		Md5.Final(Ignored);
		const size_t Len = std::strlen(C.Input);
		// Pieces of 7 bytes do not line up with 64-byte blocks, so one piece straddles the
		// boundary in the longest case. Those 80 bytes arrive as 11 pieces of 7 and a last one of
		// 3. For the empty input Update is not called at all.
		for (size_t Pos = 0; Pos < Len; Pos += 7) Md5.Update(reinterpret_cast<const uint8*>(C.Input) + Pos, std::min<size_t>(7, Len - Pos));
		uint8 Digest[16];
		Md5.Final(Digest);
		FString Hex;
		for (uint8 B : Digest) Hex += FString::Printf(TEXT("%02x"), B);
		EXPECT_TRUE(Hex.Equals(Expected, ESearchCase::CaseSensitive)) << C.Input;
	}
	// HashAnsiString digests the UTF-8 bytes of the text.
	const uint8 EAcute[] = {0xC3, 0xA9};
	EXPECT_TRUE(FMD5::HashAnsiString(TEXT("\u00e9")).Equals(FMD5::HashBytes(EAcute, 2), ESearchCase::CaseSensitive));
}

// RFC 4648, section 10.
TEST(Base64Tests, EncodesAndDecodesTheReferenceVectors)
{
	struct FCase { const char* Plain; const char* Encoded; };
	// Lengths 0 to 6 cover each remainder of a division by 3, and so each amount of padding: none,
	// one or two equals signs.
	const FCase Cases[] = {
		{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
	};
	for (const FCase& C : Cases)
	{
		const FString Encoded = FBase64::Encode(BytesOf(C.Plain));
		EXPECT_TRUE(Encoded.Equals(FString(C.Encoded), ESearchCase::CaseSensitive)) << C.Plain;
		// The size is 4 characters for each started group of 3 bytes, so 4 bytes need 8
		// characters.
		EXPECT_EQ(FBase64::GetEncodedDataSize(std::strlen(C.Plain)), static_cast<uint64>(std::strlen(C.Encoded)));
		TArray<uint8> Decoded;
		ASSERT_TRUE(FBase64::Decode(FString(C.Encoded), Decoded)) << C.Encoded;
		EXPECT_EQ(Decoded, BytesOf(C.Plain));
		// The form without padding decodes to the same bytes.
		FString Unpadded = FString(C.Encoded).Replace(TEXT("="), TEXT(""));
		ASSERT_TRUE(FBase64::Decode(Unpadded, Decoded)) << C.Encoded;
		EXPECT_EQ(Decoded, BytesOf(C.Plain));
	}
	FString Text;
	// The text overloads go through UTF-8: this character is the bytes C3 A9, whose 16 bits fill
	// three symbols and leave one for padding.
	ASSERT_TRUE(FBase64::Decode(FString(TEXT("w6k=")), Text));
	EXPECT_TRUE(Text.Equals(TEXT("\u00e9"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(FBase64::Encode(FString(TEXT("\u00e9"))).Equals(TEXT("w6k="), ESearchCase::CaseSensitive));
}

TEST(Base64Tests, RejectsMalformedText)
{
	// A single symbol carries only 6 bits, less than a byte. The others have too little or too
	// much padding, padding in the wrong place, or a space, line break or other character outside
	// the alphabet.
	const char16_t* const Bad[] = {
		u"Z", u"Zg=", u"Zm9v YmFy", u"Zg==Zg==", u"====", u"Zm9v!", u"Z===", u"Zm9vYg=\n", u"=Zg=",
	};
	for (const char16_t* Text : Bad)
	{
		TArray<uint8> Out = {42};
		EXPECT_FALSE(FBase64::Decode(FString(Text), Out)) << FTCHARToUTF8(Text).Get();
		EXPECT_EQ(Out.Num(), 1); // untouched on failure
	}
}

TEST(Base64Tests, UrlSafeAlphabetAndLargeBuffers)
{
	// Split into groups of 6 bits, these bytes give 62, 63, 62, 63, the two values on which the
	// alphabets differ.
	const uint8 Bytes[] = {0xFB, 0xFF, 0xBF};
	EXPECT_TRUE(FBase64::Encode(Bytes, 3).Equals(TEXT("+/+/"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(FBase64::Encode(Bytes, 3, EBase64Mode::UrlSafe).Equals(TEXT("-_-_"), ESearchCase::CaseSensitive));
	TArray<uint8> Out;
	EXPECT_TRUE(FBase64::Decode(FString(TEXT("-_-_")), Out, EBase64Mode::UrlSafe));
	EXPECT_EQ(Out, TArray<uint8>(Bytes, 3));
	// Each mode accepts only its own two symbols; neither decodes text written for the other.
	EXPECT_FALSE(FBase64::Decode(FString(TEXT("-_-_")), Out));
	EXPECT_FALSE(FBase64::Decode(FString(TEXT("+/+/")), Out, EBase64Mode::UrlSafe));

	// Larger than the encoder's and the decoder's internal blocks, with an
	// odd length so that the last block is padded.
	std::mt19937 Random(7);
	TArray<uint8> Large;
	// 7340033 bytes leave a remainder of 2 when divided by 3, so the text ends in one equals sign
	// and is 2446678 groups of 4 characters long, 9786712 in all.
	Large.SetNum(7 * 1024 * 1024 + 1);
	for (uint8& B : Large) B = static_cast<uint8>(Random());
	const FString Encoded = FBase64::Encode(Large);
	EXPECT_EQ(static_cast<uint64>(Encoded.Len()), FBase64::GetEncodedDataSize(static_cast<uint64>(Large.Num())));
	TArray<uint8> Decoded;
	ASSERT_TRUE(FBase64::Decode(Encoded, Decoded));
	// Comparing inside EXPECT_TRUE keeps a failure from printing the contents of both arrays.
	EXPECT_TRUE(Decoded == Large);
}

TEST(GuidTests, FormatsParsesAndKeepsItsLayout)
{
	// The hyphens do not follow the four parts: the second part, 89ABCDEF, is split into 89AB and
	// CDEF, and the third starts the group 0F1E.
	const FGuid Guid(0x01234567u, 0x89ABCDEFu, 0x0F1E2D3Cu, 0x4B5A6978u);
	struct FCase { EGuidFormats Format; const char16_t* Text; };
	const FCase Cases[] = {
		{EGuidFormats::Digits, u"0123456789ABCDEF0F1E2D3C4B5A6978"},
		{EGuidFormats::DigitsLower, u"0123456789abcdef0f1e2d3c4b5a6978"},
		{EGuidFormats::DigitsWithHyphens, u"01234567-89AB-CDEF-0F1E-2D3C4B5A6978"},
		{EGuidFormats::DigitsWithHyphensLower, u"01234567-89ab-cdef-0f1e-2d3c4b5a6978"},
		{EGuidFormats::DigitsWithHyphensInBraces, u"{01234567-89AB-CDEF-0F1E-2D3C4B5A6978}"},
		{EGuidFormats::DigitsWithHyphensInParentheses, u"(01234567-89AB-CDEF-0F1E-2D3C4B5A6978)"},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_TRUE(Guid.ToString(C.Format).Equals(FString(C.Text), ESearchCase::CaseSensitive)) << FTCHARToUTF8(C.Text).Get();
		FGuid Parsed;
		EXPECT_TRUE(FGuid::Parse(FString(C.Text), Parsed));
		EXPECT_EQ(Parsed, Guid);
		// Equal GUIDs must hash alike, or a lookup in a hashed container would miss them.
		EXPECT_EQ(GetTypeHash(Parsed), GetTypeHash(Guid));
	}
	EXPECT_TRUE(Guid.ToString().Equals(TEXT("0123456789ABCDEF0F1E2D3C4B5A6978"), ESearchCase::CaseSensitive));

	// In order: no text, one digit short, a letter that is not hexadecimal, an underscore for a
	// hyphen, brackets that do not match, and a hyphen one place early. The last starts with a
	// plus sign, which an ordinary number parser would accept.
	const char16_t* const Bad[] = {
		u"", u"0123456789ABCDEF0F1E2D3C4B5A697", u"0123456789ABCDEF0F1E2D3C4B5A697G",
		u"01234567-89AB-CDEF-0F1E_2D3C4B5A6978", u"{01234567-89AB-CDEF-0F1E-2D3C4B5A6978)", u"0123456-789AB-CDEF-0F1E-2D3C4B5A6978",
		u"+1234567-89AB-CDEF-0F1E-2D3C4B5A6978",
	};
	for (const char16_t* Text : Bad)
	{
		FGuid Out(1, 2, 3, 4);
		EXPECT_FALSE(FGuid::Parse(FString(Text), Out)) << FTCHARToUTF8(Text).Get();
		EXPECT_EQ(Out, FGuid(1, 2, 3, 4));
	}

	// Four 32-bit parts, A to D, each in the machine's (little-endian) byte order.
	uint8 Bytes[16];
	// Copies the raw memory, so this also fails if the members are reordered. The first part,
	// 01234567, is stored lowest byte first as 67 45 23 01.
	std::memcpy(Bytes, &Guid, 16);
	const uint8 Expected[16] = {0x67, 0x45, 0x23, 0x01, 0xEF, 0xCD, 0xAB, 0x89, 0x3C, 0x2D, 0x1E, 0x0F, 0x78, 0x69, 0x5A, 0x4B};
	EXPECT_EQ(std::memcmp(Bytes, Expected, 16), 0);

	FGuid Copy = Guid;
	EXPECT_TRUE(Copy.IsValid());
	Copy.Invalidate();
	EXPECT_FALSE(Copy.IsValid());
	EXPECT_EQ(Copy, FGuid());
}

TEST(GuidTests, NewGuidsAreRandomInEveryBit)
{
	std::set<std::u16string> Seen;
	// AnyOne collects bits by OR and starts at zero; AllOne collects by AND and starts with all
	// bits set. Neither starting value affects the result.
	uint32 AnyOne[4] = {0, 0, 0, 0};
	uint32 AllOne[4] = {~0u, ~0u, ~0u, ~0u};
	for (int32 I = 0; I < 2000; ++I)
	{
		const FGuid Guid = FGuid::NewGuid();
		ASSERT_TRUE(Guid.IsValid());
		const FString Text = Guid.ToString(EGuidFormats::DigitsWithHyphens);
		ASSERT_EQ(Text.Len(), 36);
		for (int32 P = 0; P < 36; ++P)
		{
			const TCHAR C = Text[P];
			// 32 digits and 4 hyphens make the 36 characters; the hyphens follow 8, 12, 16 and 20
			// digits.
			if (P == 8 || P == 13 || P == 18 || P == 23) ASSERT_EQ(C, u'-');
			else ASSERT_TRUE((C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'F')) << FTCHARToUTF8(*Text).Get();
		}
		Seen.insert(Text.ToStdU16());
		for (int32 Part = 0; Part < 4; ++Part)
		{
			AnyOne[Part] |= Guid[Part];
			AllOne[Part] &= Guid[Part];
		}
	}
	// The set drops duplicates, so a full count means no GUID came up twice.
	EXPECT_EQ(Seen.size(), 2000u);
	// No bit is fixed: every bit was 1 in some GUID and 0 in another.
	for (int32 Part = 0; Part < 4; ++Part)
	{
		// Over 2000 random draws, the chance that a free bit never changes is negligible. GUIDs
		// with fixed version bits, as in the standard version 4 layout, would fail here.
		EXPECT_EQ(AnyOne[Part], ~0u) << Part;
		EXPECT_EQ(AllOne[Part], 0u) << Part;
	}
}
