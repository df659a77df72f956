#pragma once

#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include "UObject/Object.h"
#include "QWTimeUtilsProxy.generated.h"

// The time utilities for Blueprint graphs: dates to and from UTC milliseconds, and local time to
// and from UTC. Each function answers at once through QuarrowTimeUtils; no wrapper, no request, no
// instance (graphs call them on the class).
UCLASS()
class QWCLIENTPLUGIN_API UQWTimeUtilsProxy : public UObject
{
	GENERATED_BODY()

public:
	// Milliseconds since 1970-01-01 00:00 UTC; the sub-millisecond part is cut off toward zero.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Time Utils")
	static int64 UTCDateTimeToUTCMillisBP(FDateTime utcDate);

	// The date of a UTC millisecond count (the pin holds milliseconds, whatever its name says).
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Time Utils")
	static FDateTime UTCMillisToUTCDateTime(int64 utcDateTime);

	// The UTC date of the given local date, shifted by the zone's offset at that date.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Time Utils")
	static FDateTime LocalTimeToUTCTimeBP(FDateTime localDate);

	// The local date of the given UTC date, shifted by the zone's offset at that moment.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Time Utils")
	static FDateTime UTCTimeToLocalTimeBP(FDateTime utcDate);
};
