#pragma once

#include "Delegates/Delegate.h"
#include "Interfaces/IHttpBase.h"
#include "Misc/Optional.h"

namespace EHttpRequestStatus
{
	enum Type : uint8
	{
		// Made, not yet started with ProcessRequest.
		NotStarted,
		// Started and not finished.
		Processing,
		// Finished without a response; GetFailureReason tells why.
		Failed,
		// Finished with a response (whatever its status code).
		Succeeded,
	};

	inline const TCHAR* ToString(Type Status)
	{
		switch (Status)
		{
		case NotStarted: return TEXT("NotStarted");
		case Processing: return TEXT("Processing");
		case Failed: return TEXT("Failed");
		case Succeeded: return TEXT("Succeeded");
		}
		return TEXT("Unknown");
	}

	inline bool IsFinished(Type Status) { return Status == Failed || Status == Succeeded; }
}

enum class EHttpFailureReason : uint8
{
	None,
	// No connection, or the connection was refused, reset or closed before a
	// response arrived (also name resolution and TLS handshake failures).
	ConnectionError,
	// CancelRequest was called before the request finished.
	Cancelled,
	// The request's time-out ran out.
	TimedOut,
	// Anything else: a malformed or unsupported URL, an unreadable body file,
	// an untrusted certificate, a body that could not be decoded.
	Other,
};

inline const TCHAR* LexToString(EHttpFailureReason Reason)
{
	switch (Reason)
	{
	case EHttpFailureReason::None: return TEXT("None");
	case EHttpFailureReason::ConnectionError: return TEXT("ConnectionError");
	case EHttpFailureReason::Cancelled: return TEXT("Cancelled");
	case EHttpFailureReason::TimedOut: return TEXT("TimedOut");
	case EHttpFailureReason::Other: return TEXT("Other");
	}
	return TEXT("Unknown");
}

// Completion: the request, its response (null unless it succeeded) and whether a
// response arrived.
DECLARE_DELEGATE_ThreeParams(FHttpRequestCompleteDelegate, FHttpRequestPtr /*Request*/, FHttpResponsePtr /*Response*/, bool /*bConnectedSuccessfully*/);
// Progress: the request, bytes sent and bytes received so far.
DECLARE_DELEGATE_ThreeParams(FHttpRequestProgressDelegate64, FHttpRequestPtr /*Request*/, uint64 /*BytesSent*/, uint64 /*BytesReceived*/);

// One HTTP request. Made by FHttpModule::CreateRequest and used on the game
// thread. The transfer runs elsewhere; the status, the response and the
// delegates change only inside the engine tick (FEngineLoop::Tick), so a
// game-thread poller sees a status that is current for the frame, and every
// delegate runs on the game thread. The module keeps a started request alive
// until its completion delegate has run.
class IHttpRequest : public IHttpBase
{
public:
	// "GET" unless set; stored in upper case.
	virtual FString GetVerb() const = 0;
	virtual void SetVerb(const FString& Verb) = 0;
	virtual void SetURL(const FString& URL) = 0;
	// Sets or replaces a header; a new header goes after those set before, a
	// replaced one keeps its place. Names match without regard to case. Names and
	// values holding line breaks or zero characters are refused.
	virtual void SetHeader(const FString& HeaderName, const FString& HeaderValue) = 0;
	// Adds to a header's value, separated by ", " (sets it when absent).
	virtual void AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue) = 0;

	virtual void SetContent(const TArray<uint8>& ContentPayload) = 0;
	virtual void SetContent(TArray<uint8>&& ContentPayload) = 0;
	// The text encoded as UTF-8.
	virtual void SetContentAsString(const FString& ContentString) = 0;
	// The body is read from the file while it is sent. False (and the body is
	// unchanged) when the file cannot be read.
	virtual bool SetContentAsStreamedFile(const FString& Filename) = 0;

	// Time-out of the whole request in seconds; without one the module's default applies.
	virtual void SetTimeout(float InTimeoutSecs) = 0;
	virtual void ClearTimeout() = 0;
	virtual TOptional<float> GetTimeout() const = 0;

	// Starts the request. False when it cannot start (no or unsupported URL,
	// unreadable body file, already in flight); the request has then failed and
	// its completion delegate still runs, on the next engine tick.
	virtual bool ProcessRequest() = 0;
	// Stops a request that has not finished: the status turns Failed with the
	// reason Cancelled at once, and the completion delegate runs once, on the
	// next engine tick, as not succeeded. Nothing after the request has finished.
	virtual void CancelRequest() = 0;

	virtual EHttpRequestStatus::Type GetStatus() const = 0;
	virtual EHttpFailureReason GetFailureReason() const = 0;
	virtual const FHttpResponsePtr GetResponse() const = 0;
	// Seconds of the platform clock since the start; the whole duration once finished.
	virtual float GetElapsedTime() const = 0;

	virtual FHttpRequestCompleteDelegate& OnProcessRequestComplete() = 0;
	virtual FHttpRequestProgressDelegate64& OnRequestProgress64() = 0;
};
