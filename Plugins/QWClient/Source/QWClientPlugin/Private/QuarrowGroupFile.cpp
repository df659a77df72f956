#include "QuarrowGroupFile.h"

#include "QuarrowGroupACL.h"
#include "ServiceRequest.h"

namespace
{
	// copyFile and moveFile send the same keys.
	ServiceRequest CopyOrMoveRequest(const FString& groupId, const FString& fileId, int32 version, const FString& newTreeId, int32 treeVersion,
		const FString& newFilename, bool overwriteIfPresent)
	{
		ServiceRequest request;
		request.str(OperationParam::GroupId, groupId)
			.str(OperationParam::FileId, fileId)
			.number(OperationParam::Version, version)
			.str(OperationParam::NewTreeId, newTreeId)
			.number(OperationParam::TreeVersion, treeVersion)
			.str(OperationParam::NewFilename, newFilename)
			.flag(OperationParam::OverwriteIfPresent, overwriteIfPresent);
		return request;
	}
}

QuarrowGroupFile::QuarrowGroupFile(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowGroupFile::sendRequest(const ServiceOperation& operation, const ServiceRequest& request, IServerCallback* callback)
{
	request.send(_client, ServiceName::GroupFile, operation, callback);
}

void QuarrowGroupFile::checkFilenameExists(FString groupId, FString folderPath, FString filename, IServerCallback* callback)
{
	sendRequest(ServiceOperation::CheckFilenameExists,
		ServiceRequest()
			.str(OperationParam::GroupId, groupId)
			.str(OperationParam::FolderPath, folderPath)
			.str(OperationParam::FileName, filename),
		callback);
}

void QuarrowGroupFile::checkFullpathFilenameExists(FString groupId, FString fullPathFilename, IServerCallback* callback)
{
	sendRequest(ServiceOperation::CheckFullpathFilenameExists,
		ServiceRequest()
			.str(OperationParam::GroupId, groupId)
			.str(OperationParam::FullPathFilename, fullPathFilename),
		callback);
}

void QuarrowGroupFile::copyFile(FString groupId, FString fileId, int32 version, FString newTreeId, int32 treeVersion, FString newFilename,
	bool overwriteIfPresent, IServerCallback* callback)
{
	sendRequest(ServiceOperation::CopyGroupFile,
		CopyOrMoveRequest(groupId, fileId, version, newTreeId, treeVersion, newFilename, overwriteIfPresent), callback);
}

void QuarrowGroupFile::deleteFile(FString groupId, FString fileId, int32 version, FString filename, IServerCallback* callback)
{
	sendRequest(ServiceOperation::DeleteGroupFile,
		ServiceRequest()
			.str(OperationParam::GroupId, groupId)
			.str(OperationParam::FileId, fileId)
			.number(OperationParam::Version, version)
			.str(OperationParam::FileName, filename),
		callback);
}

void QuarrowGroupFile::getCDNUrl(FString groupId, FString fileId, IServerCallback* callback)
{
	sendRequest(ServiceOperation::GetCdnUrl,
		ServiceRequest()
			.str(OperationParam::GroupId, groupId)
			.str(OperationParam::FileId, fileId),
		callback);
}

void QuarrowGroupFile::getFileInfo(FString groupId, FString fileId, IServerCallback* callback)
{
	sendRequest(ServiceOperation::GetFileInfo,
		ServiceRequest()
			.str(OperationParam::GroupId, groupId)
			.str(OperationParam::FileId, fileId),
		callback);
}

void QuarrowGroupFile::getFileInfoSimple(FString groupId, FString folderPath, FString filename, IServerCallback* callback)
{
	sendRequest(ServiceOperation::GetFileInfoSimple,
		ServiceRequest()
			.str(OperationParam::GroupId, groupId)
			.str(OperationParam::FolderPath, folderPath)
			.str(OperationParam::FileName, filename),
		callback);
}

void QuarrowGroupFile::getFileList(FString groupId, FString folderPath, bool recurse, IServerCallback* callback)
{
	sendRequest(ServiceOperation::GetFileList,
		ServiceRequest()
			.str(OperationParam::GroupId, groupId)
			.str(OperationParam::FolderPath, folderPath)
			.flag(OperationParam::Recurse, recurse),
		callback);
}

void QuarrowGroupFile::moveFile(FString groupId, FString fileId, int32 version, FString newTreeId, int32 treeVersion, FString newFilename,
	bool overwriteIfPresent, IServerCallback* callback)
{
	sendRequest(ServiceOperation::MoveGroupFile,
		CopyOrMoveRequest(groupId, fileId, version, newTreeId, treeVersion, newFilename, overwriteIfPresent), callback);
}

void QuarrowGroupFile::moveUserToGroupFile(FString userCloudPath, FString userCloudFilename, FString groupId, FString groupTreeId,
	FString groupFilename, UQuarrowGroupACL* groupFileAcl, bool overwriteIfPresent, IServerCallback* callback)
{
	sendRequest(ServiceOperation::MoveUserToGroupFile,
		ServiceRequest()
			.str(OperationParam::UserCloudPath, userCloudPath)
			.str(OperationParam::UserCloudFilename, userCloudFilename)
			.str(OperationParam::GroupId, groupId)
			.str(OperationParam::GroupTreeId, groupTreeId)
			.str(OperationParam::GroupFilename, groupFilename)
			.acl(OperationParam::GroupFileACL, groupFileAcl)
			.flag(OperationParam::OverwriteIfPresent, overwriteIfPresent),
		callback);
}

void QuarrowGroupFile::updateFileInfo(FString groupId, FString fileId, int32 version, FString newFilename, UQuarrowGroupACL* newAcl,
	IServerCallback* callback)
{
	sendRequest(ServiceOperation::UpdateFileInfo,
		ServiceRequest()
			.str(OperationParam::GroupId, groupId)
			.str(OperationParam::FileId, fileId)
			.number(OperationParam::Version, version)
			.str(OperationParam::NewFilename, newFilename)
			.acl(OperationParam::NewACL, newAcl),
		callback);
}
