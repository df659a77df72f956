#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWClientProxy.generated.h"

// The Blueprint face of the client itself: initialisation, the per-frame pump, the session's ids
// and state, and the request pipeline's settings (time-outs, heartbeat, compression, logging,
// error reporting, uploads, message caching and bundling). Every function acts at once on the
// client of the wrapper (the pin, else the default wrapper instance) and makes no object; without
// a wrapper it warns and does nothing, and a getter answers false, 0 or an empty text or list.
// GetPacketTimeouts alone is called on a proxy object; it does not use that object otherwise.
UCLASS(MinimalAPI)
class UQWClientProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	// --- Initialisation and pump -------------------------------------------------------------------

	// The wrapper's initialisation (which then loads the stored ids).
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void Initialize(UQuarrowWrapper* quarrowWrapper, FString serverUrl, FString secretKey, FString appId, FString version);

	// The wrapper's initialisation with a secret per app id; appId is the default app.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void InitializeWithApps(UQuarrowWrapper* quarrowWrapper, const TMap<FString, FString>& secretMap, FString serverUrl,
		FString appId, FString version);

	// The ids the next login sends; nothing is saved to the save slot.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void InitializeIdentity(UQuarrowWrapper* quarrowWrapper, FString profileId, FString anonymousId);

	// Pumps the request pipeline, the RTT link and the relay link: once per frame.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void RunCallbacks(UQuarrowWrapper* quarrowWrapper);

	// --- State and reset ---------------------------------------------------------------------------

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static bool IsAuthenticated(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static bool IsInitialized(UQuarrowWrapper* quarrowWrapper);

	// Drops the queue and the session, disables RTT, closes the relay socket, forgets the profile id.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void ResetCommunication(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void EnableLogging(UQuarrowWrapper* quarrowWrapper, bool shouldEnable);

	// --- Compression -------------------------------------------------------------------------------

	// Both the compressed requests and the compressed responses that logins ask for.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void EnableCompression(UQuarrowWrapper* quarrowWrapper, bool isEnabled);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void EnableCompressedRequests(UQuarrowWrapper* quarrowWrapper, bool isEnabled);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void EnableCompressedResponses(UQuarrowWrapper* quarrowWrapper, bool isEnabled);

	// --- Heartbeat and time-outs -------------------------------------------------------------------

	// Queues a heartbeat when signed in and idle for longer than the heartbeat interval.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void Heartbeat(UQuarrowWrapper* quarrowWrapper);

	// Stored as it is and read as whole seconds, despite the pin's name: 30 is thirty seconds.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void SetHeartbeatInterval(UQuarrowWrapper* quarrowWrapper, int32 intervalInMilliseconds);

	// Seconds per attempt of a packet, the last repeated. An empty list is refused: the old one stays.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void SetPacketTimeouts(UQuarrowWrapper* quarrowWrapper, const TArray<int32>& timeouts);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	TArray<int32> GetPacketTimeouts(UQuarrowWrapper* quarrowWrapper);

	// 15, 20, 35, 50.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void SetPacketTimeoutsToDefault(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void SetAuthenticationPacketTimeout(UQuarrowWrapper* quarrowWrapper, int32 timeoutSecs);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static int32 GetAuthenticationPacketTimeout(UQuarrowWrapper* quarrowWrapper);

	// --- Error reporting ---------------------------------------------------------------------------

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void SetOldStyleStatusMessageErrorCallback(UQuarrowWrapper* quarrowWrapper, bool enabled);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void SetErrorCallbackOn202Status(UQuarrowWrapper* quarrowWrapper, bool isError);

	// --- Uploads -----------------------------------------------------------------------------------

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void SetUploadLowTransferRateTimeout(UQuarrowWrapper* quarrowWrapper, int32 timeoutSecs);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static int32 GetUploadLowTransferRateTimeout(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void SetUploadLowTransferRateThreshold(UQuarrowWrapper* quarrowWrapper, int32 bytesPerSec);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static int32 GetUploadLowTransferRateThreshold(UQuarrowWrapper* quarrowWrapper);

	// --- Ids and versions --------------------------------------------------------------------------

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static FString GetAppId(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static FString GetSessionId(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static FString GetReleasePlatform(UQuarrowWrapper* quarrowWrapper);

	// The client library's version, with or without a wrapper.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static FString GetQuarrowClientVersion(UQuarrowWrapper* quarrowWrapper);

	// Makes the authentication service when the client has none yet.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static FString GetProfileId(UQuarrowWrapper* quarrowWrapper);

	// The RTT server's "evs"; empty until a message of the server carried one.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static FString GetEventServer(UQuarrowWrapper* quarrowWrapper);

	// --- Message caching and bundling --------------------------------------------------------------

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void EnableNetworkErrorMessageCaching(UQuarrowWrapper* quarrowWrapper, bool enabled);

	// Sends the blocked packet again; nothing when the pipeline is not blocked.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void RetryCachedMessages(UQuarrowWrapper* quarrowWrapper);

	// Gives up the packet in flight (reporting 900/90001 to its calls when asked) and the queue.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void FlushCachedMessages(UQuarrowWrapper* quarrowWrapper, bool sendApiErrorCallbacks);

	// The call queued last ends its packet.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void InsertEndOfMessageBundleMarker(UQuarrowWrapper* quarrowWrapper);

	// --- Country and language ----------------------------------------------------------------------

	// Stored in the function library's format ("us" is "US", "419" is "_LA_").
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void OverrideCountryCode(UQuarrowWrapper* quarrowWrapper, FString countryCode);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static void OverrideLanguageCode(UQuarrowWrapper* quarrowWrapper, FString languageCode);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static FString GetCountryCode(UQuarrowWrapper* quarrowWrapper);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Client")
	static FString GetLanguageCode(UQuarrowWrapper* quarrowWrapper);
};
