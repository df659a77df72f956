#include "QuarrowTimeUtils.h"

#include <ctime>
#include <limits>

namespace
{
	// 1970-01-01 00:00:00, built with the engine's date constructor.
	int64 UnixEpochTicks()
	{
		return FDateTime(1970, 1, 1).GetTicks();
	}

	int64 ClampToInt64(__int128 value)
	{
		if (value < std::numeric_limits<int64>::min())
		{
			return std::numeric_limits<int64>::min();
		}
		if (value > std::numeric_limits<int64>::max())
		{
			return std::numeric_limits<int64>::max();
		}
		return static_cast<int64>(value);
	}

	// Whole seconds since the epoch of a date's ticks, rounded down.
	int64 UnixSecondsOf(int64 ticks)
	{
		const __int128 sinceEpoch = static_cast<__int128>(ticks) - UnixEpochTicks();
		__int128 seconds = sinceEpoch / ETimespan::TicksPerSecond;
		if (sinceEpoch % ETimespan::TicksPerSecond < 0)
		{
			--seconds;
		}
		return ClampToInt64(seconds);
	}

	// The offset from UTC, in seconds east, that the machine's time zone has at one moment. The
	// zone is read anew, so that a change of TZ takes effect at once. 0 for a moment the system
	// cannot place.
	int64 ZoneOffsetSecondsAt(int64 unixSeconds)
	{
		const time_t moment = static_cast<time_t>(unixSeconds);
		if (static_cast<int64>(moment) != unixSeconds)
		{
			return 0;
		}
		tzset();
		std::tm local{};
		if (!localtime_r(&moment, &local))
		{
			return 0;
		}
		// A leap second (60) is folded into the second before it, as the engine's clock does.
		const int32 year = local.tm_year + 1900;
		const int32 second = local.tm_sec > 59 ? 59 : local.tm_sec;
		if (!FDateTime::Validate(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second, 0))
		{
			return 0;
		}
		const FDateTime localReading(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second);
		return UnixSecondsOf(localReading.GetTicks()) - unixSeconds;
	}

	FDateTime ShiftedBySeconds(FDateTime date, int64 seconds)
	{
		return FDateTime(ClampToInt64(static_cast<__int128>(date.GetTicks()) + static_cast<__int128>(seconds) * ETimespan::TicksPerSecond));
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
	// The offset in force at a local time is the one at the moment that local time names: guess
	// the moment with the offset at the local time read as UTC, then correct the guess once.
	const int64 localSeconds = UnixSecondsOf(localDate.GetTicks());
	int64 offset = ZoneOffsetSecondsAt(localSeconds);
	const int64 corrected = ZoneOffsetSecondsAt(localSeconds - offset);
	if (corrected != offset)
	{
		// Either the guess fell on the other side of a change of the clocks, or the local time
		// lies in the gap of one that moved them forward: then the smaller offset is the one
		// before the change.
		offset = ZoneOffsetSecondsAt(localSeconds - corrected) == corrected ? corrected : (offset < corrected ? offset : corrected);
	}
	return ShiftedBySeconds(localDate, -offset);
}

FDateTime QuarrowTimeUtils::UTCTimeToLocalTime(FDateTime utcDate)
{
	return ShiftedBySeconds(utcDate, ZoneOffsetSecondsAt(UnixSecondsOf(utcDate.GetTicks())));
}

float QuarrowTimeUtils::UTCTimeZoneOffset()
{
	// Local time and UTC of the same instant: a second reading of the clock could straddle one
	// of its ticks and move the result by a minute.
	const int64 span = ZoneOffsetSecondsAt(UnixSecondsOf(FDateTime::UtcNow().GetTicks())) * ETimespan::TicksPerSecond;
	const int64 hours = (span / ETimespan::TicksPerHour) % 24;
	const int64 minutes = (span / ETimespan::TicksPerMinute) % 60;
	return static_cast<float>(static_cast<double>(hours) + static_cast<double>(minutes) / 60.0);
}
