/*
 * Gives Blueprint graphs static nodes that each return the proxy on which the outcome of their
 * request is reported. The nodes form families by the kind of content, and within a family they
 * differ by recipient and by when the notification is due. Being static, they need a wrapper but
 * no existing proxy. Unreal's reflection does not allow overloaded UFUNCTIONs, so each variant has
 * its own name, and saved graphs refer to nodes and pins by those names.
 */
#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QWPlatform.h"
#include "QuarrowWrapper.h"
#include "QWPushNotificationProxy.generated.h"

// The Blueprint face of the push notification service: device tokens, and simple, rich, raw and
// normalized notifications sent now, later or to a group. Every node starts one request through the
// node pattern of UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWPushNotificationProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	// There is no pin besides the wrapper, so a graph cannot narrow down which tokens are meant.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* DeregisterAllPushNotificationDeviceTokens(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* DeregisterPushNotificationDeviceToken(UQuarrowWrapper* quarrowWrapper, EQWPlatform platform,
		const FString& deviceToken);

	// An empty device token sends nothing; the service reports its failure (400, 40419) later.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* RegisterPushNotificationDeviceToken(UQuarrowWrapper* quarrowWrapper, EQWPlatform platform,
		const FString& deviceToken);

	// A const reference parameter is an input pin; without the const, Unreal would show it as an
	// output pin.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* SendSimplePushNotification(UQuarrowWrapper* quarrowWrapper, const FString& toPlayerId,
		const FString& message);

	// Has no pin for substitution values; the WithParams node below adds it under a separate name.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* SendRichPushNotification(UQuarrowWrapper* quarrowWrapper, const FString& toPlayerId,
		int32 notificationTemplateId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* SendRichPushNotificationWithParams(UQuarrowWrapper* quarrowWrapper, const FString& toPlayerId,
		int32 notificationTemplateId, const FString& substitutionJson);

	// This is the one group node based on a template, so the substitution pin is present even when
	// a graph has nothing to substitute.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* SendTemplatedPushNotificationToGroup(UQuarrowWrapper* quarrowWrapper, const FString& groupId,
		int32 notificationTemplateId, const FString& substitutionJson);

	// startTime is an absolute time in 64 bits; an int32 pin could not hold values above
	// 2147483647.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* ScheduleRawPushNotificationUTC(UQuarrowWrapper* quarrowWrapper, const FString& profileId,
		const FString& fcmContent, const FString& iosContent, const FString& facebookContent, int64 startTime);

	// The delay counts from now, so a graph need not read a clock, and int32 is wide enough for
	// minutes.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* ScheduleRawPushNotificationMinutes(UQuarrowWrapper* quarrowWrapper, const FString& profileId,
		const FString& fcmContent, const FString& iosContent, const FString& facebookContent, int32 minutesFromNow);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* SendRawPushNotification(UQuarrowWrapper* quarrowWrapper, const FString& playerId,
		const FString& fcmContent, const FString& iosContent, const FString& facebookContent);

	// The array is a const value parameter, which Blueprint shows as an input pin. One node call
	// covers the whole list, so a graph needs no loop over the profiles.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* SendRawPushNotificationBatch(UQuarrowWrapper* quarrowWrapper, const TArray<FString> profileIds,
		const FString& fcmContent, const FString& iosContent, const FString& facebookContent);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* SendRawPushNotificationToGroup(UQuarrowWrapper* quarrowWrapper, const FString& groupId,
		const FString& fcmContent, const FString& iosContent, const FString& facebookContent);

	// Two JSON pins serve all platforms here, where the raw nodes have one content pin for each.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* SendNormalizedPushNotificationToGroup(UQuarrowWrapper* quarrowWrapper, const FString& groupId,
		const FString& alertContentJson, const FString& customDataJson);

	// The const on startTime only stops the function body from changing its copy; the pin and the
	// function's type are the same as without it.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* ScheduleNormalizedPushNotificationUTC(UQuarrowWrapper* quarrowWrapper, const FString& profileId,
		const FString& alertContentJson, const FString& customDataJson, const int64 startTime);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* ScheduleNormalizedPushNotificationMinutes(UQuarrowWrapper* quarrowWrapper,
		const FString& profileId, const FString& alertContentJson, const FString& customDataJson, const int32 minutesFromNow);

	// Puts the template and its substitutions before the time, so the time stays the last pin, as
	// in the other scheduling nodes.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* ScheduleRichPushNotificationUTC(UQuarrowWrapper* quarrowWrapper, const FString& profileId,
		int32 notificationTemplateId, const FString& substitutionJson, const int64 startTime);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* ScheduleRichPushNotificationMinutes(UQuarrowWrapper* quarrowWrapper, const FString& profileId,
		const int32 notificationTemplateId, const FString& substitutionJson, const int32 minutesFromNow);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* SendNormalizedPushNotification(UQuarrowWrapper* quarrowWrapper, const FString& toPlayerId,
		const FString& alertContentJson, const FString& customDataJson);

	// Differs from the group node in who names the recipients: here the graph lists the profiles
	// itself.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Push Notification")
	static UQWPushNotificationProxy* SendNormalizedPushNotificationBatch(UQuarrowWrapper* quarrowWrapper,
		const TArray<FString> profileIds, const FString& alertContentJson, const FString& customDataJson);
};
