/*
 * Builds and sends the requests of the Script service: running a script now, scheduling one,
 * cancelling a scheduled job, and listing what is queued or scheduled. Every request that names a
 * script puts its name and JSON data under the same two keys, and the operation, with one or two
 * extra keys, decides where or when it runs. The methods return nothing, so the callback is the
 * only route they offer for a reply.
 */
#include "QuarrowScript.h"

#include "QuarrowTimeUtils.h"
#include "ServiceRequest.h"

QuarrowScript::QuarrowScript(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowScript::runScript(const FString& scriptName, const FString& jsonScriptData, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ScriptServiceRunScriptName, scriptName)
		.optObject(OperationParam::ScriptServiceRunScriptData, jsonScriptData)
		.send(_client, ServiceName::Script, ServiceOperation::Run, callback);
}

// The start is an absolute moment and goes out exactly as given, with no conversion or range check
// here. scheduleRunScriptMinutes sends the same operation, so only the key that carries the time
// tells the two kinds of schedule apart.
void QuarrowScript::scheduleRunScriptMillisUTC(const FString& scriptName, const FString& jsonScriptData, int64 startDateInUTC, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ScriptServiceRunScriptName, scriptName)
		.optObject(OperationParam::ScriptServiceRunScriptData, jsonScriptData)
		.number(OperationParam::ScriptServiceStartDateUTC, startDateInUTC)
		.send(_client, ServiceName::Script, ServiceOperation::ScheduleCloudScript, callback);
}

// The delay is sent as a relative number, so this side never reads its own clock: 90 goes out as
// 90, not as a computed date.
void QuarrowScript::scheduleRunScriptMinutes(const FString& scriptName, const FString& jsonScriptData, int32 minutesFromNow, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ScriptServiceRunScriptName, scriptName)
		.optObject(OperationParam::ScriptServiceRunScriptData, jsonScriptData)
		.number(OperationParam::ScriptServiceStartMinutesFromNow, minutesFromNow)
		.send(_client, ServiceName::Script, ServiceOperation::ScheduleCloudScript, callback);
}

void QuarrowScript::runParentScript(const FString& scriptName, const FString& jsonScriptData, const FString& parentLevel, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ScriptServiceRunScriptName, scriptName)
		.optObject(OperationParam::ScriptServiceRunScriptData, jsonScriptData)
		.str(OperationParam::ScriptServiceParentLevelName, parentLevel)
		.send(_client, ServiceName::Script, ServiceOperation::RunParentScript, callback);
}

void QuarrowScript::cancelScheduledScript(const FString& jobId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ScriptServiceJobId, jobId)
		.send(_client, ServiceName::Script, ServiceOperation::CancelScheduledScript, callback);
}

// Shared body of runPeerScript and runPeerScriptAsync, whose requests carry identical keys. The
// operation argument alone separates the two, so a key added here reaches both.
void QuarrowScript::runPeer(const ServiceOperation& operation, const FString& scriptName, const FString& jsonScriptData, const FString& peer, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ScriptServiceRunScriptName, scriptName)
		.str(OperationParam::Peer, peer)
		.optObject(OperationParam::ScriptServiceRunScriptData, jsonScriptData)
		.send(_client, ServiceName::Script, operation, callback);
}

void QuarrowScript::runPeerScript(const FString& scriptName, const FString& jsonScriptData, const FString& peer, IServerCallback* callback)
{
	runPeer(ServiceOperation::RunPeerScript, scriptName, jsonScriptData, peer, callback);
}

void QuarrowScript::runPeerScriptAsync(const FString& scriptName, const FString& jsonScriptData, const FString& peer, IServerCallback* callback)
{
	runPeer(ServiceOperation::RunPeerScriptAsync, scriptName, jsonScriptData, peer, callback);
}

void QuarrowScript::getRunningOrQueuedCloudScripts(IServerCallback* callback)
{
	ServiceRequest()
		.send(_client, ServiceName::Script, ServiceOperation::GetRunningOrQueuedCloudScripts, callback);
}

void QuarrowScript::getScheduledCloudScripts(FDateTime startDateInUTC, IServerCallback* callback)
{
	// Truncating the milliseconds toward zero and then the seconds is the same as truncating the
	// ticks to whole seconds at once.
	const int64 wholeSecondsInMillis = QuarrowTimeUtils::UTCDateTimeToUTCMillis(startDateInUTC) / 1000 * 1000;
	// The date is read as UTC with no zone shift, so a local date has to be converted by the
	// caller first. One second and 999 ms after the epoch gives 1999, then 1999 / 1000 * 1000 =
	// 1000. Before the epoch the cut moves the moment later: -1500 becomes -1000.
	ServiceRequest()
		.number(OperationParam::ScriptServiceStartDateUTC, wholeSecondsInMillis)
		.send(_client, ServiceName::Script, ServiceOperation::GetScheduledCloudSripts, callback);
}
