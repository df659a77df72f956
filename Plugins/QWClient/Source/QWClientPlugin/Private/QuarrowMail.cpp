/*
 * Builds Mail service requests. Each send method fills a temporary ServiceRequest with its
 * parameters and ends the chain with send, which takes the stored client, the service, the
 * operation and the callback. The methods return nothing, so a caller supplies a callback to hear
 * of the outcome.
 */
#include "QuarrowMail.h"

#include "ServiceRequest.h"

QuarrowMail::QuarrowMail(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowMail::sendBasicEmail(const FString& profileId, const FString& subject, const FString& body, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ProfileId, profileId)
		.str(OperationParam::Subject, subject)
		.str(OperationParam::Body, body)
		.send(_client, ServiceName::Mail, ServiceOperation::SendBasicEmail, callback);
}

// Subject and body have no arguments of their own here; the mail is described by JSON text, which
// is added with object rather than str.
void QuarrowMail::sendAdvancedEmail(const FString& profileId, const FString& jsonServiceParams, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ProfileId, profileId)
		.object(OperationParam::ServiceParams, jsonServiceParams)
		.send(_client, ServiceName::Mail, ServiceOperation::SendAdvancedEmail, callback);
}

void QuarrowMail::sendAdvancedEmailByAddress(const FString& emailAddress, const FString& jsonServiceParams, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::EmailAddress, emailAddress)
		.object(OperationParam::ServiceParams, jsonServiceParams)
		.send(_client, ServiceName::Mail, ServiceOperation::SendAdvancedEmailByAddress, callback);
}

// The whole address array goes into one request, so a single callback covers the batch.
void QuarrowMail::sendAdvancedEmailByAddresses(const TArray<FString>& emailAddresses, const FString& jsonServiceParams, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::EmailAddresses, emailAddresses)
		.object(OperationParam::ServiceParams, jsonServiceParams)
		.send(_client, ServiceName::Mail, ServiceOperation::SendAdvancedEmailByAddresses, callback);
}
