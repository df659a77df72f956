/*
 * Turns each global file node into one CallService call, which gets the wrapper, the getter of the
 * service, the service method and then the pin values. No node checks or changes its values first.
 */
#include "BlueprintProxies/QWGlobalFileProxy.h"

#include "QuarrowClient.h"
#include "QuarrowGlobalFile.h"

namespace
{
	// A pointer to the getter, not a service object, so nothing is fetched until a node runs.
	constexpr auto GlobalFile = &QuarrowClient::getGlobalFileService;
}

UQWGlobalFileProxy* UQWGlobalFileProxy::GetFileInfo(UQuarrowWrapper* quarrowWrapper, const FString& fileId)
{
	return CallService<ThisClass>(quarrowWrapper, GlobalFile, &QuarrowGlobalFile::getFileInfo, fileId);
}

// Name goes before folder; both are strings, so a swap would still compile.
UQWGlobalFileProxy* UQWGlobalFileProxy::GetFileInfoSimple(UQuarrowWrapper* quarrowWrapper, const FString& fileName, const FString& folderPath)
{
	return CallService<ThisClass>(quarrowWrapper, GlobalFile, &QuarrowGlobalFile::getFileInfoSimple, fileName, folderPath);
}

UQWGlobalFileProxy* UQWGlobalFileProxy::GetGlobalCDNUrl(UQuarrowWrapper* quarrowWrapper, const FString& fileId)
{
	return CallService<ThisClass>(quarrowWrapper, GlobalFile, &QuarrowGlobalFile::getGlobalCDNUrl, fileId);
}

UQWGlobalFileProxy* UQWGlobalFileProxy::GetGlobalFileList(UQuarrowWrapper* quarrowWrapper, const FString& folderPath, bool recurse)
{
	return CallService<ThisClass>(quarrowWrapper, GlobalFile, &QuarrowGlobalFile::getGlobalFileList, folderPath, recurse);
}
