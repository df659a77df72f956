/*
 * Declares static nodes that each return a new proxy at once, before any answer is known; the
 * graph then binds the inherited OnSuccess and OnFailure delegates on it. A null wrapper pin means
 * the default wrapper.
 */
#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWChatProxy.generated.h"

// The Blueprint face of the chat service: connecting to channels, and posting, reading, updating and
// deleting chat messages. Every node starts one request through the node pattern of
// UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWChatProxy : public UQWBlueprintCallProxyBase
{
	// MinimalAPI exports little more than the type information, so other modules can cast to this
	// class but cannot link to its functions; graphs reach them through reflection.
	GENERATED_BODY()

public:
	// No range is enforced on in_maxToReturn in this class.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Chat")
	static UQWChatProxy* ChannelConnect(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId, int32 in_maxToReturn);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Chat")
	static UQWChatProxy* ChannelDisconnect(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId);

	// Needs the message's version as well as its two ids.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Chat")
	static UQWChatProxy* DeleteChatMessage(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId, const FString& in_messageId,
		int32 in_version);

	// The channel id arrives in the OnSuccess JSON; the return value is the proxy.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Chat")
	static UQWChatProxy* GetChannelId(UQuarrowWrapper* quarrowWrapper, const FString& in_channelType, const FString& in_channelSubId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Chat")
	static UQWChatProxy* GetChannelInfo(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Chat")
	static UQWChatProxy* GetChatMessage(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId, const FString& in_messageId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Chat")
	static UQWChatProxy* GetRecentChatMessages(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId, int32 in_maxToReturn);

	// Takes a channel type, where the other reading nodes that list or fetch messages take a
	// channel id.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Chat")
	static UQWChatProxy* GetSubscribedChannels(UQuarrowWrapper* quarrowWrapper, const FString& in_channelType);

	// Carries both a plain and a rich form of the message; PostChatMessageSimple is the node
	// without the rich one.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Chat")
	static UQWChatProxy* PostChatMessage(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId, const FString& in_plain,
		const FString& in_jsonRich, bool in_recordInHistory);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Chat")
	static UQWChatProxy* PostChatMessageSimple(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId, const FString& in_plain,
		bool in_recordInHistory);

	// Replaces both forms in one call and, unlike the posting nodes, has no in_recordInHistory
	// pin.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Chat")
	static UQWChatProxy* UpdateChatMessage(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId, const FString& in_messageId,
		int32 in_version, const FString& in_plain, const FString& in_jsonRich);
};
