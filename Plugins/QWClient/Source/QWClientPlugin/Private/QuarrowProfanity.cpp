/*
 * Builds profanity requests from the caller's text and options and hands them to the client along
 * with the caller's callback. Checking and bad-word identification share one builder and differ
 * only in the operation they pass; replacement builds its own request because it carries a symbol
 * as well.
 */
#include "QuarrowProfanity.h"

#include "ServiceRequest.h"

QuarrowProfanity::QuarrowProfanity(QuarrowClient* client)
	: _client(client)
{
}

// The operation alone decides what is done with the text. A field added here reaches the check and
// the bad-word call but not profanityReplaceText, which lists the same fields itself and needs the
// same change.
void QuarrowProfanity::scan(const ServiceOperation& operation, const FString& text, const FString& languages, bool flagEmail, bool flagPhone, bool flagUrls, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ProfanityText, text)
		.optStr(OperationParam::ProfanityLanguages, languages)
		.flag(OperationParam::ProfanityFlagEmail, flagEmail)
		.flag(OperationParam::ProfanityFlagPhone, flagPhone)
		.flag(OperationParam::ProfanityFlagUrls, flagUrls)
		.send(_client, ServiceName::Profanity, operation, callback);
}

void QuarrowProfanity::profanityCheck(const FString& text, const FString& languages, bool flagEmail, bool flagPhone, bool flagUrls, IServerCallback* callback)
{
	scan(ServiceOperation::ProfanityCheck, text, languages, flagEmail, flagPhone, flagUrls, callback);
}

void QuarrowProfanity::profanityReplaceText(const FString& text, const FString& replaceSymbol, const FString& languages, bool flagEmail, bool flagPhone, bool flagUrls, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::ProfanityText, text)
		.str(OperationParam::ProfanityReplaceSymbol, replaceSymbol)
		.optStr(OperationParam::ProfanityLanguages, languages)
		.flag(OperationParam::ProfanityFlagEmail, flagEmail)
		.flag(OperationParam::ProfanityFlagPhone, flagPhone)
		.flag(OperationParam::ProfanityFlagUrls, flagUrls)
		.send(_client, ServiceName::Profanity, ServiceOperation::ProfanityReplaceText, callback);
}

void QuarrowProfanity::profanityIdentifyBadWords(const FString& text, const FString& languages, bool flagEmail, bool flagPhone, bool flagUrls, IServerCallback* callback)
{
	scan(ServiceOperation::ProfanityIdenitfyBadWords, text, languages, flagEmail, flagPhone, flagUrls, callback);
}
