#pragma once

#include "CoreMinimal.h"
#include "BlueprintProxies/QWBlueprintCallProxyBase.h"
#include "QuarrowGroupACL.h"
#include "QuarrowWrapper.h"
#include "QWGroupeFileProxy.generated.h"

// The Blueprint face of the group file service: checking, reading, copying, moving, renaming and
// deleting the files of a group's storage, and moving a file of the player's own storage into it.
// Every node starts one request through the node pattern of UQWBlueprintCallProxyBase, its pins
// passed on in order. Every pin name carries the prefix in_, and the class is declared without the
// minimal-API marking.
UCLASS()
class UQWGroupeFileProxy : public UQWBlueprintCallProxyBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group File")
	static UQWGroupeFileProxy* CheckFilenameExists(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId, FString in_folderPath,
		FString in_filename);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group File")
	static UQWGroupeFileProxy* CheckFullpathFilenameExists(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId,
		FString in_fullPathFilename);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group File")
	static UQWGroupeFileProxy* CopyFile(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId, FString in_fileId, int32 in_version,
		FString in_newTreeId, int32 in_treeVersion, FString in_newFilename, bool in_overwriteIfPresent);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group File")
	static UQWGroupeFileProxy* DeleteFile(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId, FString in_fileId, int32 in_version,
		FString in_filename);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group File")
	static UQWGroupeFileProxy* GetCDNUrl(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId, FString in_fileId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group File")
	static UQWGroupeFileProxy* GetFileInfo(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId, FString in_fileId);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group File")
	static UQWGroupeFileProxy* GetFileInfoSimple(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId, FString in_folderPath,
		FString in_filename);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group File")
	static UQWGroupeFileProxy* GetFileList(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId, FString in_folderPath, bool in_recurse);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group File")
	static UQWGroupeFileProxy* MoveFile(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId, FString in_fileId, int32 in_version,
		FString in_newTreeId, int32 in_treeVersion, FString in_newFilename, bool in_overwriteIfPresent);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group File")
	static UQWGroupeFileProxy* MoveUserToGroupFile(UQuarrowWrapper* in_quarrowWrapper, FString in_userCloudPath,
		FString in_userCloudFilename, FString in_groupId, FString in_groupTreeId, FString in_groupFilename,
		UQuarrowGroupACL* in_groupFileAclJson, bool in_overwriteIfPresent);

	UFUNCTION(BlueprintCallable, Category = "Quarrow|Group File")
	static UQWGroupeFileProxy* UpdateFileInfo(UQuarrowWrapper* in_quarrowWrapper, FString in_groupId, FString in_fileId,
		int32 in_version, FString in_newFilename, UQuarrowGroupACL* in_newAclJson);
};
