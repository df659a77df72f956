/*
 * Starts the server time request; its single node needs no shared getter constant.
 */
#include "BlueprintProxies/QWTimeProxy.h"

#include "QuarrowClient.h"
#include "QuarrowTime.h"

UQWTimeProxy* UQWTimeProxy::ReadServerTime(UQuarrowWrapper* quarrow)
{
	return CallService<ThisClass>(quarrow, &QuarrowClient::getTimeService, &QuarrowTime::readServerTime);
}
