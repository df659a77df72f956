#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/Optional.h"

// The parts of a URL, "scheme://userinfo@host:port/path?query#fragment".
// Without "://" the text starts with the authority ("host:port/path").
struct FQWUrlParts
{
	// Lower-case; empty when the text has no "scheme://".
	FString Scheme;
	FString UserInfo;
	// As written, without the brackets of an IPv6 literal.
	FString Host;
	TOptional<uint16> Port;
	// From the first '/' after the authority, or empty.
	FString Path;
	// Without the '?'.
	FString Query;
	// Without the '#'.
	FString Fragment;
};

// URL helpers of the platform's HTTP layer.
class FGenericPlatformHttp
{
public:
	// Splits a URL. Unset when the scheme or port is malformed, when an IPv6
	// literal is not closed, or when the authority holds white space or other
	// characters that no URL has.
	static TOptional<FQWUrlParts> ParseUrl(const FString& Url);

	// The host of the URL ("api.example.com" of "https://api.example.com:443/x"),
	// or empty when it does not parse.
	static FString GetUrlDomain(const FString& Url);
	// The lower-case scheme ("https"), or empty.
	static FString GetUrlProtocol(const FString& Url);
	// The port written in the URL, unset when none is.
	static TOptional<uint16> GetUrlPort(const FString& Url);
	// The path ("/x"), with the query and fragment when asked for.
	static FString GetUrlPath(const FString& Url, bool bIncludeQueryString = false, bool bIncludeFragment = false);
	// True for https and wss, false for http and ws, unset for anything else.
	static TOptional<bool> IsSecureProtocol(const FString& Url);

	// Percent-encodes the UTF-8 bytes of the text, keeping the unreserved
	// characters of RFC 3986 (A-Z a-z 0-9 - . _ ~); digits are upper-case.
	static FString UrlEncode(const FString& EncodeString);
	// Turns %XX into bytes and '+' into a space, then reads the bytes as UTF-8
	// (invalid sequences become U+FFFD). A '%' not followed by two hex digits
	// stays as it is.
	static FString UrlDecode(const FString& EncodedString);
};

using FPlatformHttp = FGenericPlatformHttp;
