/*
 * Checks FDateTime and FTimespan against known values: conversion to and from Unix time, calendar
 * rules, text formats, and the splitting of spans into parts. Both types count ticks of 100
 * nanoseconds, so subtracting two dates gives a span and adding a span gives a date. The last test
 * compares UtcNow and Now with the system clock under several time zones, changing the process's
 * TZ variable for each and restoring it afterwards.
 */
#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include "Misc/Timespan.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

TEST(DateTimeTests, KnownDatesAgainstUnixTime)
{
	// Ticks count from 1 January of year 1: 719162 days up to 1970, times 864000000000 ticks a
	// day, gives this number.
	EXPECT_EQ(FDateTime(1970, 1, 1).GetTicks(), 621355968000000000);
	EXPECT_EQ(FDateTime::FromUnixTimestamp(0), FDateTime(1970, 1, 1));

	struct FCase { int32 Y, Mo, D, H, Mi, S; int64 Unix; EDayOfWeek Day; int32 DayOfYear; };
	// The rows sit at edges: the largest signed 32-bit second count, one second before 1970, and
	// the first and last years. 29 February 2024 is day 31 + 29 = 60. 1 March 1900 is day 60 as
	// well, since 1900 had no leap day: 31 + 28 + 1.
	const FCase Cases[] = {
		{1970, 1, 1, 0, 0, 0, 0, EDayOfWeek::Thursday, 1},
		{2000, 1, 1, 0, 0, 0, 946684800, EDayOfWeek::Saturday, 1},
		{2038, 1, 19, 3, 14, 7, 2147483647, EDayOfWeek::Tuesday, 19},
		{1969, 12, 31, 23, 59, 59, -1, EDayOfWeek::Wednesday, 365},
		{1, 1, 1, 0, 0, 0, -62135596800, EDayOfWeek::Monday, 1},
		{9999, 12, 31, 23, 59, 59, 253402300799, EDayOfWeek::Friday, 365},
		{2024, 2, 29, 12, 0, 0, 1709208000, EDayOfWeek::Thursday, 60},
		{1900, 3, 1, 0, 0, 0, -2203891200, EDayOfWeek::Thursday, 60},
	};
	for (const FCase& C : Cases)
	{
		const FDateTime Date(C.Y, C.Mo, C.D, C.H, C.Mi, C.S);
		EXPECT_EQ(Date.ToUnixTimestamp(), C.Unix) << C.Y;
		// Going back from the number must rebuild the same date, so both directions are tested by
		// each row.
		const FDateTime Back = FDateTime::FromUnixTimestamp(C.Unix);
		EXPECT_EQ(Back, Date) << C.Y;
		EXPECT_EQ(Back.GetYear(), C.Y);
		EXPECT_EQ(Back.GetMonth(), C.Mo);
		EXPECT_EQ(Back.GetDay(), C.D);
		EXPECT_EQ(Back.GetHour(), C.H);
		EXPECT_EQ(Back.GetMinute(), C.Mi);
		EXPECT_EQ(Back.GetSecond(), C.S);
		EXPECT_EQ(Back.GetDayOfWeek(), C.Day) << C.Y;
		EXPECT_EQ(Back.GetDayOfYear(), C.DayOfYear) << C.Y;
	}
	// Truncation toward zero before 1970, as the tick arithmetic gives it.
	EXPECT_EQ((FDateTime(1970, 1, 1) - FTimespan::FromMilliseconds(500)).ToUnixTimestamp(), 0);
	// 999 milliseconds are 9990000 ticks, and 9999 more make 9999999, one tick short of the next
	// second and so of year 10000.
	EXPECT_EQ(FDateTime::MaxValue(), FDateTime(9999, 12, 31, 23, 59, 59, 999) + FTimespan(9999));
	EXPECT_EQ(FDateTime::MinValue(), FDateTime(1, 1, 1));
}

TEST(DateTimeTests, CalendarRulesAndArithmetic)
{
	EXPECT_FALSE(FDateTime::IsLeapYear(1900));
	EXPECT_TRUE(FDateTime::IsLeapYear(2000));
	EXPECT_TRUE(FDateTime::IsLeapYear(2024));
	EXPECT_FALSE(FDateTime::IsLeapYear(2023));
	EXPECT_EQ(FDateTime::DaysInMonth(2024, 2), 29);
	EXPECT_EQ(FDateTime::DaysInMonth(2023, 2), 28);
	// A month out of range gives 0 days instead of an error.
	EXPECT_EQ(FDateTime::DaysInMonth(2023, 13), 0);
	EXPECT_TRUE(FDateTime::Validate(2024, 2, 29, 23, 59, 59, 999));
	// The day is checked against its own month and year, so 29 February passes for 2024 and fails
	// for 2023, and 31 April fails below. Years run from 1 to 9999 and hours stop at 23.
	EXPECT_FALSE(FDateTime::Validate(2023, 2, 29, 0, 0, 0, 0));
	EXPECT_FALSE(FDateTime::Validate(0, 1, 1, 0, 0, 0, 0));
	EXPECT_FALSE(FDateTime::Validate(10000, 1, 1, 0, 0, 0, 0));
	EXPECT_FALSE(FDateTime::Validate(2024, 1, 1, 24, 0, 0, 0));
	EXPECT_FALSE(FDateTime::Validate(2024, 4, 31, 0, 0, 0, 0));

	const FDateTime NewYear = FDateTime(2023, 12, 31, 23, 0, 0) + FTimespan(2, 0, 0);
	EXPECT_EQ(NewYear, FDateTime(2024, 1, 1, 1, 0, 0));
	// Three arguments to FTimespan are hours, minutes and seconds; four start with days. The
	// result is two days because 29 February lies between.
	EXPECT_EQ(FDateTime(2024, 3, 1) - FDateTime(2024, 2, 28), FTimespan(2, 0, 0, 0));
	EXPECT_EQ(FDateTime(2024, 3, 1, 12, 30, 0).GetDate(), FDateTime(2024, 3, 1));
	// The fifth argument is in nanoseconds, so 250 milliseconds become 250000000.
	EXPECT_EQ(FDateTime(2024, 3, 1, 12, 30, 15, 250).GetTimeOfDay(), FTimespan(0, 12, 30, 15, 250000000));
}

TEST(DateTimeTests, TextForms)
{
	const FDateTime Date(2024, 2, 9, 7, 5, 3, 42);
	EXPECT_TRUE(Date.ToString().Equals(TEXT("2024.02.09-07.05.03"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Date.ToIso8601().Equals(TEXT("2024-02-09T07:05:03.042Z"), ESearchCase::CaseSensitive));
	// 9 February is day 31 + 9 = 40, padded to 040. %d pads the day while %e does not, %w counts
	// Friday as 5, and %s gives milliseconds. An unknown code such as %q is copied unchanged.
	EXPECT_TRUE(Date.ToString(TEXT("%a %A %w|%b %B|%d %e %j|%y|%H %h %p|%M %S %s|%%|%q")).Equals(
		TEXT("Fri Friday 5|Feb February|09 9 040|24|07 07 AM|05 03 042|%|%q"), ESearchCase::CaseSensitive));
	// On the 12-hour clock, hour 0 is written as 12 AM and hour 13 as 01 PM.
	EXPECT_TRUE(FDateTime(2024, 2, 9, 0, 0, 0).ToString(TEXT("%h %p")).Equals(TEXT("12 AM"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(FDateTime(2024, 2, 9, 13, 0, 0).ToString(TEXT("%h %p")).Equals(TEXT("01 PM"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(FDateTime(33, 1, 1).ToString(TEXT("%Y")).Equals(TEXT("0033"), ESearchCase::CaseSensitive));
}

TEST(TimespanTests, PartsKeepTheSignAndUnitsConvert)
{
	// The last argument is nanoseconds: 5000000 of them are 5 milliseconds.
	const FTimespan Span(1, 2, 3, 4, 5000000);
	EXPECT_EQ(Span.GetDays(), 1);
	EXPECT_EQ(Span.GetHours(), 2);
	EXPECT_EQ(Span.GetMinutes(), 3);
	EXPECT_EQ(Span.GetSeconds(), 4);
	EXPECT_EQ(Span.GetFractionMilli(), 5);
	EXPECT_TRUE(Span.ToString().Equals(TEXT("1.02:03:04.005"), ESearchCase::CaseSensitive));

	// Three and a half hours west: the hours and the minutes are both negative.
	const FTimespan West = FTimespan::FromMinutes(-210);
	EXPECT_EQ(West.GetHours(), -3);
	EXPECT_EQ(West.GetMinutes(), -30);
	EXPECT_DOUBLE_EQ(West.GetTotalHours(), -3.5);
	// The text carries one sign in front instead of one per part, and leaves out the days when
	// there are none.
	EXPECT_TRUE(West.ToString().Equals(TEXT("-03:30:00.000"), ESearchCase::CaseSensitive));
	// Hours of the day wrap at 24.
	EXPECT_EQ(FTimespan::FromHours(25.75).GetHours(), 1);
	EXPECT_EQ(FTimespan::FromHours(25.75).GetMinutes(), 45);

	EXPECT_EQ(FTimespan::FromSeconds(1.5).GetTicks(), 15000000);
	// One tick is 0.0001 milliseconds, so 0.00004 is 0.4 of a tick and rounds to 0, while 0.00006
	// is 0.6 and rounds to 1.
	EXPECT_EQ(FTimespan::FromMilliseconds(0.00004).GetTicks(), 0);
	EXPECT_EQ(FTimespan::FromMilliseconds(0.00006).GetTicks(), 1);
	// Values too large for the tick count stop at the limits instead of overflowing, and
	// not-a-number becomes zero.
	EXPECT_EQ(FTimespan::FromDays(1e300), FTimespan::MaxValue());
	EXPECT_EQ(FTimespan::FromDays(-1e300), FTimespan::MinValue());
	EXPECT_EQ(FTimespan::FromSeconds(std::numeric_limits<double>::quiet_NaN()), FTimespan::Zero());
	EXPECT_FALSE(FTimespan::MinValue().ToString().IsEmpty());
	EXPECT_EQ((FTimespan::FromSeconds(2) * 1.5).GetTicks(), 30000000);
	EXPECT_EQ(FTimespan::FromSeconds(-2).GetDuration(), FTimespan::FromSeconds(2));
}

namespace
{
	// Sets TZ for the test and restores it afterwards.
	class FScopedTimeZone
	{
	public:
		explicit FScopedTimeZone(const char* Zone)
		{
			// The old value is copied because a later setenv may invalidate the pointer getenv
			// returned. The flag separates an unset variable from an empty one.
			if (const char* Old = std::getenv("TZ")) { bHadOld = true; OldValue = Old; }
			setenv("TZ", Zone, 1);
		}
		~FScopedTimeZone()
		{
			if (bHadOld) setenv("TZ", OldValue.c_str(), 1);
			else unsetenv("TZ");
			// Makes the C library read TZ again, so local times after this object use the restored
			// zone.
			tzset();
		}

	private:
		bool bHadOld = false;
		std::string OldValue;
	};
}

TEST(DateTimeTests, NowFollowsTheTimeZoneAndUtcNowTheSystemClock)
{
	const int64 SystemNow = static_cast<int64>(std::time(nullptr));
	EXPECT_NEAR(static_cast<double>(FDateTime::UtcNow().ToUnixTimestamp()), static_cast<double>(SystemNow), 2.0);

	struct FCase { const char* Zone; double OffsetHours; };
	// POSIX zone strings count hours west of Greenwich as positive, so "-5:30" means 5.5 hours
	// ahead of UTC and "3:30" means 3.5 behind.
	const FCase Cases[] = { {"UTC0", 0.0}, {"<+0530>-5:30", 5.5}, {"<+0545>-5:45", 5.75}, {"<-0330>3:30", -3.5}, {"<+14>-14", 14.0} };
	for (const FCase& C : Cases)
	{
		FScopedTimeZone Zone(C.Zone);
		const FDateTime Utc = FDateTime::UtcNow();
		const FDateTime Local = FDateTime::Now();
		// The two clocks are read one after the other, so the difference may be off by up to 2
		// seconds, given here in hours.
		EXPECT_NEAR((Local - Utc).GetTotalHours(), C.OffsetHours, 2.0 / 3600.0) << C.Zone;
	}
}
