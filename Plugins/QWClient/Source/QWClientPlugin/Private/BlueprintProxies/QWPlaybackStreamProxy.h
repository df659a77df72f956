#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWPlaybackStreamProxy.generated.h"

// The Blueprint face of the playback stream service: starting, reading, ending, deleting and
// protecting recorded streams, adding events to them, and a player's recent streams. Every node
// starts one request through the node pattern of UQWBlueprintCallProxyBase, its pins passed on in
// order.
UCLASS(MinimalAPI)
class UQWPlaybackStreamProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Playback Stream")
	static UQWPlaybackStreamProxy* StartStream(UQuarrowWrapper* quarrowWrapper, const FString& targetPlayerId, bool includeSharedData);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Playback Stream")
	static UQWPlaybackStreamProxy* ReadStream(UQuarrowWrapper* quarrowWrapper, const FString& playbackStreamId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Playback Stream")
	static UQWPlaybackStreamProxy* EndStream(UQuarrowWrapper* quarrowWrapper, const FString& playbackStreamId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Playback Stream")
	static UQWPlaybackStreamProxy* DeleteStream(UQuarrowWrapper* quarrowWrapper, const FString& playbackStreamId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Playback Stream")
	static UQWPlaybackStreamProxy* AddEvent(UQuarrowWrapper* quarrowWrapper, const FString& playbackStreamId, const FString& jsonEventData,
		const FString& jsonSummary);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Playback Stream")
	static UQWPlaybackStreamProxy* GetRecentStreamsForInitiatingPlayer(UQuarrowWrapper* quarrowWrapper, const FString& initiatingPlayerId,
		int32 maxNumStreams);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Playback Stream")
	static UQWPlaybackStreamProxy* GetRecentStreamsForTargetPlayer(UQuarrowWrapper* quarrowWrapper, const FString& targetPlayerId,
		int32 maxNumStreams);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Playback Stream")
	static UQWPlaybackStreamProxy* ProtectStreamUntil(UQuarrowWrapper* quarrowWrapper, const FString& playbackStreamId, int32 numDays);
};
