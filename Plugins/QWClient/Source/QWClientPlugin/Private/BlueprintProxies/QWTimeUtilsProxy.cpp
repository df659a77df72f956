/*
 * Exposes QuarrowTimeUtils to graphs as plain static calls that return their value directly.
 */
#include "BlueprintProxies/QWTimeUtilsProxy.h"

#include "QuarrowTimeUtils.h"

// One and a half seconds after the start of 1970 gives 1500.
int64 UQWTimeUtilsProxy::UTCDateTimeToUTCMillisBP(FDateTime utcDate)
{
	return QuarrowTimeUtils::UTCDateTimeToUTCMillis(utcDate);
}

// The reverse direction: 1500 gives 1970-01-01 00:00:01.500.
FDateTime UQWTimeUtilsProxy::UTCMillisToUTCDateTime(int64 utcDateTime)
{
	return QuarrowTimeUtils::UTCMillisToUTCDateTime(utcDateTime);
}

FDateTime UQWTimeUtilsProxy::LocalTimeToUTCTimeBP(FDateTime localDate)
{
	return QuarrowTimeUtils::LocalTimeToUTCTime(localDate);
}

FDateTime UQWTimeUtilsProxy::UTCTimeToLocalTimeBP(FDateTime utcDate)
{
	return QuarrowTimeUtils::UTCTimeToLocalTime(utcDate);
}
