/*
 * Starts user file uploads and handles listing, deletion and URL lookups through the File service.
 * An upload begins as a ServiceRequest that describes the file and names its local path;
 * cancelling and progress queries skip ServiceRequest and go straight to the client's comms
 * object, keyed by upload id.
 */
#include "QuarrowFile.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "QuarrowClient.h"
#include "QuarrowComms.h"
#include "ServiceRequest.h"

QuarrowFile::QuarrowFile(QuarrowClient* client)
	: _client(client)
{
}

// Returns false, without ever calling the callback, when the local file is missing, so the caller
// has to check the result. True means only that the request was handed on, not that the upload has
// finished.
bool QuarrowFile::uploadFile(const FString& cloudPath, const FString& cloudFilename, bool shareable, bool replaceIfExists, const FString& localPath, IServerCallback* callback)
{
	// This test comes before the size query because FileSize reports a missing file as -1, which
	// would otherwise go out as the upload size.
	if (!FPaths::FileExists(localPath))
	{
		UE_LOG(LogTemp, Error, TEXT("Failed uploading file at '%s': File not found\n"), *localPath);
		return false;
	}
	// The size is taken now but the content is sent later, so the file should stay in place and
	// unchanged until the upload ends.
	const int64 fileSize = IFileManager::Get().FileSize(*localPath);

	ServiceRequest()
		.str(OperationParam::UploadCloudPath, cloudPath)
		.str(OperationParam::UploadCloudFilename, cloudFilename)
		.flag(OperationParam::UploadShareable, shareable)
		.flag(OperationParam::UploadReplaceIfExists, replaceIfExists)
		.number(OperationParam::UploadFileSize, fileSize)
		// The request pipeline sends this file, and only this one, once the backend has answered.
		.str(OperationParam::UploadLocalPath, localPath)
		.send(_client, ServiceName::File, ServiceOperation::PrepareUserUpload, callback);
	return true;
}

// The path is optional here, unlike in deleteUserFiles, where it is added with str.
void QuarrowFile::listUserFiles(const FString& cloudPath, bool recurse, IServerCallback* callback)
{
	ServiceRequest()
		.optStr(OperationParam::UploadCloudPath, cloudPath)
		.flag(OperationParam::UploadRecurse, recurse)
		.send(_client, ServiceName::File, ServiceOperation::ListUserFiles, callback);
}

void QuarrowFile::deleteUserFile(const FString& cloudPath, const FString& cloudFilename, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UploadCloudPath, cloudPath)
		.str(OperationParam::UploadCloudFilename, cloudFilename)
		.send(_client, ServiceName::File, ServiceOperation::DeleteUserFiles, callback);
}

void QuarrowFile::deleteUserFiles(const FString& cloudPath, bool recurse, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UploadCloudPath, cloudPath)
		.flag(OperationParam::UploadRecurse, recurse)
		.send(_client, ServiceName::File, ServiceOperation::DeleteUserFiles, callback);
}

void QuarrowFile::getCDNUrl(const FString& cloudPath, const FString& cloudFileName, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UploadCloudPath, cloudPath)
		.str(OperationParam::UploadCloudFilename, cloudFileName)
		.send(_client, ServiceName::File, ServiceOperation::GetCdnUrl, callback);
}

// Needs a valid client with a comms object, as do the three queries below. The id is passed
// through unchecked.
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
