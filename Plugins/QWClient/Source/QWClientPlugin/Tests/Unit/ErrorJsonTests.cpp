/*
 * Compares the JSON text built by UQuarrowWrapper with fully written-out expectations, both for
 * error reports and for an object filled by the caller. Each test passes its text to ExpectText,
 * so member order, tab indentation, line breaks and number format are all fixed at once. One test
 * also parses the text again through JsonUtil to show that escaping loses nothing.
 */
#include "QuarrowWrapper.h"

#include "JsonUtil.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
	void ExpectText(const FString& Actual, const TCHAR* Expected)
	{
		// FString's == ignores case, which would let "error" pass for "ERROR", so the comparison
		// names its case rule.
		EXPECT_TRUE(Actual.Equals(FString(Expected), ESearchCase::CaseSensitive))
			<< "got:\n" << ToUtf8(Actual) << "\nexpected:\n" << ToUtf8(FString(Expected));
	}
}

TEST(ErrorJson, HasTheFourMembersInOrderWithPlainIntegers)
{
	ExpectText(UQuarrowWrapper::buildErrorJson(403, 40304, TEXT("No session")),
		TEXT("{\n\t\"status\": 403,\n\t\"reason_code\": 40304,\n\t\"statusMessage\": \"No session\",\n\t\"severity\": \"ERROR\"\n}"));
}

TEST(ErrorJson, NumbersAreExactAcrossTheInt32Range)
{
	struct FCase { int32 Status; int32 Reason; const TCHAR* Expected; };
	const FCase Cases[] = {
		{ -1, 0, TEXT("{\n\t\"status\": -1,\n\t\"reason_code\": 0,\n\t\"statusMessage\": \"\",\n\t\"severity\": \"ERROR\"\n}") },
		{ std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max(),
			TEXT("{\n\t\"status\": -2147483648,\n\t\"reason_code\": 2147483647,\n\t\"statusMessage\": \"\",\n\t\"severity\": \"ERROR\"\n}") },
	};
	for (const FCase& Case : Cases)
	{
		ExpectText(UQuarrowWrapper::buildErrorJson(Case.Status, Case.Reason, FString()), Case.Expected);
	}
}

TEST(ErrorJson, MessageIsEscapedAndReadsBackUnchanged)
{
	const TCHAR Raw[] = { u'q', u'"', u'\\', u'\n', u'\r', u'\t', u'\b', u'\f', 0x01, 0x1F, u'/', 0x00E9, 0x20AC };
	const FString Message(Raw, UE_ARRAY_COUNT(Raw));
	const FString Json = UQuarrowWrapper::buildErrorJson(900, 90001, Message);
	ExpectText(Json, TEXT("{\n\t\"status\": 900,\n\t\"reason_code\": 90001,\n\t\"statusMessage\": \"q\\\"\\\\\\n\\r\\t\\b\\f\\u0001\\u001f/\u00E9\u20AC\",\n\t\"severity\": \"ERROR\"\n}"));

	const TSharedPtr<FJsonObject> Back = JsonUtil::jsonStringToValue(Json);
	// Stops the test here, because the next check dereferences the pointer.
	ASSERT_TRUE(Back.IsValid());
	EXPECT_TRUE(Back->GetStringField(TEXT("statusMessage")).Equals(Message, ESearchCase::CaseSensitive));
}

TEST(ErrorJson, GetJsonStringWritesMembersInTheOrderTheyWereSet)
{
	TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	// The names z, a, m are out of alphabetical order, so a writer that sorted its members would
	// fail.
	Object->SetStringField(TEXT("z"), TEXT("last set first"));
	Object->SetBoolField(TEXT("a"), false);
	Object->SetNumberField(TEXT("m"), 90200);
	ExpectText(UQuarrowWrapper::GetJsonString(Object), TEXT("{\n\t\"z\": \"last set first\",\n\t\"a\": false,\n\t\"m\": 90200\n}"));
}
