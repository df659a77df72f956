/*
 * Sends mail through the client's mail service: each node passes its recipient first and then the
 * content to one QuarrowMail method by way of CallService.
 */
#include "BlueprintProxies/QWMailProxy.h"

#include "QuarrowClient.h"
#include "QuarrowMail.h"

namespace
{
	// A pointer to the getter, not a service; CallService applies it to the client of the wrapper
	// it is given.
	constexpr auto Mail = &QuarrowClient::getMailService;
}

UQWMailProxy* UQWMailProxy::SendBasicEmail(UQuarrowWrapper* quarrowWrapper, const FString& profileId, const FString& subject,
	const FString& body)
{
	return CallService<ThisClass>(quarrowWrapper, Mail, &QuarrowMail::sendBasicEmail, profileId, subject, body);
}

UQWMailProxy* UQWMailProxy::SendAdvancedEmail(UQuarrowWrapper* quarrowWrapper, const FString& profileId, const FString& jsonServiceParams)
{
	return CallService<ThisClass>(quarrowWrapper, Mail, &QuarrowMail::sendAdvancedEmail, profileId, jsonServiceParams);
}

UQWMailProxy* UQWMailProxy::SendAdvancedEmailByAddress(UQuarrowWrapper* quarrowWrapper, const FString& emailAddress,
	const FString& jsonServiceParams)
{
	return CallService<ThisClass>(quarrowWrapper, Mail, &QuarrowMail::sendAdvancedEmailByAddress, emailAddress, jsonServiceParams);
}

UQWMailProxy* UQWMailProxy::SendAdvancedEmailByAddresses(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& emailAddresses,
	const FString& jsonServiceParams)
{
	// The whole list goes into one request with a single set of parameters, so recipients needing
	// different content need separate nodes.
	return CallService<ThisClass>(quarrowWrapper, Mail, &QuarrowMail::sendAdvancedEmailByAddresses, emailAddresses, jsonServiceParams);
}
