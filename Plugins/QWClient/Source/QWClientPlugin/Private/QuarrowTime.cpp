#include "QuarrowTime.h"

#include "QuarrowClient.h"
#include "ServerCall.h"
#include "ServiceName.h"
#include "ServiceOperation.h"

QuarrowTime::QuarrowTime(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowTime::readServerTime(IServerCallback* callback)
{
	_client->sendRequest(new ServerCall(ServiceName::Time, ServiceOperation::Read, MakeShared<FJsonObject>(), callback));
}
