/*
 * Keeps one call's service, operation, data and callback, and builds the JSON message that carries
 * the first three.
 */
#include "ServerCall.h"

#include "OperationParam.h"

ServerCall::ServerCall(ServiceName serviceName, ServiceOperation serviceOperation, const TSharedRef<FJsonObject>& data, IServerCallback* callback)
	: _callback(callback)
	, _data(data)
	, _operation(std::move(serviceOperation))
	, _service(std::move(serviceName))
{
}

TSharedRef<FJsonObject> ServerCall::getPayload() const
{
	TSharedRef<FJsonObject> message = MakeShared<FJsonObject>();
	message->SetStringField(OperationParam::ServiceMessageService.getValue(), _service.getValue());
	message->SetStringField(OperationParam::ServiceMessageOperation.getValue(), _operation.getValue());
	// The data object is shared, not copied, so a later change to it also shows in this message.
	message->SetObjectField(OperationParam::ServiceMessageData.getValue(), _data);
	return message;
}
