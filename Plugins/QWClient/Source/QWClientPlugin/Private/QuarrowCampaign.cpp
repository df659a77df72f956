/*
 * Sends the request for the user's campaigns through a borrowed client, adding the options object
 * as an optional field.
 */
#include "QuarrowCampaign.h"

#include "ServiceRequest.h"

QuarrowCampaign::QuarrowCampaign(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowCampaign::getMyCampaigns(const FString& optionsJson, IServerCallback* callback)
{
	ServiceRequest()
		.optObject(OperationParam::UserItemsOptionsJson, optionsJson)
		.send(_client, ServiceName::Campaign, ServiceOperation::GetMyCampaigns, callback);
}
