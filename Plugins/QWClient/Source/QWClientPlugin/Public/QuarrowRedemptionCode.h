#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;

// Requests of the backend's redemption code service ("redemptionCode"): redeeming a scanned code
// and listing the codes the user has redeemed. Both methods queue one call through the client and
// return at once; the outcome reaches the callback (which may be null) from inside runCallbacks.
class QWCLIENTPLUGIN_API QuarrowRedemptionCode
{
public:
	explicit QuarrowRedemptionCode(QuarrowClient* client);

	// The custom redemption info is sent as the text it is (even when it holds JSON), and only
	// when it is not empty.
	void redeemCode(const FString& scanCode, const FString& codeType, const FString& customRedemptionInfo, IServerCallback* callback);
	// An empty code type lists the codes of every type.
	void getRedeemedCodes(const FString& codeType, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
