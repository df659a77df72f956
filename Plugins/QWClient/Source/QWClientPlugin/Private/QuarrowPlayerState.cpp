/*
 * Builds PlayerState service requests that read, reset or update the signed-in user's record:
 * name, picture, contact email, attributes, timed statuses, time zone and language. Each method
 * makes its own ServiceRequest and sends it through the stored client with the given callback.
 * None of them changes any local copy, so code that caches these values has to refresh them
 * itself.
 */
#include "QuarrowPlayerState.h"

#include "ServiceRequest.h"

QuarrowPlayerState::QuarrowPlayerState(QuarrowClient* client)
	: _client(client)
{
}

// The callback comes before entitySubType here, unlike in the other methods, where it is last. The
// subtype is added with optStr, which marks it as an optional parameter.
void QuarrowPlayerState::readUserState(IServerCallback* callback, const FString& entitySubType)
{
	ServiceRequest()
		.optStr(OperationParam::PlayerStateServiceReadEntitySubtype, entitySubType)
		.send(_client, ServiceName::PlayerState, ServiceOperation::Read, callback);
}

// Sends FullReset, while resetUserState sends DataReset. Neither request carries parameters, so
// the operation is all that tells the two apart, and mixing them up would ask for a different
// reset.
void QuarrowPlayerState::deleteUser(IServerCallback* callback)
{
	ServiceRequest()
		.send(_client, ServiceName::PlayerState, ServiceOperation::FullReset, callback);
}

void QuarrowPlayerState::resetUserState(IServerCallback* callback)
{
	ServiceRequest()
		.send(_client, ServiceName::PlayerState, ServiceOperation::DataReset, callback);
}

// Only sends the Logout operation; no local session data is cleared in this method.
void QuarrowPlayerState::logout(IServerCallback* callback)
{
	ServiceRequest()
		.send(_client, ServiceName::PlayerState, ServiceOperation::Logout, callback);
}

void QuarrowPlayerState::updateUserName(const FString& name, IServerCallback* callback)
{
	ServiceRequest()
		.optStr(OperationParam::PlayerStateServiceUpdateNameData, name)
		.send(_client, ServiceName::PlayerState, ServiceOperation::UpdateName, callback);
}

void QuarrowPlayerState::updateSummaryFriendData(const FString& jsonSummaryData, IServerCallback* callback)
{
	ServiceRequest()
		.object(OperationParam::PlayerStateServiceUpdateSummaryFriendData, jsonSummaryData)
		.send(_client, ServiceName::PlayerState, ServiceOperation::UpdateSummary, callback);
}

void QuarrowPlayerState::getAttributes(IServerCallback* callback)
{
	ServiceRequest()
		.send(_client, ServiceName::PlayerState, ServiceOperation::GetAttributes, callback);
}

// Attributes are added with value rather than object, as in updateSummaryFriendData. The
// wipeExisting flag is sent on each call, so the caller always states whether attributes already
// stored are to be wiped.
void QuarrowPlayerState::updateAttributes(const FString& jsonAttributes, bool wipeExisting, IServerCallback* callback)
{
	ServiceRequest()
		.value(OperationParam::PlayerStateServiceAttributes, jsonAttributes)
		.flag(OperationParam::PlayerStateServiceWipeExisting, wipeExisting)
		.send(_client, ServiceName::PlayerState, ServiceOperation::UpdateAttributes, callback);
}

// Reuses the attributes key of updateAttributes, but with an array of names instead of JSON
// attribute data; the operation decides how the key is read.
void QuarrowPlayerState::removeAttributes(const TArray<FString>& attributeNames, IServerCallback* callback)
{
	ServiceRequest()
		.strings(OperationParam::PlayerStateServiceAttributes, attributeNames)
		.send(_client, ServiceName::PlayerState, ServiceOperation::RemoveAttributes, callback);
}

void QuarrowPlayerState::updateUserPictureUrl(const FString& pictureUrl, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PlayerStateServicePictureUrl, pictureUrl)
		.send(_client, ServiceName::PlayerState, ServiceOperation::UpdatePlayerPicture, callback);
}

void QuarrowPlayerState::updateContactEmail(const FString& contactEmail, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PlayerStateServiceContactEmail, contactEmail)
		.send(_client, ServiceName::PlayerState, ServiceOperation::UpdateContactEmail, callback);
}

void QuarrowPlayerState::clearUserStatus(const FString& statusName, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PlayerStateServiceStatusName, statusName)
		.send(_client, ServiceName::PlayerState, ServiceOperation::ClearUserStatus, callback);
}

// The seconds are an extension, not a new total. After setUserStatus with 60, a call here with 30
// sends 30 under the additional-seconds key, not 90.
void QuarrowPlayerState::extendUserStatus(const FString& statusName, int32 additionalSecs, const FString& details, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PlayerStateServiceStatusName, statusName)
		.number(OperationParam::PlayerStateServiceAdditionalSecs, additionalSecs)
		.object(OperationParam::PlayerStateServiceDetails, details)
		.send(_client, ServiceName::PlayerState, ServiceOperation::ExtendUserStatus, callback);
}

void QuarrowPlayerState::getUserStatus(const FString& statusName, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PlayerStateServiceStatusName, statusName)
		.send(_client, ServiceName::PlayerState, ServiceOperation::GetUserStatus, callback);
}

// Sends the length under the duration key, where extendUserStatus uses the additional-seconds key.
// Details are JSON text added with object, so plain prose does not belong there.
void QuarrowPlayerState::setUserStatus(const FString& statusName, int32 durationSecs, const FString& details, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PlayerStateServiceStatusName, statusName)
		.number(OperationParam::PlayerStateServiceDurationSecs, durationSecs)
		.object(OperationParam::PlayerStateServiceDetails, details)
		.send(_client, ServiceName::PlayerState, ServiceOperation::SetUserStatus, callback);
}

// The offset is passed on unchanged as an integer, with no range check or unit conversion here, so
// the caller must already hold it in the unit the service expects.
void QuarrowPlayerState::updateTimeZoneOffset(int32 timeZoneOffset, IServerCallback* callback)
{
	ServiceRequest()
		.number(OperationParam::PlayerStateServiceTimeZoneOffset, timeZoneOffset)
		.send(_client, ServiceName::PlayerState, ServiceOperation::UpdateTimeZoneOffset, callback);
}

void QuarrowPlayerState::updateLanguageCode(const FString& languageCode, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::PlayerStateServiceLanguageCode, languageCode)
		.send(_client, ServiceName::PlayerState, ServiceOperation::UpdateLanguageCode, callback);
}
