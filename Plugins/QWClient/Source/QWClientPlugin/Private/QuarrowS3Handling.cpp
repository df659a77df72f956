/*
 * Each method builds one ServiceRequest for the S3Handling service and sends it through the stored
 * client, handing the caller's callback along. The methods keep no state between calls.
 */
#include "QuarrowS3Handling.h"

#include "ServiceRequest.h"

QuarrowS3Handling::QuarrowS3Handling(QuarrowClient* client)
	: _client(client)
{
}

void QuarrowS3Handling::getUpdatedFiles(const FString& category, const FString& fileDetails, IServerCallback* callback)
{
	// The category goes under the same key as in getFileList; what sets this request apart is the
	// file details, added as an object rather than a string.
	ServiceRequest()
		.optStr(OperationParam::S3HandlingServiceCategory, category)
		.object(OperationParam::S3HandlingServiceFileDetails, fileDetails)
		.send(_client, ServiceName::S3Handling, ServiceOperation::GetUpdatedFiles, callback);
}

void QuarrowS3Handling::getFileList(const FString& category, IServerCallback* callback)
{
	ServiceRequest()
		.optStr(OperationParam::S3HandlingServiceCategory, category)
		.send(_client, ServiceName::S3Handling, ServiceOperation::GetFileList, callback);
}

void QuarrowS3Handling::getCDNUrl(const FString& fileId, IServerCallback* callback)
{
	ServiceRequest()
		.str(OperationParam::S3HandlingServiceFileId, fileId)
		.send(_client, ServiceName::S3Handling, ServiceOperation::GetCdnUrl, callback);
}
