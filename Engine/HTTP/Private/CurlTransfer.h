#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct FCurlSlistDeleter
{
	void operator()(curl_slist* List) const { curl_slist_free_all(List); }
};

// Everything the driver needs to run one transfer, fixed when the request starts.
struct FCurlTransferSpec
{
	std::string Url;
	std::string Verb;
	// "Name: Value" lines in the order they were set, then the lines that
	// switch off libcurl's own defaults; the transfer takes the list over.
	std::unique_ptr<curl_slist, FCurlSlistDeleter> HeaderLines;
	// The body: either bytes shared with the request, or an open file.
	std::shared_ptr<const TArray<uint8>> Body;
	FILE* File = nullptr;
	uint64 UploadSize = 0;
	// Whether to send a body at all (also an empty one, for POST and PUT).
	bool bSendBody = false;

	long TimeoutMs = 0;
	long ConnectTimeoutMs = 0;
	std::string CaFile;
	std::string Proxy;
};

// What the transfer found, written before FCurlTransfer::bDone is set and read
// by the request only after it has seen bDone.
struct FCurlTransferResult
{
	CURLcode Code = CURLE_OK;
	EHttpFailureReason FailureReason = EHttpFailureReason::None;
	std::string Error;
	long ResponseCode = 0;
	// Response headers of the final response, in arrival order, as received.
	std::vector<std::pair<std::string, std::string>> Headers;
	TArray<uint8> Body;
	uint64 BytesSent = 0;
	uint64 BytesReceived = 0;

	bool Succeeded() const { return FailureReason == EHttpFailureReason::None; }
};

// One transfer. Shared by the request (which reads progress and, once done, the
// result) and the driver (which owns the libcurl handle while it runs).
class FCurlTransfer
{
public:
	explicit FCurlTransfer(FCurlTransferSpec&& InSpec) : Spec(std::move(InSpec)) { ErrorBuffer[0] = 0; }
	~FCurlTransfer();
	FCurlTransfer(const FCurlTransfer&) = delete;
	FCurlTransfer& operator=(const FCurlTransfer&) = delete;

	// Frees the handle, the header list, the file and the body (by the driver).
	void ReleaseResources();

	FCurlTransferSpec Spec;

	// The driver's state.
	CURL* Easy = nullptr;
	curl_slist* HeaderList = nullptr;
	uint64 ReadOffset = 0;
	char ErrorBuffer[CURL_ERROR_SIZE];

	// Progress, written by the driver, read by the request.
	std::atomic<uint64> BytesSent{0};
	std::atomic<uint64> BytesReceived{0};
	// The driver's activity counter, bumped after new progress and after the result.
	std::atomic<uint64>* Activity = nullptr;

	FCurlTransferResult Result;
	std::atomic<bool> bDone{false};
};
