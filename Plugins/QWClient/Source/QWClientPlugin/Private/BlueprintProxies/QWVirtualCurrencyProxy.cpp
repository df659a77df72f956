/*
 * Starts virtual currency requests for Blueprint nodes: each function gives CallService the
 * service getter, one QuarrowVirtualCurrency method and its pins, then returns the resulting
 * proxy. No state is kept between calls.
 */
#include "BlueprintProxies/QWVirtualCurrencyProxy.h"

#include "QuarrowClient.h"
#include "QuarrowVirtualCurrency.h"

namespace
{
	// A pointer to the getter rather than a service, so it can be a compile-time constant before a
	// client exists.
	constexpr auto VirtualCurrency = &QuarrowClient::getVirtualCurrencyService;
}

UQWVirtualCurrencyProxy* UQWVirtualCurrencyProxy::GetCurrency(UQuarrowWrapper* quarrowWrapper, const FString& vcId)
{
	return CallService<ThisClass>(quarrowWrapper, VirtualCurrency, &QuarrowVirtualCurrency::getCurrency, vcId);
}

UQWVirtualCurrencyProxy* UQWVirtualCurrencyProxy::GetParentCurrency(UQuarrowWrapper* quarrowWrapper, const FString& vcId,
	const FString& levelName)
{
	// vcId comes before levelName; both are strings, so a swap would compile.
	return CallService<ThisClass>(quarrowWrapper, VirtualCurrency, &QuarrowVirtualCurrency::getParentCurrency, vcId, levelName);
}

UQWVirtualCurrencyProxy* UQWVirtualCurrencyProxy::GetPeerCurrency(UQuarrowWrapper* quarrowWrapper, const FString& vcId, const FString& peerCode)
{
	return CallService<ThisClass>(quarrowWrapper, VirtualCurrency, &QuarrowVirtualCurrency::getPeerCurrency, vcId, peerCode);
}

UQWVirtualCurrencyProxy* UQWVirtualCurrencyProxy::ResetCurrency(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, VirtualCurrency, &QuarrowVirtualCurrency::resetCurrency);
}

UQWVirtualCurrencyProxy* UQWVirtualCurrencyProxy::AwardCurrency(UQuarrowWrapper* quarrowWrapper, const FString& currencyType, int32 amount)
{
	// A negative amount is not turned into a ConsumeCurrency call; -5 goes on as -5.
	return CallService<ThisClass>(quarrowWrapper, VirtualCurrency, &QuarrowVirtualCurrency::awardCurrency, currencyType, amount);
}

UQWVirtualCurrencyProxy* UQWVirtualCurrencyProxy::ConsumeCurrency(UQuarrowWrapper* quarrowWrapper, const FString& currencyType, int32 amount)
{
	// Matches AwardCurrency in everything but the service method, so the sign of amount does not
	// choose the direction.
	return CallService<ThisClass>(quarrowWrapper, VirtualCurrency, &QuarrowVirtualCurrency::consumeCurrency, currencyType, amount);
}
