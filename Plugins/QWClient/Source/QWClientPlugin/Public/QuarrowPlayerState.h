#pragma once

#include "CoreMinimal.h"

class QuarrowClient;
class IServerCallback;

// Requests of the backend's player state service ("playerState") about the signed-in user's own
// record, and the user's current name, which the request pipeline keeps up to date from the
// backend's replies. Every request method queues one call through the client and returns at
// once; its outcome reaches the callback (which may be null) from inside runCallbacks.
class QWCLIENTPLUGIN_API QuarrowPlayerState
{
public:
	explicit QuarrowPlayerState(QuarrowClient* client);

	void readUserState(IServerCallback* callback, const FString& entitySubType);
	void deleteUser(IServerCallback* callback);
	void resetUserState(IServerCallback* callback);
	void logout(IServerCallback* callback);
	void updateUserName(const FString& userName, IServerCallback* callback);
	void updateSummaryFriendData(const FString& jsonSummaryData, IServerCallback* callback);
	void getAttributes(IServerCallback* callback);
	void updateAttributes(const FString& jsonAttributes, bool wipeExisting, IServerCallback* callback);
	void removeAttributes(const TArray<FString>& attributeNames, IServerCallback* callback);
	void updateUserPictureUrl(const FString& pictureUrl, IServerCallback* callback);
	void updateContactEmail(const FString& contactEmail, IServerCallback* callback);
	void clearUserStatus(const FString& statusName, IServerCallback* callback);
	void extendUserStatus(const FString& statusName, int32 additionalSecs, const FString& details, IServerCallback* callback);
	void getUserStatus(const FString& statusName, IServerCallback* callback);
	void setUserStatus(const FString& statusName, int32 durationSecs, const FString& details, IServerCallback* callback);
	void updateTimeZoneOffset(int32 timeZoneOffset, IServerCallback* callback);
	void updateLanguageCode(const FString& languageCode, IServerCallback* callback);

	// Kept by the request pipeline: the name of a successful login or name change, empty after a
	// logout or a user deletion. Sends nothing.
	void setUserName(const FString& name) { userName = name; }
	const FString& getUserName() const { return userName; }

private:
	QuarrowClient* _client;
	FString userName;
};
