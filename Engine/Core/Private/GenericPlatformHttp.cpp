/*
 * Splits URLs into their parts and does percent-encoding. ParseUrl walks the text once from left
 * to right, through scheme, authority, path, query and fragment, and returns an unset value for a
 * malformed scheme, authority or port. The GetUrl functions parse the whole URL again on each call
 * and pick one part, and IsSecureProtocol builds on GetUrlProtocol. UrlEncode and UrlDecode are
 * separate from the parser, which leaves percent sequences in the parts as they are.
 */
#include "GenericPlatform/GenericPlatformHttp.h"
#include "Containers/StringConv.h"

#include <string>

namespace
{
	bool IsAsciiAlpha(TCHAR C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'); }
	bool IsAsciiDigit(TCHAR C) { return C >= u'0' && C <= u'9'; }

	int32 HexDigit(TCHAR C)
	{
		if (C >= u'0' && C <= u'9') return C - u'0';
		if (C >= u'a' && C <= u'f') return C - u'a' + 10;
		if (C >= u'A' && C <= u'F') return C - u'A' + 10;
		// -1 lies outside 0 to 15, so callers can test for a hex digit and get its value with the
		// same call.
		return -1;
	}

	// Characters that never appear in an authority: controls, space, and
	// "<>\"{}|\\^`" (RFC 3986 leaves them out of every part of a URL).
	bool IsForbiddenInAuthority(TCHAR C)
	{
		// TCHAR values above 0x7F pass, so a host with non-ASCII letters is accepted as it stands.
		if (C <= 0x20 || C == 0x7F) return true;
		switch (C)
		{
		case u'<': case u'>': case u'"': case u'{': case u'}': case u'|': case u'\\': case u'^': case u'`': return true;
		default: return false;
		}
	}
}

TOptional<FQWUrlParts> FGenericPlatformHttp::ParseUrl(const FString& Url)
{
	FQWUrlParts Parts;
	const int32 Len = Url.Len();
	int32 Pos = 0;

	const int32 SchemeEnd = Url.Find(TEXT("://"), ESearchCase::CaseSensitive);
	if (SchemeEnd != INDEX_NONE)
	{
		// A "://" inside the path or query is no scheme separator.
		int32 FirstDelimiter = INDEX_NONE;
		for (int32 I = 0; I < SchemeEnd && FirstDelimiter == INDEX_NONE; ++I)
		{
			if (Url[I] == u'/' || Url[I] == u'?' || Url[I] == u'#') FirstDelimiter = I;
		}
		if (FirstDelimiter == INDEX_NONE)
		{
			// A scheme must begin with a letter; later characters may also be digits, plus, minus
			// or dot.
			if (SchemeEnd == 0 || !IsAsciiAlpha(Url[0])) return TOptional<FQWUrlParts>();
			for (int32 I = 1; I < SchemeEnd; ++I)
			{
				const TCHAR C = Url[I];
				if (!IsAsciiAlpha(C) && !IsAsciiDigit(C) && C != u'+' && C != u'-' && C != u'.') return TOptional<FQWUrlParts>();
			}
			// Lower case lets IsSecureProtocol compare exactly, whatever the case in the URL.
			Parts.Scheme = Url.Left(SchemeEnd).ToLower();
			// Skips the three characters of the separator: with a five-letter scheme, SchemeEnd is
			// 5 and the authority starts at 8.
			Pos = SchemeEnd + 3;
		}
	}

	// Without a scheme the authority starts at 0, so "host/a" has the host "host", while "/a" has
	// an empty host and the path "/a".
	int32 AuthorityEnd = Pos;
	while (AuthorityEnd < Len && Url[AuthorityEnd] != u'/' && Url[AuthorityEnd] != u'?' && Url[AuthorityEnd] != u'#') ++AuthorityEnd;
	FString Authority = Url.Mid(Pos, AuthorityEnd - Pos);
	// Checked before the split, so that user info, host and port are all covered.
	for (TCHAR C : Authority)
	{
		if (IsForbiddenInAuthority(C)) return TOptional<FQWUrlParts>();
	}
	int32 At = INDEX_NONE;
	// The last @ is the separator: "a@b@host" gives the user info "a@b" and the host "host".
	if (Authority.FindLastChar(u'@', At))
	{
		Parts.UserInfo = Authority.Left(At);
		Authority.RightChopInline(At + 1);
	}
	FString PortText;
	bool bHasPortSeparator = false;
	// Brackets enclose an IPv6 address, whose own colons must not be taken for the port separator.
	if (!Authority.IsEmpty() && Authority[0] == u'[')
	{
		int32 Close = INDEX_NONE;
		if (!Authority.FindChar(u']', Close)) return TOptional<FQWUrlParts>();
		// The host is kept without its brackets. For "[::1]:8080" Close is 4, so Mid(1, 3) gives
		// "::1" and Rest is ":8080".
		Parts.Host = Authority.Mid(1, Close - 1);
		const FString Rest = Authority.RightChop(Close + 1);
		if (!Rest.IsEmpty())
		{
			// After the bracket only a port may follow.
			if (Rest[0] != u':') return TOptional<FQWUrlParts>();
			bHasPortSeparator = true;
			PortText = Rest.RightChop(1);
		}
	}
	else
	{
		int32 Colon = INDEX_NONE;
		if (Authority.FindLastChar(u':', Colon))
		{
			Parts.Host = Authority.Left(Colon);
			PortText = Authority.RightChop(Colon + 1);
			bHasPortSeparator = true;
		}
		else
		{
			Parts.Host = Authority;
		}
		int32 Bad = INDEX_NONE;
		// Since the split was at the last colon, one still in the host means an IPv6 address
		// without brackets or a stray colon, and either is refused.
		if (Parts.Host.FindChar(u'[', Bad) || Parts.Host.FindChar(u']', Bad) || Parts.Host.FindChar(u':', Bad)) return TOptional<FQWUrlParts>();
	}
	// A colon with nothing after it is accepted and leaves Port unset, as if no port were given.
	if (bHasPortSeparator && !PortText.IsEmpty())
	{
		// Five digits reach at most 99999, so the sum below cannot overflow before the check
		// against 65535.
		if (PortText.Len() > 5) return TOptional<FQWUrlParts>();
		uint32 Port = 0;
		for (TCHAR C : PortText)
		{
			if (!IsAsciiDigit(C)) return TOptional<FQWUrlParts>();
			Port = Port * 10 + static_cast<uint32>(C - u'0');
		}
		if (Port > 65535) return TOptional<FQWUrlParts>();
		Parts.Port = static_cast<uint16>(Port);
	}

	Pos = AuthorityEnd;
	int32 PathEnd = Pos;
	while (PathEnd < Len && Url[PathEnd] != u'?' && Url[PathEnd] != u'#') ++PathEnd;
	// The path keeps its leading slash and is empty when the URL ends after the authority.
	Parts.Path = Url.Mid(Pos, PathEnd - Pos);
	Pos = PathEnd;
	if (Pos < Len && Url[Pos] == u'?')
	{
		int32 QueryEnd = Pos + 1;
		while (QueryEnd < Len && Url[QueryEnd] != u'#') ++QueryEnd;
		// The question mark is left out: in "h/a?x=1#t" Pos is 3 and QueryEnd is 7, so Mid(4, 3)
		// gives "x=1".
		Parts.Query = Url.Mid(Pos + 1, QueryEnd - Pos - 1);
		Pos = QueryEnd;
	}
	if (Pos < Len && Url[Pos] == u'#') Parts.Fragment = Url.Mid(Pos + 1);
	return TOptional<FQWUrlParts>(std::move(Parts));
}

FString FGenericPlatformHttp::GetUrlDomain(const FString& Url)
{
	const TOptional<FQWUrlParts> Parts = ParseUrl(Url);
	return Parts.IsSet() ? Parts->Host : FString();
}

FString FGenericPlatformHttp::GetUrlProtocol(const FString& Url)
{
	const TOptional<FQWUrlParts> Parts = ParseUrl(Url);
	return Parts.IsSet() ? Parts->Scheme : FString();
}

TOptional<uint16> FGenericPlatformHttp::GetUrlPort(const FString& Url)
{
	const TOptional<FQWUrlParts> Parts = ParseUrl(Url);
	// Unset also when the URL is valid but names no port; no default is filled in from the scheme.
	return Parts.IsSet() ? Parts->Port : TOptional<uint16>();
}

FString FGenericPlatformHttp::GetUrlPath(const FString& Url, bool bIncludeQueryString, bool bIncludeFragment)
{
	const TOptional<FQWUrlParts> Parts = ParseUrl(Url);
	if (!Parts.IsSet()) return FString();
	FString Result = Parts->Path;
	// The parts are stored without their delimiters, so these are put back; an empty query or
	// fragment adds none.
	if (bIncludeQueryString && !Parts->Query.IsEmpty()) Result += FString(TEXT("?")) + Parts->Query;
	if (bIncludeFragment && !Parts->Fragment.IsEmpty()) Result += FString(TEXT("#")) + Parts->Fragment;
	return Result;
}

TOptional<bool> FGenericPlatformHttp::IsSecureProtocol(const FString& Url)
{
	const FString Scheme = GetUrlProtocol(Url);
	if (Scheme.Equals(TEXT("https")) || Scheme.Equals(TEXT("wss"))) return TOptional<bool>(true);
	if (Scheme.Equals(TEXT("http")) || Scheme.Equals(TEXT("ws"))) return TOptional<bool>(false);
	// Unset means neither yes nor no: another scheme, no scheme, or a URL that did not parse.
	return TOptional<bool>();
}

FString FGenericPlatformHttp::UrlEncode(const FString& EncodeString)
{
	static const char16_t Hex[] = u"0123456789ABCDEF";
	const FTCHARToUTF8 Utf8(EncodeString);
	std::u16string Out;
	// Three characters for each byte is the most that can be needed, when every byte is escaped.
	Out.reserve(static_cast<size_t>(Utf8.Length()) * 3);
	for (int32 I = 0; I < Utf8.Length(); ++I)
	{
		const uint8 B = static_cast<uint8>(Utf8.Get()[I]);
		// Everything else is escaped, including the slash and other delimiters, so this suits a
		// single path segment or query value and not a whole URL.
		const bool bUnreserved = (B >= 'A' && B <= 'Z') || (B >= 'a' && B <= 'z') || (B >= '0' && B <= '9') || B == '-' || B == '.' || B == '_' || B == '~';
		if (bUnreserved)
		{
			Out.push_back(static_cast<char16_t>(B));
		}
		else
		{
			Out.push_back(u'%');
			// High half first, one escape per UTF-8 byte: U+00E9 is C3 A9 and becomes "%C3%A9",
			// and a space becomes "%20".
			Out.push_back(Hex[B >> 4]);
			Out.push_back(Hex[B & 0x0F]);
		}
	}
	return FString(std::move(Out));
}

FString FGenericPlatformHttp::UrlDecode(const FString& EncodedString)
{
	// Characters outside ASCII are kept as their UTF-8 bytes, so that the
	// decoded bytes and the literal text join into one UTF-8 sequence.
	const FTCHARToUTF8 Utf8(EncodedString);
	const char* In = Utf8.Get();
	const int32 Len = Utf8.Length();
	std::string Bytes;
	Bytes.reserve(static_cast<size_t>(Len));
	// The cast to uint8 stops a byte above 0x7F from becoming negative where char is signed.
	auto HexAt = [&](int32 Index) { return HexDigit(static_cast<TCHAR>(static_cast<uint8>(In[Index]))); };
	for (int32 I = 0; I < Len; ++I)
	{
		const char C = In[I];
		// An incomplete or invalid escape is no error: "100%" and "%zz" are kept as they are.
		if (C == '%' && I + 2 < Len && HexAt(I + 1) >= 0 && HexAt(I + 2) >= 0)
		{
			// "%2B" gives 2 * 16 + 11 = 43, a plus sign. It goes straight to the output, so it is
			// not turned into a space as a literal plus is.
			Bytes.push_back(static_cast<char>(HexAt(I + 1) * 16 + HexAt(I + 2)));
			I += 2;
		}
		else
		{
			Bytes.push_back(C == '+' ? ' ' : C);
		}
	}
	// Converted only at the end, because one character can be spread over several escapes.
	return FromUtf8(Bytes.data(), Bytes.size());
}
