#pragma once

#include "CoreMinimal.h"

#include <cstddef>

// The wire text of an enumerator from a table indexed by its value; a value past the table gives
// the fallback text, which is sent like any other.
template <typename EnumType, std::size_t Count>
FString WireNameOf(EnumType value, const TCHAR* const (&names)[Count], const TCHAR* fallback)
{
	const std::size_t index = static_cast<std::size_t>(value);
	return FString(index < Count ? names[index] : fallback);
}

inline const TCHAR* const TypeNotFoundWireName = TEXT("TYPE_NOT_FOUND");
