/*
 * Turns calls about virtual currency into requests for the VirtualCurrency service, by filling a
 * temporary ServiceRequest and sending it through the shared client with the caller's callback.
 * Reads and changes of a balance are separate requests, and no balance is kept here.
 */
#include "QuarrowVirtualCurrency.h"

#include "ServiceRequest.h"

QuarrowVirtualCurrency::QuarrowVirtualCurrency(QuarrowClient* client)
	: _client(client)
{
}

// The currency id is added with optStr, so it is optional for this read, unlike in awardCurrency
// and consumeCurrency.
void QuarrowVirtualCurrency::getCurrency(const FString& vcId, IServerCallback* callback)
{
	ServiceRequest()
		.optStr(OperationParam::VirtualCurrencyVcId, vcId)
		.send(_client, ServiceName::VirtualCurrency, ServiceOperation::GetPlayerCurrency, callback);
}

// Only the currency id is optional. The level name goes in with str, so the caller has to supply
// it.
void QuarrowVirtualCurrency::getParentCurrency(const FString& vcId, const FString& levelName, IServerCallback* callback)
{
	ServiceRequest()
		.optStr(OperationParam::VirtualCurrencyVcId, vcId)
		.str(OperationParam::VirtualCurrencyLevelName, levelName)
		.send(_client, ServiceName::VirtualCurrency, ServiceOperation::GetParentCurrency, callback);
}

void QuarrowVirtualCurrency::getPeerCurrency(const FString& vcId, const FString& peerCode, IServerCallback* callback)
{
	ServiceRequest()
		.optStr(OperationParam::VirtualCurrencyVcId, vcId)
		.str(OperationParam::VirtualCurrencyPeerCode, peerCode)
		.send(_client, ServiceName::VirtualCurrency, ServiceOperation::GetPeerCurrency, callback);
}

// The currencyType argument is sent under the same VirtualCurrencyVcId key that the reads use for
// vcId.
void QuarrowVirtualCurrency::awardCurrency(const FString& currencyType, int32 amount, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::VirtualCurrencyVcId, currencyType)
		.number(OperationParam::VirtualCurrencyAmount, amount)
		.send(_client, ServiceName::VirtualCurrency, ServiceOperation::AwardVirtualCurrency, callback);
}

// Pass the amount to take as a positive number: the operation carries the direction, and no sign
// is changed here.
void QuarrowVirtualCurrency::consumeCurrency(const FString& currencyType, int32 amount, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::VirtualCurrencyVcId, currencyType)
		.number(OperationParam::VirtualCurrencyAmount, amount)
		.send(_client, ServiceName::VirtualCurrency, ServiceOperation::ConsumeVirtualCurrency, callback);
}

// Takes no currency id, so a caller cannot limit the reset to one currency.
void QuarrowVirtualCurrency::resetCurrency(IServerCallback* callback)
{
	ServiceRequest()
		.send(_client, ServiceName::VirtualCurrency, ServiceOperation::ResetPlayerVC, callback);
}
