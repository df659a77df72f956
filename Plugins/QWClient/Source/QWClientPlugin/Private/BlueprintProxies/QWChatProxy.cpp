/*
 * Maps each chat node to the matching method of the chat service. CallService receives the proxy
 * class to create, the shared service getter, the method and the pins, and the new proxy is
 * returned to the graph to await its answer. Nothing is checked here: ids, counts and versions go
 * on as given.
 */
#include "BlueprintProxies/QWChatProxy.h"

#include "QuarrowClient.h"
#include "QuarrowChat.h"

namespace
{
	// One getter for all the nodes below; being a member function pointer, it is applied to the
	// client of whichever wrapper a call uses.
	constexpr auto Chat = &QuarrowClient::getChatService;
}

UQWChatProxy* UQWChatProxy::ChannelConnect(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId, int32 in_maxToReturn)
{
	// The count goes on unchanged, zero and negative values included.
	return CallService<ThisClass>(quarrowWrapper, Chat, &QuarrowChat::channelConnect, in_channelId, in_maxToReturn);
}

UQWChatProxy* UQWChatProxy::ChannelDisconnect(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId)
{
	return CallService<ThisClass>(quarrowWrapper, Chat, &QuarrowChat::channelDisconnect, in_channelId);
}

UQWChatProxy* UQWChatProxy::DeleteChatMessage(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId,
	const FString& in_messageId, int32 in_version)
{
	// Channel id, then message id: both are strings, so swapping them would still compile and
	// address the wrong message.
	return CallService<ThisClass>(quarrowWrapper, Chat, &QuarrowChat::deleteChatMessage, in_channelId, in_messageId, in_version);
}

UQWChatProxy* UQWChatProxy::GetChannelId(UQuarrowWrapper* quarrowWrapper, const FString& in_channelType, const FString& in_channelSubId)
{
	// Type before sub id, again two strings whose order the compiler cannot check.
	return CallService<ThisClass>(quarrowWrapper, Chat, &QuarrowChat::getChannelId, in_channelType, in_channelSubId);
}

UQWChatProxy* UQWChatProxy::GetChannelInfo(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId)
{
	return CallService<ThisClass>(quarrowWrapper, Chat, &QuarrowChat::getChannelInfo, in_channelId);
}

UQWChatProxy* UQWChatProxy::GetChatMessage(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId, const FString& in_messageId)
{
	return CallService<ThisClass>(quarrowWrapper, Chat, &QuarrowChat::getChatMessage, in_channelId, in_messageId);
}

UQWChatProxy* UQWChatProxy::GetRecentChatMessages(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId, int32 in_maxToReturn)
{
	return CallService<ThisClass>(quarrowWrapper, Chat, &QuarrowChat::getRecentChatMessages, in_channelId, in_maxToReturn);
}

UQWChatProxy* UQWChatProxy::GetSubscribedChannels(UQuarrowWrapper* quarrowWrapper, const FString& in_channelType)
{
	return CallService<ThisClass>(quarrowWrapper, Chat, &QuarrowChat::getSubscribedChannels, in_channelType);
}

UQWChatProxy* UQWChatProxy::PostChatMessage(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId, const FString& in_plain,
	const FString& in_jsonRich, bool in_recordInHistory)
{
	// The plain text must come before the rich JSON, as both are strings.
	return CallService<ThisClass>(quarrowWrapper, Chat, &QuarrowChat::postChatMessage, in_channelId, in_plain, in_jsonRich, in_recordInHistory);
}

UQWChatProxy* UQWChatProxy::PostChatMessageSimple(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId,
	const FString& in_plain, bool in_recordInHistory)
{
	// Calls a service method of its own instead of PostChatMessage with an empty rich part.
	return CallService<ThisClass>(quarrowWrapper, Chat, &QuarrowChat::postChatMessageSimple, in_channelId, in_plain, in_recordInHistory);
}

UQWChatProxy* UQWChatProxy::UpdateChatMessage(UQuarrowWrapper* quarrowWrapper, const FString& in_channelId,
	const FString& in_messageId, int32 in_version, const FString& in_plain, const FString& in_jsonRich)
{
	// The version sits between the message id and the two texts, the same place after the ids as
	// in DeleteChatMessage.
	return CallService<ThisClass>(quarrowWrapper, Chat, &QuarrowChat::updateChatMessage, in_channelId, in_messageId, in_version,
		in_plain, in_jsonRich);
}
