#pragma once

#include "CoreMinimal.h"

// Application-wide listener told when a packet has used up its retries while message caching is
// on: the pipeline then holds the packet until the game retries or flushes it.
class QWCLIENTPLUGIN_API INetworkErrorCallback
{
public:
	virtual ~INetworkErrorCallback() = default;
	virtual void networkError() = 0;
};
