/*
 * Turns each delegate call into one queued event, so the handlers do no work of their own and the
 * program reads the results later. Text events are built by MakeEvent; a relay message fills the
 * net id and the bytes instead. Make roots a receiver, which keeps the garbage collector from
 * freeing it until Release.
 */
#include "DemoReceiver.h"

#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <utility>

namespace
{
	FDemoEvent MakeEvent(FDemoEvent::EKind Kind, FString Json, FQW_ReturnData Record = FQW_ReturnData())
	{
		FDemoEvent Event;
		Event.Kind = Kind;
		Event.Json = std::move(Json);
		Event.Record = std::move(Record);
		return Event;
	}
}

UOrrindaleDemoReceiver* UOrrindaleDemoReceiver::Make()
{
	UOrrindaleDemoReceiver* Receiver = NewObject<UOrrindaleDemoReceiver>(GetTransientPackage());
	Receiver->AddToRoot();
	return Receiver;
}

// The caller must drop its pointer afterwards: the object is unrooted and its destruction has
// begun.
void UOrrindaleDemoReceiver::Release()
{
	RemoveFromRoot();
	ConditionalBeginDestroy();
}

void UOrrindaleDemoReceiver::HandleSuccess(FString JsonData, FQW_ReturnData AdditionalData)
{
	Push(MakeEvent(FDemoEvent::EKind::Success, std::move(JsonData), std::move(AdditionalData)));
}

void UOrrindaleDemoReceiver::HandleFailure(FString JsonData, FQW_ReturnData AdditionalData)
{
	Push(MakeEvent(FDemoEvent::EKind::Failure, std::move(JsonData), std::move(AdditionalData)));
}

void UOrrindaleDemoReceiver::HandleRTTMessage(FString JsonData)
{
	Push(MakeEvent(FDemoEvent::EKind::RTTMessage, std::move(JsonData)));
}

void UOrrindaleDemoReceiver::HandleRelayMessage(int32 netId, const TArray<uint8>& data)
{
	FDemoEvent Event;
	Event.Kind = FDemoEvent::EKind::RelayMessage;
	Event.NetId = netId;
	Event.Bytes = data;
	Push(std::move(Event));
}

void UOrrindaleDemoReceiver::HandleRelayConnected(FString response)
{
	Push(MakeEvent(FDemoEvent::EKind::RelayConnected, std::move(response)));
}

void UOrrindaleDemoReceiver::HandleRelayConnectFailed(FString response)
{
	Push(MakeEvent(FDemoEvent::EKind::RelayConnectFailed, std::move(response)));
}

void UOrrindaleDemoReceiver::HandleRelaySystemMessage(FString jsonResponse)
{
	Push(MakeEvent(FDemoEvent::EKind::RelaySystemMessage, std::move(jsonResponse)));
}

TArray<FDemoEvent> UOrrindaleDemoReceiver::Take()
{
	TArray<FDemoEvent> Taken = std::move(Events);
	// The reset makes the moved-from array certainly empty, so an event is handed out once and new
	// ones start a fresh queue.
	Events.Reset();
	return Taken;
}
