/*
 * Forwards the two redemption code nodes to the client's redemption code service, with their pins
 * unchanged and no state kept between calls.
 */
#include "BlueprintProxies/QWRedemptionCodeProxy.h"

#include "QuarrowClient.h"
#include "QuarrowRedemptionCode.h"

namespace
{
	constexpr auto RedemptionCode = &QuarrowClient::getRedemptionCodeService;
}

UQWRedemptionCodeProxy* UQWRedemptionCodeProxy::RedeemCode(UQuarrowWrapper* quarrowWrapper, const FString& scanCode, const FString& codeType,
	const FString& customRedemptionInfo)
{
	// All three arguments are strings, so only their order tells the code, its type and the custom
	// information apart.
	return CallService<ThisClass>(quarrowWrapper, RedemptionCode, &QuarrowRedemptionCode::redeemCode, scanCode, codeType, customRedemptionInfo);
}

UQWRedemptionCodeProxy* UQWRedemptionCodeProxy::GetRedeemedCodes(UQuarrowWrapper* quarrowWrapper, const FString& codeType)
{
	return CallService<ThisClass>(quarrowWrapper, RedemptionCode, &QuarrowRedemptionCode::getRedeemedCodes, codeType);
}
