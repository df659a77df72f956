#pragma once

#include "CoreMinimal.h"

class QuarrowClient;
class IServerCallback;
class UQuarrowGroupACL;

// Requests of the backend's group file service ("groupFile"): a group's tree of folders and
// files. Each method queues one call through the client and returns; its outcome reaches the
// callback (which may be null) from inside runCallbacks. Strings are taken by value; empty ones
// are sent as "". A null ACL is never read: its key is left out of the request.
class QWCLIENTPLUGIN_API QuarrowGroupFile
{
public:
	explicit QuarrowGroupFile(QuarrowClient* client);

	void checkFilenameExists(FString groupId, FString folderPath, FString filename, IServerCallback* callback);
	void checkFullpathFilenameExists(FString groupId, FString fullPathFilename, IServerCallback* callback);
	void copyFile(FString groupId, FString fileId, int32 version, FString newTreeId, int32 treeVersion, FString newFilename, bool overwriteIfPresent,
		IServerCallback* callback);
	void deleteFile(FString groupId, FString fileId, int32 version, FString filename, IServerCallback* callback);
	void getCDNUrl(FString groupId, FString fileId, IServerCallback* callback);
	void getFileInfo(FString groupId, FString fileId, IServerCallback* callback);
	void getFileInfoSimple(FString groupId, FString folderPath, FString filename, IServerCallback* callback);
	void getFileList(FString groupId, FString folderPath, bool recurse, IServerCallback* callback);
	void moveFile(FString groupId, FString fileId, int32 version, FString newTreeId, int32 treeVersion, FString newFilename, bool overwriteIfPresent,
		IServerCallback* callback);
	// Moves a file of the user's own storage into the group's tree.
	void moveUserToGroupFile(FString userCloudPath, FString userCloudFilename, FString groupId, FString groupTreeId, FString groupFilename,
		UQuarrowGroupACL* groupFileAcl, bool overwriteIfPresent, IServerCallback* callback);
	void updateFileInfo(FString groupId, FString fileId, int32 version, FString newFilename, UQuarrowGroupACL* newAcl, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
