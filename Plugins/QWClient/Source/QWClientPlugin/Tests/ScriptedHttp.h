/*
 * Hands a request pipeline in-memory requests whose outcome is written straight into their fields.
 * The factory creates a request, gives it the current start hook and keeps a shared reference; the
 * pipeline then fills in URL, headers and content and starts it. A test reaches the same object
 * through the list, reads what was set, and ends it with Answer or Fail. Neither fires the
 * completion delegate, so the result is seen only by polling the status and then reading the
 * response or failure reason.
 */
#pragma once

// A scripted stand-in for the engine's HTTP requests, for tests of the request pipeline's timing
// and packets. The comms take their requests from FScriptedHttp::Factory(); each request records
// what the pipeline set on it and stays "processing" until the test completes or fails it. No
// transfer and no thread: the test decides, between two pumps, what the next poll sees.

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Misc/Compression.h"

#include <functional>

// An immutable answer that holds its body twice, as text and as UTF-8 bytes, so both content
// getters agree. It carries no URL or headers and reports JSON as its content type whatever the
// body is.
class FScriptedHttpResponse final : public IHttpResponse
{
public:
	FScriptedHttpResponse(int32 InCode, FString InBody) : Code(InCode), Body(std::move(InBody))
	{
		// The length counts encoded bytes, not characters: a body of the single letter é gives a
		// content length of 2.
		const std::string Utf8 = ToUtf8(Body);
		Bytes = TArray<uint8>(reinterpret_cast<const uint8*>(Utf8.data()), static_cast<int32>(Utf8.size()));
	}

	FString GetURL() const override { return FString(); }
	FString GetHeader(const FString&) const override { return FString(); }
	TArray<FString> GetAllHeaders() const override { return {}; }
	FString GetContentType() const override { return TEXT("application/json"); }
	uint64 GetContentLength() const override { return static_cast<uint64>(Bytes.Num()); }
	const TArray<uint8>& GetContent() const override { return Bytes; }
	int32 GetResponseCode() const override { return Code; }
	FString GetContentAsString() const override { return Body; }

private:
	int32 Code;
	FString Body;
	TArray<uint8> Bytes;
};

class FScriptedHttpRequest final : public IHttpRequest
{
public:
	// --- What the pipeline set -------------------------------------------------------------------
	FString GetURL() const override { return Url; }
	FString GetHeader(const FString& Name) const override
	{
		for (const auto& Pair : Headers)
		{
			if (Pair.first == Name) return Pair.second;
		}
		return FString();
	}
	// Tells a header set to an empty value from one that was never set; GetHeader returns an empty
	// string for both.
	bool HasHeader(const FString& Name) const
	{
		for (const auto& Pair : Headers)
		{
			if (Pair.first == Name) return true;
		}
		return false;
	}
	TArray<FString> GetAllHeaders() const override
	{
		TArray<FString> All;
		for (const auto& Pair : Headers) All.Add(Pair.first + TEXT(": ") + Pair.second);
		return All;
	}
	TArray<FString> GetHeaderNames() const
	{
		TArray<FString> Names;
		for (const auto& Pair : Headers) Names.Add(Pair.first);
		return Names;
	}
	FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
	uint64 GetContentLength() const override { return static_cast<uint64>(Content.Num()); }
	const TArray<uint8>& GetContent() const override { return Content; }
	FString GetVerb() const override { return Verb; }
	void SetVerb(const FString& InVerb) override { Verb = InVerb.ToUpper(); }
	void SetURL(const FString& InUrl) override { Url = InUrl; }
	void SetHeader(const FString& Name, const FString& Value) override
	{
		for (auto& Pair : Headers)
		{
			if (Pair.first == Name) { Pair.second = Value; return; }
		}
		Headers.emplace_back(Name, Value);
	}
	void AppendToHeader(const FString& Name, const FString& Value) override
	{
		for (auto& Pair : Headers)
		{
			// Joins values in one entry: appending b to a header that holds a gives "a, b". A name
			// not yet present is added as if by SetHeader.
			if (Pair.first == Name) { Pair.second += TEXT(", ") + Value; return; }
		}
		Headers.emplace_back(Name, Value);
	}
	void SetContent(const TArray<uint8>& Payload) override { Content = Payload; }
	void SetContent(TArray<uint8>&& Payload) override { Content = std::move(Payload); }
	void SetContentAsString(const FString& Text) override
	{
		const std::string Utf8 = ToUtf8(Text);
		Content = TArray<uint8>(reinterpret_cast<const uint8*>(Utf8.data()), static_cast<int32>(Utf8.size()));
	}
	// Streaming from a file is refused, and content set earlier stays as it was.
	bool SetContentAsStreamedFile(const FString&) override { return false; }
	void SetTimeout(float Seconds) override { Timeout = Seconds; }
	void ClearTimeout() override { Timeout.Reset(); }
	TOptional<float> GetTimeout() const override { return Timeout; }

	bool ProcessRequest() override
	{
		++ProcessCount;
		// The status must change before the hook runs: a hook that calls Answer leaves the request
		// Succeeded, and setting Processing afterwards would overwrite that.
		Status = EHttpRequestStatus::Processing;
		if (OnStarted) OnStarted(*this);
		return true;
	}
	void CancelRequest() override
	{
		++CancelCount;
		// A finished request keeps its outcome when cancelled, though the call is still counted.
		// One that is not started or still processing becomes Failed with reason Cancelled.
		if (!EHttpRequestStatus::IsFinished(Status))
		{
			Status = EHttpRequestStatus::Failed;
			Reason = EHttpFailureReason::Cancelled;
		}
	}
	EHttpRequestStatus::Type GetStatus() const override { return Status; }
	EHttpFailureReason GetFailureReason() const override { return Reason; }
	const FHttpResponsePtr GetResponse() const override { return Response; }
	// Constant, so a pipeline that measures time-outs must use its own clock.
	float GetElapsedTime() const override { return 0.0f; }
	FHttpRequestCompleteDelegate& OnProcessRequestComplete() override { return CompleteDelegate; }
	FHttpRequestProgressDelegate64& OnRequestProgress64() override { return ProgressDelegate; }

	// --- What the test does ---------------------------------------------------------------------
	void Answer(int32 Code, const FString& Body)
	{
		Response = MakeShareable(static_cast<IHttpResponse*>(new FScriptedHttpResponse(Code, Body)));
		Status = EHttpRequestStatus::Succeeded;
		Reason = EHttpFailureReason::None;
	}
	void Fail(EHttpFailureReason InReason)
	{
		// Drops any earlier answer, so a failed request never exposes a response.
		Response.Reset();
		Status = EHttpRequestStatus::Failed;
		Reason = InReason;
	}

	// The body as the server would read it: gunzipped when it was sent compressed.
	FString BodyText() const
	{
		TArray<uint8> Plain = Content;
		if (GetHeader(TEXT("Content-Encoding")) == TEXT("gzip"))
		{
			Plain.Reset();
			FCompression::UncompressMemoryToArray(NAME_Gzip, Plain, Content.GetData(), Content.Num());
		}
		return FromUtf8(reinterpret_cast<const char*>(Plain.GetData()), static_cast<size_t>(Plain.Num()));
	}

	FString Url;
	FString Verb = TEXT("GET");
	// A vector rather than a map, so headers stay in the order they were first set; replacing a
	// value keeps its place.
	std::vector<std::pair<FString, FString>> Headers;
	TArray<uint8> Content;
	TOptional<float> Timeout;
	EHttpRequestStatus::Type Status = EHttpRequestStatus::NotStarted;
	EHttpFailureReason Reason = EHttpFailureReason::None;
	FHttpResponsePtr Response;
	// Goes above 1 when the same request object is started again, which separates that from a
	// retry with a new request.
	int32 ProcessCount = 0;
	int32 CancelCount = 0;
	std::function<void(FScriptedHttpRequest&)> OnStarted;
	FHttpRequestCompleteDelegate CompleteDelegate;
	FHttpRequestProgressDelegate64 ProgressDelegate;
};

// Makes the requests and remembers them in the order they were made.
class FScriptedHttp
{
public:
	TFunction<FHttpRequestRef()> Factory()
	{
		// The lambda holds a pointer to this object, which must therefore outlive every use of the
		// factory.
		return [this]() -> FHttpRequestRef
		{
			TSharedRef<FScriptedHttpRequest, ESPMode::ThreadSafe> Request = MakeShared<FScriptedHttpRequest, ESPMode::ThreadSafe>();
			// Copied at creation: changing the hook later affects only requests made afterwards.
			Request->OnStarted = OnStarted;
			Requests.Add(Request);
			return Request;
		};
	}

	int32 Num() const { return Requests.Num(); }
	FScriptedHttpRequest& Last() { check(Requests.Num() > 0); return *Requests.Last(); }
	FScriptedHttpRequest& operator[](int32 Index) { return *Requests[Index]; }

	// Runs for every request as it starts (for an answering server, say).
	std::function<void(FScriptedHttpRequest&)> OnStarted;
	// Shared references keep each request readable after the pipeline has released its own.
	TArray<TSharedRef<FScriptedHttpRequest, ESPMode::ThreadSafe>> Requests;
};
