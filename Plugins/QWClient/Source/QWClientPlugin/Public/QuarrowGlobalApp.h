#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;

// Requests of the backend's global app property service ("globalApp"): all of the app's global
// properties, those with the given names, or those in the given categories, read afresh on every
// call. Every method queues one call through the client and returns at once; its outcome reaches
// the callback (which may be null) from inside runCallbacks.
class QWCLIENTPLUGIN_API QuarrowGlobalApp
{
public:
	explicit QuarrowGlobalApp(QuarrowClient* client);

	void readProperties(IServerCallback* callback);
	void readSelectedProperties(const TArray<FString>& in_propertyIds, IServerCallback* callback);
	void readPropertiesInCategories(const TArray<FString>& in_categories, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
