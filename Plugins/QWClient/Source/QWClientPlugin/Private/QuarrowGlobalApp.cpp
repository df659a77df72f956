/*
 * Reads global app properties by sending one GlobalApp request per call: for all of them, for a
 * list of ids, or for a list of categories. The lists are passed on unchecked, even when empty,
 * and the callback goes along with the request.
 */
#include "QuarrowGlobalApp.h"

#include "ServiceRequest.h"

QuarrowGlobalApp::QuarrowGlobalApp(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowGlobalApp::readProperties(IServerCallback* callback)
{
	ServiceRequest()
		.send(_client, ServiceName::GlobalApp, ServiceOperation::ReadProperties, callback);
}

void QuarrowGlobalApp::readSelectedProperties(const TArray<FString>& in_propertyIds, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::GlobalAppReadSelectedProperties, in_propertyIds)
		.send(_client, ServiceName::GlobalApp, ServiceOperation::ReadSelectedProperties, callback);
}

void QuarrowGlobalApp::readPropertiesInCategories(const TArray<FString>& in_categories, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::GlobalAppReadPropertiesInCategories, in_categories)
		.send(_client, ServiceName::GlobalApp, ServiceOperation::ReadPropertiesInCategories, callback);
}
