#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;

// Requests of the backend's virtual currency service ("virtualCurrency"): the balances of the
// user, of the user's parent at a named level and of a peer, awards, consumption and a reset.
// Every method queues one call through the client and returns at once; its outcome reaches the
// callback (which may be null) from inside runCallbacks. The reads send "vcId" only when it is
// not empty; an empty id reads every currency.
class QWCLIENTPLUGIN_API QuarrowVirtualCurrency
{
public:
	explicit QuarrowVirtualCurrency(QuarrowClient* client);

	void getCurrency(const FString& vcId, IServerCallback* callback);
	void getParentCurrency(const FString& vcId, const FString& levelName, IServerCallback* callback);
	void getPeerCurrency(const FString& vcId, const FString& peerCode, IServerCallback* callback);
	void awardCurrency(const FString& currencyType, int32 amount, IServerCallback* callback);
	void consumeCurrency(const FString& currencyType, int32 amount, IServerCallback* callback);
	void resetCurrency(IServerCallback* callback);

private:
	QuarrowClient* _client;
};
