/*
 * Builds requests for the Messaging service: listing boxes and counts, fetching, paging, marking,
 * deleting and sending messages. Methods that act on chosen messages in a box start from the
 * shared BoxRequest helper, then add what is special to them and send. The others build their
 * request directly.
 */
#include "QuarrowMessaging.h"

#include "ServiceRequest.h"

namespace
{
	// Puts the box name and message ids into a request that is returned unsent, so the caller can
	// still add parameters and must call send itself.
	ServiceRequest BoxRequest(const FString& msgBox, const TArray<FString>& msgIds)
	{
		ServiceRequest request;
		// The chain's result is dropped because these calls fill the local request itself, which
		// is then returned by value.
		request.str(OperationParam::MessagingMessageBox, msgBox)
			.strings(OperationParam::MessagingMessageIds, msgIds);
		return request;
	}
}

QuarrowMessaging::QuarrowMessaging(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowMessaging::deleteMessages(const FString& msgBox, TArray<FString> msgIds, IServerCallback* callback)
{
	BoxRequest(msgBox, msgIds).send(_client, ServiceName::Messaging, ServiceOperation::DeleteMessages, callback);
}

void QuarrowMessaging::getMessageBoxes(IServerCallback* callback)
{
	ServiceRequest().send(_client, ServiceName::Messaging, ServiceOperation::GetMessageBoxes, callback);
}

void QuarrowMessaging::getMessageCounts(IServerCallback* callback)
{
	ServiceRequest().send(_client, ServiceName::Messaging, ServiceOperation::GetMessageCounts, callback);
}

void QuarrowMessaging::getMessages(const FString& msgBox, TArray<FString> msgIds, bool markAsRead, IServerCallback* callback)
{
	// The read flag is added on top of the common box parameters, so it must come before send ends
	// the chain.
	BoxRequest(msgBox, msgIds)
		.flag(OperationParam::MessagingMarkAsRead, markAsRead)
		.send(_client, ServiceName::Messaging, ServiceOperation::GetMessages, callback);
}

void QuarrowMessaging::getMessagesPage(const FString& context, IServerCallback* callback)
{
	ServiceRequest()
		.object(OperationParam::MessagingContext, context)
		.send(_client, ServiceName::Messaging, ServiceOperation::GetMessagesPage, callback);
}

// The context is added with str here but with object in getMessagesPage, so the two methods take
// it in different forms under the same key.
void QuarrowMessaging::getMessagesPageOffset(const FString& context, int32 pageOffset, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::MessagingContext, context)
		.number(OperationParam::MessagingPageOffset, pageOffset)
		.send(_client, ServiceName::Messaging, ServiceOperation::GetMessagesPageOffset, callback);
}

void QuarrowMessaging::markMessagesRead(const FString& msgBox, TArray<FString> msgIds, IServerCallback* callback)
{
	BoxRequest(msgBox, msgIds).send(_client, ServiceName::Messaging, ServiceOperation::MarkMessagesRead, callback);
}

// Content goes in as JSON through object, whereas sendMessageSimple sends plain text under its own
// key with str.
void QuarrowMessaging::sendMessage(const TArray<FString>& toProfileIds, FString contentJson, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::MessagingToProfileIds, toProfileIds)
		.object(OperationParam::MessagingContent, contentJson)
		.send(_client, ServiceName::Messaging, ServiceOperation::SEND_MESSAGE, callback);
}

void QuarrowMessaging::sendMessageSimple(const TArray<FString>& toProfileIds, FString messageText, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::MessagingToProfileIds, toProfileIds)
		.str(OperationParam::MessagingText, messageText)
		.send(_client, ServiceName::Messaging, ServiceOperation::SendMessageSimple, callback);
}
