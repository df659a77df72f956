/*
 * Builds Presence service requests that query who is online, register listeners for presence
 * changes and publish the user's own visibility and activity. Queries and registrations come in
 * matching sets for friends, a group or a list of profiles, using the same key to select the
 * audience. Each method sends its own request through the stored client, and no list of registered
 * listeners is kept here.
 */
#include "QuarrowPresence.h"

#include "ServiceRequest.h"

QuarrowPresence::QuarrowPresence(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowPresence::forcePush(IServerCallback* callback)
{
	ServiceRequest().send(_client, ServiceName::Presence, ServiceOperation::ForcePush, callback);
}

// Friends are selected by platform, which is passed as plain text without being checked against
// any list here.
void QuarrowPresence::getPresenceOfFriends(const FString& platform, bool includeOffline, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PresenceServicePlatform, platform)
		.flag(OperationParam::PresenceServiceIncludeOffline, includeOffline)
		.send(_client, ServiceName::Presence, ServiceOperation::GetPresenceOfFriends, callback);
}

void QuarrowPresence::getPresenceOfGroup(const FString& groupId, bool includeOffline, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PresenceServiceGroupId, groupId)
		.flag(OperationParam::PresenceServiceIncludeOffline, includeOffline)
		.send(_client, ServiceName::Presence, ServiceOperation::GetPresenceOfGroup, callback);
}

// Uses the same profile ids key as registerListenersForProfiles, but asks for presence through a
// query instead of registering for it.
void QuarrowPresence::getPresenceOfUsers(const TArray<FString>& profileIds, bool includeOffline, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::PresenceServiceProfileIds, profileIds)
		.flag(OperationParam::PresenceServiceIncludeOffline, includeOffline)
		.send(_client, ServiceName::Presence, ServiceOperation::GetPresenceOfUsers, callback);
}

// The registration methods send a bidirectional flag where the queries send includeOffline. Both
// are bools in the same position, so calling the wrong one of the pair compiles without complaint.
void QuarrowPresence::registerListenersForFriends(const FString& platform, bool bidirectional, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PresenceServicePlatform, platform)
		.flag(OperationParam::PresenceServiceBidirectional, bidirectional)
		.send(_client, ServiceName::Presence, ServiceOperation::RegisterListenersForFriends, callback);
}

void QuarrowPresence::registerListenersForGroup(const FString& groupId, bool bidirectional, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PresenceServiceGroupId, groupId)
		.flag(OperationParam::PresenceServiceBidirectional, bidirectional)
		.send(_client, ServiceName::Presence, ServiceOperation::RegisterListenersForGroup, callback);
}

void QuarrowPresence::registerListenersForProfiles(const TArray<FString>& profileIds, bool bidirectional, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::PresenceServiceProfileIds, profileIds)
		.flag(OperationParam::PresenceServiceBidirectional, bidirectional)
		.send(_client, ServiceName::Presence, ServiceOperation::RegisterListenersForProfiles, callback);
}

void QuarrowPresence::setVisibility(bool visible, IServerCallback* callback)
{
	ServiceRequest()
		.flag(OperationParam::PresenceServiceVisible, visible)
		.send(_client, ServiceName::Presence, ServiceOperation::SetVisibility, callback);
}

// Takes no platform, group or profile ids, so a caller cannot use it to end just one of several
// registrations.
void QuarrowPresence::stopListening(IServerCallback* callback)
{
	ServiceRequest().send(_client, ServiceName::Presence, ServiceOperation::StopListening, callback);
}

// The activity is JSON text added with object, even though the argument is a plain string type.
void QuarrowPresence::updateActivity(const FString& activity, IServerCallback* callback)
{
	ServiceRequest()
		.object(OperationParam::PresenceServiceActivity, activity)
		.send(_client, ServiceName::Presence, ServiceOperation::UpdateActivity, callback);
}
