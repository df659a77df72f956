#pragma once

#include "Policies/JsonPrintPolicy.h"

// One member or element per line, indented by one tab per level, line feeds
// only, one blank after each colon, nothing after the last bracket:
//
//   {
//   <tab>"status": 403,
//   <tab>"list": [
//   <tab><tab>1,
//   <tab><tab>{
//   <tab><tab><tab>"a": "b"
//   <tab><tab>}
//   <tab>],
//   <tab>"empty": {}
//   }
//
// Empty objects and arrays stay on one line ({} and []).
template <typename CharType>
struct TPrettyJsonPrintPolicy : TJsonPrintPolicy<CharType>
{
	template <typename OutputType>
	static void WriteLineStart(OutputType& Out, int32 IndentLevel)
	{
		Out.push_back(CharType('\n'));
		if (IndentLevel > 0) Out.append(static_cast<size_t>(IndentLevel), CharType('\t'));
	}
	template <typename OutputType>
	static void WriteAfterColon(OutputType& Out) { Out.push_back(CharType(' ')); }
};
