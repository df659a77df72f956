#pragma once

#include "CoreMinimal.h"

// Application-wide listener for the rewards that calls have earned: called once per answer that
// holds any, with the JSON text of {"apiRewards": [{"service", "operation", "rewards"}, ...]}.
// Never deleted through this interface, hence the protected destructor.
class QWCLIENTPLUGIN_API IRewardCallback
{
public:
	virtual void rewardCallback(const FString& jsonData) = 0;

protected:
	~IRewardCallback() = default;
};
