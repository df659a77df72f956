#include "QWFileUploader.h"

#include "GenericPlatform/GenericPlatformHttp.h"
#include "HttpModule.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "QWClientPlugin.h"
#include "QuarrowWrapper.h"

#include <limits>

QWFileUploader::QWFileUploader(bool isLoggingEnabled, int32 lowTransferRateTimeout, int32 lowTransferRateThreshold, int32 overallTimeout)
	: m_isLoggingEnabled(isLoggingEnabled)
	, m_lowTransferRateTimeout(lowTransferRateTimeout)
	, m_lowTransferRateThreshold(lowTransferRateThreshold)
	, m_overallTimeout(overallTimeout)
{
}

// Nothing to release: a running request holds this uploader, so an uploader is only destroyed
// once its request has completed (or was never started).
QWFileUploader::~QWFileUploader() = default;

FString QWFileUploader::BuildUploadRequestUrl(const FString& uploadUrl, const FString& uploadId, const FString& sessionId)
{
	return uploadUrl + TEXT("?uploadId=") + FPlatformHttp::UrlEncode(uploadId) + TEXT("&sessionId=") + FPlatformHttp::UrlEncode(sessionId);
}

bool QWFileUploader::UploadFile(const FString& localPath, const FString& sessionId, const FString& uploadId, const FString& uploadUrl)
{
	if (m_status != UploadStatus::Pending)
	{
		UE_LOG(LogQuarrowComms, Warning, TEXT("Upload %s has already been started"), *m_uploadId);
		return false;
	}

	// The id and the name first, so that a failure below is reported under them.
	m_uploadId = uploadId;
	m_fileName = FPaths::GetCleanFilename(localPath);

	if (!FPaths::FileExists(localPath))
	{
		UE_LOG(LogQuarrowComms, Error, TEXT("Failed uploading file at '%s': File not found\n"), *localPath);
		m_statusCode = ClientErrorStatus;
		m_reasonCode = FailedReason;
		m_response = UQuarrowWrapper::buildErrorJson(ClientErrorStatus, FailedReason,
			FString::Printf(TEXT("Failed uploading file at '%s': File not found"), *localPath));
		m_status = UploadStatus::Failed;
		return false;
	}

	// Never send an empty body in place of a file that could not be read.
	TArray<uint8> content;
	if (!FFileHelper::LoadFileToArray(content, *localPath))
	{
		RecordFailure(ClientErrorStatus, FailedReason, FString::Printf(TEXT("Failed uploading file at '%s': File could not be read"), *localPath));
		return false;
	}

	if (!DoesSharedInstanceExist())
	{
		// The request's handlers keep the uploader alive through a shared reference.
		RecordFailure(ClientErrorStatus, FailedReason, FString::Printf(TEXT("Upload of %s not started: the uploader is not held by a shared reference"), *m_fileName));
		return false;
	}

	m_totalBytesToTransfer = content.Num();

	const FHttpRequestRef request = CreateRequest();
	request->SetURL(BuildUploadRequestUrl(uploadUrl, uploadId, sessionId));
	request->SetVerb(TEXT("PUT"));
	request->SetHeader(TEXT("Content-Type"), TEXT("application/octet-stream"));
	request->SetContent(std::move(content));

	// The handlers own a reference to the uploader until the request lets go of them.
	const TSharedRef<QWFileUploader> self = AsShared();
	request->OnProcessRequestComplete().BindLambda([self](FHttpRequestPtr completed, FHttpResponsePtr response, bool succeeded) {
		self->OnProcessRequestComplete(completed, response, succeeded);
	});
	request->OnRequestProgress64().BindLambda([self](FHttpRequestPtr progressing, uint64 bytesSent, uint64 bytesReceived) {
		self->OnRequestProgress(progressing, bytesSent, bytesReceived);
	});
	m_request = request;

	if (m_isLoggingEnabled && UE_LOG_ACTIVE(LogQuarrowComms, Log))
	{
		UE_LOG(LogQuarrowComms, Log, TEXT("Uploading file '%s'\n"), *m_fileName);
	}

	// Uploading before the start: a request that cannot start completes (as failed) later.
	m_status = UploadStatus::Uploading;
	m_startTime = FPlatformTime::Seconds();
	m_lastProgressTime = m_startTime;
	return request->ProcessRequest();
}

void QWFileUploader::OnRequestProgress(FHttpRequestPtr /*request*/, uint64 bytesSent, uint64 /*bytesReceived*/)
{
	if (m_status != UploadStatus::Uploading)
	{
		return;
	}

	const double now = FPlatformTime::Seconds();
	const double elapsed = now - m_lastProgressTime;
	constexpr int64 MaxCount = std::numeric_limits<int64>::max();
	const int64 sent = bytesSent > static_cast<uint64>(MaxCount) ? MaxCount : static_cast<int64>(bytesSent);

	// Without elapsed time no rate can be formed; that counts as fast enough.
	const bool isSlow = elapsed > 0.0
		&& static_cast<double>(m_lowTransferRateThreshold) > (static_cast<double>(sent) - static_cast<double>(m_bytesTransferred)) / elapsed;
	m_lowRateTime = isSlow ? m_lowRateTime + elapsed : 0.0;

	m_lastProgressTime = now;
	m_bytesTransferred = sent;
	// An empty file has nothing to measure: it stands at 0 until it completes.
	m_progress = m_totalBytesToTransfer > 0 ? static_cast<float>(static_cast<double>(m_bytesTransferred) / static_cast<double>(m_totalBytesToTransfer)) : 0.0f;

	const bool isTimedOut = m_lowRateTime > static_cast<double>(m_lowTransferRateTimeout)
		|| now - m_startTime > static_cast<double>(m_overallTimeout);
	if (!isTimedOut)
	{
		return;
	}
	// Recorded before the request is cancelled: the cancel's own completion must not replace it.
	RecordFailure(ClientErrorStatus, TimedOutReason, FString::Printf(TEXT("Upload of %s timed out"), *m_fileName));
	CancelRunningRequest();
}

void QWFileUploader::OnProcessRequestComplete(FHttpRequestPtr request, FHttpResponsePtr response, bool succeeded)
{
	// The request is done with this uploader: let go of the handlers' references to it. The
	// binding that is running now stays alive until this call returns.
	if (request.IsValid())
	{
		request->OnProcessRequestComplete().Unbind();
		request->OnRequestProgress64().Unbind();
	}
	m_request.Reset();

	// A cancel, a time-out or a refusal recorded before keeps its record.
	if (m_status != UploadStatus::Uploading)
	{
		return;
	}

	if (!succeeded || !response.IsValid())
	{
		// m_statusCode and m_response keep what they held.
		m_reasonCode = FailedReason;
		m_status = UploadStatus::Failed;
		return;
	}

	const int32 responseCode = response->GetResponseCode();
	const FString body = response->GetContentAsString();
	if (responseCode >= 200 && responseCode <= 299)
	{
		m_response = body;
		m_statusCode = responseCode;
		m_reasonCode = 0;
		if (m_totalBytesToTransfer == 0)
		{
			// An empty file reports no progress of its own: it goes from 0 to 1 here.
			m_progress = 1.0f;
		}
		m_status = UploadStatus::Complete;
		return;
	}

	// The backend refused the file: a failure with its status, never a completed upload. The
	// error JSON carries the answer's body as its message.
	const FString failure = FString::Printf(TEXT("Upload of %s failed with HTTP status %d"), *m_fileName, responseCode);
	m_statusCode = responseCode;
	m_reasonCode = FailedReason;
	m_response = UQuarrowWrapper::buildErrorJson(responseCode, FailedReason, body.IsEmpty() ? failure : body);
	m_status = UploadStatus::Failed;
	UE_LOG(LogQuarrowComms, Error, TEXT("%s: %s"), *failure, *body);
}

void QWFileUploader::CancelUpload()
{
	// The upload's state is not looked at: a completed upload that has not been reported yet
	// becomes a cancelled failure.
	const FString message = FString::Printf(TEXT("Upload of %s canceled by user"), *m_fileName);
	m_statusCode = ClientErrorStatus;
	m_reasonCode = CancelledReason;
	m_response = UQuarrowWrapper::buildErrorJson(ClientErrorStatus, CancelledReason, message);
	m_status = UploadStatus::Failed;
	if (m_isLoggingEnabled && UE_LOG_ACTIVE(LogQuarrowComms, Log))
	{
		UE_LOG(LogQuarrowComms, Log, TEXT("%s"), *message);
	}
	CancelRunningRequest();
}

void QWFileUploader::FailUpload(const FString& uploadId, const FString& message)
{
	if (IsFinished())
	{
		return;
	}
	m_uploadId = uploadId;
	RecordFailure(ClientErrorStatus, FailedReason, message);
	CancelRunningRequest();
}

void QWFileUploader::RecordFailure(int32 statusCode, int32 reasonCode, const FString& message)
{
	m_statusCode = statusCode;
	m_reasonCode = reasonCode;
	m_response = UQuarrowWrapper::buildErrorJson(statusCode, reasonCode, message);
	m_status = UploadStatus::Failed;
	UE_LOG(LogQuarrowComms, Error, TEXT("%s"), *message);
}

void QWFileUploader::CancelRunningRequest()
{
	if (const FHttpRequestPtr request = m_request.Pin())
	{
		request->CancelRequest();
	}
}

FHttpRequestRef QWFileUploader::CreateRequest() const
{
	if (m_httpRequestFactory)
	{
		return m_httpRequestFactory();
	}
	return FHttpModule::Get().CreateRequest();
}
