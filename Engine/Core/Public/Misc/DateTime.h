#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/Timespan.h"

enum class EDayOfWeek : uint8 { Monday = 0, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };

enum class EMonthOfYear : uint8
{
	January = 1, February, March, April, May, June, July, August, September, October, November, December
};

// A date and time of day: ticks of 100 nanoseconds since 0001-01-01 00:00:00 in
// the proleptic Gregorian calendar, with no time zone of its own. The valid
// range is the years 1 to 9999.
class FDateTime
{
public:
	constexpr FDateTime() = default;
	constexpr explicit FDateTime(int64 InTicks) : Ticks(InTicks) {}
	// The fields must form a valid date and time (see Validate).
	FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0, int32 Millisecond = 0);

	constexpr int64 GetTicks() const { return Ticks; }
	FDateTime GetDate() const { return FDateTime(Ticks - Ticks % ETimespan::TicksPerDay); }
	void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;
	int32 GetYear() const;
	int32 GetMonth() const;
	EMonthOfYear GetMonthOfYear() const { return static_cast<EMonthOfYear>(GetMonth()); }
	int32 GetDay() const;
	int32 GetDayOfYear() const;
	EDayOfWeek GetDayOfWeek() const;
	int32 GetHour() const { return static_cast<int32>((Ticks / ETimespan::TicksPerHour) % 24); }
	int32 GetHour12() const;
	int32 GetMinute() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMinute) % 60); }
	int32 GetSecond() const { return static_cast<int32>((Ticks / ETimespan::TicksPerSecond) % 60); }
	int32 GetMillisecond() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMillisecond) % 1000); }
	FTimespan GetTimeOfDay() const { return FTimespan(Ticks % ETimespan::TicksPerDay); }
	bool IsAfternoon() const { return GetHour() >= 12; }
	bool IsMorning() const { return GetHour() < 12; }

	// Whole seconds since 1970-01-01 00:00:00, truncated toward zero.
	int64 ToUnixTimestamp() const;
	double ToUnixTimestampDecimal() const;
	static FDateTime FromUnixTimestamp(int64 UnixTime);

	// "%Y.%m.%d-%H.%M.%S", the engine's default text form.
	FString ToString() const;
	// Formats with: %a %A (weekday name, short and long), %w (weekday 0-6 from
	// Sunday), %y %Y (year, two and four digits), %m (month 01-12), %b %B (month
	// name, short and long), %d (day 01-31), %e (day 1-31), %j (day of the year
	// 001-366), %H (hour 00-23), %h %I (hour 01-12), %M (minute), %S (second),
	// %s (millisecond 000-999), %p (AM/PM) and %%. Other characters are copied.
	FString ToString(const TCHAR* Format) const;
	// "YYYY-MM-DDTHH:MM:SS.sssZ".
	FString ToIso8601() const;

	static bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);
	static int32 DaysInMonth(int32 Year, int32 Month);
	static int32 DaysInYear(int32 Year) { return IsLeapYear(Year) ? 366 : 365; }
	static bool IsLeapYear(int32 Year) { return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0; }

	// The current local time (the machine's time zone, as the TZ variable and
	// the system set it, read anew on every call) and the current UTC time.
	static FDateTime Now();
	static FDateTime UtcNow();
	static FDateTime Today() { return Now().GetDate(); }
	static constexpr FDateTime MinValue() { return FDateTime(0); }
	static constexpr FDateTime MaxValue() { return FDateTime(3652059 * ETimespan::TicksPerDay - 1); }
	// 1970-01-01 00:00:00.
	static constexpr int64 UnixEpochTicks = 621355968000000000;

	constexpr FDateTime operator+(const FTimespan& Span) const { return FDateTime(Ticks + Span.GetTicks()); }
	constexpr FDateTime operator-(const FTimespan& Span) const { return FDateTime(Ticks - Span.GetTicks()); }
	constexpr FTimespan operator-(const FDateTime& Other) const { return FTimespan(Ticks - Other.Ticks); }
	FDateTime& operator+=(const FTimespan& Span) { Ticks += Span.GetTicks(); return *this; }
	FDateTime& operator-=(const FTimespan& Span) { Ticks -= Span.GetTicks(); return *this; }
	constexpr bool operator==(const FDateTime& Other) const { return Ticks == Other.Ticks; }
	constexpr bool operator!=(const FDateTime& Other) const { return Ticks != Other.Ticks; }
	constexpr bool operator<(const FDateTime& Other) const { return Ticks < Other.Ticks; }
	constexpr bool operator<=(const FDateTime& Other) const { return Ticks <= Other.Ticks; }
	constexpr bool operator>(const FDateTime& Other) const { return Ticks > Other.Ticks; }
	constexpr bool operator>=(const FDateTime& Other) const { return Ticks >= Other.Ticks; }

private:
	int64 Ticks = 0;
};

uint32 GetTypeHash(const FDateTime& Date);
