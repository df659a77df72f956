#pragma once

#include "CoreMinimal.h"

// The kinds of JSON value. None is the kind of a value that holds nothing,
// such as the base class itself.
enum class EJson : uint8
{
	None,
	Null,
	String,
	Number,
	Boolean,
	Array,
	Object
};
