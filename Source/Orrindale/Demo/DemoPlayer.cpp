/*
 * Derives a player's names from its number, so 1 gives "P1" and "OrrindalePlayer1", and lists the
 * receivers it holds, leaving out null ones.
 */
#include "DemoPlayer.h"

#include "DemoReceiver.h"

FDemoPlayer::FDemoPlayer(int32 InNumber)
	: Number(InNumber)
	, Label(FString::Printf(TEXT("P%d"), InNumber))
	, WrapperName(FString::Printf(TEXT("OrrindalePlayer%d"), InNumber))
{
}

TArray<UOrrindaleDemoReceiver*> FDemoPlayer::Receivers() const
{
	TArray<UOrrindaleDemoReceiver*> All;
	for (UOrrindaleDemoReceiver* Receiver : { RTTEvents, LobbyEvents, ConnectEvents, RelayEvents, SystemEvents })
	{
		if (Receiver) All.Add(Receiver);
	}
	return All;
}
