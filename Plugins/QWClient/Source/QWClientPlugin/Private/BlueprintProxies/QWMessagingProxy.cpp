/*
 * Implements the messaging nodes as thin forwards to QuarrowMessaging. Each method hands
 * CallService the wrapper, the getter that finds the service on a client, the service method to
 * run and then the pin values, and returns the proxy that CallService gives back. The methods keep
 * nothing between calls, so a box name, message id or page context from one reply has to be
 * carried to the next node by the graph.
 */
#include "BlueprintProxies/QWMessagingProxy.h"

#include "QuarrowClient.h"
#include "QuarrowMessaging.h"

namespace
{
	// A pointer to the getter rather than a service, because there is no client to ask until a
	// node runs. The auto type also relies on the getter having no overloads.
	constexpr auto Messaging = &QuarrowClient::getMessagingService;
}

UQWMessagingProxy* UQWMessagingProxy::DeleteMessages(UQuarrowWrapper* quarrowWrapper, const FString& in_msgBox,
	const TArray<FString>& in_msgsIds)
{
	return CallService<ThisClass>(quarrowWrapper, Messaging, &QuarrowMessaging::deleteMessages, in_msgBox, in_msgsIds);
}

UQWMessagingProxy* UQWMessagingProxy::GetMessageBoxes(UQuarrowWrapper* quarrow)
{
	return CallService<ThisClass>(quarrow, Messaging, &QuarrowMessaging::getMessageBoxes);
}

UQWMessagingProxy* UQWMessagingProxy::GetMessageCounts(UQuarrowWrapper* quarrow)
{
	return CallService<ThisClass>(quarrow, Messaging, &QuarrowMessaging::getMessageCounts);
}

// The markAsRead flag travels with the read itself, so this method starts no separate
// MarkMessagesRead request.
UQWMessagingProxy* UQWMessagingProxy::GetMessages(UQuarrowWrapper* quarrowWrapper, const FString& in_msgBox,
	const TArray<FString>& in_msgsIds, bool markAsRead)
{
	return CallService<ThisClass>(quarrowWrapper, Messaging, &QuarrowMessaging::getMessages, in_msgBox, in_msgsIds, markAsRead);
}

UQWMessagingProxy* UQWMessagingProxy::GetMessagesPage(UQuarrowWrapper* quarrowWrapper, const FString& in_context)
{
	return CallService<ThisClass>(quarrowWrapper, Messaging, &QuarrowMessaging::getMessagesPage, in_context);
}

// Takes a context string like GetMessagesPage, plus a signed offset that is forwarded unchanged,
// negative values included.
UQWMessagingProxy* UQWMessagingProxy::GetMessagesPageOffset(UQuarrowWrapper* quarrowWrapper, const FString& in_context, int32 in_pageOffset)
{
	return CallService<ThisClass>(quarrowWrapper, Messaging, &QuarrowMessaging::getMessagesPageOffset, in_context, in_pageOffset);
}

UQWMessagingProxy* UQWMessagingProxy::MarkMessagesRead(UQuarrowWrapper* quarrowWrapper, const FString& in_msgBox,
	const TArray<FString>& in_msgsIds)
{
	return CallService<ThisClass>(quarrowWrapper, Messaging, &QuarrowMessaging::markMessagesRead, in_msgBox, in_msgsIds);
}

// Takes the content as JSON text, while SendMessageSimple takes bare message text. Both are
// strings, so choosing the wrong node is not caught by the compiler.
UQWMessagingProxy* UQWMessagingProxy::SendMessage(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& in_toProfileIds,
	const FString& in_contentJson)
{
	return CallService<ThisClass>(quarrowWrapper, Messaging, &QuarrowMessaging::sendMessage, in_toProfileIds, in_contentJson);
}

UQWMessagingProxy* UQWMessagingProxy::SendMessageSimple(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& in_toProfileIds,
	const FString& in_messageText)
{
	return CallService<ThisClass>(quarrowWrapper, Messaging, &QuarrowMessaging::sendMessageSimple, in_toProfileIds, in_messageText);
}
