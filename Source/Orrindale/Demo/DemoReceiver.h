#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWReturnData.h"
#include "UObject/Object.h"

#include <utility>

#include "DemoReceiver.generated.h"

// What one delegate of a node or listener delivered.
struct FDemoEvent
{
	enum class EKind : uint8
	{
		Success,
		Failure,
		RTTMessage,
		RelayMessage,
		RelayConnected,
		RelayConnectFailed,
		RelaySystemMessage,
	};

	EKind Kind = EKind::Success;
	FString Json;
	FQW_ReturnData Record;
	int32 NetId = -1;
	TArray<uint8> Bytes;
};

// The demo's stand-in for the event pins of a graph: the delegates of the nodes and listeners
// are bound to these reflected handlers, which queue what they hear for the program to read
// after the frame. One receiver serves one node or listener. Rooted while the program holds it.
UCLASS()
class UOrrindaleDemoReceiver : public UObject
{
	GENERATED_BODY()

public:
	static UOrrindaleDemoReceiver* Make();
	void Release();

	UFUNCTION()
	void HandleSuccess(FString JsonData, FQW_ReturnData AdditionalData);

	UFUNCTION()
	void HandleFailure(FString JsonData, FQW_ReturnData AdditionalData);

	UFUNCTION()
	void HandleRTTMessage(FString JsonData);

	UFUNCTION()
	void HandleRelayMessage(int32 netId, const TArray<uint8>& data);

	UFUNCTION()
	void HandleRelayConnected(FString response);

	UFUNCTION()
	void HandleRelayConnectFailed(FString response);

	UFUNCTION()
	void HandleRelaySystemMessage(FString jsonResponse);

	// The events not yet taken, oldest first.
	TArray<FDemoEvent> Take();
	bool HasEvents() const { return Events.Num() > 0; }
	// The first event of a one-shot node, or null.
	const FDemoEvent* First() const { return Events.Num() > 0 ? &Events[0] : nullptr; }

private:
	void Push(FDemoEvent Event) { Events.Add(std::move(Event)); }

	TArray<FDemoEvent> Events;
};
