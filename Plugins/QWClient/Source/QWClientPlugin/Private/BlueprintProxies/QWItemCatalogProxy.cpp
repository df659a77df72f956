/*
 * Turns catalog nodes into calls on the item catalog service: each function gives CallService the
 * wrapper, the accessor that finds the service and the service method to run, then returns the
 * proxy it gets back.
 */
#include "BlueprintProxies/QWItemCatalogProxy.h"

#include "QuarrowClient.h"
#include "QuarrowItemCatalog.h"

namespace
{
	constexpr auto ItemCatalog = &QuarrowClient::getItemCatalogService;
}

UQWItemCatalogProxy* UQWItemCatalogProxy::GetCatalogItemDefinition(UQuarrowWrapper* quarrowWrapper, const FString& defId)
{
	return CallService<ThisClass>(quarrowWrapper, ItemCatalog, &QuarrowItemCatalog::getCatalogItemDefinition, defId);
}

UQWItemCatalogProxy* UQWItemCatalogProxy::GetCatalogItemsPage(UQuarrowWrapper* quarrowWrapper, const FString& context)
{
	return CallService<ThisClass>(quarrowWrapper, ItemCatalog, &QuarrowItemCatalog::getCatalogItemsPage, context);
}

UQWItemCatalogProxy* UQWItemCatalogProxy::GetCatalogItemsPageOffset(UQuarrowWrapper* quarrowWrapper, const FString& context, int32 pageOffset)
{
	// pageOffset goes down unchecked, so a zero or negative offset reaches the service method as
	// given.
	return CallService<ThisClass>(quarrowWrapper, ItemCatalog, &QuarrowItemCatalog::getCatalogItemsPageOffset, context, pageOffset);
}
