#include "BlueprintProxies/QWRTTProxy.h"

#include "QuarrowClient.h"
#include "QuarrowRTT.h"
#include "QuarrowRTTComms.h"

namespace
{
	using C = QuarrowClient&;
}

UQWRTTProxy::UQWRTTProxy(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	autoCleanup = false;
}

UQWRTTProxy* UQWRTTProxy::EnableRTT(UQuarrowWrapper* quarrowWrapper, QWRTTConnectionType in_type)
{
	return StartCall<ThisClass>(quarrowWrapper, [&](UQuarrowWrapper& wrapper, IServerCallback* callback) {
		UQWRTTProxy* proxy = static_cast<UQWRTTProxy*>(callback);
		wrapper.getClient()->getRTTService()->enableRTT(in_type, proxy);
		// Refused while connected or connecting: the link never reports to this proxy.
		if (!wrapper.getClient()->getRTTComms()->keepsProxy(proxy))
		{
			ReleaseAfterNodeReturns(proxy);
		}
	});
}

void UQWRTTProxy::DisableRTT(UQuarrowWrapper* quarrowWrapper)
{
	WithClient(quarrowWrapper, TEXT("DisableRTT"), [](C client) { client.getRTTService()->disableRTT(); });
}

bool UQWRTTProxy::IsRTTEnabled(UQuarrowWrapper* quarrowWrapper)
{
	return ReadClient<bool>(quarrowWrapper, TEXT("IsRTTEnabled"), [](C client) { return client.getRTTService()->isRTTEnabled(); });
}

QWRTTConnectionStatus UQWRTTProxy::GetRTTConnectionStatus(UQuarrowWrapper* quarrowWrapper)
{
	return ReadClient<QWRTTConnectionStatus>(quarrowWrapper, TEXT("GetRTTConnectionStatus"),
		[](C client) { return client.getRTTService()->getConnectionStatus(); }, QWRTTConnectionStatus::DISCONNECTED);
}

void UQWRTTProxy::SetRTTHeartBeatSeconds(UQuarrowWrapper* quarrowWrapper, int32 in_value)
{
	WithClient(quarrowWrapper, TEXT("SetRTTHeartBeatSeconds"), [&](C client) { client.getRTTService()->setRTTHeartBeatSeconds(in_value); });
}

void UQWRTTProxy::DeregisterAllRTTCallbacks(UQuarrowWrapper* quarrowWrapper)
{
	WithClient(quarrowWrapper, TEXT("DeregisterAllRTTCallbacks"), [](C client) { client.getRTTService()->deregisterAllRTTCallbacks(); });
}

FString UQWRTTProxy::GetRTTConnectionId(UQuarrowWrapper* quarrowWrapper)
{
	return ReadClient<FString>(quarrowWrapper, TEXT("GetRTTConnectionId"), [](C client) { return client.getRTTService()->getRTTConnectionId(); });
}
