/*
 * Looks up global files through the GlobalFile service, one request per call. A file is addressed
 * either by its id or by its name and folder together, and the callback is passed along to receive
 * the outcome.
 */
#include "QuarrowGlobalFile.h"

#include "ServiceRequest.h"

QuarrowGlobalFile::QuarrowGlobalFile(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowGlobalFile::getFileInfo(const FString& fileId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalFileFileId, fileId)
		.send(_client, ServiceName::GlobalFile, ServiceOperation::GetFileInfo, callback);
}

// For callers without a file id: the name and folder path are sent as two separate parameters and
// are not joined here.
void QuarrowGlobalFile::getFileInfoSimple(const FString& fileName, const FString& folderPath, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalFileFileName, fileName)
		.str(OperationParam::GlobalFileFolderPath, folderPath)
		.send(_client, ServiceName::GlobalFile, ServiceOperation::GetFileInfoSimple, callback);
}

void QuarrowGlobalFile::getGlobalCDNUrl(const FString& fileId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalFileFileId, fileId)
		.send(_client, ServiceName::GlobalFile, ServiceOperation::GetGlobalCDNUrl, callback);
}

// The recurse flag is sent even when false.
void QuarrowGlobalFile::getGlobalFileList(const FString& folderPath, bool recurse, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GlobalFileFolderPath, folderPath)
		.flag(OperationParam::GlobalFileRecurse, recurse)
		.send(_client, ServiceName::GlobalFile, ServiceOperation::GetGlobalFileList, callback);
}
