#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;
class ServiceOperation;

// Requests of the backend's profanity service ("profanity"): checking a text, replacing its
// profane words and listing them. "languages" (one string, passed on as it is) is sent only when
// it is not empty; the three flags say whether e-mail addresses, phone numbers and URLs count too.
// Every method queues one call through the client and returns at once; its outcome reaches the
// callback (which may be null) from inside runCallbacks.
class QWCLIENTPLUGIN_API QuarrowProfanity
{
public:
	explicit QuarrowProfanity(QuarrowClient* client);

	void profanityCheck(const FString& text, const FString& languages, bool flagEmail, bool flagPhone, bool flagUrls, IServerCallback* callback);
	void profanityReplaceText(const FString& text, const FString& replaceSymbol, const FString& languages, bool flagEmail, bool flagPhone, bool flagUrls, IServerCallback* callback);
	void profanityIdentifyBadWords(const FString& text, const FString& languages, bool flagEmail, bool flagPhone, bool flagUrls, IServerCallback* callback);

private:
	// The check and the list of bad words: the same data under their own operations.
	void scan(const ServiceOperation& operation, const FString& text, const FString& languages, bool flagEmail, bool flagPhone, bool flagUrls, IServerCallback* callback);

	QuarrowClient* _client;
};
