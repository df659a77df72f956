/*
 * Implements the player state nodes, which act on the user of the wrapper's client and so take no
 * profile id. Nearly all of them hand a QuarrowPlayerState method and their pin values to
 * CallService. ReadUserState goes through StartCall with a lambda instead, because its service
 * method expects its arguments in another order, and UpdateName reaches the service by way of
 * UpdateUserName. No result is kept here; each method just returns the proxy for its request.
 */
#include "BlueprintProxies/QWPlayerStateProxy.h"

#include "QuarrowClient.h"
#include "QuarrowPlayerState.h"

namespace
{
	// Used in two ways: CallService receives it as an argument, and ReadUserState invokes it
	// directly. The lambda there can name it without a capture because it is a constant at
	// namespace scope.
	constexpr auto PlayerState = &QuarrowClient::getPlayerStateService;
}

UQWPlayerStateProxy* UQWPlayerStateProxy::ReadUserState(UQuarrowWrapper* quarrowWrapper)
{
	// The service takes the callback first; an empty subtype sends none.
	return StartCall<ThisClass>(quarrowWrapper, [](UQuarrowWrapper& wrapper, IServerCallback* callback) {
		// Invoking the getter on the client yields a pointer to the service, hence the arrow. The
		// client is dereferenced at once, so the wrapper must already have one when the lambda
		// runs. The lambda captures nothing; both things it needs arrive as parameters.
		std::invoke(PlayerState, *wrapper.getClient())->readUserState(callback, FString()); });
}

// Nothing in this method asks for confirmation, so a graph that wants one must ask before it runs
// the node. ResetUserState has the same signature but calls a different service method.
UQWPlayerStateProxy* UQWPlayerStateProxy::DeleteUser(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerState, &QuarrowPlayerState::deleteUser);
}

UQWPlayerStateProxy* UQWPlayerStateProxy::ResetUserState(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerState, &QuarrowPlayerState::resetUserState);
}

UQWPlayerStateProxy* UQWPlayerStateProxy::Logout(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerState, &QuarrowPlayerState::logout);
}

UQWPlayerStateProxy* UQWPlayerStateProxy::UpdateUserName(UQuarrowWrapper* quarrowWrapper, FString userName)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerState, &QuarrowPlayerState::updateUserName, userName);
}

// Delegates rather than repeating the call, so a change to UpdateUserName holds for both nodes.
UQWPlayerStateProxy* UQWPlayerStateProxy::UpdateName(UQuarrowWrapper* quarrowWrapper, FString name)
{
	return UpdateUserName(quarrowWrapper, name);
}

UQWPlayerStateProxy* UQWPlayerStateProxy::UpdateSummaryFriendData(UQuarrowWrapper* quarrowWrapper, const FString& jsonSummaryData)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerState, &QuarrowPlayerState::updateSummaryFriendData, jsonSummaryData);
}

UQWPlayerStateProxy* UQWPlayerStateProxy::GetAttributes(UQuarrowWrapper* quarrowWrapper)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerState, &QuarrowPlayerState::getAttributes);
}

// The wipeExisting flag is passed on as given; this method neither reads nor merges the current
// attributes first.
UQWPlayerStateProxy* UQWPlayerStateProxy::UpdateAttributes(UQuarrowWrapper* quarrowWrapper, FString jsonAttributes, bool wipeExisting)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerState, &QuarrowPlayerState::updateAttributes, jsonAttributes, wipeExisting);
}

UQWPlayerStateProxy* UQWPlayerStateProxy::RemoveAttributes(UQuarrowWrapper* quarrowWrapper, const TArray<FString>& attributeNames)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerState, &QuarrowPlayerState::removeAttributes, attributeNames);
}

UQWPlayerStateProxy* UQWPlayerStateProxy::UpdateUserPictureUrl(UQuarrowWrapper* quarrowWrapper, const FString& pictureUrl)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerState, &QuarrowPlayerState::updateUserPictureUrl, pictureUrl);
}

UQWPlayerStateProxy* UQWPlayerStateProxy::UpdateContactEmail(UQuarrowWrapper* quarrowWrapper, const FString& contactEmail)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerState, &QuarrowPlayerState::updateContactEmail, contactEmail);
}

UQWPlayerStateProxy* UQWPlayerStateProxy::ClearUserStatus(UQuarrowWrapper* quarrowWrapper, const FString& statusName)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerState, &QuarrowPlayerState::clearUserStatus, statusName);
}

// Takes additional seconds, where SetUserStatus takes a duration. To add 30 seconds to a status
// set for 60, pass 30 and not 90, since no sum is worked out here.
UQWPlayerStateProxy* UQWPlayerStateProxy::ExtendUserStatus(UQuarrowWrapper* quarrowWrapper, const FString& statusName, int32 additionalSecs,
	const FString& details)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerState, &QuarrowPlayerState::extendUserStatus, statusName, additionalSecs, details);
}

UQWPlayerStateProxy* UQWPlayerStateProxy::GetUserStatus(UQuarrowWrapper* quarrowWrapper, const FString& statusName)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerState, &QuarrowPlayerState::getUserStatus, statusName);
}

// Shares its parameter types and order with ExtendUserStatus, so exchanging the two service
// methods would still compile.
UQWPlayerStateProxy* UQWPlayerStateProxy::SetUserStatus(UQuarrowWrapper* quarrowWrapper, const FString& statusName, int32 durationSecs,
	const FString& details)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerState, &QuarrowPlayerState::setUserStatus, statusName, durationSecs, details);
}

// The offset is a signed number forwarded without conversion, so negative values pass through this
// method as they are.
UQWPlayerStateProxy* UQWPlayerStateProxy::UpdateTimeZoneOffset(UQuarrowWrapper* quarrowWrapper, int32 timeZoneOffset)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerState, &QuarrowPlayerState::updateTimeZoneOffset, timeZoneOffset);
}

UQWPlayerStateProxy* UQWPlayerStateProxy::UpdateLanguageCode(UQuarrowWrapper* quarrowWrapper, const FString& languageCode)
{
	return CallService<ThisClass>(quarrowWrapper, PlayerState, &QuarrowPlayerState::updateLanguageCode, languageCode);
}
