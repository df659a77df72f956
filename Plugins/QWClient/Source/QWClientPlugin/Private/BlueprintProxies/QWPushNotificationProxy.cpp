/*
 * Turns each push notification node into one call on the client's push notification service and
 * returns the proxy that stands for that call. Except for token registration, a node hands
 * CallService the wrapper, the service getter, the service method and then its own arguments. No
 * node checks or converts an argument on the way, and none keeps anything between calls. A new
 * node can take the same shape unless its service method is overloaded.
 */
#include "BlueprintProxies/QWPushNotificationProxy.h"

#include "QuarrowClient.h"
#include "QuarrowPushNotification.h"

namespace
{
	// This is a pointer to the getter, not a service, so no client has to exist when the constant
	// is initialized; the getter is applied to a client when a node runs.
	constexpr auto PushNotification = &QuarrowClient::getPushNotificationService;
}

UQWPushNotificationProxy* UQWPushNotificationProxy::DeregisterAllPushNotificationDeviceTokens(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, PushNotification, &QuarrowPushNotification::deregisterAllPushNotificationDeviceTokens);
}

// Platform comes before token, as in the registering node, so a graph can feed both nodes from the
// same two values.
UQWPushNotificationProxy* UQWPushNotificationProxy::DeregisterPushNotificationDeviceToken(UQuarrowWrapper* quarrowWrapper,
	EQWPlatform platform, const FString& deviceToken)
{
	return CallService<ThisClass>(quarrowWrapper, PushNotification, &QuarrowPushNotification::deregisterPushNotificationDeviceToken,
		platform, deviceToken);
}

UQWPushNotificationProxy* UQWPushNotificationProxy::RegisterPushNotificationDeviceToken(UQuarrowWrapper* quarrowWrapper,
	EQWPlatform platform, const FString& deviceToken)
{
	// The service also registers by device-type text; this node is the platform form.
	return StartCall<ThisClass>(quarrowWrapper, [&](UQuarrowWrapper& wrapper, IServerCallback* callback) {
		// Calling the method by name lets the EQWPlatform argument pick the overload; a pointer to
		// an overloaded member would leave a template no single type to deduce. The lambda
		// captures platform and deviceToken by reference, so it must run before this function
		// returns, and it dereferences getClient(), so it needs a wrapper whose client exists. The
		// callback goes last and is the request's way back to the proxy.
		wrapper.getClient()->getPushNotificationService()->registerPushNotificationDeviceToken(platform, deviceToken, callback); });
}

UQWPushNotificationProxy* UQWPushNotificationProxy::SendSimplePushNotification(UQuarrowWrapper* quarrowWrapper,
	const FString& toPlayerId, const FString& message)
{
	// Recipient first, then message: both are strings, so the compiler would not notice an
	// exchange.
	return CallService<ThisClass>(quarrowWrapper, PushNotification, &QuarrowPushNotification::sendSimplePushNotification, toPlayerId, message);
}

UQWPushNotificationProxy* UQWPushNotificationProxy::SendRichPushNotification(UQuarrowWrapper* quarrowWrapper,
	const FString& toPlayerId, int32 notificationTemplateId)
{
	return CallService<ThisClass>(quarrowWrapper, PushNotification, &QuarrowPushNotification::sendRichPushNotification, toPlayerId,
		notificationTemplateId);
}

UQWPushNotificationProxy* UQWPushNotificationProxy::SendRichPushNotificationWithParams(UQuarrowWrapper* quarrowWrapper,
	const FString& toPlayerId, int32 notificationTemplateId, const FString& substitutionJson)
{
	// substitutionJson travels as plain text and is not parsed here, so malformed JSON does not
	// stop the node itself.
	return CallService<ThisClass>(quarrowWrapper, PushNotification, &QuarrowPushNotification::sendRichPushNotificationWithParams,
		toPlayerId, notificationTemplateId, substitutionJson);
}

UQWPushNotificationProxy* UQWPushNotificationProxy::SendTemplatedPushNotificationToGroup(UQuarrowWrapper* quarrowWrapper,
	const FString& groupId, int32 notificationTemplateId, const FString& substitutionJson)
{
	// The first string is a group id here, where the single-recipient nodes put a player or
	// profile id.
	return CallService<ThisClass>(quarrowWrapper, PushNotification, &QuarrowPushNotification::sendTemplatedPushNotificationToGroup,
		groupId, notificationTemplateId, substitutionJson);
}

UQWPushNotificationProxy* UQWPushNotificationProxy::ScheduleRawPushNotificationUTC(UQuarrowWrapper* quarrowWrapper,
	const FString& profileId, const FString& fcmContent, const FString& iosContent, const FString& facebookContent, int64 startTime)
{
	// The three contents keep the order fcm, ios, facebook in every raw node. They share one type,
	// so a swap would compile and hand one platform's content over as another's. startTime is
	// passed on exactly as the pin gave it.
	return CallService<ThisClass>(quarrowWrapper, PushNotification, &QuarrowPushNotification::scheduleRawPushNotificationUTC,
		profileId, fcmContent, iosContent, facebookContent, startTime);
}

UQWPushNotificationProxy* UQWPushNotificationProxy::ScheduleRawPushNotificationMinutes(UQuarrowWrapper* quarrowWrapper,
	const FString& profileId, const FString& fcmContent, const FString& iosContent, const FString& facebookContent, int32 minutesFromNow)
{
	// The delay is not turned into a clock time here: a pin value of 90 reaches the service method
	// as 90.
	return CallService<ThisClass>(quarrowWrapper, PushNotification, &QuarrowPushNotification::scheduleRawPushNotificationMinutes,
		profileId, fcmContent, iosContent, facebookContent, minutesFromNow);
}

UQWPushNotificationProxy* UQWPushNotificationProxy::SendRawPushNotification(UQuarrowWrapper* quarrowWrapper,
	const FString& playerId, const FString& fcmContent, const FString& iosContent, const FString& facebookContent)
{
	return CallService<ThisClass>(quarrowWrapper, PushNotification, &QuarrowPushNotification::sendRawPushNotification, playerId,
		fcmContent, iosContent, facebookContent);
}

UQWPushNotificationProxy* UQWPushNotificationProxy::SendRawPushNotificationBatch(UQuarrowWrapper* quarrowWrapper,
	const TArray<FString> profileIds, const FString& fcmContent, const FString& iosContent, const FString& facebookContent)
{
	// The whole list goes into one call, and an empty list is not filtered out here.
	return CallService<ThisClass>(quarrowWrapper, PushNotification, &QuarrowPushNotification::sendRawPushNotificationBatch, profileIds,
		fcmContent, iosContent, facebookContent);
}

UQWPushNotificationProxy* UQWPushNotificationProxy::SendRawPushNotificationToGroup(UQuarrowWrapper* quarrowWrapper,
	const FString& groupId, const FString& fcmContent, const FString& iosContent, const FString& facebookContent)
{
	return CallService<ThisClass>(quarrowWrapper, PushNotification, &QuarrowPushNotification::sendRawPushNotificationToGroup, groupId,
		fcmContent, iosContent, facebookContent);
}

UQWPushNotificationProxy* UQWPushNotificationProxy::SendNormalizedPushNotificationToGroup(UQuarrowWrapper* quarrowWrapper,
	const FString& groupId, const FString& alertContentJson, const FString& customDataJson)
{
	// The normalized form has one alert text and one custom data text in place of the three
	// platform contents; both are JSON strings, so their order matters.
	return CallService<ThisClass>(quarrowWrapper, PushNotification, &QuarrowPushNotification::sendNormalizedPushNotificationToGroup,
		groupId, alertContentJson, customDataJson);
}

UQWPushNotificationProxy* UQWPushNotificationProxy::ScheduleNormalizedPushNotificationUTC(UQuarrowWrapper* quarrowWrapper,
	const FString& profileId, const FString& alertContentJson, const FString& customDataJson, const int64 startTime)
{
	// The start time follows both JSON texts, just as it follows the three contents in the raw
	// form.
	return CallService<ThisClass>(quarrowWrapper, PushNotification, &QuarrowPushNotification::scheduleNormalizedPushNotificationUTC,
		profileId, alertContentJson, customDataJson, startTime);
}

UQWPushNotificationProxy* UQWPushNotificationProxy::ScheduleNormalizedPushNotificationMinutes(UQuarrowWrapper* quarrowWrapper,
	const FString& profileId, const FString& alertContentJson, const FString& customDataJson, const int32 minutesFromNow)
{
	return CallService<ThisClass>(quarrowWrapper, PushNotification,
		&QuarrowPushNotification::scheduleNormalizedPushNotificationMinutes, profileId, alertContentJson, customDataJson, minutesFromNow);
}

UQWPushNotificationProxy* UQWPushNotificationProxy::ScheduleRichPushNotificationUTC(UQuarrowWrapper* quarrowWrapper,
	const FString& profileId, int32 notificationTemplateId, const FString& substitutionJson, const int64 startTime)
{
	return CallService<ThisClass>(quarrowWrapper, PushNotification, &QuarrowPushNotification::scheduleRichPushNotificationUTC,
		profileId, notificationTemplateId, substitutionJson, startTime);
}

UQWPushNotificationProxy* UQWPushNotificationProxy::ScheduleRichPushNotificationMinutes(UQuarrowWrapper* quarrowWrapper,
	const FString& profileId, const int32 notificationTemplateId, const FString& substitutionJson, const int32 minutesFromNow)
{
	// The template id and the delay are both int32 and are told apart only by position: template 7
	// in 30 minutes is passed as profileId, 7, substitutionJson, 30.
	return CallService<ThisClass>(quarrowWrapper, PushNotification, &QuarrowPushNotification::scheduleRichPushNotificationMinutes,
		profileId, notificationTemplateId, substitutionJson, minutesFromNow);
}

UQWPushNotificationProxy* UQWPushNotificationProxy::SendNormalizedPushNotification(UQuarrowWrapper* quarrowWrapper,
	const FString& toPlayerId, const FString& alertContentJson, const FString& customDataJson)
{
	return CallService<ThisClass>(quarrowWrapper, PushNotification, &QuarrowPushNotification::sendNormalizedPushNotification,
		toPlayerId, alertContentJson, customDataJson);
}

UQWPushNotificationProxy* UQWPushNotificationProxy::SendNormalizedPushNotificationBatch(UQuarrowWrapper* quarrowWrapper,
	const TArray<FString> profileIds, const FString& alertContentJson, const FString& customDataJson)
{
	// Takes the same two JSON texts as the single-recipient node, so only the first argument
	// changes from one id to a list.
	return CallService<ThisClass>(quarrowWrapper, PushNotification, &QuarrowPushNotification::sendNormalizedPushNotificationBatch,
		profileIds, alertContentJson, customDataJson);
}
