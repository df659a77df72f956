#pragma once

#include "CoreMinimal.h"

class IServerCallback;
class QuarrowClient;

// Requests of the backend's downloadable file service ("s3Handling"): the files of a category,
// those of a category that changed since the caller's copies, and a file's CDN URL. The category
// is sent only when it is not empty. Every method queues one call through the client and returns
// at once; its outcome reaches the callback (which may be null) from inside runCallbacks.
class QWCLIENTPLUGIN_API QuarrowS3Handling
{
public:
	explicit QuarrowS3Handling(QuarrowClient* client);

	void getUpdatedFiles(const FString& category, const FString& fileDetails, IServerCallback* callback);
	void getFileList(const FString& category, IServerCallback* callback);
	void getCDNUrl(const FString& fileId, IServerCallback* callback);

private:
	QuarrowClient* _client;
};
