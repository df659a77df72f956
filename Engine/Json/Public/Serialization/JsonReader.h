#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"

#include <type_traits>

class FJsonSerializer;

// Chooses which members of the objects read from UTF-8 bytes are built into the tree: called,
// once the member's name has been read, with the nesting depth of the object that holds it
// (arrays count; 1 for the members of the root object) and the name. A member left out is still
// read and checked by the same rules as any other, so that the same documents are accepted and
// refused, with the same errors; it and everything it holds are only not built, and the filter
// hears nothing of what it holds. Reading less is then cheaper: a reader that needs a few members
// of a large document takes only those. A filter decides by the name without regard to ASCII case,
// as the tree's keys match (a repeated name then stays in or out whatever its spelling).
using FJsonMemberFilter = bool (*)(int32 Depth, const FString& Name);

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
	// The same for UTF-8 bytes, with the result (tree, or error and its position
	// in UTF-16 units) that ParseDocument gives for the bytes decoded as FromUtf8
	// decodes them; the strings are decoded while they are read. With a filter, the members it
	// leaves out are checked but not built.
	TSharedPtr<FJsonValue> ParseDocument(const UTF8CHAR* Begin, const UTF8CHAR* End, FString& OutError, FJsonMemberFilter Filter = nullptr);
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

// Reads one JSON document from UTF-8 bytes, by the same rules as the reader of
// engine text and with the same results as reading the bytes decoded to engine
// text (FromUtf8): invalid sequences read as U+FFFD, which only a string can
// hold. The bytes are read where they are: either held by the reader (moved in or
// copied), or borrowed, when they must stay unchanged until the document is read.
// A borrowing reader can be given a member filter (FJsonMemberFilter).
template <>
class TJsonReader<UTF8CHAR>
{
public:
	static constexpr int32 MaxNestingDepth = TJsonReader<TCHAR>::MaxNestingDepth;

	explicit TJsonReader(TArray<uint8>&& InBytes) : Held(std::move(InBytes)), Data(Held.GetData()), Num(Held.Num()) {}
	explicit TJsonReader(const TArray<uint8>& InBytes) : Held(InBytes), Data(Held.GetData()), Num(Held.Num()) {}
	TJsonReader(const UTF8CHAR* InData, int32 InNum, FJsonMemberFilter InFilter = nullptr)
		: Data(InData), Num(InData && InNum > 0 ? InNum : 0), Filter(InFilter)
	{
	}

	const FString& GetErrorMessage() const { return ErrorMessage; }

private:
	friend class FJsonSerializer;

	TSharedPtr<FJsonValue> ReadDocument()
	{
		if (bConsumed)
		{
			ErrorMessage = TEXT("The reader's text was already read");
			return nullptr;
		}
		bConsumed = true;
		ErrorMessage.Empty();
		TSharedPtr<FJsonValue> Result = QWJsonPrivate::ParseDocument(Data, Data + Num, ErrorMessage, Filter);
		Held.Empty();
		Data = nullptr;
		Num = 0;
		return Result;
	}

	TArray<uint8> Held;
	const UTF8CHAR* Data;
	int32 Num;
	FJsonMemberFilter Filter = nullptr;
	FString ErrorMessage;
	bool bConsumed = false;
};

template <>
class TJsonReaderFactory<UTF8CHAR>
{
public:
	static TSharedRef<TJsonReader<UTF8CHAR>> Create(TArray<uint8>&& Bytes)
	{
		return MakeShared<TJsonReader<UTF8CHAR>>(std::move(Bytes));
	}
	static TSharedRef<TJsonReader<UTF8CHAR>> Create(const TArray<uint8>& Bytes)
	{
		return MakeShared<TJsonReader<UTF8CHAR>>(Bytes);
	}
	// Borrows the bytes: they must stay as they are until the document is read. With a filter,
	// only the members it keeps are built.
	static TSharedRef<TJsonReader<UTF8CHAR>> CreateFromView(const UTF8CHAR* Data, int32 Num, FJsonMemberFilter Filter = nullptr)
	{
		return MakeShared<TJsonReader<UTF8CHAR>>(Data, Num, Filter);
	}
};
