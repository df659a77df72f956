#pragma once

#include "CoreMinimal.h"

// Application-wide listener for the events that the backend attaches to its answers: called
// once per answer whose "events" array is not empty, after the results of that answer, with the
// JSON text of {"events": [...]}.
class QWCLIENTPLUGIN_API IEventCallback
{
public:
	virtual ~IEventCallback() = default;
	virtual void eventCallback(const FString& jsonData) = 0;
};
