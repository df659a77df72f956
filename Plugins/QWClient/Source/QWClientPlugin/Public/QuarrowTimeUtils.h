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
	// The same moment in UTC: the date less the offset the machine's time zone had at that local
	// time (daylight saving of that date included). A local time that a change of the clocks
	// skipped is taken with the offset in force before the change; one they passed twice gives
	// one of its two moments.
	static FDateTime LocalTimeToUTCTime(FDateTime localDate);
	// The same moment in the machine's local time: the date plus the zone's offset at that moment.
	static FDateTime UTCTimeToLocalTime(FDateTime utcDate);
	// The machine's current offset from UTC in hours, east positive, daylight saving included:
	// whole hours plus the remaining whole minutes divided by 60 (5.5, 5.75, -3.5, ...). Local time
	// and UTC are taken from one reading of the clock.
	static float UTCTimeZoneOffset();
};
