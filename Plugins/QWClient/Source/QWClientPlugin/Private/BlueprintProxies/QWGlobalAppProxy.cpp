/*
 * Turns the three property nodes into calls on the client's global app service, each through
 * CallService with one service method.
 */
#include "BlueprintProxies/QWGlobalAppProxy.h"

#include "QuarrowClient.h"
#include "QuarrowGlobalApp.h"

namespace
{
	constexpr auto GlobalApp = &QuarrowClient::getGlobalAppService;
}

UQWGlobalAppProxy* UQWGlobalAppProxy::ReadProperties(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, GlobalApp, &QuarrowGlobalApp::readProperties);
}

UQWGlobalAppProxy* UQWGlobalAppProxy::ReadSelectedProperties(const TArray<FString>& in_propertyIds, UQuarrowWrapper* quarrowWrapper)
{
	// The wrapper is the second pin but the first argument of CallService; only the list goes on
	// to the service.
	return CallService<ThisClass>(quarrowWrapper, GlobalApp, &QuarrowGlobalApp::readSelectedProperties, in_propertyIds);
}

UQWGlobalAppProxy* UQWGlobalAppProxy::ReadPropertiesInCategories(const TArray<FString>& in_categories, UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, GlobalApp, &QuarrowGlobalApp::readPropertiesInCategories, in_categories);
}
