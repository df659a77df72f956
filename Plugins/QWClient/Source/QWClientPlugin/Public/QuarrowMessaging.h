#pragma once

#include "CoreMinimal.h"

class QuarrowClient;
class IServerCallback;

// Requests of the backend's messaging service ("messaging"): the signed-in player's message
// boxes, reading, paging, marking and deleting messages, and sending messages to profiles. Each
// method queues one call through the client and returns; its outcome reaches the callback (which
// may be null) from inside runCallbacks. Every key is always sent.
class QWCLIENTPLUGIN_API QuarrowMessaging
{
public:
	explicit QuarrowMessaging(QuarrowClient* client);

	void deleteMessages(const FString& msgBox, TArray<FString> msgIds, IServerCallback* callback);
	void getMessageBoxes(IServerCallback* callback);
	void getMessageCounts(IServerCallback* callback);
	void getMessages(const FString& msgBox, TArray<FString> msgIds, bool markAsRead, IServerCallback* callback);
	// The first page: the context is a JSON text, sent as its object.
	void getMessagesPage(const FString& context, IServerCallback* callback);
	// A later page: the context string of an earlier page, sent as a string.
	void getMessagesPageOffset(const FString& context, int32 pageOffset, IServerCallback* callback);
	void markMessagesRead(const FString& msgBox, TArray<FString> msgIds, IServerCallback* callback);
	void sendMessage(const TArray<FString>& toProfileIds, FString contentJson, IServerCallback* callback);
	void sendMessageSimple(const TArray<FString>& toProfileIds, FString messageText, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
