/*
 * Turns each blockchain node into one service request: CallService gets the proxy class to create,
 * the getter that finds the service on the client, the service method to run, and the pins as its
 * arguments.
 */
#include "BlueprintProxies/QWBlockchainProxy.h"

#include "QuarrowBlockchain.h"
#include "QuarrowClient.h"

namespace
{
	constexpr auto Blockchain = &QuarrowClient::getBlockchainService;
}

UQWBlockchainProxy* UQWBlockchainProxy::GetBlockchainItems(UQuarrowWrapper* in_quarrowWrapper, FString in_integrationID, FString in_contextJson)
{
	return CallService<ThisClass>(in_quarrowWrapper, Blockchain, &QuarrowBlockchain::GetBlockchainItems, in_integrationID, in_contextJson);
}

UQWBlockchainProxy* UQWBlockchainProxy::GetUniqs(UQuarrowWrapper* in_quarrowWrapper, FString in_integrationID, FString in_contextJson)
{
	return CallService<ThisClass>(in_quarrowWrapper, Blockchain, &QuarrowBlockchain::GetUniqs, in_integrationID, in_contextJson);
}
