/*
 * Sends the Time service's Read operation with no parameters; the callback travels with it.
 */
#include "QuarrowTime.h"

#include "ServiceRequest.h"

QuarrowTime::QuarrowTime(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowTime::readServerTime(IServerCallback* callback)
{
	ServiceRequest()
		.send(_client, ServiceName::Time, ServiceOperation::Read, callback);
}
