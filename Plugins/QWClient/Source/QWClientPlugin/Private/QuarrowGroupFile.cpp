/*
 * Turns each group file call into one request to the group file service. A method chains its
 * arguments onto a temporary ServiceRequest under OperationParam keys, and the closing send adds
 * the client, the service, the operation and the callback. The methods return nothing and check no
 * arguments themselves. They share just the raw client pointer given to the constructor, which
 * must stay valid for as long as calls are made.
 */
#include "QuarrowGroupFile.h"

#include "QuarrowGroupACL.h"
#include "ServiceRequest.h"

namespace
{
	// copyFile and moveFile send the same keys.
	ServiceRequest CopyOrMoveRequest(const FString& groupId, const FString& fileId, int32 version, const FString& newTreeId, int32 treeVersion,
		const FString& newFilename, bool overwriteIfPresent)
	{
		// The request is built in a named local and returned by value, so the caller can chain
		// send onto the result within the same expression and supply the operation there.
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

// Takes the folder and the file name as two separate fields; checkFullpathFilenameExists takes
// them as one string under another key and operation.
void QuarrowGroupFile::checkFilenameExists(FString groupId, FString folderPath, FString filename, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::FolderPath, folderPath)
		.str(OperationParam::FileName, filename)
		.send(_client, ServiceName::GroupFile, ServiceOperation::CheckFilenameExists, callback);
}

void QuarrowGroupFile::checkFullpathFilenameExists(FString groupId, FString fullPathFilename, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::FullPathFilename, fullPathFilename)
		.send(_client, ServiceName::GroupFile, ServiceOperation::CheckFullpathFilenameExists, callback);
}

// Differs from moveFile just in the operation sent. version and treeVersion are both int32, so
// swapping them would still compile; the order must match CopyOrMoveRequest.
void QuarrowGroupFile::copyFile(FString groupId, FString fileId, int32 version, FString newTreeId, int32 treeVersion, FString newFilename,
	bool overwriteIfPresent, IServerCallback* callback)
{
	CopyOrMoveRequest(groupId, fileId, version, newTreeId, treeVersion, newFilename, overwriteIfPresent)
		.send(_client, ServiceName::GroupFile, ServiceOperation::CopyGroupFile, callback);
}

void QuarrowGroupFile::deleteFile(FString groupId, FString fileId, int32 version, FString filename, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::FileId, fileId)
		.number(OperationParam::Version, version)
		.str(OperationParam::FileName, filename)
		.send(_client, ServiceName::GroupFile, ServiceOperation::DeleteGroupFile, callback);
}

void QuarrowGroupFile::getCDNUrl(FString groupId, FString fileId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::FileId, fileId)
		.send(_client, ServiceName::GroupFile, ServiceOperation::GetCdnUrl, callback);
}

void QuarrowGroupFile::getFileInfo(FString groupId, FString fileId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::FileId, fileId)
		.send(_client, ServiceName::GroupFile, ServiceOperation::GetFileInfo, callback);
}

void QuarrowGroupFile::getFileInfoSimple(FString groupId, FString folderPath, FString filename, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::FolderPath, folderPath)
		.str(OperationParam::FileName, filename)
		.send(_client, ServiceName::GroupFile, ServiceOperation::GetFileInfoSimple, callback);
}

// Any descent into subfolders is left to the service: recurse is only passed on as a flag.
void QuarrowGroupFile::getFileList(FString groupId, FString folderPath, bool recurse, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::FolderPath, folderPath)
		.flag(OperationParam::Recurse, recurse)
		.send(_client, ServiceName::GroupFile, ServiceOperation::GetFileList, callback);
}

void QuarrowGroupFile::moveFile(FString groupId, FString fileId, int32 version, FString newTreeId, int32 treeVersion, FString newFilename,
	bool overwriteIfPresent, IServerCallback* callback)
{
	CopyOrMoveRequest(groupId, fileId, version, newTreeId, treeVersion, newFilename, overwriteIfPresent)
		.send(_client, ServiceName::GroupFile, ServiceOperation::MoveGroupFile, callback);
}

// The source is named by cloud path and file name, not by a file id, and no version is sent for
// it, unlike moveFile. The ACL pointer goes to acl() as it is, so the meaning of null is settled
// there.
void QuarrowGroupFile::moveUserToGroupFile(FString userCloudPath, FString userCloudFilename, FString groupId, FString groupTreeId,
	FString groupFilename, UQuarrowGroupACL* groupFileAcl, bool overwriteIfPresent, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::UserCloudPath, userCloudPath)
		.str(OperationParam::UserCloudFilename, userCloudFilename)
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::GroupTreeId, groupTreeId)
		.str(OperationParam::GroupFilename, groupFilename)
		.acl(OperationParam::GroupFileACL, groupFileAcl)
		.flag(OperationParam::OverwriteIfPresent, overwriteIfPresent)
		.send(_client, ServiceName::GroupFile, ServiceOperation::MoveUserToGroupFile, callback);
}

// A new name and a new ACL travel in the same request, and both are handed to the builder on every
// call, so a caller changing one must still decide what to pass for the other.
void QuarrowGroupFile::updateFileInfo(FString groupId, FString fileId, int32 version, FString newFilename, UQuarrowGroupACL* newAcl,
	IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::GroupId, groupId)
		.str(OperationParam::FileId, fileId)
		.number(OperationParam::Version, version)
		.str(OperationParam::NewFilename, newFilename)
		.acl(OperationParam::NewACL, newAcl)
		.send(_client, ServiceName::GroupFile, ServiceOperation::UpdateFileInfo, callback);
}
