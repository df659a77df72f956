#pragma once

#include "CoreMinimal.h"

class UObject;
class UOrrindaleDemoReceiver;
class UQuarrowWrapper;

// One player of the demo: its own wrapper (and so its own client and save slot), the actor that
// carries the game module's relay helpers, the listeners bound to its links, and what it has
// learnt so far.
struct FDemoPlayer
{
	explicit FDemoPlayer(int32 InNumber);

	int32 Number;
	// "P1", "P2".
	FString Label;
	// "OrrindalePlayer1": its save slot is "OrrindalePlayer1QuarrowSave".
	FString WrapperName;
	FString SlotName;

	UQuarrowWrapper* Wrapper = nullptr;
	UObject* RelayHelpers = nullptr;

	// Sign-in: the profile in the save slot at the start, whether the player reconnects as it, and
	// the profile signed in.
	FString StoredProfileId;
	bool bReconnecting = false;
	FString ProfileId;

	// RTT and the lobby.
	UOrrindaleDemoReceiver* RTTEvents = nullptr;
	UOrrindaleDemoReceiver* LobbyEvents = nullptr;
	bool bRTTConnected = false;
	bool bRTTDisabling = false;
	FString CxId;
	TArray<FString> Regions;
	FString LobbyId;
	bool bRoomReady = false;
	FString RelayHost;
	int32 RelayPort = 0;
	FString Passcode;
	bool bDisbanded = false;
	FString DisbandReason;

	// The relay.
	UOrrindaleDemoReceiver* ConnectEvents = nullptr;
	UOrrindaleDemoReceiver* RelayEvents = nullptr;
	UOrrindaleDemoReceiver* SystemEvents = nullptr;
	bool bRelayConnected = false;
	bool bRelayLeaving = false;
	int32 NetId = -1;
	bool bMatchEnded = false;
	// Splat numbers received, in arrival order.
	TArray<int32> OrderedReceived;
	TArray<int32> UnreliableReceived;

	// A failure that arrived on a listener (a lost link, a bad payload); it fails the step under way.
	FString Fault;

	// Every receiver it holds, for the release at the end.
	TArray<UOrrindaleDemoReceiver*> Receivers() const;
};
