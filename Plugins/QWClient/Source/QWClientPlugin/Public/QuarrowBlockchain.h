#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;

// Requests of the backend's blockchain service ("blockchain"): the items and uniqs of one of the
// app's blockchain integrations, with a JSON context for it. Both methods queue one call through
// the client and return at once; the outcome reaches the callback (which may be null) from inside
// runCallbacks.
class QWCLIENTPLUGIN_API QuarrowBlockchain
{
public:
	explicit QuarrowBlockchain(QuarrowClient* client);

	void GetBlockchainItems(FString in_integrationID, FString in_contextJson, IServerCallback* callback);
	void GetUniqs(FString in_integrationID, FString in_contextJson, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
