#pragma once

#include "CoreMinimal.h"
#include "HttpFwd.h"
#include "Templates/Function.h"

// One file upload: the whole local file sent in one HTTP PUT to the backend's uploader endpoint.
//
// The comms make an uploader when the backend has prepared an upload, keep it in their upload
// list through a shared reference, start it with UploadFile, and on each pump report and drop the
// uploads whose status has become Complete or Failed. The uploader follows the HTTP module's
// progress reports, times the transfer out when it stays too slow for too long or takes too long
// as a whole, and can be cancelled. It has no thread and no tick: everything happens in the
// request's handlers and in the calls of the comms, all on the game thread.
//
// Lifetime: an uploader must be owned by a shared reference (MakeShared). While its request is
// running, the request's handlers hold a reference to the uploader, so it stays alive until the
// request has completed even when the comms have dropped it; the uploader itself only watches
// its request weakly (the HTTP module keeps a started request alive until it completes). Late
// progress or completion therefore always reaches a live uploader, and once an uploader has
// recorded how it ended, nothing that arrives later changes that record.
class QWCLIENTPLUGIN_API QWFileUploader : public TSharedFromThis<QWFileUploader>
{
public:
	enum class UploadStatus : int32
	{
		Pending = 1,
		Uploading = 2,
		Failed = 3,
		Complete = 4,
	};

	// Makes the upload's HTTP request. Unset, the engine's HTTP module makes it.
	using FHttpRequestFactory = TFunction<FHttpRequestRef()>;

	// Client-side codes of an upload's failures.
	static constexpr int32 ClientErrorStatus = 900;
	static constexpr int32 CancelledReason = 90100;
	static constexpr int32 TimedOutReason = 90101;
	static constexpr int32 FailedReason = 90102;

	// The settings are copies of the comms' settings at creation: later changes there reach only
	// later uploads. Time-outs in seconds, the threshold in bytes per second.
	QWFileUploader(bool isLoggingEnabled, int32 lowTransferRateTimeout, int32 lowTransferRateThreshold, int32 overallTimeout);
	~QWFileUploader();

	QWFileUploader(const QWFileUploader&) = delete;
	QWFileUploader& operator=(const QWFileUploader&) = delete;

	// Reads the file at localPath (the path the game asked to upload) and starts the PUT to
	// uploadUrl?uploadId=<uploadId>&sessionId=<sessionId>, both values percent-encoded. True when
	// the request was started. A file that is missing or cannot be read fails the upload at once
	// (900, 90102, error JSON): nothing is sent, and the comms report it on their next pump. An
	// upload that has already been started or has ended is left alone (false).
	bool UploadFile(const FString& localPath, const FString& sessionId, const FString& uploadId, const FString& uploadUrl);

	// Stops a pending or running upload and records the cancel (900, 90100, error JSON). An upload
	// without a request touches no request. An upload that has already ended keeps its outcome.
	void CancelUpload();

	// Fails an upload that must not be sent (for instance when the backend's answer names another
	// local file than the one the game asked to upload): 900, 90102, an error JSON with the
	// message; logged as an error. Reads no file. A running request is cancelled.
	void FailUpload(const FString& uploadId, const FString& message);

	// The request's handlers (64-bit progress; completion).
	void OnRequestProgress(FHttpRequestPtr request, uint64 bytesSent, uint64 bytesReceived);
	void OnProcessRequestComplete(FHttpRequestPtr request, FHttpResponsePtr response, bool succeeded);

	// For tests and tools; takes effect at the next UploadFile.
	void SetHttpRequestFactory(FHttpRequestFactory factory) { m_httpRequestFactory = std::move(factory); }

	// uploadUrl followed by "?uploadId=", the encoded upload id, "&sessionId=" and the encoded
	// session id.
	static FString BuildUploadRequestUrl(const FString& uploadUrl, const FString& uploadId, const FString& sessionId);

	bool IsFinished() const { return m_status == UploadStatus::Complete || m_status == UploadStatus::Failed; }

	// The upload's record, read by the comms.
	bool m_isLoggingEnabled;
	int32 m_lowTransferRateTimeout;
	int32 m_lowTransferRateThreshold;
	int32 m_overallTimeout;
	double m_lastProgressTime = 0.0;
	double m_lowRateTime = 0.0;
	double m_startTime = 0.0;
	// Byte counts in 64 bits; the comms' queries clamp them to 32.
	int64 m_bytesTransferred = -1;
	int64 m_totalBytesToTransfer = -1;
	float m_progress = -1.0f;
	UploadStatus m_status = UploadStatus::Pending;
	// The response body once completed; the error JSON of a failure.
	FString m_response;
	// The HTTP status of the answer, or 900 for a client-side failure.
	int32 m_statusCode = 0;
	int32 m_reasonCode = 0;
	// The file name of the local path, without its directories.
	FString m_fileName;
	FString m_uploadId;
	// The running PUT, watched weakly (see the class comment).
	TWeakPtr<IHttpRequest, ESPMode::ThreadSafe> m_request;

private:
	// Records a failure and logs the message as an error.
	void RecordFailure(int32 statusCode, int32 reasonCode, const FString& message);
	void CancelRunningRequest();
	FHttpRequestRef CreateRequest() const;

	FHttpRequestFactory m_httpRequestFactory;
};
