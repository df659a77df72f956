#pragma once

#include "CoreMinimal.h"

class QuarrowClient;
class IServerCallback;

// Requests of the backend's presence service ("presence"): reading the presence of friends, of a
// group or of profiles, listening for their changes, and the player's own visibility and
// activity. Each method queues one call through the client and returns; its outcome reaches the
// callback (which may be null) from inside runCallbacks. Presence events themselves arrive over
// the RTT link. Every key is always sent.
class QWCLIENTPLUGIN_API QuarrowPresence
{
public:
	explicit QuarrowPresence(QuarrowClient* client);

	void forcePush(IServerCallback* callback);
	// The platform is the caller's text, sent unchanged.
	void getPresenceOfFriends(const FString& platform, bool includeOffline, IServerCallback* callback);
	void getPresenceOfGroup(const FString& groupId, bool includeOffline, IServerCallback* callback);
	void getPresenceOfUsers(const TArray<FString>& profileIds, bool includeOffline, IServerCallback* callback);
	void registerListenersForFriends(const FString& platform, bool bidirectional, IServerCallback* callback);
	void registerListenersForGroup(const FString& groupId, bool bidirectional, IServerCallback* callback);
	void registerListenersForProfiles(const TArray<FString>& profileIds, bool bidirectional, IServerCallback* callback);
	void setVisibility(bool visible, IServerCallback* callback);
	void stopListening(IServerCallback* callback);
	// The activity is a JSON text, sent as its object (JSON null when it holds none).
	void updateActivity(const FString& activity, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
