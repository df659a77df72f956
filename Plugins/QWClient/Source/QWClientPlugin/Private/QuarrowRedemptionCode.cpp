/*
 * Builds redemption-code requests and hands each to ServiceRequest, which sends it through the
 * stored client with the caller's callback. The scan code and code type are required fields when
 * redeeming, while the custom info and the code type used for listing are optional ones.
 */
#include "QuarrowRedemptionCode.h"

#include "ServiceRequest.h"

QuarrowRedemptionCode::QuarrowRedemptionCode(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowRedemptionCode::redeemCode(const FString& scanCode, const FString& codeType, const FString& customRedemptionInfo, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::RedemptionCodeServiceScanCode, scanCode)
		.str(OperationParam::RedemptionCodeServiceCodeType, codeType)
		.optStr(OperationParam::RedemptionCodeServiceCustomRedemptionInfo, customRedemptionInfo)
		.send(_client, ServiceName::RedemptionCode, ServiceOperation::RedeemCode, callback);
}

void QuarrowRedemptionCode::getRedeemedCodes(const FString& codeType, IServerCallback* callback)
{
	ServiceRequest()
		.optStr(OperationParam::RedemptionCodeServiceCodeType, codeType)
		.send(_client, ServiceName::RedemptionCode, ServiceOperation::GetRedeemedCodes, callback);
}
