#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;
class ServiceOperation;

// Requests of the backend's analytics service ("dataStream"): page, screen and track events, each
// with a name and JSON properties (sent only when not empty), and crash reports. Every method
// queues one call through the client and returns at once; its outcome reaches the callback (which
// may be null) from inside runCallbacks.
class QWCLIENTPLUGIN_API QuarrowDataStream
{
public:
	explicit QuarrowDataStream(QuarrowClient* client);

	void customPageEvent(const FString& eventName, const FString& jsonEventProperties, IServerCallback* callback);
	void customScreenEvent(const FString& eventName, const FString& jsonEventProperties, IServerCallback* callback);
	void customTrackEvent(const FString& eventName, const FString& jsonEventProperties, IServerCallback* callback);
	// Sent as "SEND_CRASH_REPORT", every key on every call.
	void submitCrashReport(const FString& crashType, const FString& errorMsg, const FString& crashJson, const FString& crashLog, const FString& userName,
		const FString& userEmail, const FString& userNotes, bool userSubmitted, IServerCallback* callback);

private:
	// One of the three analytics events: they differ only in the operation.
	void customEvent(const ServiceOperation& operation, const FString& eventName, const FString& jsonEventProperties, IServerCallback* callback);

	QuarrowClient* _client;
};
