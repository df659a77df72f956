/*
 * Turns chat calls into requests for the chat service: channel connection and lookup, and reading,
 * posting, changing and deleting messages. Each method fills a ServiceRequest with its own
 * arguments and sends it at once through the borrowed client, together with the caller's callback.
 * No channel or message state is kept here, so callers must hold on to the ids and versions they
 * need for later calls.
 */
#include "QuarrowChat.h"

#include "ServiceRequest.h"

namespace
{
	// Builds the content object shared by postChatMessage and updateChatMessage, so a posted and
	// an edited message have the same shape. The plain text goes in as a string and the rich part
	// as an object given in JSON text.
	ServiceRequest MessageContent(const FString& plain, const FString& jsonRich)
	{
		ServiceRequest content;
		content.str(OperationParam::ChatText, plain)
			.object(OperationParam::ChatRich, jsonRich);
		return content;
	}
}

QuarrowChat::QuarrowChat(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowChat::channelConnect(const FString& in_channelId, int32 in_maxToReturn, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ChatChannelId, in_channelId)
		.number(OperationParam::ChatMaxReturn, in_maxToReturn)
		.send(_client, ServiceName::Chat, ServiceOperation::ChannelConnect, callback);
}

void QuarrowChat::channelDisconnect(const FString& in_channelId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ChatChannelId, in_channelId)
		.send(_client, ServiceName::Chat, ServiceOperation::ChannelDisconnect, callback);
}

// Names the message by channel and id and passes the caller's version along unchanged;
// updateChatMessage does the same.
void QuarrowChat::deleteChatMessage(const FString& in_channelId, const FString& in_messageId, int32 in_version, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ChatChannelId, in_channelId)
		.str(OperationParam::ChatMessageId, in_messageId)
		.number(OperationParam::ChatVersion, in_version)
		.send(_client, ServiceName::Chat, ServiceOperation::DeleteChatMessage, callback);
}

// The method itself returns nothing: the id for this type and sub id has to be taken from the
// reply, through the callback.
void QuarrowChat::getChannelId(const FString& in_channelType, const FString& in_channelSubId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ChatChannelType, in_channelType)
		.str(OperationParam::ChatChannelSubId, in_channelSubId)
		.send(_client, ServiceName::Chat, ServiceOperation::GetChannelId, callback);
}

void QuarrowChat::getChannelInfo(const FString& in_channelId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ChatChannelId, in_channelId)
		.send(_client, ServiceName::Chat, ServiceOperation::GetChannelInfo, callback);
}

void QuarrowChat::getChatMessage(const FString& in_channelId, const FString& in_messageId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ChatChannelId, in_channelId)
		.str(OperationParam::ChatMessageId, in_messageId)
		.send(_client, ServiceName::Chat, ServiceOperation::GetChatMessage, callback);
}

void QuarrowChat::getRecentChatMessages(const FString& in_channelId, int32 in_maxToReturn, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ChatChannelId, in_channelId)
		.number(OperationParam::ChatMaxReturn, in_maxToReturn)
		.send(_client, ServiceName::Chat, ServiceOperation::GetRecentChatMessages, callback);
}

void QuarrowChat::getSubscribedChannels(const FString& in_channelType, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ChatChannelType, in_channelType)
		.send(_client, ServiceName::Chat, ServiceOperation::GetSubscribedChannels, callback);
}

// Text and rich part are nested under the content field, while the history flag stays beside it at
// the top level.
void QuarrowChat::postChatMessage(const FString& in_channelId, const FString& in_plain, const FString& in_jsonRich, bool in_recordInHistory,
	IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ChatChannelId, in_channelId)
		.nested(OperationParam::ChatContent, MessageContent(in_plain, in_jsonRich))
		.flag(OperationParam::ChatRecordInHistory, in_recordInHistory)
		.send(_client, ServiceName::Chat, ServiceOperation::PostChatMessage, callback);
}

// Here the text sits at the top level with no content object around it, so this is not
// postChatMessage with an empty rich part; it has its own operation.
void QuarrowChat::postChatMessageSimple(const FString& in_channelId, const FString& in_plain, bool in_recordInHistory, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ChatChannelId, in_channelId)
		.str(OperationParam::ChatText, in_plain)
		.flag(OperationParam::ChatRecordInHistory, in_recordInHistory)
		.send(_client, ServiceName::Chat, ServiceOperation::PostChatMessageSimple, callback);
}

// Sends the complete content again, both text and rich part, and carries no history flag, unlike
// posting.
void QuarrowChat::updateChatMessage(const FString& in_channelId, const FString& in_messageId, int32 in_version, const FString& in_plain,
	const FString& in_jsonRich, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ChatChannelId, in_channelId)
		.str(OperationParam::ChatMessageId, in_messageId)
		.number(OperationParam::ChatVersion, in_version)
		.nested(OperationParam::ChatContent, MessageContent(in_plain, in_jsonRich))
		.send(_client, ServiceName::Chat, ServiceOperation::UpdateChatMessage, callback);
}
