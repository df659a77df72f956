#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "ServiceName.h"
#include "ServiceOperation.h"

class IServerCallback;

// One request to the backend: a service, an operation, the operation's data and the callback
// that learns the result. Built on the heap by a service method and handed to
// QuarrowClient::sendRequest; from then on it lives in shared references held by the comms.
class QWCLIENTPLUGIN_API ServerCall
{
public:
	ServerCall(ServiceName serviceName, ServiceOperation serviceOperation, const TSharedRef<FJsonObject>& data, IServerCallback* callback);
	virtual ~ServerCall() = default;


	// The message sent for this call: {"service", "operation", "data"}, where "data" is the
	// call's own data object (not a copy), so later changes to it show in the message.
	TSharedRef<FJsonObject> getPayload() const;

	const ServiceName& getService() const { return _service; }
	const ServiceOperation& getOperation() const { return _operation; }
	// May be null: then nobody learns the result.
	IServerCallback* getCallback() const { return _callback; }
	const TSharedRef<FJsonObject>& getData() const { return _data; }

	// Set when this call is to be the last of its packet.
	bool isEndOfMessageBundle() const { return _isEndOfMessageBundle; }
	void setEndOfMessageBundle(bool value) { _isEndOfMessageBundle = value; }

private:
	IServerCallback* _callback;
	TSharedRef<FJsonObject> _data;
	ServiceOperation _operation;
	ServiceName _service;
	bool _isEndOfMessageBundle = false;
};
