/*
 * Passes WebSocket events on to the RTT link while one is set and drops them otherwise. m_rttComms
 * is a plain pointer that the garbage collector does not track, so the null tests cover the time
 * before SetRTTComms and after BeginDestroy.
 */
#include "BlueprintProxies/QWRTTCommsProxy.h"

#include "QuarrowRTTComms.h"

UQWRTTCommsProxy::UQWRTTCommsProxy(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

void UQWRTTCommsProxy::WebSocket_OnError(FString in_error)
{
	if (m_rttComms)
	{
		m_rttComms->webSocket_OnError(in_error);
	}
}

void UQWRTTCommsProxy::WebSocket_OnClose()
{
	if (m_rttComms)
	{
		m_rttComms->webSocket_OnClose();
	}
}

void UQWRTTCommsProxy::Websocket_OnOpen()
{
	if (m_rttComms)
	{
		m_rttComms->websocket_OnOpen();
	}
}

void UQWRTTCommsProxy::WebSocket_OnMessage(const TArray<uint8>& in_data)
{
	if (m_rttComms)
	{
		m_rttComms->webSocket_OnMessage(in_data);
	}
}

void UQWRTTCommsProxy::BeginDestroy()
{
	Super::BeginDestroy();
	// Clearing the root flag is harmless if it is already clear.
	RemoveFromRoot();
	m_rttComms = nullptr;
}
