#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ScriptDelegates.h"
#include "BlueprintProxies/QWReturnData.h"
#include "QWBlueprintDelegates.generated.h"

// The delegate types that the plug-in's Blueprint nodes and listeners broadcast. Every one is a
// dynamic multicast delegate that graphs bind; a broadcast hands each handler its own copy of the
// by-value arguments.

// OnSuccess and OnFailure of every one-shot node: the JSON text and what the call was.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FQuarrowCallbackDelegate, FString, JsonData, FQW_ReturnData, AdditionalData);
// OnCallback of the request pipeline's listeners.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FQuarrowRestCallbackDelegate, FString, JsonData, FQW_ReturnData, AdditionalData);
// One message of the RTT link.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FQuarrowRTTCallbackDelegate, FString, JsonData);
// One payload of the relay link and the net id of its sender.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FQuarrowRelayCallbackDelegate, int32, netId, const TArray<uint8>&, data);
// The outcome of a relay connect: the result text or the error text.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FQuarrowRelayConnectCallbackDelegate, FString, response);
// One system message of the relay link.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FQuarrowRelaySystemCallbackDelegate, FString, jsonResponse);
