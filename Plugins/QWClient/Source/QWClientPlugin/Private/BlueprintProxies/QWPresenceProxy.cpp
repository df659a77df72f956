/*
 * Implements the presence nodes by forwarding them to QuarrowPresence through CallService. They
 * fall into three groups: reading the presence of others, registering to hear about it, and
 * changing what the user shows. Reads and registrations both come in variants for friends, a group
 * or a list of profiles. The methods keep no list of what has been registered, so a graph that
 * needs one must hold it itself.
 */
#include "BlueprintProxies/QWPresenceProxy.h"

#include "QuarrowClient.h"
#include "QuarrowPresence.h"

namespace
{
	constexpr auto Presence = &QuarrowClient::getPresenceService;
}

UQWPresenceProxy* UQWPresenceProxy::ForcePush(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, Presence, &QuarrowPresence::forcePush);
}

UQWPresenceProxy* UQWPresenceProxy::GetPresenceOfFriends(UQuarrowWrapper* quarrowWrapper, const FString& platform, bool includeOffline)
{
	return CallService<ThisClass>(quarrowWrapper, Presence, &QuarrowPresence::getPresenceOfFriends, platform, includeOffline);
}

UQWPresenceProxy* UQWPresenceProxy::GetPresenceOfGroup(UQuarrowWrapper* quarrowWrapper, const FString& groupId, bool includeOffline)
{
	return CallService<ThisClass>(quarrowWrapper, Presence, &QuarrowPresence::getPresenceOfGroup, groupId, includeOffline);
}

// Takes explicit profile ids, while the friends and group variants send a platform or a group id
// and leave the members to be found from that.
UQWPresenceProxy* UQWPresenceProxy::GetPresenceOfUsers(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& profileIds,
	bool includeOffline)
{
	return CallService<ThisClass>(quarrowWrapper, Presence, &QuarrowPresence::getPresenceOfUsers, profileIds, includeOffline);
}

// Goes through CallService like the reads, not through RegisterNew as the network error listener
// does, so it creates no such callback listener. The spelling biderectional is part of the pin
// name, and correcting it would affect saved graphs.
UQWPresenceProxy* UQWPresenceProxy::RegisterListenersForFriends(UQuarrowWrapper* quarrowWrapper, const FString& platform,
	bool biderectional)
{
	return CallService<ThisClass>(quarrowWrapper, Presence, &QuarrowPresence::registerListenersForFriends, platform, biderectional);
}

UQWPresenceProxy* UQWPresenceProxy::RegisterListenersForGroup(UQuarrowWrapper* quarrowWrapper, const FString& groupId, bool biderectional)
{
	return CallService<ThisClass>(quarrowWrapper, Presence, &QuarrowPresence::registerListenersForGroup, groupId, biderectional);
}

UQWPresenceProxy* UQWPresenceProxy::RegisterListenersForProfiles(UQuarrowWrapper* quarrowWrapper,
	const TArray<FString>& profileIds, bool biderectional)
{
	return CallService<ThisClass>(quarrowWrapper, Presence, &QuarrowPresence::registerListenersForProfiles, profileIds, biderectional);
}

UQWPresenceProxy* UQWPresenceProxy::SetVisibility(UQuarrowWrapper* quarrowWrapper, bool visible)
{
	return CallService<ThisClass>(quarrowWrapper, Presence, &QuarrowPresence::setVisibility, visible);
}

// Has no platform, group or profile argument, so it cannot single out one earlier registration to
// end.
UQWPresenceProxy* UQWPresenceProxy::StopListening(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, Presence, &QuarrowPresence::stopListening);
}

UQWPresenceProxy* UQWPresenceProxy::UpdateActivity(UQuarrowWrapper* quarrowWrapper, const FString& activity)
{
	return CallService<ThisClass>(quarrowWrapper, Presence, &QuarrowPresence::updateActivity, activity);
}
