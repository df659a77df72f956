/*
 * Shorthand the JSON tests share: text goes through the reader into a value tree, the tree goes
 * back through a writer into text, and the std::string conversions at both ends let gtest compare
 * and print the result.
 */
#pragma once

#include "CoreMinimal.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>

#include <string>

namespace JsonTest
{
	using FCondensedFactory = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>;

	inline FString FromU8(const std::string& Utf8) { return FromUtf8(Utf8.data(), Utf8.size()); }

	// Parses any root value; null on failure (the message goes to OutError).
	inline TSharedPtr<FJsonValue> Parse(const FString& Text, FString* OutError = nullptr)
	{
		const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Text);
		TSharedPtr<FJsonValue> Value;
		FJsonSerializer::Deserialize(Reader, Value);
		if (OutError) *OutError = Reader->GetErrorMessage();
		return Value;
	}

	inline FString Condensed(const TSharedPtr<FJsonValue>& Value)
	{
		FString Out;
		// A failed Serialize is recorded but does not stop the test, so the caller still compares
		// whatever reached Out.
		EXPECT_TRUE(FJsonSerializer::Serialize(Value, FCondensedFactory::Create(&Out)));
		return Out;
	}

	inline FString Pretty(const TSharedPtr<FJsonValue>& Value)
	{
		FString Out;
		EXPECT_TRUE(FJsonSerializer::Serialize(Value, TJsonWriterFactory<>::Create(&Out)));
		return Out;
	}

	inline std::string U8(const FString& S) { return ToUtf8(S); }
}
