#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;

// Requests of the backend's mail service ("mail"): a basic e-mail to a user, or an advanced one,
// described by JSON service parameters, to a user, an address or a list of addresses. Every
// method queues one call through the client and returns at once; its outcome reaches the
// callback (which may be null) from inside runCallbacks.
class QWCLIENTPLUGIN_API QuarrowMail
{
public:
	explicit QuarrowMail(QuarrowClient* client);

	void sendBasicEmail(const FString& profileId, const FString& subject, const FString& body, IServerCallback* callback);
	void sendAdvancedEmail(const FString& profileId, const FString& jsonServiceParams, IServerCallback* callback);
	void sendAdvancedEmailByAddress(const FString& emailAddress, const FString& jsonServiceParams, IServerCallback* callback);
	void sendAdvancedEmailByAddresses(const TArray<FString>& emailAddresses, const FString& jsonServiceParams, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
