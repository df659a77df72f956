#pragma once

#include "CoreMinimal.h"
#include "QWPlatform.h"

class QuarrowClient;
class IServerCallback;

// Requests of the backend's push notification service ("pushNotification"): the signed-in
// player's device tokens, and notifications to a player, to profiles or to a group, at once or
// scheduled (at a UTC time in milliseconds, or in some minutes). Each method queues one call
// through the client and returns; its outcome reaches the callback (which may be null) from
// inside runCallbacks. Optional JSON texts are left out when empty; a JSON text that holds no
// object is sent as JSON null.
class QWCLIENTPLUGIN_API QuarrowPushNotification
{
public:
	static constexpr int32 InvalidTokenStatus = 400;
	static constexpr int32 InvalidTokenReason = 40419;
	// The one-shot world timer that carries the error of an empty token.
	static constexpr float InvalidTokenDelaySeconds = 0.01f;

	explicit QuarrowPushNotification(QuarrowClient* client);

	void deregisterAllPushNotificationDeviceTokens(IServerCallback* callback);
	void deregisterPushNotificationDeviceToken(EQWPlatform platform, const FString& deviceToken, IServerCallback* callback);
	// An empty token sends nothing. Its callback, when there is one, gets serverError
	// "pushNotification" "REGISTER" 400 40419 exactly once: from a one-shot timer of the current
	// game world (GWorld) after InvalidTokenDelaySeconds, or at the client's next pump when there
	// is no game world.
	void registerPushNotificationDeviceToken(EQWPlatform platform, const FString& deviceToken, IServerCallback* callback);
	void registerPushNotificationDeviceToken(const FString& deviceType, const FString& deviceToken, IServerCallback* callback);
	void sendSimplePushNotification(const FString& toPlayerId, const FString& message, IServerCallback* callback);
	void sendRichPushNotification(const FString& toPlayerId, int32 notificationTemplateId, IServerCallback* callback);
	void sendRichPushNotificationWithParams(const FString& toPlayerId, int32 notificationTemplateId, const FString& substitutionJson,
		IServerCallback* callback);
	void sendTemplatedPushNotificationToGroup(const FString& groupId, int32 notificationTemplateId, const FString& substitutionJson,
		IServerCallback* callback);
	void sendNormalizedPushNotificationToGroup(const FString& groupId, const FString& alertContentJson, const FString& customDataJson,
		IServerCallback* callback);
	void scheduleRawPushNotificationUTC(const FString& profileId, const FString& fcmContent, const FString& iosContent, const FString& facebookContent,
		int64 startTime, IServerCallback* callback);
	void scheduleRawPushNotificationMinutes(const FString& profileId, const FString& fcmContent, const FString& iosContent,
		const FString& facebookContent, int32 minutesFromNow, IServerCallback* callback);
	void sendRawPushNotification(const FString& toPlayerId, const FString& fcmContent, const FString& iosContent, const FString& facebookContent,
		IServerCallback* callback);
	void sendRawPushNotificationBatch(TArray<FString> profileIds, const FString& fcmContent, const FString& iosContent,
		const FString& facebookContent, IServerCallback* callback);
	void sendRawPushNotificationToGroup(const FString& groupId, const FString& fcmContent, const FString& iosContent,
		const FString& facebookContent, IServerCallback* callback);
	void scheduleNormalizedPushNotificationUTC(const FString& profileId, const FString& alertContentJson, const FString& customDataJson,
		int64 startTime, IServerCallback* callback);
	void scheduleNormalizedPushNotificationMinutes(const FString& profileId, const FString& alertContentJson, const FString& customDataJson,
		int32 minutesFromNow, IServerCallback* callback);
	void scheduleRichPushNotificationUTC(const FString& profileId, int32 notificationTemplateId, const FString& substitutionJson, int64 startTime,
		IServerCallback* callback);
	void scheduleRichPushNotificationMinutes(const FString& profileId, int32 notificationTemplateId, const FString& substitutionJson,
		int32 minutesFromNow, IServerCallback* callback);
	void sendNormalizedPushNotification(const FString& toPlayerId, const FString& alertContentJson, const FString& customDataJson,
		IServerCallback* callback);
	void sendNormalizedPushNotificationBatch(TArray<FString> profileIds, const FString& alertContentJson, const FString& customDataJson,
		IServerCallback* callback);

private:
	void reportInvalidToken(const FString& deviceToken, IServerCallback* callback);

	QuarrowClient* _client;
};
