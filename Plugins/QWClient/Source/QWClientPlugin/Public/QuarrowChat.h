#pragma once

#include "CoreMinimal.h"

class QuarrowClient;
class IServerCallback;

// Requests of the backend's chat service ("chat"): channels, and the messages in them. Each
// method queues one call through the client and returns; its outcome reaches the callback (which
// may be null) from inside runCallbacks. Real-time chat events arrive over the RTT link instead.
// A posted or updated message carries {"text": plain, "rich": the rich JSON object or null}.
class QWCLIENTPLUGIN_API QuarrowChat
{
public:
	explicit QuarrowChat(QuarrowClient* client);

	void channelConnect(const FString& in_channelId, int32 in_maxToReturn, IServerCallback* callback);
	void channelDisconnect(const FString& in_channelId, IServerCallback* callback);
	void deleteChatMessage(const FString& in_channelId, const FString& in_messageId, int32 in_version, IServerCallback* callback);
	void getChannelId(const FString& in_channelType, const FString& in_channelSubId, IServerCallback* callback);
	void getChannelInfo(const FString& in_channelId, IServerCallback* callback);
	void getChatMessage(const FString& in_channelId, const FString& in_messageId, IServerCallback* callback);
	void getRecentChatMessages(const FString& in_channelId, int32 in_maxToReturn, IServerCallback* callback);
	void getSubscribedChannels(const FString& in_channelType, IServerCallback* callback);
	void postChatMessage(const FString& in_channelId, const FString& in_plain, const FString& in_jsonRich, bool in_recordInHistory,
		IServerCallback* callback);
	void postChatMessageSimple(const FString& in_channelId, const FString& in_plain, bool in_recordInHistory, IServerCallback* callback);
	void updateChatMessage(const FString& in_channelId, const FString& in_messageId, int32 in_version, const FString& in_plain,
		const FString& in_jsonRich, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
