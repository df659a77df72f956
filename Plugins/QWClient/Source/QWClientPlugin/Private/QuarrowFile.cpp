#include "QuarrowFile.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "OperationParam.h"
#include "QuarrowClient.h"
#include "QuarrowComms.h"
#include "ServerCall.h"
#include "ServiceName.h"
#include "ServiceOperation.h"

QuarrowFile::QuarrowFile(QuarrowClient* client)
	: _client(client)
{
}

bool QuarrowFile::uploadFile(const FString& cloudPath, const FString& cloudFilename, bool shareable, bool replaceIfExists, const FString& localPath, IServerCallback* callback)
{
	if (!FPaths::FileExists(localPath))
	{
		UE_LOG(LogTemp, Error, TEXT("Failed uploading file at '%s': File not found\n"), *localPath);
		return false;
	}
	const int64 fileSize = IFileManager::Get().FileSize(*localPath);

	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::UploadCloudPath.getValue(), cloudPath);
	data->SetStringField(OperationParam::UploadCloudFilename.getValue(), cloudFilename);
	data->SetBoolField(OperationParam::UploadShareable.getValue(), shareable);
	data->SetBoolField(OperationParam::UploadReplaceIfExists.getValue(), replaceIfExists);
	data->SetNumberField(OperationParam::UploadFileSize.getValue(), static_cast<double>(fileSize));
	// The request pipeline sends this file, and only this one, once the backend has answered.
	data->SetStringField(OperationParam::UploadLocalPath.getValue(), localPath);
	_client->sendRequest(new ServerCall(ServiceName::File, ServiceOperation::PrepareUserUpload, data, callback));
	return true;
}

void QuarrowFile::listUserFiles(const FString& cloudPath, bool recurse, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	if (OperationParam::isOptionalParamValid(cloudPath))
	{
		data->SetStringField(OperationParam::UploadCloudPath.getValue(), cloudPath);
	}
	data->SetBoolField(OperationParam::UploadRecurse.getValue(), recurse);
	_client->sendRequest(new ServerCall(ServiceName::File, ServiceOperation::ListUserFiles, data, callback));
}

void QuarrowFile::deleteUserFile(const FString& cloudPath, const FString& cloudFilename, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::UploadCloudPath.getValue(), cloudPath);
	data->SetStringField(OperationParam::UploadCloudFilename.getValue(), cloudFilename);
	_client->sendRequest(new ServerCall(ServiceName::File, ServiceOperation::DeleteUserFiles, data, callback));
}

void QuarrowFile::deleteUserFiles(const FString& cloudPath, bool recurse, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::UploadCloudPath.getValue(), cloudPath);
	data->SetBoolField(OperationParam::UploadRecurse.getValue(), recurse);
	_client->sendRequest(new ServerCall(ServiceName::File, ServiceOperation::DeleteUserFiles, data, callback));
}

void QuarrowFile::getCDNUrl(const FString& cloudPath, const FString& cloudFileName, IServerCallback* callback)
{
	TSharedRef<FJsonObject> data = MakeShared<FJsonObject>();
	data->SetStringField(OperationParam::UploadCloudPath.getValue(), cloudPath);
	data->SetStringField(OperationParam::UploadCloudFilename.getValue(), cloudFileName);
	_client->sendRequest(new ServerCall(ServiceName::File, ServiceOperation::GetCdnUrl, data, callback));
}

void QuarrowFile::cancelUpload(const FString& uploadId)
{
	_client->getComms()->CancelUpload(uploadId);
}

float QuarrowFile::getUploadProgress(const FString& uploadId)
{
	return _client->getComms()->GetUploadProgress(uploadId);
}

int32 QuarrowFile::getUploadBytesTransferred(const FString& uploadId)
{
	return _client->getComms()->GetUploadBytesTransferred(uploadId);
}

int32 QuarrowFile::getUploadTotalBytesToTransfer(const FString& uploadId)
{
	return _client->getComms()->GetUploadTotalBytesToTransfer(uploadId);
}
