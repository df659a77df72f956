#pragma once

#include "CoreMinimal.h"

class QuarrowClient;
class IServerCallback;

// Requests of the backend's user file service ("file"): preparing the upload of a local file,
// listing and deleting the user's files, and a file's CDN URL; and the game's calls on uploads in
// progress, which the request pipeline runs. The transfer itself is the pipeline's: it starts
// when the backend has answered the preparation, and its end reaches the registered file-upload
// listener, not the callback of uploadFile.
class QWCLIENTPLUGIN_API QuarrowFile
{
public:
	explicit QuarrowFile(QuarrowClient* client);

	// Queues "PREPARE_USER_UPLOAD" for the file at localPath and returns true; when no file
	// exists there, logs an error, queues nothing, calls nothing and returns false.
	bool uploadFile(const FString& cloudPath, const FString& cloudFilename, bool shareable, bool replaceIfExists, const FString& localPath, IServerCallback* callback);
	void listUserFiles(const FString& cloudPath, bool recurse, IServerCallback* callback);
	void deleteUserFile(const FString& cloudPath, const FString& cloudFilename, IServerCallback* callback);
	void deleteUserFiles(const FString& cloudPath, bool recurse, IServerCallback* callback);
	void getCDNUrl(const FString& cloudPath, const FString& cloudFileName, IServerCallback* callback);

	// Uploads in progress, by upload id (letter case ignored). For an id that matches no upload
	// the cancel does nothing and the queries answer -1.0, -1 and -1.
	void cancelUpload(const FString& uploadId);
	float getUploadProgress(const FString& uploadId);
	int32 getUploadBytesTransferred(const FString& uploadId);
	int32 getUploadTotalBytesToTransfer(const FString& uploadId);

private:
	QuarrowClient* _client;
};
