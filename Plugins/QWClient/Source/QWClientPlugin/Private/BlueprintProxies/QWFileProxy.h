#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowWrapper.h"
#include "QWFileProxy.generated.h"

// The Blueprint face of the user file service: preparing the upload of a local file, listing and
// deleting the user's files and their CDN address, through the node pattern of
// UQWBlueprintCallProxyBase, its pins passed on in order; and four functions that answer at once
// about an upload under way (no proxy, no request).
//
// The transfer that follows a successful UploadFile is reported to the file-upload listener, never
// to the node. An UploadFile whose local file does not exist sends nothing; after the node has
// returned it reports OnFailure once with "file", "PREPARE_USER_UPLOAD", 900 and
// LocalFileNotFoundReason, and is released.
//
// Without a wrapper the value functions warn and answer -1.0, -1 or nothing.
UCLASS(MinimalAPI)
class UQWFileProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	// The reason code of an UploadFile whose local file does not exist.
	static constexpr int32 LocalFileNotFoundReason = 90103;

	UFUNCTION(BlueprintCallable, Category = "Quarrow|File")
	static UQWFileProxy* UploadFile(UQuarrowWrapper* quarrowWrapper, const FString& cloudPath, const FString& cloudFilename, bool shareable,
		bool replaceIfExists, const FString& localPath);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|File")
	static UQWFileProxy* ListUserFiles(UQuarrowWrapper* quarrowWrapper, const FString& cloudPath, bool recurse);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|File")
	static UQWFileProxy* DeleteUserFile(UQuarrowWrapper* quarrowWrapper, const FString& cloudPath, const FString& cloudFilename);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|File")
	static UQWFileProxy* DeleteUserFiles(UQuarrowWrapper* quarrowWrapper, const FString& cloudPath, bool recurse);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|File")
	static UQWFileProxy* GetCDNUrl(UQuarrowWrapper* quarrowWrapper, const FString& cloudPath, const FString& cloudFileName);

	// Cancels the running transfer with that upload id (matched without regard to case); the
	// file-upload listener then hears of its failure (900, 90100).
	UFUNCTION(BlueprintCallable, Category = "Quarrow|File")
	static void CancelUpload(UQuarrowWrapper* quarrowWrapper, const FString& uploadId);

	// The fraction sent so far; -1.0 for no running transfer or one that has reported no progress.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|File")
	static float GetUploadProgress(UQuarrowWrapper* quarrowWrapper, const FString& uploadId);

	// The bytes sent so far; -1 for no running transfer or one that has reported none.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|File")
	static int32 GetUploadBytesTransferred(UQuarrowWrapper* quarrowWrapper, const FString& uploadId);

	// The size of the file; -1 for no running transfer.
	UFUNCTION(BlueprintCallable, Category = "Quarrow|File")
	static int32 GetUploadTotalBytesToTransfer(UQuarrowWrapper* quarrowWrapper, const FString& uploadId);
};
