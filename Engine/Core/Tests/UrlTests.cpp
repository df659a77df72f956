/*
 * Checks the URL helpers of FPlatformHttp: splitting a URL into parts, telling secure schemes from
 * others, and percent encoding. The tests are mainly tables of input and expected result, run in a
 * loop that names the input when a check fails. Optional results are turned into plain integers,
 * with -1 for unset, so that a table row can hold them.
 */
#include "CoreMinimal.h"
#include "GenericPlatform/GenericPlatformHttp.h"

#include <gtest/gtest.h>

namespace
{
	// Comparing as std::string makes the checks exact in case, which == on FString is not.
	std::string U8(const FString& S) { return ToUtf8(S); }
}

TEST(UrlTests, ParsesSchemeHostPortAndPath)
{
	struct FCase
	{
		const char16_t* Url;
		bool bValid;
		const char* Scheme = "";
		const char* Host = "";
		int32 Port = -1; // -1: none written
		const char* Path = "";
		const char* Query = "";
		const char* Fragment = "";
	};
	const FCase Cases[] = {
		{u"https://api.example.com/dispatcherv2", true, "https", "api.example.com", -1, "/dispatcherv2", "", ""},
		{u"HTTP://Host.Example:8080/a/b?c=d&e#frag", true, "http", "Host.Example", 8080, "/a/b", "c=d&e", "frag"},
		{u"wss://user:pw@rtt.example:443", true, "wss", "rtt.example", 443, "", "", ""},
		{u"http://[::1]:9000/x", true, "http", "::1", 9000, "/x", "", ""},
		{u"http://127.0.0.1/", true, "http", "127.0.0.1", -1, "/", "", ""},
		{u"api.example.com:8443/path", true, "", "api.example.com", 8443, "/path", "", ""},
		{u"localhost", true, "", "localhost", -1, "", "", ""},
		{u"http://example.com?q=1", true, "http", "example.com", -1, "", "q=1", ""},
		{u"http://a.example/x://y", true, "http", "a.example", -1, "/x://y", "", ""},
		{u"a/b://c", true, "", "a", -1, "/b://c", "", ""},
		{u"http://host:/p", true, "http", "host", -1, "/p", "", ""},
		{u"http://host:65535", true, "http", "host", 65535, "", "", ""},
		{u"", true, "", "", -1, "", "", ""},
		{u"http://host:65536/", false},
		{u"http://host:8a/", false},
		{u"http://host:123456/", false},
		{u"http://ho st/", false},
		{u"http://[::1/", false},
		{u"http://[::1]x/", false},
		{u"1http://x", false},
		{u"ht tp://x", false},
		{u"://x", false},
		{u"http://a:b:c/", false},
	};
	for (const FCase& C : Cases)
	{
		const std::string Name = U8(FString(C.Url));
		const TOptional<FQWUrlParts> Parts = FPlatformHttp::ParseUrl(FString(C.Url));
		// This has to be an ASSERT, because the checks below dereference Parts.
		ASSERT_EQ(Parts.IsSet(), C.bValid) << Name;
		if (!C.bValid)
		{
			EXPECT_TRUE(FPlatformHttp::GetUrlDomain(FString(C.Url)).IsEmpty()) << Name;
			continue;
		}
		EXPECT_EQ(U8(Parts->Scheme), C.Scheme) << Name;
		EXPECT_EQ(U8(Parts->Host), C.Host) << Name;
		EXPECT_EQ(Parts->Port.IsSet() ? static_cast<int32>(Parts->Port.GetValue()) : -1, C.Port) << Name;
		EXPECT_EQ(U8(Parts->Path), C.Path) << Name;
		EXPECT_EQ(U8(Parts->Query), C.Query) << Name;
		EXPECT_EQ(U8(Parts->Fragment), C.Fragment) << Name;
		EXPECT_EQ(U8(FPlatformHttp::GetUrlDomain(FString(C.Url))), C.Host) << Name;
		EXPECT_EQ(U8(FPlatformHttp::GetUrlProtocol(FString(C.Url))), C.Scheme) << Name;
	}
	EXPECT_EQ(U8(FPlatformHttp::ParseUrl(FString(TEXT("wss://user:pw@h:1")))->UserInfo), "user:pw");
	// The two flags add the query and the fragment together with their "?" and "#"; by default the
	// path comes back alone.
	EXPECT_EQ(U8(FPlatformHttp::GetUrlPath(FString(TEXT("http://h/p?q#f")), true, true)), "/p?q#f");
	EXPECT_EQ(U8(FPlatformHttp::GetUrlPath(FString(TEXT("http://h/p?q#f")))), "/p");
	// An unwritten port stays unset; the scheme's usual port is not filled in.
	EXPECT_FALSE(FPlatformHttp::GetUrlPort(FString(TEXT("http://h/"))).IsSet());
}

TEST(UrlTests, SecureProtocols)
{
	struct FCase { const char16_t* Url; int32 Expected; }; // -1: unknown
	// Only the scheme decides, in either case, and the port has no say. A missing or other scheme
	// is unset, which differs from a known insecure one.
	const FCase Cases[] = {
		{u"https://a", 1}, {u"WSS://a", 1}, {u"http://a", 0}, {u"ws://a:80", 0}, {u"ftp://a", -1}, {u"a.example", -1}, {u"", -1},
	};
	for (const FCase& C : Cases)
	{
		const TOptional<bool> Secure = FPlatformHttp::IsSecureProtocol(FString(C.Url));
		EXPECT_EQ(Secure.IsSet() ? (Secure.GetValue() ? 1 : 0) : -1, C.Expected) << U8(FString(C.Url));
	}
}

TEST(UrlTests, EncodeKeepsUnreservedAndDecodeInverts)
{
	struct FCase { const char16_t* Plain; const char* Encoded; };
	// Encoding works on UTF-8 bytes, not on characters: one accented letter becomes two escapes
	// and the emoji four.
	const FCase Cases[] = {
		{u"AZaz09-._~", "AZaz09-._~"},
		{u"a b&c=d/e?f#g+h%", "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25"},
		{u"caf\u00e9", "caf%C3%A9"},
		{u"\U0001F600", "%F0%9F%98%80"},
		{u"", ""},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(U8(FPlatformHttp::UrlEncode(FString(C.Plain))), C.Encoded);
		// Case must count here, or a round trip that changed letter case would pass.
		EXPECT_TRUE(FPlatformHttp::UrlDecode(FString(C.Encoded)).Equals(FString(C.Plain), ESearchCase::CaseSensitive)) << C.Encoded;
	}
	struct FDecode { const char* Encoded; const char16_t* Plain; };
	// A plus sign decodes to a space. A malformed or cut-off escape stays as literal text, while a
	// well-formed one whose bytes are not valid UTF-8 gives U+FFFD.
	const FDecode Decodes[] = {
		{"a+b", u"a b"}, {"%zz%4", u"%zz%4"}, {"%", u"%"}, {"%41%62", u"Ab"}, {"%c3%a9", u"\u00e9"}, {"%FF", u"\uFFFD"}, {"%C3", u"\uFFFD"},
	};
	for (const FDecode& D : Decodes)
	{
		EXPECT_TRUE(FPlatformHttp::UrlDecode(FString(D.Encoded)).Equals(FString(D.Plain), ESearchCase::CaseSensitive)) << D.Encoded;
	}
	// Literal text outside ASCII joins with decoded bytes.
	EXPECT_TRUE(FPlatformHttp::UrlDecode(FString(TEXT("\u00e9%20\u00e9"))).Equals(TEXT("\u00e9 \u00e9"), ESearchCase::CaseSensitive));
	FString All;
	// Starts at 1 to keep a null character out of the string. The range includes "+" and "%",
	// which survive only because encoding escapes them.
	for (TCHAR C = 1; C < 0x80; ++C) All += C;
	All += TEXT("\u00e9\u4e2d\U0001F600");
	EXPECT_TRUE(FPlatformHttp::UrlDecode(FPlatformHttp::UrlEncode(All)).Equals(All, ESearchCase::CaseSensitive));
}
