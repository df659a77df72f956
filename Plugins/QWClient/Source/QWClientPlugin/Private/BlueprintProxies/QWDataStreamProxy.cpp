/*
 * Passes analytics events and crash reports from Blueprint to the client's data stream service.
 * Each function makes one CallService call with the service getter, the method to run and its pins
 * in unchanged order, and returns the resulting proxy. Nothing is stored or parsed here.
 */
#include "BlueprintProxies/QWDataStreamProxy.h"

#include "QuarrowClient.h"
#include "QuarrowDataStream.h"

namespace
{
	// Holds the getter's address, not a service, so each call looks the service up through its own
	// wrapper.
	constexpr auto DataStream = &QuarrowClient::getDataStreamService;
}

UQWDataStreamProxy* UQWDataStreamProxy::CustomPageEvent(UQuarrowWrapper* quarrowWrapper, const FString& eventName,
	const FString& jsonEventProperties)
{
	return CallService<ThisClass>(quarrowWrapper, DataStream, &QuarrowDataStream::customPageEvent, eventName, jsonEventProperties);
}

UQWDataStreamProxy* UQWDataStreamProxy::CustomScreenEvent(UQuarrowWrapper* quarrowWrapper, const FString& eventName,
	const FString& jsonEventProperties)
{
	return CallService<ThisClass>(quarrowWrapper, DataStream, &QuarrowDataStream::customScreenEvent, eventName, jsonEventProperties);
}

UQWDataStreamProxy* UQWDataStreamProxy::CustomTrackEvent(UQuarrowWrapper* quarrowWrapper, const FString& eventName,
	const FString& jsonEventProperties)
{
	return CallService<ThisClass>(quarrowWrapper, DataStream, &QuarrowDataStream::customTrackEvent, eventName, jsonEventProperties);
}

UQWDataStreamProxy* UQWDataStreamProxy::SubmitCrashReport(UQuarrowWrapper* quarrowWrapper, const FString& crashType, const FString& errorMsg,
	const FString& crashJson, const FString& crashLog, const FString& userName, const FString& userEmail, const FString& userNotes,
	bool userSubmitted)
{
	// Seven texts in a row share one type, so the compiler cannot detect a changed order; compare
	// it with submitCrashReport before editing.
	return CallService<ThisClass>(quarrowWrapper, DataStream, &QuarrowDataStream::submitCrashReport, crashType, errorMsg, crashJson, crashLog,
		userName, userEmail, userNotes, userSubmitted);
}
