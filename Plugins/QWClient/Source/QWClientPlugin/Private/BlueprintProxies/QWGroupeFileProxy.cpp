/*
 * Turns each group file node into one call on the group file service of the client behind the
 * given wrapper. A factory does no work of its own: it hands CallService the wrapper, the
 * GroupFile getter, the service method and the pins, and returns the proxy that comes back.
 * Nothing is checked or changed on the way, so the order of the pins must match the parameters of
 * the service method.
 */
#include "BlueprintProxies/QWGroupeFileProxy.h"

#include "QuarrowClient.h"
#include "QuarrowGroupFile.h"

namespace
{
	// Points to the member function that fetches the service, not to the service itself, so it can
	// be a compile-time constant and needs no client yet. The auto type works only while the
	// getter has a single overload.
	constexpr auto GroupFile = &QuarrowClient::getGroupFileService;
}

UQWGroupeFileProxy* UQWGroupeFileProxy::CheckFilenameExists(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId,
	FString in_folderPath, FString in_filename)
{
	return CallService<ThisClass>(in_quarrowWrapper, GroupFile, &QuarrowGroupFile::checkFilenameExists, in_groupId, in_folderPath, in_filename);
}

UQWGroupeFileProxy* UQWGroupeFileProxy::CheckFullpathFilenameExists(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId,
	FString in_fullPathFilename)
{
	return CallService<ThisClass>(in_quarrowWrapper, GroupFile, &QuarrowGroupFile::checkFullpathFilenameExists, in_groupId,
		in_fullPathFilename);
}

UQWGroupeFileProxy* UQWGroupeFileProxy::CopyFile(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId, FString in_fileId,
	int32 in_version, FString in_newTreeId, int32 in_treeVersion, FString in_newFilename, bool in_overwriteIfPresent)
{
	// This argument list has the same types as the one in MoveFile, so the method pointer alone
	// decides between copying and moving; a mix-up would still compile.
	return CallService<ThisClass>(in_quarrowWrapper, GroupFile, &QuarrowGroupFile::copyFile, in_groupId, in_fileId, in_version,
		in_newTreeId, in_treeVersion, in_newFilename, in_overwriteIfPresent);
}

UQWGroupeFileProxy* UQWGroupeFileProxy::DeleteFile(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId, FString in_fileId,
	int32 in_version, FString in_filename)
{
	return CallService<ThisClass>(in_quarrowWrapper, GroupFile, &QuarrowGroupFile::deleteFile, in_groupId, in_fileId, in_version, in_filename);
}

UQWGroupeFileProxy* UQWGroupeFileProxy::GetCDNUrl(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId, FString in_fileId)
{
	return CallService<ThisClass>(in_quarrowWrapper, GroupFile, &QuarrowGroupFile::getCDNUrl, in_groupId, in_fileId);
}

UQWGroupeFileProxy* UQWGroupeFileProxy::GetFileInfo(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId, FString in_fileId)
{
	return CallService<ThisClass>(in_quarrowWrapper, GroupFile, &QuarrowGroupFile::getFileInfo, in_groupId, in_fileId);
}

UQWGroupeFileProxy* UQWGroupeFileProxy::GetFileInfoSimple(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId,
	FString in_folderPath, FString in_filename)
{
	return CallService<ThisClass>(in_quarrowWrapper, GroupFile, &QuarrowGroupFile::getFileInfoSimple, in_groupId, in_folderPath, in_filename);
}

UQWGroupeFileProxy* UQWGroupeFileProxy::GetFileList(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId, FString in_folderPath,
	bool in_recurse)
{
	return CallService<ThisClass>(in_quarrowWrapper, GroupFile, &QuarrowGroupFile::getFileList, in_groupId, in_folderPath, in_recurse);
}

UQWGroupeFileProxy* UQWGroupeFileProxy::MoveFile(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId, FString in_fileId,
	int32 in_version, FString in_newTreeId, int32 in_treeVersion, FString in_newFilename, bool in_overwriteIfPresent)
{
	return CallService<ThisClass>(in_quarrowWrapper, GroupFile, &QuarrowGroupFile::moveFile, in_groupId, in_fileId, in_version,
		in_newTreeId, in_treeVersion, in_newFilename, in_overwriteIfPresent);
}

UQWGroupeFileProxy* UQWGroupeFileProxy::MoveUserToGroupFile(UQuarrowWrapper* in_quarrowWrapper, FString in_userCloudPath,
	FString in_userCloudFilename, FString in_groupId, FString in_groupTreeId, FString in_groupFilename,
	UQuarrowGroupACL* in_groupFileAclJson, bool in_overwriteIfPresent)
{
	// The user's path and name come first and the group id third, while the other factories start
	// with the group id. Five strings in a row compile in any order, so check them against the
	// service method.
	return CallService<ThisClass>(in_quarrowWrapper, GroupFile, &QuarrowGroupFile::moveUserToGroupFile, in_userCloudPath,
		in_userCloudFilename, in_groupId, in_groupTreeId, in_groupFilename, in_groupFileAclJson, in_overwriteIfPresent);
}

UQWGroupeFileProxy* UQWGroupeFileProxy::UpdateFileInfo(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId, FString in_fileId,
	int32 in_version, FString in_newFilename, UQuarrowGroupACL* in_newAclJson)
{
	// The ACL goes on as an object pointer; no JSON is built here in spite of the parameter name.
	return CallService<ThisClass>(in_quarrowWrapper, GroupFile, &QuarrowGroupFile::updateFileInfo, in_groupId, in_fileId, in_version,
		in_newFilename, in_newAclJson);
}
