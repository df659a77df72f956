#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintRelayConnectCallProxyBase.h"
#include "QWRelayChannel.h"
#include "QWRelayConnectionType.h"
#include "QuarrowWrapper.h"
#include "QWRelayProxy.generated.h"

// The Blueprint face of the relay link. Connect returns the proxy that the link then reports to:
// the member's confirmed connection on OnRelayConnectSuccessCallback, every error of the link
// (failures to connect, errors and the end of an established session) on
// OnRelayConnectFailureCallback, all from the relay pump. The link releases the proxy when its
// session has ended and that has been reported, when a later Connect replaces it, and with the
// client. A Connect without a wrapper reports one failure once its node has returned and is
// released.
//
// The other functions act at once on the wrapper's relay service (made on first use); without a
// wrapper they warn and do nothing, and a getter answers false, 999 (no ping), 40 (no member) or
// an empty text.
UCLASS(MinimalAPI)
class UQWRelayProxy : public UQWBlueprintRelayConnectCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Relay")
	static UQWRelayProxy* Connect(UQuarrowWrapper* quarrowWrapper, QWRelayConnectionType in_connectionType, const FString& host, int32 port,
		const FString& passcode, const FString& lobbyId);

	// Asks the server to end this member's session.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Relay")
	static void Disconnect(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Relay")
	static void EndMatch(UQuarrowWrapper* quarrowWrapper, FString jsonPayload);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Relay")
	static bool IsConnected(UQuarrowWrapper* quarrowWrapper);

	// Milliseconds; 999 until the first pong.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Relay")
	static int64 GetPing(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Relay")
	static FString GetOwnerProfileId(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Relay")
	static FString GetOwnerCxId(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Relay")
	static FString GetProfileIdForNetId(UQuarrowWrapper* quarrowWrapper, int32 in_netId);

	// 40 for a profile id that no member has.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Relay")
	static int32 GetNetIdForProfileId(UQuarrowWrapper* quarrowWrapper, const FString& in_profileId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Relay")
	static FString GetCxIdForNetId(UQuarrowWrapper* quarrowWrapper, int32 in_netId);

	// in_profileId is a connection id; 40 for one that no member has.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Relay")
	static int32 GetNetIdForCxId(UQuarrowWrapper* quarrowWrapper, const FString& in_profileId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Relay")
	static void DeregisterRelayCallback(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Relay")
	static void DeregisterSystemCallback(UQuarrowWrapper* quarrowWrapper);

	// toNetId -1 addresses every member but this one; any other value is the net id itself.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Relay")
	static void Send(UQuarrowWrapper* quarrowWrapper, const TArray<uint8>& data, int32 toNetId, bool reliable, bool ordered,
		QWRelayChannel channel);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Relay")
	static void SendToAll(UQuarrowWrapper* quarrowWrapper, const TArray<uint8>& data, bool reliable, bool ordered, QWRelayChannel channel);
};
