#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "OperationParam.h"
#include "ServiceName.h"
#include "ServiceOperation.h"

#include <type_traits>

class IAcl;
class IServerCallback;
class QuarrowClient;

// The data of one service request, written key by key in call order and then sent as one call.
// Every service method is a chain of these writers ending in send():
//
//   ServiceRequest()
//       .str(OperationParam::EntityServiceEntityType, entityType)
//       .object(OperationParam::EntityServiceData, jsonEntityData)
//       .acl(OperationParam::EntityServiceAcl, jsonEntityAcl)
//       .send(_client, ServiceName::Entity, ServiceOperation::Create, callback);
//
// Keys keep the place where they were first written; writing a key again replaces its value
// there. A request with no keys sends an empty object. The writers check nothing and never fail.
class ServiceRequest
{
public:
	ServiceRequest();

	// The text as a JSON string ("" stays "").
	ServiceRequest& str(const OperationParam& key, const FString& value);
	// The text as a JSON string, only when it holds at least one character.
	ServiceRequest& optStr(const OperationParam& key, const FString& value);

	// A JSON number: integers and floats become the nearest double (int64 and uint64 exact up
	// to 2^53, a float widened exactly). bool is not a number here: see flag().
	template <typename T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int> = 0>
	ServiceRequest& number(const OperationParam& key, T value)
	{
		return setNumber(key, static_cast<double>(value));
	}

	// JSON true or false.
	ServiceRequest& flag(const OperationParam& key, bool value);

	// The text parsed as one JSON object; JSON null when it holds none (empty, malformed, an
	// array or a bare value).
	ServiceRequest& object(const OperationParam& key, const FString& jsonText);
	// As object(), but only when the text holds at least one character.
	ServiceRequest& optObject(const OperationParam& key, const FString& jsonText);

	// The text parsed as one JSON object or array; JSON null for any other text.
	ServiceRequest& value(const OperationParam& key, const FString& jsonText);
	// As value(), but only when the text holds at least one character.
	ServiceRequest& optValue(const OperationParam& key, const FString& jsonText);

	// A JSON array of the strings, in order ([] when empty).
	ServiceRequest& strings(const OperationParam& key, const TArray<FString>& values);

	// The list's JSON object; nothing at all is written for a null list.
	ServiceRequest& acl(const OperationParam& key, IAcl* list);

	// The inner request's data as a nested object (shared, not copied).
	ServiceRequest& nested(const OperationParam& key, const ServiceRequest& inner);

	// A ready JSON value or object, for the few requests that build one themselves.
	ServiceRequest& json(const OperationParam& key, const TSharedPtr<FJsonValue>& value);
	ServiceRequest& json(const OperationParam& key, const TSharedRef<FJsonObject>& value);

	// A JSON number, except when the value is the one that means "none": then nothing is written.
	ServiceRequest& numberUnless(const OperationParam& key, int64 value, int64 noneValue);

	// As nested(), but only when the inner request holds at least one key.
	ServiceRequest& optNested(const OperationParam& key, const ServiceRequest& inner);

	const TSharedRef<FJsonObject>& data() const { return _data; }

	// Wraps the data in a new call of the service and operation and queues it on the client,
	// which owns the call from then on. The callback may be null.
	void send(QuarrowClient* client, const ServiceName& service, const ServiceOperation& operation, IServerCallback* callback) const;

private:
	ServiceRequest& setNumber(const OperationParam& key, double value);

	TSharedRef<FJsonObject> _data;
};
