#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class FCurlTransfer;
class FHttpManager;

class FCurlHttpResponse final : public IHttpResponse
{
public:
	// The headers as received, in arrival order; they become engine text only when asked for.
	using FRawHeaders = std::vector<std::pair<std::string, std::string>>;

	FCurlHttpResponse(FString InUrl, int32 InCode, FRawHeaders&& InHeaders, TArray<uint8>&& InContent)
		: Url(std::move(InUrl)), Code(InCode), RawHeaders(std::move(InHeaders)), Content(std::move(InContent)) {}

	FString GetURL() const override { return Url; }
	FString GetHeader(const FString& HeaderName) const override { return Headers().FindRef(HeaderName); }
	TArray<FString> GetAllHeaders() const override;
	FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
	uint64 GetContentLength() const override { return static_cast<uint64>(Content.Num()); }
	const TArray<uint8>& GetContent() const override { return Content; }
	int32 GetResponseCode() const override { return Code; }
	FString GetContentAsString() const override;

private:
	// Names matched without regard to case; a repeated header's values joined with ", ".
	const TMap<FString, FString>& Headers() const;

	FString Url;
	int32 Code;
	FRawHeaders RawHeaders;
	mutable std::once_flag HeadersMade;
	mutable TMap<FString, FString> HeaderMap;
	TArray<uint8> Content;
};

class FCurlHttpRequest final : public IHttpRequest, public TSharedFromThis<FCurlHttpRequest>
{
public:
	explicit FCurlHttpRequest(FHttpManager& InManager);
	~FCurlHttpRequest() override;

	// IHttpBase
	FString GetURL() const override;
	FString GetHeader(const FString& HeaderName) const override;
	TArray<FString> GetAllHeaders() const override;
	FString GetContentType() const override;
	uint64 GetContentLength() const override;
	const TArray<uint8>& GetContent() const override;

	// IHttpRequest
	FString GetVerb() const override;
	void SetVerb(const FString& InVerb) override;
	void SetURL(const FString& InURL) override;
	void SetHeader(const FString& HeaderName, const FString& HeaderValue) override;
	void AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue) override;
	void SetContent(const TArray<uint8>& ContentPayload) override;
	void SetContent(TArray<uint8>&& ContentPayload) override;
	void SetContentAsString(const FString& ContentString) override;
	bool SetContentAsStreamedFile(const FString& Filename) override;
	void SetTimeout(float InTimeoutSecs) override;
	void ClearTimeout() override;
	TOptional<float> GetTimeout() const override;
	bool ProcessRequest() override;
	void CancelRequest() override;
	EHttpRequestStatus::Type GetStatus() const override;
	EHttpFailureReason GetFailureReason() const override;
	const FHttpResponsePtr GetResponse() const override;
	float GetElapsedTime() const override;
	FHttpRequestCompleteDelegate& OnProcessRequestComplete() override { return CompleteDelegate; }
	FHttpRequestProgressDelegate64& OnRequestProgress64() override { return ProgressDelegate; }

	// Game thread, from the module's tick: takes in the transfer's progress and
	// outcome and queues their delivery.
	void CollectTransfer();
	// Shutdown: the request ends as cancelled without running its delegates.
	void Abandon();

private:
	bool CanChangeLocked(const TCHAR* What) const;
	// Ends a run that failed before its transfer began; the caller queues the completion.
	void FailLocked(EHttpFailureReason Reason);
	void QueueDelivery(uint64 Run, bool bProgress, uint64 Sent, uint64 Received, bool bComplete);
	void Deliver(uint64 Run, bool bProgress, uint64 Sent, uint64 Received, bool bComplete);

	FHttpManager& Manager;
	mutable std::mutex Lock;

	FString Url;
	FString Verb = TEXT("GET");
	TMap<FString, FString> Headers;
	std::shared_ptr<const TArray<uint8>> Content;
	FString StreamedFile;
	uint64 StreamedFileSize = 0;
	TOptional<float> Timeout;

	EHttpRequestStatus::Type Status = EHttpRequestStatus::NotStarted;
	EHttpFailureReason FailureReason = EHttpFailureReason::None;
	FHttpResponsePtr Response;
	double StartTime = 0.0;
	double EndTime = 0.0;

	// The current run; deliveries queued for an earlier run are dropped.
	uint64 RunId = 0;
	std::shared_ptr<FCurlTransfer> Transfer;
	uint64 SeenSent = 0;
	uint64 SeenReceived = 0;
	uint64 DeliveredSent = 0;
	uint64 DeliveredReceived = 0;
	// The run is over and its completion is queued but has not run yet.
	bool bCompletionPending = false;

	FHttpRequestCompleteDelegate CompleteDelegate;
	FHttpRequestProgressDelegate64 ProgressDelegate;
};
