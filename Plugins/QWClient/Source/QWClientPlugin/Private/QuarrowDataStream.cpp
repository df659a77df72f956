/*
 * Sends custom analytics events and crash reports to the DataStream service. The page, screen and
 * track methods differ only in the operation they choose and share customEvent, so a change to the
 * event message there reaches all three. Crash reports have their own set of fields and build
 * their request directly.
 */
#include "QuarrowDataStream.h"

#include "ServiceRequest.h"

QuarrowDataStream::QuarrowDataStream(QuarrowClient* client)
	: _client(client)
{
}

// The caller's operation selects the kind of event. The name is added with str, but the properties
// go through optObject because an event may come without them.
void QuarrowDataStream::customEvent(const ServiceOperation& operation, const FString& eventName, const FString& jsonEventProperties, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::DataStreamEventName, eventName)
		.optObject(OperationParam::DataStreamEventProperties, jsonEventProperties)
		.send(_client, ServiceName::DataStream, operation, callback);
}

void QuarrowDataStream::customPageEvent(const FString& eventName, const FString& jsonEventProperties, IServerCallback* callback)
{
	customEvent(ServiceOperation::CustomPageEvent, eventName, jsonEventProperties, callback);
}

void QuarrowDataStream::customScreenEvent(const FString& eventName, const FString& jsonEventProperties, IServerCallback* callback)
{
	customEvent(ServiceOperation::CustomScreenEvent, eventName, jsonEventProperties, callback);
}

void QuarrowDataStream::customTrackEvent(const FString& eventName, const FString& jsonEventProperties, IServerCallback* callback)
{
	customEvent(ServiceOperation::CustomTrackEvent, eventName, jsonEventProperties, callback);
}

// Crash details go through object, so they are JSON, while the log stays plain text. User name,
// email and notes are added with str rather than an optional variant.
void QuarrowDataStream::submitCrashReport(const FString& crashType, const FString& errorMsg, const FString& crashJson, const FString& crashLog, const FString& userName,
	const FString& userEmail, const FString& userNotes, bool userSubmitted, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::DataStreamCrashType, crashType)
		.str(OperationParam::DataStreamErrorMsg, errorMsg)
		.object(OperationParam::DataStreamCrashJson, crashJson)
		.str(OperationParam::DataStreamCrashLog, crashLog)
		.str(OperationParam::DataStreamUserName, userName)
		.str(OperationParam::DataStreamUserEmail, userEmail)
		.str(OperationParam::DataStreamUserNotes, userNotes)
		.flag(OperationParam::DataStreamUserSubmitted, userSubmitted)
		.send(_client, ServiceName::DataStream, ServiceOperation::SubmitCrashReport, callback);
}
