/*
 * Implements time spans and calendar dates, both held as a count of ticks; a date counts them from
 * 0001-01-01. The calendar work rests on two inverse helpers that turn a year, month and day into
 * a day number and back. The FDateTime constructor and Now use the first, GetDate the second, and
 * the year, month and day getters and ToString build on GetDate. A date stores no time zone, so
 * the caller has to know whether it holds UTC or local time.
 */
#include "Misc/DateTime.h"
#include "Misc/Timespan.h"
#include "Templates/TypeHash.h"

#include <cmath>
#include <ctime>
#include <limits>

// ---------------------------------------------------------------------------
// FTimespan

FTimespan::FTimespan(int32 Hours, int32 Minutes, int32 Seconds)
	: FTimespan(0, Hours, Minutes, Seconds, 0)
{
}

// The parts are simply summed, so they may be negative or pass their usual range: 90 minutes
// equals 1 hour and 30 minutes. Nanoseconds below a full tick are cut off.
FTimespan::FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano)
	: Ticks(Days * ETimespan::TicksPerDay + Hours * ETimespan::TicksPerHour + Minutes * ETimespan::TicksPerMinute +
		Seconds * ETimespan::TicksPerSecond + FractionNano / ETimespan::NanosecondsPerTick)
{
}

// Rounds to the nearest tick and clamps to the ends of the range, since casting a double outside
// the int64 range is undefined. NaN has no sensible length and becomes zero.
FTimespan FTimespan::FromUnits(double Count, int64 TicksPerUnit)
{
	if (std::isnan(Count)) return Zero();
	const double Value = std::round(Count * static_cast<double>(TicksPerUnit));
	// 2^63 is exactly representable; anything at or beyond it saturates.
	constexpr double Limit = 9223372036854775808.0;
	if (Value >= Limit) return MaxValue();
	// -2^63 itself fits into int64, so just the values below it are clamped.
	if (Value < -Limit) return MinValue();
	return FTimespan(static_cast<int64>(Value));
}

// Goes through FromUnits for its rounding and clamping. The detour over double means that spans
// beyond 2^53 ticks can lose their lowest digits.
FTimespan FTimespan::operator*(double Scalar) const
{
	return FromUnits(static_cast<double>(Ticks) * Scalar, 1);
}

FString FTimespan::ToString() const
{
	// Work on the magnitude in unsigned arithmetic so that MinValue is safe.
	const bool bNegative = Ticks < 0;
	const uint64 Magnitude = bNegative ? 0 - static_cast<uint64>(Ticks) : static_cast<uint64>(Ticks);
	const uint64 Days = Magnitude / ETimespan::TicksPerDay;
	const uint64 Hours = (Magnitude / ETimespan::TicksPerHour) % 24;
	const uint64 Minutes = (Magnitude / ETimespan::TicksPerMinute) % 60;
	const uint64 Seconds = (Magnitude / ETimespan::TicksPerSecond) % 60;
	const uint64 Millis = (Magnitude % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond;
	FString Result;
	if (bNegative) Result.AppendChar(u'-');
	// Days appear when there are any: 26 hours print as 1.02:00:00.000, and minus 90 seconds as
	// -00:01:30.000.
	if (Days > 0) Result += FString::Printf(TEXT("%llu."), Days);
	Result += FString::Printf(TEXT("%02llu:%02llu:%02llu.%03llu"), Hours, Minutes, Seconds, Millis);
	return Result;
}

uint32 GetTypeHash(const FTimespan& Span)
{
	return GetTypeHash(Span.GetTicks());
}

// ---------------------------------------------------------------------------
// FDateTime

namespace
{
	// Days between 0001-01-01 and 1970-01-01.
	constexpr int64 DaysToUnixEpoch = 719162;

	// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
	int64 DaysFromCivil(int64 Year, int64 Month, int64 Day)
	{
		// Counts years from March, which puts the leap day at the end of the year, where it shifts
		// no other month. January and February therefore belong to the year before.
		Year -= Month <= 2 ? 1 : 0;
		// The calendar repeats after 400 years, or 146097 days. The adjustment makes the division
		// round down for negative years.
		const int64 Era = (Year >= 0 ? Year : Year - 399) / 400;
		const int64 YearOfEra = Year - Era * 400;
		// With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for
		// April, 61 for May.
		const int64 DayOfYear = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
		const int64 DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
		// 719468 is the distance from 0000-03-01 to 1970-01-01. That date has era 4 and day of era
		// 135080, and 4 * 146097 + 135080 - 719468 gives 0.
		return Era * 146097 + DayOfEra - 719468;
	}

	void CivilFromDays(int64 Days, int32& OutYear, int32& OutMonth, int32& OutDay)
	{
		Days += 719468;
		const int64 Era = (Days >= 0 ? Days : Days - 146096) / 146097;
		const int64 DayOfEra = Days - Era * 146097;
		// Takes the leap days out before dividing by 365: one for each 1460 days, with corrections
		// for the centuries and for the last day of the era.
		const int64 YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
		const int64 DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
		// Inverts the month formula of DaysFromCivil: day 31 gives (5 * 31 + 2) / 153 = 1, which
		// is April, and the next line makes it the 1st.
		const int64 MonthIndex = (5 * DayOfYear + 2) / 153;
		const int64 Day = DayOfYear - (153 * MonthIndex + 2) / 5 + 1;
		const int64 Month = MonthIndex < 10 ? MonthIndex + 3 : MonthIndex - 9;
		OutYear = static_cast<int32>(YearOfEra + Era * 400 + (Month <= 2 ? 1 : 0));
		OutMonth = static_cast<int32>(Month);
		OutDay = static_cast<int32>(Day);
	}

	// Whole days since 0001-01-01, rounded toward minus infinity.
	int64 DayNumber(int64 Ticks)
	{
		int64 Days = Ticks / ETimespan::TicksPerDay;
		// Division cuts toward zero, so one tick before 0001-01-01 would give day 0; this makes it
		// -1.
		if (Ticks % ETimespan::TicksPerDay < 0) --Days;
		return Days;
	}

	const TCHAR* const ShortDayNames[] = { TEXT("Mon"), TEXT("Tue"), TEXT("Wed"), TEXT("Thu"), TEXT("Fri"), TEXT("Sat"), TEXT("Sun") };
	const TCHAR* const LongDayNames[] = { TEXT("Monday"), TEXT("Tuesday"), TEXT("Wednesday"), TEXT("Thursday"), TEXT("Friday"), TEXT("Saturday"), TEXT("Sunday") };
	const TCHAR* const ShortMonthNames[] = { TEXT("Jan"), TEXT("Feb"), TEXT("Mar"), TEXT("Apr"), TEXT("May"), TEXT("Jun"), TEXT("Jul"), TEXT("Aug"), TEXT("Sep"), TEXT("Oct"), TEXT("Nov"), TEXT("Dec") };
	const TCHAR* const LongMonthNames[] = { TEXT("January"), TEXT("February"), TEXT("March"), TEXT("April"), TEXT("May"), TEXT("June"), TEXT("July"), TEXT("August"), TEXT("September"), TEXT("October"), TEXT("November"), TEXT("December") };
}

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	// Valid parts are a precondition here, so input that may be wrong should go through Validate
	// first.
	check(Validate(Year, Month, Day, Hour, Minute, Second, Millisecond));
	const int64 Days = DaysFromCivil(Year, Month, Day) + DaysToUnixEpoch;
	Ticks = Days * ETimespan::TicksPerDay + Hour * ETimespan::TicksPerHour + Minute * ETimespan::TicksPerMinute +
		Second * ETimespan::TicksPerSecond + Millisecond * ETimespan::TicksPerMillisecond;
}

bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	// The month is tested before DaysInMonth is asked. Second 60 is refused, which is why Now
	// folds leap seconds.
	return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month) &&
		Hour >= 0 && Hour <= 23 && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59 &&
		Millisecond >= 0 && Millisecond <= 999;
}

int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
	static const int32 Days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	if (Month < 1 || Month > 12) return 0;
	return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
	// DayNumber counts from year 1 and CivilFromDays from 1970, hence the shift.
	CivilFromDays(DayNumber(Ticks) - DaysToUnixEpoch, OutYear, OutMonth, OutDay);
}

int32 FDateTime::GetYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Year;
}

int32 FDateTime::GetMonth() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Month;
}

int32 FDateTime::GetDay() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Day;
}

int32 FDateTime::GetDayOfYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	// January 1 is day 1; March 1 of a leap year is 31 + 29 + 1 = 61.
	return static_cast<int32>(DaysFromCivil(Year, Month, Day) - DaysFromCivil(Year, 1, 1)) + 1;
}

EDayOfWeek FDateTime::GetDayOfWeek() const
{
	// 0001-01-01 was a Monday.
	int64 Index = DayNumber(Ticks) % 7;
	// The remainder keeps the sign of the day number: the day before 0001-01-01 gives -1, which
	// becomes 6, a Sunday.
	if (Index < 0) Index += 7;
	return static_cast<EDayOfWeek>(Index);
}

int32 FDateTime::GetHour12() const
{
	const int32 Hour = GetHour() % 12;
	// Midnight and noon both show as 12, and 13 shows as 1.
	return Hour == 0 ? 12 : Hour;
}

int64 FDateTime::ToUnixTimestamp() const
{
	// Cuts toward zero, so half a second before the epoch also gives 0.
	return (Ticks - UnixEpochTicks) / ETimespan::TicksPerSecond;
}

double FDateTime::ToUnixTimestampDecimal() const
{
	return static_cast<double>(Ticks - UnixEpochTicks) / ETimespan::TicksPerSecond;
}

FDateTime FDateTime::FromUnixTimestamp(int64 UnixTime)
{
	return FDateTime(UnixEpochTicks + UnixTime * ETimespan::TicksPerSecond);
}

FString FDateTime::ToString() const
{
	return ToString(TEXT("%Y.%m.%d-%H.%M.%S"));
}

// Expands strftime-like codes, though not all mean the same as there: %s is milliseconds and %h
// the 12-hour clock. Unknown codes are copied with their '%', and a null format gives an empty
// string.
FString FDateTime::ToString(const TCHAR* Format) const
{
	FString Result;
	if (!Format) return Result;
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	const int32 WeekDay = static_cast<int32>(GetDayOfWeek());
	for (const TCHAR* P = Format; *P; ++P)
	{
		// A '%' at the very end is copied as it is; stepping past it would carry the loop beyond
		// the terminator.
		if (*P != u'%' || P[1] == 0)
		{
			Result += *P;
			continue;
		}
		++P;
		switch (*P)
		{
		case u'a': Result += ShortDayNames[WeekDay]; break;
		case u'A': Result += LongDayNames[WeekDay]; break;
		// Here Sunday is 0, while WeekDay starts with Monday: Monday 0 becomes 1 and Sunday 6
		// becomes 0.
		case u'w': Result += FString::Printf(TEXT("%d"), (WeekDay + 1) % 7); break;
		case u'y': Result += FString::Printf(TEXT("%02d"), Year % 100); break;
		case u'Y': Result += FString::Printf(TEXT("%04d"), Year); break;
		case u'm': Result += FString::Printf(TEXT("%02d"), Month); break;
		case u'b': Result += ShortMonthNames[(Month - 1) % 12]; break;
		case u'B': Result += LongMonthNames[(Month - 1) % 12]; break;
		case u'd': Result += FString::Printf(TEXT("%02d"), Day); break;
		case u'e': Result += FString::Printf(TEXT("%d"), Day); break;
		case u'j': Result += FString::Printf(TEXT("%03d"), GetDayOfYear()); break;
		case u'H': Result += FString::Printf(TEXT("%02d"), GetHour()); break;
		case u'h': case u'I': Result += FString::Printf(TEXT("%02d"), GetHour12()); break;
		case u'M': Result += FString::Printf(TEXT("%02d"), GetMinute()); break;
		case u'S': Result += FString::Printf(TEXT("%02d"), GetSecond()); break;
		case u's': Result += FString::Printf(TEXT("%03d"), GetMillisecond()); break;
		case u'p': Result += IsMorning() ? TEXT("AM") : TEXT("PM"); break;
		case u'%': Result += u'%'; break;
		default: Result += u'%'; Result += *P; break;
		}
	}
	return Result;
}

FString FDateTime::ToIso8601() const
{
	// The Z is plain text and nothing is converted, so the date should already be in UTC.
	return ToString(TEXT("%Y-%m-%dT%H:%M:%S.%sZ"));
}

FDateTime FDateTime::UtcNow()
{
	timespec Now{};
	clock_gettime(CLOCK_REALTIME, &Now);
	return FDateTime(UnixEpochTicks + static_cast<int64>(Now.tv_sec) * ETimespan::TicksPerSecond + Now.tv_nsec / ETimespan::NanosecondsPerTick);
}

FDateTime FDateTime::Now()
{
	timespec Now{};
	clock_gettime(CLOCK_REALTIME, &Now);
	// Read the zone anew, so that a change of TZ takes effect at once.
	tzset();
	std::tm Local{};
	const time_t Seconds = Now.tv_sec;
	if (!localtime_r(&Seconds, &Local))
	{
		return UtcNow();
	}
	// A leap second (tm_sec 60) is folded into the second before it.
	const int32 Second = Local.tm_sec > 59 ? 59 : Local.tm_sec;
	// tm_year counts from 1900 and tm_mon from 0. The local wall-clock fields go straight into
	// ticks, without their offset from UTC.
	const int64 Days = DaysFromCivil(Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday) + DaysToUnixEpoch;
	return FDateTime(Days * ETimespan::TicksPerDay + Local.tm_hour * ETimespan::TicksPerHour + Local.tm_min * ETimespan::TicksPerMinute +
		Second * ETimespan::TicksPerSecond + Now.tv_nsec / ETimespan::NanosecondsPerTick);
}

uint32 GetTypeHash(const FDateTime& Date)
{
	return GetTypeHash(Date.GetTicks());
}
