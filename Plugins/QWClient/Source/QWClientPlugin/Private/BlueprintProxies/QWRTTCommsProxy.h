#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QWRTTCommsProxy.generated.h"

class QuarrowRTTComms;

// The RTT link's event sink: the engine object whose reflected functions the WebSocket adapter's
// dynamic delegates are bound to, by name. Each forwards to the link. Made rooted for one
// connection and released by the link's teardown.
UCLASS()
class QWCLIENTPLUGIN_API UQWRTTCommsProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	explicit UQWRTTCommsProxy(const FObjectInitializer& ObjectInitializer);

	void SetRTTComms(QuarrowRTTComms* comms) { m_rttComms = comms; }

	UFUNCTION()
	void WebSocket_OnError(FString in_error);
	UFUNCTION()
	void WebSocket_OnClose();
	UFUNCTION()
	void Websocket_OnOpen();
	UFUNCTION()
	void WebSocket_OnMessage(const TArray<uint8>& in_data);

	virtual void BeginDestroy() override;

private:
	QuarrowRTTComms* m_rttComms = nullptr;
};
