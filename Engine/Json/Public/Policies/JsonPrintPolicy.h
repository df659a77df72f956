#pragma once

#include "CoreMinimal.h"

#include <string>

// What a print policy supplies to TJsonWriter: the layout between tokens.
// The writer calls these on its output text; a policy adds nothing else.
template <typename CharType>
struct TJsonPrintPolicy
{
	// Before a member or element, at the given nesting level.
	static void WriteLineStart(std::basic_string<CharType>& Out, int32 IndentLevel) { (void)Out; (void)IndentLevel; }
	// Between a member's name and its value, after the colon.
	static void WriteAfterColon(std::basic_string<CharType>& Out) { (void)Out; }
};
