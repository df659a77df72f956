#pragma once

#include "Policies/JsonPrintPolicy.h"

// No whitespace at all: {"a":1,"b":[true,null]}
template <typename CharType>
struct TCondensedJsonPrintPolicy : TJsonPrintPolicy<CharType>
{
};
