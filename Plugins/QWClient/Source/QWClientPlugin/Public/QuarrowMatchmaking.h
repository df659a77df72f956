#pragma once

#include "CoreMinimal.h"

class QuarrowClient;
class IServerCallback;

// Requests of the backend's matchmaking service ("matchMaking") for the signed-in player: the
// rating, the shield, taking part in matching, and finding players within a rating range. Each
// method queues one call through the client and returns; its outcome reaches the callback (which
// may be null) from inside runCallbacks. JSON texts are left out when empty and sent as JSON null
// when they hold no object.
class QWCLIENTPLUGIN_API QuarrowMatchmaking
{
public:
	explicit QuarrowMatchmaking(QuarrowClient* client);

	void read(IServerCallback* callback);
	void setPlayerRating(int32 playerRating, IServerCallback* callback);
	void resetPlayerRating(IServerCallback* callback);
	void incrementPlayerRating(int32 increment, IServerCallback* callback);
	void decrementPlayerRating(int32 decrement, IServerCallback* callback);
	void turnShieldOn(IServerCallback* callback);
	void turnShieldOnFor(int32 minutes, IServerCallback* callback);
	void turnShieldOff(IServerCallback* callback);
	void incrementShieldOnFor(int32 minutes, IServerCallback* callback);
	void findPlayers(int32 rangeDelta, int32 numMatches, IServerCallback* callback);
	void findPlayersWithAttributes(int32 rangeDelta, int32 numMatches, const FString& jsonAttributes, IServerCallback* callback);
	void findPlayersUsingFilter(int32 rangeDelta, int32 numMatches, const FString& jsonExtraParms, IServerCallback* callback);
	void findPlayersWithAttributesUsingFilter(int32 rangeDelta, int32 numMatches, const FString& jsonAttributes, const FString& jsonExtraParms,
		IServerCallback* callback);
	void enableMatchMaking(IServerCallback* callback);
	void disableMatchMaking(IServerCallback* callback);

private:
	QuarrowClient* _client;
};
