#pragma once

#include "CoreMinimal.h"

// Application-wide listener for the outcome of each file upload.
class QWCLIENTPLUGIN_API IFileUploadCallback
{
public:
	virtual ~IFileUploadCallback() = default;
	virtual void fileUploadCompleted(const FString& fileUploadId, const FString& jsonResponse) = 0;
	virtual void fileUploadFailed(const FString& fileUploadId, int statusCode, int reasonCode, const FString& jsonResponse) = 0;
};
