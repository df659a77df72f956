#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;

// Requests of the backend's global file service ("globalFileV3"): the information and the CDN URL
// of the app's global files, and the files of a folder. Every method queues one call through the
// client and returns at once; its outcome reaches the callback (which may be null) from inside
// runCallbacks.
class QWCLIENTPLUGIN_API QuarrowGlobalFile
{
public:
	explicit QuarrowGlobalFile(QuarrowClient* client);

	void getFileInfo(const FString& fileId, IServerCallback* callback);
	void getFileInfoSimple(const FString& fileName, const FString& folderPath, IServerCallback* callback);
	void getGlobalCDNUrl(const FString& fileId, IServerCallback* callback);
	void getGlobalFileList(const FString& folderPath, bool recurse, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
