/*
 * Turns the file nodes into calls on the client's file service. Most request nodes give
 * CallService a service method and their pins, but UploadFile goes through StartCall, because the
 * value the service returns decides whether a failure has to be reported here. Cancelling and the
 * three progress reads create no proxy: they act on the client at once, and the reads share one
 * helper that supplies the answer for a missing wrapper.
 */
#include "BlueprintProxies/QWFileProxy.h"

#include "QuarrowClient.h"
#include "QuarrowFile.h"
#include "ServiceName.h"
#include "ServiceOperation.h"

namespace
{
	// Points to the getter, not to a service. Each call applies it to the client it was given, so
	// no service pointer is kept between calls.
	constexpr auto File = &QuarrowClient::getFileService;
	// The status of the failures the client makes itself.
	constexpr int32 ClientSideStatus = 900;

	// What the file service answers about an upload, or fallback without a wrapper.
	template <typename TResult>
	TResult AskAboutUpload(UQuarrowWrapper* quarrowWrapper, const TCHAR* functionName, TResult (QuarrowFile::*query)(const FString&),
		const FString& uploadId, TResult fallback)
	{
		// The parentheses around the ->* expression are needed, since a call binds tighter than
		// ->*. The answer is returned directly, so the by-reference captures are still alive when
		// the lambda runs.
		return UQWBlueprintCallProxyBase::ReadClient<TResult>(quarrowWrapper, functionName,
			[&](QuarrowClient& client) { return (std::invoke(File, client)->*query)(uploadId); }, fallback);
	}
}

UQWFileProxy* UQWFileProxy::UploadFile(UQuarrowWrapper* quarrowWrapper, const FString& cloudPath, const FString& cloudFilename,
	bool shareable, bool replaceIfExists, const FString& localPath)
{
	// The pins are captured by reference, so the lambda may run only while this node is still on
	// the stack.
	return StartCall<ThisClass>(quarrowWrapper, [&](UQuarrowWrapper& wrapper, IServerCallback* callback) {
		// A missing file: the service has logged it and sent nothing, and nothing will answer. The
		// failure made while the node runs reaches the graph once the node has returned.
		if (!std::invoke(File, *wrapper.getClient())->uploadFile(cloudPath, cloudFilename, shareable, replaceIfExists, localPath, callback))
		{
			// The status and reason go out twice, as arguments and inside the JSON, here 900 and
			// 90103. Keep both places in step.
			callback->serverError(ServiceName::File, ServiceOperation::PrepareUserUpload, ClientSideStatus, LocalFileNotFoundReason,
				UQuarrowWrapper::buildErrorJson(ClientSideStatus, LocalFileNotFoundReason,
					FString::Printf(TEXT("The local file to upload was not found: %s"), *localPath)));
		}
	});
}

UQWFileProxy* UQWFileProxy::ListUserFiles(UQuarrowWrapper* quarrowWrapper, const FString& cloudPath, bool recurse)
{
	return CallService<ThisClass>(quarrowWrapper, File, &QuarrowFile::listUserFiles, cloudPath, recurse);
}

UQWFileProxy* UQWFileProxy::DeleteUserFile(UQuarrowWrapper* quarrowWrapper, const FString& cloudPath, const FString& cloudFilename)
{
	return CallService<ThisClass>(quarrowWrapper, File, &QuarrowFile::deleteUserFile, cloudPath, cloudFilename);
}

UQWFileProxy* UQWFileProxy::DeleteUserFiles(UQuarrowWrapper* quarrowWrapper, const FString& cloudPath, bool recurse)
{
	return CallService<ThisClass>(quarrowWrapper, File, &QuarrowFile::deleteUserFiles, cloudPath, recurse);
}

UQWFileProxy* UQWFileProxy::GetCDNUrl(UQuarrowWrapper* quarrowWrapper, const FString& cloudPath, const FString& cloudFileName)
{
	return CallService<ThisClass>(quarrowWrapper, File, &QuarrowFile::getCDNUrl, cloudPath, cloudFileName);
}

void UQWFileProxy::CancelUpload(UQuarrowWrapper* quarrowWrapper, const FString& uploadId)
{
	WithClient(quarrowWrapper, TEXT("CancelUpload"), [&](QuarrowClient& client) { std::invoke(File, client)->cancelUpload(uploadId); });
}

float UQWFileProxy::GetUploadProgress(UQuarrowWrapper* quarrowWrapper, const FString& uploadId)
{
	// The fallback has to be a float: TResult is deduced from both the method and the fallback,
	// and an int -1 would conflict and not compile.
	return AskAboutUpload(quarrowWrapper, TEXT("GetUploadProgress"), &QuarrowFile::getUploadProgress, uploadId, -1.0f);
}

int32 UQWFileProxy::GetUploadBytesTransferred(UQuarrowWrapper* quarrowWrapper, const FString& uploadId)
{
	return AskAboutUpload(quarrowWrapper, TEXT("GetUploadBytesTransferred"), &QuarrowFile::getUploadBytesTransferred, uploadId, -1);
}

int32 UQWFileProxy::GetUploadTotalBytesToTransfer(UQuarrowWrapper* quarrowWrapper, const FString& uploadId)
{
	// The fallback -1 keeps a missing wrapper distinct from a size of 0.
	return AskAboutUpload(quarrowWrapper, TEXT("GetUploadTotalBytesToTransfer"), &QuarrowFile::getUploadTotalBytesToTransfer, uploadId, -1);
}
