/*
 * Represents a duration as one signed 64-bit count of ticks, on which the accessors, comparisons
 * and sums work directly. The constants in ETimespan convert between that count and other units.
 * The Get parts divide with integers and cut towards zero, the GetTotal functions divide as
 * doubles and keep the fraction, and the From functions go the other way through FromUnits.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

namespace ETimespan
{
	inline constexpr int64 NanosecondsPerTick = 100;
	inline constexpr int64 TicksPerMicrosecond = 10;
	inline constexpr int64 TicksPerMillisecond = 10000;
	inline constexpr int64 TicksPerSecond = 10000000;
	inline constexpr int64 TicksPerMinute = 600000000;
	inline constexpr int64 TicksPerHour = 36000000000;
	inline constexpr int64 TicksPerDay = 864000000000;
	inline constexpr int64 TicksPerWeek = 6048000000000;
	// Counts 365 days, 315360000000000 ticks, with no allowance for leap days.
	inline constexpr int64 TicksPerYear = 365 * TicksPerDay;
}

// A span of time in ticks of 100 nanoseconds; may be negative.
class FTimespan
{
public:
	constexpr FTimespan() = default;
	// Explicit, so a bare integer does not silently turn into a span; the number is ticks, not
	// seconds.
	constexpr explicit FTimespan(int64 InTicks) : Ticks(InTicks) {}
	FTimespan(int32 Hours, int32 Minutes, int32 Seconds);
	// Three integers pick the overload above and four pick this one, so (1, 2, 3) leads with hours
	// but (1, 2, 3, 4) leads with days.
	FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano = 0);

	// Whole parts of the span, each with the span's sign: days, then hours of
	// the day (-23..23), minutes of the hour, seconds of the minute.
	int32 GetDays() const { return static_cast<int32>(Ticks / ETimespan::TicksPerDay); }
	// For -90 minutes, -54000000000 ticks, the division gives -1 hour here and the minute part
	// below gives -90 % 60 = -30, because C++ division and remainder keep the sign.
	int32 GetHours() const { return static_cast<int32>((Ticks / ETimespan::TicksPerHour) % 24); }
	int32 GetMinutes() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMinute) % 60); }
	int32 GetSeconds() const { return static_cast<int32>((Ticks / ETimespan::TicksPerSecond) % 60); }
	// The milli, micro, nano and tick versions each express the whole sub-second remainder in
	// their own unit and are not to be added up: 1.5 s gives 500, 500000, 500000000 and 5000000.
	int32 GetFractionMilli() const { return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond); }
	int32 GetFractionMicro() const { return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMicrosecond); }
	// Fits int32, since the remainder is at most 9999999 ticks, or 999999900 ns.
	int32 GetFractionNano() const { return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) * ETimespan::NanosecondsPerTick); }
	int32 GetFractionTicks() const { return static_cast<int32>(Ticks % ETimespan::TicksPerSecond); }

	constexpr int64 GetTicks() const { return Ticks; }
	double GetTotalDays() const { return static_cast<double>(Ticks) / ETimespan::TicksPerDay; }
	double GetTotalHours() const { return static_cast<double>(Ticks) / ETimespan::TicksPerHour; }
	double GetTotalMinutes() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMinute; }
	double GetTotalSeconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerSecond; }
	double GetTotalMilliseconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMillisecond; }
	double GetTotalMicroseconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMicrosecond; }
	FTimespan GetDuration() const { return FTimespan(Ticks >= 0 ? Ticks : -Ticks); }
	bool IsZero() const { return Ticks == 0; }

	// "[-][d.]hh:mm:ss.fff"; the day part only when the span has whole days.
	FString ToString() const;

	// From a number of units, rounded to the nearest tick and clamped to the
	// range of the type. NaN gives a zero span.
	static FTimespan FromDays(double Days) { return FromUnits(Days, ETimespan::TicksPerDay); }
	static FTimespan FromHours(double Hours) { return FromUnits(Hours, ETimespan::TicksPerHour); }
	static FTimespan FromMinutes(double Minutes) { return FromUnits(Minutes, ETimespan::TicksPerMinute); }
	static FTimespan FromSeconds(double Seconds) { return FromUnits(Seconds, ETimespan::TicksPerSecond); }
	static FTimespan FromMilliseconds(double Milliseconds) { return FromUnits(Milliseconds, ETimespan::TicksPerMillisecond); }
	static FTimespan FromMicroseconds(double Microseconds) { return FromUnits(Microseconds, ETimespan::TicksPerMicrosecond); }
	static constexpr FTimespan Zero() { return FTimespan(0); }
	static constexpr FTimespan MinValue() { return FTimespan(INT64_MIN); }
	static constexpr FTimespan MaxValue() { return FTimespan(INT64_MAX); }

	// Plus and minus work on the raw counts without the clamping that the From functions apply, so
	// callers must keep results within int64.
	constexpr FTimespan operator+(const FTimespan& Other) const { return FTimespan(Ticks + Other.Ticks); }
	constexpr FTimespan operator-(const FTimespan& Other) const { return FTimespan(Ticks - Other.Ticks); }
	constexpr FTimespan operator-() const { return FTimespan(-Ticks); }
	FTimespan operator*(double Scalar) const;
	FTimespan& operator+=(const FTimespan& Other) { Ticks += Other.Ticks; return *this; }
	FTimespan& operator-=(const FTimespan& Other) { Ticks -= Other.Ticks; return *this; }
	constexpr bool operator==(const FTimespan& Other) const { return Ticks == Other.Ticks; }
	constexpr bool operator!=(const FTimespan& Other) const { return Ticks != Other.Ticks; }
	constexpr bool operator<(const FTimespan& Other) const { return Ticks < Other.Ticks; }
	constexpr bool operator<=(const FTimespan& Other) const { return Ticks <= Other.Ticks; }
	constexpr bool operator>(const FTimespan& Other) const { return Ticks > Other.Ticks; }
	constexpr bool operator>=(const FTimespan& Other) const { return Ticks >= Other.Ticks; }

private:
	// Shared by the From functions, which differ only in the unit size they pass.
	static FTimespan FromUnits(double Count, int64 TicksPerUnit);

	int64 Ticks = 0;
};

uint32 GetTypeHash(const FTimespan& Span);
