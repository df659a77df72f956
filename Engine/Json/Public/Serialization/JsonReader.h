#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"

#include <type_traits>

class FJsonSerializer;

// Reads one JSON document (RFC 8259, strictly) from engine text.
//
// Rejected: trailing commas, comments, leading zeros, NaN/Infinity, single
// quotes, raw control characters (below U+0020) inside strings, a byte order
// mark, anything but whitespace after the document, nesting deeper than
// MaxNestingDepth arrays/objects, and numbers whose magnitude is too large
// for a double (1e400). Numbers too small for a double round to zero.
// A \u escape of a lone surrogate decodes to U+FFFD; raw UTF-16 code units
// of the text pass through unchanged. A repeated member name keeps its first
// position and takes the last value. Failures are reported through
// GetErrorMessage; the reader never crashes on bad input.
//
// A reader reads its text once.
template <typename CharType = TCHAR>
class TJsonReader
{
	static_assert(std::is_same_v<CharType, TCHAR>, "JSON is read from engine text (TCHAR)");

public:
	static constexpr int32 MaxNestingDepth = 512;

	explicit TJsonReader(const FString& InText) : Text(InText) {}
	explicit TJsonReader(FString&& InText) : Text(std::move(InText)) {}

	// The reason of the last failure, with its line and column; empty after a success.
	const FString& GetErrorMessage() const { return ErrorMessage; }

private:
	friend class FJsonSerializer;

	// Reads the whole text as one value. Null on failure.
	TSharedPtr<FJsonValue> ReadDocument();

	FString Text;
	FString ErrorMessage;
	bool bConsumed = false;
};

namespace QWJsonPrivate
{
	// Parses [Begin, End) as one JSON document. On failure returns null and
	// fills OutError.
	TSharedPtr<FJsonValue> ParseDocument(const TCHAR* Begin, const TCHAR* End, FString& OutError);
	// True when [Begin, End) is exactly one JSON number; OutValue gets its value.
	bool ParseNumberText(const TCHAR* Begin, const TCHAR* End, double& OutValue);
}

template <typename CharType>
TSharedPtr<FJsonValue> TJsonReader<CharType>::ReadDocument()
{
	if (bConsumed)
	{
		ErrorMessage = TEXT("The reader's text was already read");
		return nullptr;
	}
	bConsumed = true;
	ErrorMessage.Empty();
	const TCHAR* Begin = *Text;
	TSharedPtr<FJsonValue> Result = QWJsonPrivate::ParseDocument(Begin, Begin + Text.Len(), ErrorMessage);
	Text.Empty();
	return Result;
}

template <typename CharType = TCHAR>
class TJsonReaderFactory
{
public:
	static TSharedRef<TJsonReader<CharType>> Create(const FString& JsonString)
	{
		return MakeShared<TJsonReader<CharType>>(JsonString);
	}
	static TSharedRef<TJsonReader<CharType>> Create(FString&& JsonString)
	{
		return MakeShared<TJsonReader<CharType>>(std::move(JsonString));
	}
};
