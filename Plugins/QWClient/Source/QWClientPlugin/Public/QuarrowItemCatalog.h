#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;

// Requests of the backend's item catalog service ("itemCatalog"): one item definition by its
// definition id, and the catalog page by page. Every method queues one call through the client
// and returns at once; its outcome reaches the callback (which may be null) from inside
// runCallbacks.
class QWCLIENTPLUGIN_API QuarrowItemCatalog
{
public:
	explicit QuarrowItemCatalog(QuarrowClient* client);

	void getCatalogItemDefinition(const FString& defId, IServerCallback* callback);
	void getCatalogItemsPage(const FString& context, IServerCallback* callback);
	// The context of an earlier page goes back as the text it is, not parsed.
	void getCatalogItemsPageOffset(const FString& context, int32 pageOffset, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
