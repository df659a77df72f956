#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;

// Requests of the backend's campaign service ("campaign"): the campaigns that apply to the
// signed-in user. The request is queued through the client; its outcome reaches the callback
// (which may be null) from inside runCallbacks.
class QWCLIENTPLUGIN_API QuarrowCampaign
{
public:
	explicit QuarrowCampaign(QuarrowClient* client);

	// "optionsJson" only when the text is not empty.
	void getMyCampaigns(const FString& optionsJson, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
