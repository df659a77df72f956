/*
 * Forwards the script nodes to the script service. Each node names the service getter, one
 * QuarrowScript method and its pins, and CallService returns the proxy for the graph. No state is
 * kept here between calls, so scheduling and cancelling are linked only by the job id that the
 * graph supplies.
 */
#include "BlueprintProxies/QWScriptProxy.h"

#include "QuarrowClient.h"
#include "QuarrowScript.h"

namespace
{
	// Shared by every node below; a getter with overloads could not be deduced by auto here.
	constexpr auto Script = &QuarrowClient::getScriptService;
}

UQWScriptProxy* UQWScriptProxy::RunScript(UQuarrowWrapper* quarrowWrapper, FString scriptName, FString jsonScriptData)
{
	return CallService<ThisClass>(quarrowWrapper, Script, &QuarrowScript::runScript, scriptName, jsonScriptData);
}

// The start is an absolute millisecond count, passed on unchanged: 1970-01-02 00:00 UTC is
// 86400000. UQWTimeUtilsProxy::UTCDateTimeToUTCMillisBP makes such a count from a date.
UQWScriptProxy* UQWScriptProxy::ScheduleRunScriptMillisUTC(UQuarrowWrapper* quarrowWrapper, FString scriptName, FString jsonScriptData,
	int64 startDateInUTC)
{
	return CallService<ThisClass>(quarrowWrapper, Script, &QuarrowScript::scheduleRunScriptMillisUTC, scriptName, jsonScriptData, startDateInUTC);
}

// The delay is relative and no clock is read here: 90 reaches the service as 90, not as a date.
UQWScriptProxy* UQWScriptProxy::ScheduleRunScriptMinutes(UQuarrowWrapper* quarrowWrapper, FString scriptName, FString jsonScriptData,
	int32 minutesFromNow)
{
	return CallService<ThisClass>(quarrowWrapper, Script, &QuarrowScript::scheduleRunScriptMinutes, scriptName, jsonScriptData, minutesFromNow);
}

UQWScriptProxy* UQWScriptProxy::RunParentScript(UQuarrowWrapper* quarrowWrapper, FString scriptName, FString jsonScriptData,
	FString parentLevel)
{
	return CallService<ThisClass>(quarrowWrapper, Script, &QuarrowScript::runParentScript, scriptName, jsonScriptData, parentLevel);
}

UQWScriptProxy* UQWScriptProxy::CancelScheduledScript(UQuarrowWrapper* quarrowWrapper, const FString& jobId)
{
	return CallService<ThisClass>(quarrowWrapper, Script, &QuarrowScript::cancelScheduledScript, jobId);
}

UQWScriptProxy* UQWScriptProxy::RunPeerScript(UQuarrowWrapper* quarrowWrapper, const FString& scriptName, const FString& jsonScriptData,
	const FString& peer)
{
	return CallService<ThisClass>(quarrowWrapper, Script, &QuarrowScript::runPeerScript, scriptName, jsonScriptData, peer);
}

// Takes the same pins as RunPeerScript and differs only in the service method it names.
UQWScriptProxy* UQWScriptProxy::RunPeerScriptAsync(UQuarrowWrapper* quarrowWrapper, const FString& scriptName,
	const FString& jsonScriptData, const FString& peer)
{
	return CallService<ThisClass>(quarrowWrapper, Script, &QuarrowScript::runPeerScriptAsync, scriptName, jsonScriptData, peer);
}

UQWScriptProxy* UQWScriptProxy::GetRunningOrQueuedCloudScripts(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, Script, &QuarrowScript::getRunningOrQueuedCloudScripts);
}

// This pin is a date, while the pin of the same name on ScheduleRunScriptMillisUTC is a
// millisecond count.
UQWScriptProxy* UQWScriptProxy::GetScheduledCloudScripts(UQuarrowWrapper* quarrowWrapper, FDateTime startDateInUTC)
{
	return CallService<ThisClass>(quarrowWrapper, Script, &QuarrowScript::getScheduledCloudScripts, startDateInUTC);
}
