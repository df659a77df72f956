#pragma once

#include "CoreMinimal.h"

// Receiver of the relay server's system messages, called from the relay pump with the JSON
// text of each one that reaches the game.
class QWCLIENTPLUGIN_API IRelaySystemCallback
{
public:
	virtual ~IRelaySystemCallback() = default;
	virtual void relaySystemCallback(const FString& jsonResponse) = 0;
};
