// The INI line rules and the masked-value format.

#include <gtest/gtest.h>

#include <string>

#include "NativeConfigInternal.h"

namespace quarrow::native_detail {
namespace {

using Sections = decltype(ParsedIni::sections);

TEST(QuarrowNativeIni, LineRules) {
  const struct {
    const char* name;
    // A std::string rather than a C string, so that the NUL case can carry all its 14 bytes; a
    // plain literal would end at the first NUL.
    std::string text;
    Sections expected;
  } cases[] = {
      {"entries before a header belong to the empty section",
       "a = 1\n[s]\nb=2", {{"", {{"a", "1"}}}, {"s", {{"b", "2"}}}}},
      {"CRLF, tabs and blanks are trimmed", "[s]\r\n\t key \t=\t value \r\n", {{"s", {{"key", "value"}}}}},
      {"comments, indented too; other lines without '=' ignored",
       "[s]\n# a = 1\n  ; b = 2\n\t#c=3\njust words\nd=4", {{"s", {{"d", "4"}}}}},
      {"section names are exact and untrimmed", "[ s ]\na=1\n[S]\nb=2\n[]\nc=3",
       {{" s ", {{"a", "1"}}}, {"S", {{"b", "2"}}}, {"", {{"c", "3"}}}}},
      {"a header without entries makes no section", "[empty]\n[s]\na=1\n[trailing]\n", {{"s", {{"a", "1"}}}}},
      {"the last value wins", "[s]\na=1\nb=2\na=3", {{"s", {{"a", "3"}, {"b", "2"}}}}},
      {"a repeated header continues its section", "[s]\na=1\n[t]\nb=2\n[s]\nc=3\na=4",
       {{"s", {{"a", "4"}, {"c", "3"}}}, {"t", {{"b", "2"}}}}},
      {"value runs to the line end; cut at the first '='", "[s]\nurl = http://h/p;q=1 # x\n",
       {{"s", {{"url", "http://h/p;q=1 # x"}}}}},
      {"empty key and value are stored", "[s]\n=\nk=\n=v", {{"s", {{"", "v"}, {"k", ""}}}}},
      {"only space, tab, CR and LF are blanks", "[s]\n\va=1\f\n", {{"s", {{"\va", "1\f"}}}}},
      {"an unclosed bracket line is an entry", "[s=1\n", {{"", {{"[s", "1"}}}}},
      {"NUL bytes are ordinary bytes", std::string("[s]\na=x\0y\n\0b=2", 14),
       {{"s", {{"a", std::string("x\0y", 3)}, {std::string("\0b", 2), "2"}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole container is compared, so a surplus section or entry fails the case just as a
    // missing one does.
    EXPECT_EQ(ParseIniText(c.text).sections, c.expected);
  }
}

TEST(QuarrowNativeIni, FindIniValueGivesEmptyForMissingSectionOrKey) {
  const ParsedIni ini = ParseIniText("[s]\na=1\n");
  EXPECT_EQ(FindIniValue(ini, "s", "a"), "1");
  // A missing key reads the same as a key stored with an empty value, so callers cannot tell the
  // two apart from this result.
  EXPECT_EQ(FindIniValue(ini, "s", "b"), "");
  EXPECT_EQ(FindIniValue(ini, "t", "a"), "");
  // Lookups are case-sensitive for the section here and for the key below, matching the parser,
  // which keeps names exactly as written.
  EXPECT_EQ(FindIniValue(ini, "S", "a"), "");
  EXPECT_EQ(FindIniValue(ini, "s", "A"), "");
}

// Copies by iterator range, so NUL bytes in the decoded data are kept and take part in the
// comparison.
std::string Text(const SecureBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A well-formed value is two hex strings of equal length around a ':', and both may be empty.
// Digits of either case decode alike: "aBcD:EfaB" gives the bytes ab cd and ef ab.
TEST(QuarrowNativeIni, MaskedValueForm) {
  const struct {
    const char* value;
    bool well_formed;
    std::string data;
    std::string salt;
  } cases[] = {
      {":", true, "", ""},
      {"41:42", true, "A", "B"},
      {"aBcD:EfaB", true, "\xab\xcd", "\xef\xab"},
      {"", false, "", ""},
      {"4142", false, "", ""},
      {"414:42", false, "", ""},     // three data digits
      {"41:4", false, "", ""},       // one salt digit
      {"4142:43", false, "", ""},    // lengths differ
      {"41:42:43", false, "", ""},   // cut at the first ':'; "42:43" is no hex
      {"4g:42", false, "", ""},
      {"41 :42", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    SecureBytes data(3, 0x55);  // stale bytes must not survive a failed split
    SecureBytes salt(3, 0x55);
    EXPECT_EQ(SplitMaskedValue(c.value, data, salt), c.well_formed);
    // On failure both outputs must be empty, even if one half was fine by itself: in "41:4" the
    // data half would decode to "A", yet nothing of it may be handed out.
    EXPECT_EQ(Text(data), c.data);
    EXPECT_EQ(Text(salt), c.salt);
  }
}

TEST(QuarrowNativeIni, HexDecodeAcceptsEitherCaseAndRejectsOddOrForeignDigits) {
  // The expected string needs its length spelled out, since its first byte is NUL.
  EXPECT_EQ(Text(HexDecode("00ff7FaA")), std::string("\x00\xff\x7f\xaa", 4));
  EXPECT_EQ(HexDecode("00FF7faa"), HexDecode("00ff7FAA"));
  // Bad input yields nothing rather than the part decoded so far: "abc" begins with the whole pair
  // "ab". The next two have an even length and fail on the 'x' and on the blank.
  EXPECT_TRUE(HexDecode("abc").empty());
  EXPECT_TRUE(HexDecode("0x12").empty());
  EXPECT_TRUE(HexDecode("12 3").empty());
}

}  // namespace
}  // namespace quarrow::native_detail
