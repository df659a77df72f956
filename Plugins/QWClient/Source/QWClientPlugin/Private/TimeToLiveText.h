#pragma once

#include "CoreMinimal.h"

// The time to live that the entity nodes take as text, as the 64-bit number their services send:
// leading white space skipped, one optional sign, then decimal digits up to the first character
// that is not one (the rest ignored). Text without digits gives 0, a number beyond the 64-bit
// range the nearest limit. There is no error: a graph that types something else sends 0.
namespace QWTimeToLive
{
	int64 FromText(const FString& text);
}
