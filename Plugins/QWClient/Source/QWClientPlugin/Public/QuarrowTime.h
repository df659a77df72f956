#pragma once

#include "CoreMinimal.h"

class QuarrowClient;
class IServerCallback;

// Requests of the backend's time service ("time").
class QWCLIENTPLUGIN_API QuarrowTime
{
public:
	explicit QuarrowTime(QuarrowClient* client);

	// Asks the backend for its current time; the answer reaches the callback (which may be null).
	void readServerTime(IServerCallback* callback);

private:
	QuarrowClient* _client;
};
