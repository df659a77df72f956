#pragma once

#include "CoreMinimal.h"

// Conversions between the engine's dates and the millisecond timestamps that the backend's
// requests carry (milliseconds since 1970-01-01 00:00:00 UTC), between local time and UTC, and
// the machine's offset from UTC. Static functions without state.
class QWCLIENTPLUGIN_API QuarrowTimeUtils
{
public:
	QuarrowTimeUtils() = delete;

	// Milliseconds since the Unix epoch of a UTC date; sub-millisecond ticks are dropped (toward zero).
	static int64 UTCDateTimeToUTCMillis(FDateTime utcDate);
	// The UTC date of a millisecond timestamp.
	static FDateTime UTCMillisToUTCDateTime(int64 utcDateTime);
	// The same moment in UTC, shifted by the machine's current offset from UTC.
	static FDateTime LocalTimeToUTCTime(FDateTime localDate);
	// The same moment in the machine's local time, shifted by its current offset from UTC.
	static FDateTime UTCTimeToLocalTime(FDateTime utcDate);
	// The machine's current offset from UTC in hours, east positive, daylight saving included:
	// whole hours plus the remaining whole minutes divided by 60 (5.5, 5.75, -3.5, ...).
	static float UTCTimeZoneOffset();

private:
	// The current offset (local minus UTC) in ticks, rounded to whole minutes.
	static int64 CurrentOffsetTicks();
};
