/*
 * Sends the campaign request through CallService, with the options JSON passed on as given and
 * unparsed.
 */
#include "BlueprintProxies/QWCampaignProxy.h"

#include "QuarrowCampaign.h"
#include "QuarrowClient.h"

UQWCampaignProxy* UQWCampaignProxy::GetMyCampaigns(UQuarrowWrapper* quarrowWrapper, const FString& optionsJson)
{
	return CallService<ThisClass>(quarrowWrapper, &QuarrowClient::getCampaignService, &QuarrowCampaign::getMyCampaigns, optionsJson);
}
