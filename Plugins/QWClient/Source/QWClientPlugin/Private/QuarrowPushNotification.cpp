/*
 * Turns push calls into requests for the PushNotification service and hands them to the client
 * with the caller's callback. The sending and scheduling calls differ in whom they address (a
 * player, a profile, a list of profiles or a group), in the form of the content (simple text,
 * template, raw or normalized) and in whether a start time or a delay is added. Two helpers append
 * the raw and the normalized content, so variants of one form carry the same fields. Registration
 * can also end locally: a token that fails the check is answered with a delayed error and no
 * request is sent.
 */
#include "QuarrowPushNotification.h"

#include "Engine/World.h"
#include "IServerCallback.h"
#include "QuarrowClient.h"
#include "ServiceRequest.h"
#include "TimerManager.h"

#include <utility>

namespace
{
	// The three content objects of a raw notification, each only when its text is not empty.
	ServiceRequest& RawContents(ServiceRequest& request, const FString& fcmContent, const FString& iosContent, const FString& facebookContent)
	{
		// The request comes back from the chain so that callers can go on with a time field or
		// send. With only fcmContent filled the request gains one object; with all three empty it
		// gains none and the chain still goes on.
		return request.optObject(OperationParam::FcmContent, fcmContent)
			.optObject(OperationParam::IosContent, iosContent)
			.optObject(OperationParam::FacebookContent, facebookContent);
	}

	// Alert content goes through object, not optObject, so it is treated as a required field,
	// while customDataJson may be left empty. All normalized sends and schedules take their
	// content from here, so a change to these fields reaches every one of them.
	ServiceRequest& NormalizedContents(ServiceRequest& request, const FString& alertContentJson, const FString& customDataJson)
	{
		return request.object(OperationParam::AlertContent, alertContentJson)
			.optObject(OperationParam::CustomData, customDataJson);
	}
}

QuarrowPushNotification::QuarrowPushNotification(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowPushNotification::deregisterAllPushNotificationDeviceTokens(IServerCallback* callback)
{
	ServiceRequest().send(_client, ServiceName::PushNotification, ServiceOperation::DeregisterAll, callback);
}

// The token is passed on as given. The validity check of registration is not made here, so this
// method reports no local error for it.
void QuarrowPushNotification::deregisterPushNotificationDeviceToken(EQWPlatform platform, const FString& deviceToken, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PushNotificationRegisterParamDeviceType, QWPlatform::EnumToString(platform))
		.str(OperationParam::PushNotificationRegisterParamDeviceToken, deviceToken)
		.send(_client, ServiceName::PushNotification, ServiceOperation::Deregister, callback);
}

// Only converts the platform to its device type string; the overload below does the rest, so both
// ways of registering pass the same token check.
void QuarrowPushNotification::registerPushNotificationDeviceToken(EQWPlatform platform, const FString& deviceToken, IServerCallback* callback)
{
	registerPushNotificationDeviceToken(QWPlatform::EnumToString(platform), deviceToken, callback);
}

void QuarrowPushNotification::registerPushNotificationDeviceToken(const FString& deviceType, const FString& deviceToken, IServerCallback* callback)
{
	// A refused token is not sent. The caller still learns of it through serverError, under the
	// Register operation, just as it would hear of a failed request.
	if (!OperationParam::isOptionalParamValid(deviceToken))
	{
		reportInvalidToken(deviceToken, callback);
		return;
	}
	ServiceRequest()
		.str(OperationParam::PushNotificationRegisterParamDeviceType, deviceType)
		.str(OperationParam::PushNotificationRegisterParamDeviceToken, deviceToken)
		.send(_client, ServiceName::PushNotification, ServiceOperation::Register, callback);
}

// Delivers the refusal later instead of from inside the register call, so the caller is not
// re-entered before that call has returned. It uses a one-shot timer when there is a world and the
// client's next pump otherwise.
void QuarrowPushNotification::reportInvalidToken(const FString& deviceToken, IServerCallback* callback)
{
	// With no callback there is nobody to tell, so neither a timer nor a pump entry is made.
	if (!callback)
	{
		return;
	}
	// The token is captured by value because the caller's string may be gone when the report runs.
	// The callback is captured as a bare pointer, so its object must stay alive until then.
	TFunction<void()> report = [deviceToken, callback]() {
		// Status and reason go out twice, inside the JSON and as arguments of serverError; both
		// take the same constants so that they cannot disagree.
		const FString errorJson = FString::Printf(TEXT("{\"status\":%d,\"reason_code\":%d,\"message\":\"Invalid device token: %s\"}"),
			InvalidTokenStatus, InvalidTokenReason, *deviceToken);
		callback->serverError(ServiceName::PushNotification, ServiceOperation::Register, InvalidTokenStatus, InvalidTokenReason, errorJson);
	};
	if (GWorld)
	{
		// Every registration sets a timer of its own; nothing keeps the handle.
		FTimerHandle handle;
		GWorld->GetTimerManager().SetTimer(handle, std::move(report), InvalidTokenDelaySeconds, false);
		// The report has been moved into the timer, so falling through to the pump would hand over
		// an emptied function.
		return;
	}
	// No game world to carry the timer: the error still arrives, exactly once, at the next pump.
	_client->runOnNextPump(std::move(report));
}

void QuarrowPushNotification::sendSimplePushNotification(const FString& toPlayerId, const FString& message, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PushNotificationSendParamToPlayerId, toPlayerId)
		.str(OperationParam::PushNotificationSendParamMessage, message)
		.send(_client, ServiceName::PushNotification, ServiceOperation::SendSimple, callback);
}

void QuarrowPushNotification::sendRichPushNotification(const FString& toPlayerId, int32 notificationTemplateId, IServerCallback* callback)
{
	// An empty substitution leaves the optional field out, so this sends a SendRich request with
	// just the player and the template id.
	sendRichPushNotificationWithParams(toPlayerId, notificationTemplateId, FString(), callback);
}

void QuarrowPushNotification::sendRichPushNotificationWithParams(const FString& toPlayerId, int32 notificationTemplateId,
	const FString& substitutionJson, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PushNotificationSendParamToPlayerId, toPlayerId)
		.number(OperationParam::PushNotificationSendParamNotificationTemplateId, notificationTemplateId)
		.optObject(OperationParam::PushNotificationSendParamSubstitution, substitutionJson)
		.send(_client, ServiceName::PushNotification, ServiceOperation::SendRich, callback);
}

void QuarrowPushNotification::sendTemplatedPushNotificationToGroup(const FString& groupId, int32 notificationTemplateId,
	const FString& substitutionJson, IServerCallback* callback)
{
	// The template and substitution fields are those of a rich push to one player; the group id in
	// place of the player id and the operation make it a group send.
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.number(OperationParam::PushNotificationSendParamNotificationTemplateId, notificationTemplateId)
		.optObject(OperationParam::PushNotificationSendParamSubstitution, substitutionJson)
		.send(_client, ServiceName::PushNotification, ServiceOperation::SendTemplatedToGroup, callback);
}

void QuarrowPushNotification::sendNormalizedPushNotificationToGroup(const FString& groupId, const FString& alertContentJson,
	const FString& customDataJson, IServerCallback* callback)
{
	// The content helper takes a non-const reference, which a bare temporary cannot bind to, so
	// the request is a named local here and in the other raw and normalized calls.
	ServiceRequest request;
	request.str(OperationParam::GroupId, groupId);
	NormalizedContents(request, alertContentJson, customDataJson)
		.send(_client, ServiceName::PushNotification, ServiceOperation::SendNormalizedToGroup, callback);
}

void QuarrowPushNotification::scheduleRawPushNotificationUTC(const FString& profileId, const FString& fcmContent, const FString& iosContent,
	const FString& facebookContent, int64 startTime, IServerCallback* callback)
{
	ServiceRequest request;
	// Raw schedules name the recipient with ProfileId, whereas normalized and rich schedules use
	// PushNotificationSendParamProfileId. Keep this in mind when copying code between them.
	request.str(OperationParam::ProfileId, profileId);
	RawContents(request, fcmContent, iosContent, facebookContent)
		.number(OperationParam::StartTimeUTC, startTime)
		.send(_client, ServiceName::PushNotification, ServiceOperation::ScheduledRawNotifcation, callback);
}

// Uses the same operation as the UTC variant; the two requests differ only in the time field. A
// delay of 15 goes out as MinutesFromNow 15, and no start time is worked out from the local clock.
void QuarrowPushNotification::scheduleRawPushNotificationMinutes(const FString& profileId, const FString& fcmContent, const FString& iosContent,
	const FString& facebookContent, int32 minutesFromNow, IServerCallback* callback)
{
	ServiceRequest request;
	request.str(OperationParam::ProfileId, profileId);
	RawContents(request, fcmContent, iosContent, facebookContent)
		.number(OperationParam::MinutesFromNow, minutesFromNow)
		.send(_client, ServiceName::PushNotification, ServiceOperation::ScheduledRawNotifcation, callback);
}

void QuarrowPushNotification::sendRawPushNotification(const FString& toPlayerId, const FString& fcmContent, const FString& iosContent,
	const FString& facebookContent, IServerCallback* callback)
{
	ServiceRequest request;
	request.str(OperationParam::PushNotificationSendParamToPlayerId, toPlayerId);
	RawContents(request, fcmContent, iosContent, facebookContent)
		.send(_client, ServiceName::PushNotification, ServiceOperation::SendRaw, callback);
}

void QuarrowPushNotification::sendRawPushNotificationBatch(TArray<FString> profileIds, const FString& fcmContent, const FString& iosContent,
	const FString& facebookContent, IServerCallback* callback)
{
	ServiceRequest request;
	// All ids travel in one request, so the callback is handed over once for the whole batch and
	// not once per profile.
	request.strings(OperationParam::ProfileIds, profileIds);
	RawContents(request, fcmContent, iosContent, facebookContent)
		.send(_client, ServiceName::PushNotification, ServiceOperation::SendRawBatch, callback);
}

void QuarrowPushNotification::sendRawPushNotificationToGroup(const FString& groupId, const FString& fcmContent, const FString& iosContent,
	const FString& facebookContent, IServerCallback* callback)
{
	ServiceRequest request;
	request.str(OperationParam::GroupId, groupId);
	RawContents(request, fcmContent, iosContent, facebookContent)
		.send(_client, ServiceName::PushNotification, ServiceOperation::SendRawToGroup, callback);
}

void QuarrowPushNotification::scheduleNormalizedPushNotificationUTC(const FString& profileId, const FString& alertContentJson,
	const FString& customDataJson, int64 startTime, IServerCallback* callback)
{
	ServiceRequest request;
	request.str(OperationParam::PushNotificationSendParamProfileId, profileId);
	// Content is appended before the time because the helper returns the request, which lets the
	// time field and send follow in one chain.
	NormalizedContents(request, alertContentJson, customDataJson)
		.number(OperationParam::StartTimeUTC, startTime)
		.send(_client, ServiceName::PushNotification, ServiceOperation::ScheduleNormalizedNotifcation, callback);
}

void QuarrowPushNotification::scheduleNormalizedPushNotificationMinutes(const FString& profileId, const FString& alertContentJson,
	const FString& customDataJson, int32 minutesFromNow, IServerCallback* callback)
{
	ServiceRequest request;
	request.str(OperationParam::PushNotificationSendParamProfileId, profileId);
	NormalizedContents(request, alertContentJson, customDataJson)
		.number(OperationParam::MinutesFromNow, minutesFromNow)
		.send(_client, ServiceName::PushNotification, ServiceOperation::ScheduleNormalizedNotifcation, callback);
}

// The rich schedules chain directly on a temporary request since they need no content helper. As
// with the other schedules, the UTC and minutes variants share an operation and are told apart by
// their time field.
void QuarrowPushNotification::scheduleRichPushNotificationUTC(const FString& profileId, int32 notificationTemplateId, const FString& substitutionJson,
	int64 startTime, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PushNotificationSendParamProfileId, profileId)
		.number(OperationParam::PushNotificationSendParamNotificationTemplateId, notificationTemplateId)
		.optObject(OperationParam::PushNotificationSendParamSubstitution, substitutionJson)
		.number(OperationParam::StartTimeUTC, startTime)
		.send(_client, ServiceName::PushNotification, ServiceOperation::ScheduledRichNotifcation, callback);
}

void QuarrowPushNotification::scheduleRichPushNotificationMinutes(const FString& profileId, int32 notificationTemplateId,
	const FString& substitutionJson, int32 minutesFromNow, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PushNotificationSendParamProfileId, profileId)
		.number(OperationParam::PushNotificationSendParamNotificationTemplateId, notificationTemplateId)
		.optObject(OperationParam::PushNotificationSendParamSubstitution, substitutionJson)
		.number(OperationParam::MinutesFromNow, minutesFromNow)
		.send(_client, ServiceName::PushNotification, ServiceOperation::ScheduledRichNotifcation, callback);
}

void QuarrowPushNotification::sendNormalizedPushNotification(const FString& toPlayerId, const FString& alertContentJson,
	const FString& customDataJson, IServerCallback* callback)
{
	ServiceRequest request;
	request.str(OperationParam::PushNotificationSendParamToPlayerId, toPlayerId);
	NormalizedContents(request, alertContentJson, customDataJson)
		.send(_client, ServiceName::PushNotification, ServiceOperation::SendNormalized, callback);
}

// Carries the same content as the single normalized send, but with a list of profile ids in place
// of one player id and with its own operation.
void QuarrowPushNotification::sendNormalizedPushNotificationBatch(TArray<FString> profileIds, const FString& alertContentJson,
	const FString& customDataJson, IServerCallback* callback)
{
	ServiceRequest request;
	request.strings(OperationParam::ProfileIds, profileIds);
	NormalizedContents(request, alertContentJson, customDataJson)
		.send(_client, ServiceName::PushNotification, ServiceOperation::SendNormalizedBatch, callback);
}
