/*
 * Declares the messaging nodes for Blueprint graphs. Each is a static factory that returns a proxy
 * for its own request, so two reads running at once do not share a proxy. The class declares no
 * fields, and the box names and message ids that several nodes need are passed in again on each
 * call.
 */
#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWMessagingProxy.generated.h"

// The Blueprint face of the messaging service: message boxes, reading, marking and deleting
// messages, and sending messages to profiles. Every node starts one request through the node pattern
// of UQWBlueprintCallProxyBase, its pins passed on in order.
UCLASS(MinimalAPI)
class UQWMessagingProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	// Blueprint array inputs taken by reference need something wired in, such as a Make Array
	// node, even when the list is meant to be empty.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Messaging")
	static UQWMessagingProxy* DeleteMessages(UQuarrowWrapper* quarrowWrapper, const FString& in_msgBox, const TArray<FString>& in_msgsIds);

	// The wrapper pin is named quarrow here and on GetMessageCounts; changing it to match the
	// others would rename a pin used by saved graphs.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Messaging")
	static UQWMessagingProxy* GetMessageBoxes(UQuarrowWrapper* quarrow);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Messaging")
	static UQWMessagingProxy* GetMessageCounts(UQuarrowWrapper* quarrow);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Messaging")
	static UQWMessagingProxy* GetMessages(UQuarrowWrapper* quarrowWrapper, const FString& in_msgBox,
		const TArray<FString>& in_msgsIds, bool markAsRead);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Messaging")
	static UQWMessagingProxy* GetMessagesPage(UQuarrowWrapper* quarrowWrapper, const FString& in_context);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Messaging")
	static UQWMessagingProxy* GetMessagesPageOffset(UQuarrowWrapper* quarrowWrapper, const FString& in_context, int32 in_pageOffset);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Messaging")
	static UQWMessagingProxy* MarkMessagesRead(UQuarrowWrapper* quarrowWrapper, const FString& in_msgBox,
		const TArray<FString>& in_msgsIds);

	// The Windows headers define a macro called SendMessage, so including them before this header
	// in only some source files would give the method different names.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Messaging")
	static UQWMessagingProxy* SendMessage(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& in_toProfileIds,
		const FString& in_contentJson);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Messaging")
	static UQWMessagingProxy* SendMessageSimple(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& in_toProfileIds,
		const FString& in_messageText);
};
