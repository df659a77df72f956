/*
 * Builds the JSON data of a request through chained writers that each return the same request. The
 * optional writers test their input first and then either pass it to the plain writer or leave the
 * data untouched. JSON text is parsed on the way in, and text that does not parse becomes JSON
 * null instead of an error. send finally hands the data to the client inside a new ServerCall.
 */
#include "ServiceRequest.h"

#include "IAcl.h"
#include "JsonUtil.h"
#include "QuarrowClient.h"
#include "ServerCall.h"

namespace
{
	// The null is a real JSON value, so the key still appears in the request when the text holds
	// no object.
	TSharedPtr<FJsonValue> ObjectOrNull(const FString& jsonText)
	{
		const TSharedPtr<FJsonObject> object = JsonUtil::jsonStringToValue(jsonText);
		if (object.IsValid())
		{
			return MakeShared<FJsonValueObject>(object);
		}
		return MakeShared<FJsonValueNull>();
	}

	TSharedPtr<FJsonValue> ObjectOrArrayOrNull(const FString& jsonText)
	{
		TSharedPtr<FJsonValue> value = JsonUtil::jsonStringToActualValue(jsonText);
		if (value.IsValid())
		{
			return value;
		}
		return MakeShared<FJsonValueNull>();
	}
}

ServiceRequest::ServiceRequest()
	: _data(MakeShared<FJsonObject>())
{
}

ServiceRequest& ServiceRequest::str(const OperationParam& key, const FString& value)
{
	_data->SetStringField(key.getValue(), value);
	return *this;
}

ServiceRequest& ServiceRequest::optStr(const OperationParam& key, const FString& value)
{
	// Skipping leaves the key as it was: a value written earlier under it stays.
	return OperationParam::isOptionalParamValid(value) ? str(key, value) : *this;
}

ServiceRequest& ServiceRequest::setNumber(const OperationParam& key, double value)
{
	// The value has already been widened to double by number(), so an int64 of 2^53 + 1 is stored
	// as 2^53.
	_data->SetNumberField(key.getValue(), value);
	return *this;
}

ServiceRequest& ServiceRequest::flag(const OperationParam& key, bool value)
{
	_data->SetBoolField(key.getValue(), value);
	return *this;
}

ServiceRequest& ServiceRequest::object(const OperationParam& key, const FString& jsonText)
{
	_data->SetField(key.getValue(), ObjectOrNull(jsonText));
	return *this;
}

ServiceRequest& ServiceRequest::optObject(const OperationParam& key, const FString& jsonText)
{
	return OperationParam::isOptionalParamValid(jsonText) ? object(key, jsonText) : *this;
}

ServiceRequest& ServiceRequest::value(const OperationParam& key, const FString& jsonText)
{
	_data->SetField(key.getValue(), ObjectOrArrayOrNull(jsonText));
	return *this;
}

ServiceRequest& ServiceRequest::optValue(const OperationParam& key, const FString& jsonText)
{
	return OperationParam::isOptionalParamValid(jsonText) ? value(key, jsonText) : *this;
}

ServiceRequest& ServiceRequest::strings(const OperationParam& key, const TArray<FString>& values)
{
	_data->SetArrayField(key.getValue(), JsonUtil::arrayToJsonArray(values));
	return *this;
}

ServiceRequest& ServiceRequest::acl(const OperationParam& key, IAcl* list)
{
	if (list != nullptr)
	{
		_data->SetObjectField(key.getValue(), list->toJsonObject());
	}
	return *this;
}

ServiceRequest& ServiceRequest::nested(const OperationParam& key, const ServiceRequest& inner)
{
	// Both requests now point to the same object, so keys written to the inner one later appear
	// here too.
	_data->SetObjectField(key.getValue(), inner._data);
	return *this;
}

ServiceRequest& ServiceRequest::json(const OperationParam& key, const TSharedPtr<FJsonValue>& value)
{
	// An unset pointer is stored as JSON null, so the object never holds an invalid value.
	_data->SetField(key.getValue(), value.IsValid() ? value : MakeShared<FJsonValueNull>());
	return *this;
}

ServiceRequest& ServiceRequest::json(const OperationParam& key, const TSharedRef<FJsonObject>& value)
{
	_data->SetObjectField(key.getValue(), value);
	return *this;
}

ServiceRequest& ServiceRequest::numberUnless(const OperationParam& key, int64 value, int64 noneValue)
{
	// The comparison is made on the exact int64, before any conversion to double. With a noneValue
	// of -1, a value of -1 writes nothing, while 0 is written as 0.
	return value != noneValue ? number(key, value) : *this;
}

ServiceRequest& ServiceRequest::optNested(const OperationParam& key, const ServiceRequest& inner)
{
	return inner._data->Values.Num() > 0 ? nested(key, inner) : *this;
}

void ServiceRequest::send(QuarrowClient* client, const ServiceName& service, const ServiceOperation& operation, IServerCallback* callback) const
{
	// The client is used without a check and must not be null. The call shares _data with this
	// request, so the request should not be written to again while the call is pending.
	client->sendRequest(new ServerCall(service, operation, _data, callback));
}
