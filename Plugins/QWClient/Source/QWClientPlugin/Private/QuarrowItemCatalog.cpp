/*
 * Turns each item catalog call into one ServiceRequest, with the arguments written under their
 * ItemCatalog keys, and sends it through the client given at construction together with the
 * caller's callback.
 */
#include "QuarrowItemCatalog.h"

#include "ServiceRequest.h"

QuarrowItemCatalog::QuarrowItemCatalog(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowItemCatalog::getCatalogItemDefinition(const FString& defId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ItemCatalogServiceDefId, defId)
		.send(_client, ServiceName::ItemCatalog, ServiceOperation::GetCatalogItemDefinition, callback);
}

void QuarrowItemCatalog::getCatalogItemsPage(const FString& context, IServerCallback* callback)
{
	ServiceRequest()
		.object(OperationParam::ItemCatalogServiceContext, context)
		.send(_client, ServiceName::ItemCatalog, ServiceOperation::GetCatalogItemsPage, callback);
}

void QuarrowItemCatalog::getCatalogItemsPageOffset(const FString& context, int32 pageOffset, IServerCallback* callback)
{
	// The context goes through str() here but through object() in getCatalogItemsPage, so keep the
	// two apart when sharing code.
	ServiceRequest()
		.str(OperationParam::ItemCatalogServiceContext, context)
		.number(OperationParam::ItemCatalogServicePageOffset, pageOffset)
		.send(_client, ServiceName::ItemCatalog, ServiceOperation::GetCatalogItemsPageOffset, callback);
}
