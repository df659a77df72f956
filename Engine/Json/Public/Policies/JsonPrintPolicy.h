#pragma once

#include "CoreMinimal.h"

#include <string>

// What a print policy supplies to TJsonWriter: the layout between tokens.
// The writer calls these on its output (the text of an FString, or the UTF-8
// output of a byte writer; both take push_back(C) and append(Count, C)); a
// policy adds nothing else.
template <typename CharType>
struct TJsonPrintPolicy
{
	// Before a member or element, at the given nesting level.
	template <typename OutputType>
	static void WriteLineStart(OutputType& Out, int32 IndentLevel) { (void)Out; (void)IndentLevel; }
	// Between a member's name and its value, after the colon.
	template <typename OutputType>
	static void WriteAfterColon(OutputType& Out) { (void)Out; }
};
