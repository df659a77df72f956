/*
 * Turns each file node into one CallService call, which gets the service getter, the service
 * method and the node's pins.
 */
#include "BlueprintProxies/QWS3HandlingProxy.h"

#include "QuarrowClient.h"
#include "QuarrowS3Handling.h"

namespace
{
	// Unity builds can merge several .cpp files into one unit, unnamed namespaces included, so
	// this name must differ from the matching constants of other proxies.
	constexpr auto S3Handling = &QuarrowClient::getS3HandlingService;
}

UQWS3HandlingProxy* UQWS3HandlingProxy::GetUpdatedFiles(UQuarrowWrapper* quarrowWrapper, FString category, FString fileDetails)
{
	return CallService<ThisClass>(quarrowWrapper, S3Handling, &QuarrowS3Handling::getUpdatedFiles, category, fileDetails);
}

UQWS3HandlingProxy* UQWS3HandlingProxy::GetFileList(UQuarrowWrapper* quarrowWrapper, FString category)
{
	return CallService<ThisClass>(quarrowWrapper, S3Handling, &QuarrowS3Handling::getFileList, category);
}

UQWS3HandlingProxy* UQWS3HandlingProxy::GetCDNUrl(UQuarrowWrapper* quarrowWrapper, const FString& fileId)
{
	return CallService<ThisClass>(quarrowWrapper, S3Handling, &QuarrowS3Handling::getCDNUrl, fileId);
}
