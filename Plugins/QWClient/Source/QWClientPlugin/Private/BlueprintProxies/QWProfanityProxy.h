#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWProfanityProxy.generated.h"

// The Blueprint face of the profanity service: the server checks a text, replaces its bad words or
// lists them, optionally flagging e-mail addresses, telephone numbers and URLs too. Every node starts
// one request through the node pattern of UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWProfanityProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Profanity")
	static UQWProfanityProxy* ProfanityCheck(UQuarrowWrapper* quarrowWrapper, const FString& text, const FString& languages, bool flagEmail,
		bool flagPhone, bool flagUrls);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Profanity")
	static UQWProfanityProxy* ProfanityReplaceText(UQuarrowWrapper* quarrowWrapper, const FString& text, const FString& replaceSymbol,
		const FString& languages, bool flagEmail, bool flagPhone, bool flagUrls);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Profanity")
	static UQWProfanityProxy* ProfanityIdentifyBadWords(UQuarrowWrapper* quarrowWrapper, const FString& text, const FString& languages,
		bool flagEmail, bool flagPhone, bool flagUrls);
};
