/*
 * Sends two blockchain queries, one for items and one for uniqs, through a borrowed client; both
 * carry the same integration id and context object and differ only in the operation, and the
 * caller's callback goes along with the request.
 */
#include "QuarrowBlockchain.h"

#include "ServiceRequest.h"

QuarrowBlockchain::QuarrowBlockchain(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowBlockchain::GetBlockchainItems(FString in_integrationID, FString in_contextJson, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::BlockChainIntegrationId, in_integrationID)
		.object(OperationParam::BlockChainContext, in_contextJson)
		.send(_client, ServiceName::Blockchain, ServiceOperation::GetBlockchainItems, callback);
}

void QuarrowBlockchain::GetUniqs(FString in_integrationID, FString in_contextJson, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::BlockChainIntegrationId, in_integrationID)
		.object(OperationParam::BlockChainContext, in_contextJson)
		.send(_client, ServiceName::Blockchain, ServiceOperation::GetUniqs, callback);
}
