#include "QuarrowPlayerState.h"

#include "Dom/JsonValue.h"
#include "JsonUtil.h"
#include "OperationParam.h"
#include "QuarrowClient.h"
#include "ServerCall.h"
#include "ServiceName.h"
#include "ServiceOperation.h"

namespace
{
	// The text parsed as one JSON object, or JSON null when it holds none.
	TSharedPtr<FJsonValue> ObjectOrNull(const FString& jsonText)
	{
		const TSharedPtr<FJsonObject> object = JsonUtil::jsonStringToValue(jsonText);
		if (object.IsValid())
		{
			return MakeShared<FJsonValueObject>(object);
		}
		return MakeShared<FJsonValueNull>();
	}

	// The text parsed as one JSON object or array, or JSON null when it holds neither.
	TSharedPtr<FJsonValue> ObjectOrArrayOrNull(const FString& jsonText)
	{
		const TSharedPtr<FJsonValue> value = JsonUtil::jsonStringToActualValue(jsonText);
		if (value.IsValid())
		{
			return value;
		}
		return MakeShared<FJsonValueNull>();
	}
}

QuarrowPlayerState::QuarrowPlayerState(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowPlayerState::readUserState(IServerCallback* callback, const FString& entitySubType)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	if (OperationParam::isOptionalParamValid(entitySubType))
	{
		data->SetStringField(OperationParam::PlayerStateServiceReadEntitySubtype.getValue(), entitySubType);
	}
	_client->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::Read, data, callback));
}

void QuarrowPlayerState::deleteUser(IServerCallback* callback)
{
	_client->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::FullReset, MakeShared<FJsonObject>(), callback));
}

void QuarrowPlayerState::resetUserState(IServerCallback* callback)
{
	_client->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::DataReset, MakeShared<FJsonObject>(), callback));
}

void QuarrowPlayerState::logout(IServerCallback* callback)
{
	_client->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::Logout, MakeShared<FJsonObject>(), callback));
}

void QuarrowPlayerState::updateUserName(const FString& name, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	if (OperationParam::isOptionalParamValid(name))
	{
		data->SetStringField(OperationParam::PlayerStateServiceUpdateNameData.getValue(), name);
	}
	_client->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::UpdateName, data, callback));
}

void QuarrowPlayerState::updateSummaryFriendData(const FString& jsonSummaryData, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetField(OperationParam::PlayerStateServiceUpdateSummaryFriendData.getValue(), ObjectOrNull(jsonSummaryData));
	_client->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::UpdateSummary, data, callback));
}

void QuarrowPlayerState::getAttributes(IServerCallback* callback)
{
	_client->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::GetAttributes, MakeShared<FJsonObject>(), callback));
}

void QuarrowPlayerState::updateAttributes(const FString& jsonAttributes, bool wipeExisting, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetField(OperationParam::PlayerStateServiceAttributes.getValue(), ObjectOrArrayOrNull(jsonAttributes));
	data->SetBoolField(OperationParam::PlayerStateServiceWipeExisting.getValue(), wipeExisting);
	_client->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::UpdateAttributes, data, callback));
}

void QuarrowPlayerState::removeAttributes(const TArray<FString>& attributeNames, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetArrayField(OperationParam::PlayerStateServiceAttributes.getValue(), JsonUtil::arrayToJsonArray(attributeNames));
	_client->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::RemoveAttributes, data, callback));
}

void QuarrowPlayerState::updateUserPictureUrl(const FString& pictureUrl, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::PlayerStateServicePictureUrl.getValue(), pictureUrl);
	_client->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::UpdatePlayerPicture, data, callback));
}

void QuarrowPlayerState::updateContactEmail(const FString& contactEmail, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::PlayerStateServiceContactEmail.getValue(), contactEmail);
	_client->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::UpdateContactEmail, data, callback));
}

void QuarrowPlayerState::clearUserStatus(const FString& statusName, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::PlayerStateServiceStatusName.getValue(), statusName);
	_client->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::ClearUserStatus, data, callback));
}

void QuarrowPlayerState::extendUserStatus(const FString& statusName, int32 additionalSecs, const FString& details, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::PlayerStateServiceStatusName.getValue(), statusName);
	data->SetNumberField(OperationParam::PlayerStateServiceAdditionalSecs.getValue(), static_cast<double>(additionalSecs));
	data->SetField(OperationParam::PlayerStateServiceDetails.getValue(), ObjectOrNull(details));
	_client->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::ExtendUserStatus, data, callback));
}

void QuarrowPlayerState::getUserStatus(const FString& statusName, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::PlayerStateServiceStatusName.getValue(), statusName);
	_client->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::GetUserStatus, data, callback));
}

void QuarrowPlayerState::setUserStatus(const FString& statusName, int32 durationSecs, const FString& details, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::PlayerStateServiceStatusName.getValue(), statusName);
	data->SetNumberField(OperationParam::PlayerStateServiceDurationSecs.getValue(), static_cast<double>(durationSecs));
	data->SetField(OperationParam::PlayerStateServiceDetails.getValue(), ObjectOrNull(details));
	_client->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::SetUserStatus, data, callback));
}

void QuarrowPlayerState::updateTimeZoneOffset(int32 timeZoneOffset, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetNumberField(OperationParam::PlayerStateServiceTimeZoneOffset.getValue(), static_cast<double>(timeZoneOffset));
	_client->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::UpdateTimeZoneOffset, data, callback));
}

void QuarrowPlayerState::updateLanguageCode(const FString& languageCode, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::PlayerStateServiceLanguageCode.getValue(), languageCode);
	_client->sendRequest(new ServerCall(ServiceName::PlayerState, ServiceOperation::UpdateLanguageCode, data, callback));
}
