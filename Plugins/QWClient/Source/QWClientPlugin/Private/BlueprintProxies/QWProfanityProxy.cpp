/*
 * Forwards the three profanity nodes to the client's profanity service, each naming the service
 * getter and the service method and then handing over its own pins unchanged. The nodes keep no
 * state and can be used in any order.
 */
#include "BlueprintProxies/QWProfanityProxy.h"

#include "QuarrowClient.h"
#include "QuarrowProfanity.h"

namespace
{
	constexpr auto Profanity = &QuarrowClient::getProfanityService;
}

UQWProfanityProxy* UQWProfanityProxy::ProfanityCheck(UQuarrowWrapper* quarrowWrapper, const FString& text, const FString& languages,
	bool flagEmail, bool flagPhone, bool flagUrls)
{
	// text and languages are both strings and the three flags are all bool, so a swapped pair
	// would still compile; keep the order of the service method.
	return CallService<ThisClass>(quarrowWrapper, Profanity, &QuarrowProfanity::profanityCheck, text, languages, flagEmail, flagPhone, flagUrls);
}

UQWProfanityProxy* UQWProfanityProxy::ProfanityReplaceText(UQuarrowWrapper* quarrowWrapper, const FString& text, const FString& replaceSymbol,
	const FString& languages, bool flagEmail, bool flagPhone, bool flagUrls)
{
	// replaceSymbol sits between text and languages here, unlike in the two other nodes.
	return CallService<ThisClass>(quarrowWrapper, Profanity, &QuarrowProfanity::profanityReplaceText, text, replaceSymbol, languages, flagEmail,
		flagPhone, flagUrls);
}

UQWProfanityProxy* UQWProfanityProxy::ProfanityIdentifyBadWords(UQuarrowWrapper* quarrowWrapper, const FString& text,
	const FString& languages, bool flagEmail, bool flagPhone, bool flagUrls)
{
	return CallService<ThisClass>(quarrowWrapper, Profanity, &QuarrowProfanity::profanityIdentifyBadWords, text, languages, flagEmail, flagPhone,
		flagUrls);
}
