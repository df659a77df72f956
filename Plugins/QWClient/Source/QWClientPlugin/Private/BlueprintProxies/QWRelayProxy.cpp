/*
 * Lets Blueprint open, query, use and close the relay link of a wrapper's client. Connect is the
 * one node that makes a proxy, because its outcome arrives on that object; the others act on the
 * client's relay service directly and return a plain value or nothing. Commands go through
 * WithClient and queries through ReadClient, which also takes a fallback answer where a default
 * value would mislead. The lambdas that capture by reference use the node's own arguments, so they
 * must run before the node returns.
 */
#include "BlueprintProxies/QWRelayProxy.h"

#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowClient.h"
#include "QuarrowRelay.h"
#include "QuarrowRelayComms.h"

namespace
{
	using B = UQWBlueprintCallProxyBase;
	using C = QuarrowClient&;

	// The ping of a link that has measured none.
	constexpr int64 NoPing = 999;

	// The relay's recipient of a net id pin: -1 is every member but this one, any other value the
	// net id itself, widened with its sign.
	uint64 RecipientOf(int32 toNetId)
	{
		// A pin of 3 gives 3, and -2 gives 0xFFFFFFFFFFFFFFFE rather than 0x00000000FFFFFFFE. Only
		// -1 is replaced by the named constant.
		return toNetId == -1 ? QuarrowRelay::TO_ALL_PLAYERS : static_cast<uint64>(static_cast<int64>(toNetId));
	}
}

UQWRelayProxy* UQWRelayProxy::Connect(UQuarrowWrapper* quarrowWrapper, QWRelayConnectionType in_connectionType, const FString& host,
	int32 port, const FString& passcode, const FString& lobbyId)
{
	UQWRelayProxy* proxy = NewObject<UQWRelayProxy>(GetTransientPackage());
	// The proxy is made before the client is looked up, so that a missing wrapper can be reported
	// on it as a connect failure with an error JSON. The action captures the proxy pointer by
	// value and so does not depend on this function's locals.
	if (QuarrowClient* client = B::ClientForListener(proxy, quarrowWrapper, TEXT("Connect"),
			[proxy]() { proxy->relayConnectFailure(B::MakeUnstartableErrorJson(B::NoWrapperReason)); }))
	{
		client->getRelayService()->connect(in_connectionType, host, port, passcode, lobbyId, proxy);
	}
	// Returned in both cases, so a graph has an object on which to receive success or failure.
	return proxy;
}

void UQWRelayProxy::Disconnect(UQuarrowWrapper* quarrowWrapper)
{
	B::WithClient(quarrowWrapper, TEXT("Disconnect"), [](C client) { client.getRelayService()->disconnect(); });
}

void UQWRelayProxy::EndMatch(UQuarrowWrapper* quarrowWrapper, FString jsonPayload)
{
	B::WithClient(quarrowWrapper, TEXT("EndMatch"), [&](C client) { client.getRelayService()->endMatch(jsonPayload); });
}

bool UQWRelayProxy::IsConnected(UQuarrowWrapper* quarrowWrapper)
{
	return B::ReadClient<bool>(quarrowWrapper, TEXT("IsConnected"), [](C client) { return client.getRelayService()->isConnected(); });
}

int64 UQWRelayProxy::GetPing(UQuarrowWrapper* quarrowWrapper)
{
	// NoPing is the fallback because 0 would read as a perfect connection.
	return B::ReadClient<int64>(quarrowWrapper, TEXT("GetPing"), [](C client) { return client.getRelayService()->getPing(); }, NoPing);
}

FString UQWRelayProxy::GetOwnerProfileId(UQuarrowWrapper* quarrowWrapper)
{
	return B::ReadClient<FString>(quarrowWrapper, TEXT("GetOwnerProfileId"), [](C client) { return client.getRelayService()->getOwnerProfileId(); });
}

FString UQWRelayProxy::GetOwnerCxId(UQuarrowWrapper* quarrowWrapper)
{
	return B::ReadClient<FString>(quarrowWrapper, TEXT("GetOwnerCxId"), [](C client) { return client.getRelayService()->getOwnerCxId(); });
}

FString UQWRelayProxy::GetProfileIdForNetId(UQuarrowWrapper* quarrowWrapper, int32 in_netId)
{
	return B::ReadClient<FString>(quarrowWrapper, TEXT("GetProfileIdForNetId"),
		[&](C client) { return client.getRelayService()->getProfileIdForNetId(in_netId); });
}

int32 UQWRelayProxy::GetNetIdForProfileId(UQuarrowWrapper* quarrowWrapper, const FString& in_profileId)
{
	// InvalidNetId is the fallback because 0 could be taken for a member's net id.
	return B::ReadClient<int32>(quarrowWrapper, TEXT("GetNetIdForProfileId"),
		[&](C client) { return client.getRelayService()->getNetIdForProfileId(in_profileId); }, QuarrowRelayComms::InvalidNetId);
}

FString UQWRelayProxy::GetCxIdForNetId(UQuarrowWrapper* quarrowWrapper, int32 in_netId)
{
	return B::ReadClient<FString>(quarrowWrapper, TEXT("GetCxIdForNetId"), [&](C client) { return client.getRelayService()->getCxIdForNetId(in_netId); });
}

int32 UQWRelayProxy::GetNetIdForCxId(UQuarrowWrapper* quarrowWrapper, const FString& in_profileId)
{
	// The argument called in_profileId is used as a cx id here: it goes to getNetIdForCxId, not to
	// the profile lookup.
	return B::ReadClient<int32>(quarrowWrapper, TEXT("GetNetIdForCxId"),
		[&](C client) { return client.getRelayService()->getNetIdForCxId(in_profileId); }, QuarrowRelayComms::InvalidNetId);
}

void UQWRelayProxy::DeregisterRelayCallback(UQuarrowWrapper* quarrowWrapper)
{
	// Needs no listener object, since the relay service is asked to drop the one it holds.
	B::WithClient(quarrowWrapper, TEXT("DeregisterRelayCallback"), [](C client) { client.getRelayService()->deregisterRelayCallback(); });
}

void UQWRelayProxy::DeregisterSystemCallback(UQuarrowWrapper* quarrowWrapper)
{
	B::WithClient(quarrowWrapper, TEXT("DeregisterSystemCallback"), [](C client) { client.getRelayService()->deregisterSystemCallback(); });
}

void UQWRelayProxy::Send(UQuarrowWrapper* quarrowWrapper, const TArray<uint8>& data, int32 toNetId, bool reliable, bool ordered,
	QWRelayChannel channel)
{
	// toNetId is translated by RecipientOf first, so a pin of -1 makes this node a broadcast too.
	B::WithClient(quarrowWrapper, TEXT("Send"),
		[&](C client) { client.getRelayService()->send(data, RecipientOf(toNetId), reliable, ordered, channel); });
}

void UQWRelayProxy::SendToAll(UQuarrowWrapper* quarrowWrapper, const TArray<uint8>& data, bool reliable, bool ordered, QWRelayChannel channel)
{
	// Uses the service's own broadcast method and so needs no recipient value.
	B::WithClient(quarrowWrapper, TEXT("SendToAll"), [&](C client) { client.getRelayService()->sendToAll(data, reliable, ordered, channel); });
}
