#include "QuarrowTimeUtils.h"

namespace
{
	// 1970-01-01 00:00:00, built with the engine's date constructor.
	int64 UnixEpochTicks()
	{
		return FDateTime(1970, 1, 1).GetTicks();
	}
}

int64 QuarrowTimeUtils::UTCDateTimeToUTCMillis(FDateTime utcDate)
{
	// Wide arithmetic: a date value far outside the calendar must not overflow.
	const __int128 ticks = static_cast<__int128>(utcDate.GetTicks()) - UnixEpochTicks();
	return static_cast<int64>(ticks / ETimespan::TicksPerMillisecond);
}

FDateTime QuarrowTimeUtils::UTCMillisToUTCDateTime(int64 utcDateTime)
{
	// Timestamps beyond the engine's calendar (years 1 to 9999) give its first or last moment.
	const __int128 ticks = static_cast<__int128>(utcDateTime) * ETimespan::TicksPerMillisecond + UnixEpochTicks();
	if (ticks < FDateTime::MinValue().GetTicks())
	{
		return FDateTime::MinValue();
	}
	if (ticks > FDateTime::MaxValue().GetTicks())
	{
		return FDateTime::MaxValue();
	}
	return FDateTime(static_cast<int64>(ticks));
}

FDateTime QuarrowTimeUtils::LocalTimeToUTCTime(FDateTime localDate)
{
	return FDateTime(localDate.GetTicks() - CurrentOffsetTicks());
}

FDateTime QuarrowTimeUtils::UTCTimeToLocalTime(FDateTime utcDate)
{
	return FDateTime(utcDate.GetTicks() + CurrentOffsetTicks());
}

float QuarrowTimeUtils::UTCTimeZoneOffset()
{
	const int64 span = CurrentOffsetTicks();
	const int64 hours = (span / ETimespan::TicksPerHour) % 24;
	const int64 minutes = (span / ETimespan::TicksPerMinute) % 60;
	return static_cast<float>(static_cast<double>(hours) + static_cast<double>(minutes) / 60.0);
}

int64 QuarrowTimeUtils::CurrentOffsetTicks()
{
	const FDateTime utcNow = FDateTime::UtcNow();
	const FDateTime localNow = FDateTime::Now();
	const int64 span = localNow.GetTicks() - utcNow.GetTicks();
	// The two clocks are read one after the other; offsets are whole minutes, so rounding to the
	// nearest minute removes the time that passed between the two readings.
	const int64 halfMinute = ETimespan::TicksPerMinute / 2;
	const int64 rounded = span >= 0 ? (span + halfMinute) / ETimespan::TicksPerMinute : -((-span + halfMinute) / ETimespan::TicksPerMinute);
	return rounded * ETimespan::TicksPerMinute;
}
