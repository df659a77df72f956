/*
 * Implements the request and response objects on top of the transfers. ProcessRequest copies the
 * request's state into a transfer and hands it to the manager, CollectTransfer brings counts and
 * the result back, and Deliver calls the delegates from a queued game thread task. Lock guards the
 * request's state and is released before a transfer is started or cancelled and before a delegate
 * runs. RunId tells runs apart, so that deliveries of an older run are dropped. bCompletionPending
 * marks a run that has ended but is not yet delivered, and ProcessRequest refuses to start until
 * it is cleared.
 */
#include "CurlHttpRequest.h"

#include "CurlTransfer.h"
#include "HttpManager.h"
#include "HttpModule.h"
#include "Misc/EngineLoop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace
{
	// The range check also refuses spaces and line breaks, so a name cannot spill into another
	// header line.
	bool IsHeaderNameValid(const FString& Name)
	{
		if (Name.IsEmpty()) return false;
		for (TCHAR C : Name)
		{
			// A token: visible ASCII without the separator ':'.
			if (C <= 0x20 || C >= 0x7f || C == u':') return false;
		}
		return true;
	}

	bool IsHeaderValueValid(const FString& Value)
	{
		for (TCHAR C : Value)
		{
			// A line break would start a further header, and a zero would cut off the C string
			// given to libcurl.
			if (C == u'\r' || C == u'\n' || C == 0) return false;
		}
		return true;
	}

	// Expects upper case; SetVerb converts first, so "get" is accepted as "GET".
	bool IsVerbValid(const FString& Verb)
	{
		if (Verb.IsEmpty()) return false;
		for (TCHAR C : Verb)
		{
			if (!((C >= u'A' && C <= u'Z') || C == u'-' || C == u'_')) return false;
		}
		return true;
	}

	// The host part of a URL, for log lines (the path and query may carry ids).
	FString HostForLog(const FString& Url)
	{
		int32 Start = Url.Find(TEXT("://"));
		Start = Start == INDEX_NONE ? 0 : Start + 3;
		int32 End = Start;
		while (End < Url.Len() && Url[End] != u'/' && Url[End] != u'?' && Url[End] != u'#') ++End;
		FString Authority = Url.Mid(Start, End - Start);
		int32 At = INDEX_NONE;
		// Cuts off user information, so "user@host:80" is logged as "host:80". The last '@'
		// counts, in case the user part contains one too.
		if (Authority.FindLastChar(u'@', At)) Authority.RightChopInline(At + 1);
		return Authority;
	}

	// Directories, pipes and devices are refused along with files that cannot be read. OutSize is
	// written on success alone.
	bool ReadableRegularFile(const std::string& Path, uint64& OutSize)
	{
		struct stat Info{};
		if (::stat(Path.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode) || ::access(Path.c_str(), R_OK) != 0) return false;
		OutSize = static_cast<uint64>(Info.st_size);
		return true;
	}

	long ToMilliseconds(float Seconds)
	{
		// Written as a negation so that NaN also gives 0, which Configure takes as no limit set.
		if (!(Seconds > 0.0f)) return 0;
		// Rounded up so that a tiny timeout does not turn into no limit: 0.0004 s is 0.4 ms and
		// becomes 1.
		const double Ms = std::ceil(static_cast<double>(Seconds) * 1000.0);
		// The cap keeps the value within a 32-bit long.
		return Ms > 2.0e9 ? 2000000000L : static_cast<long>(Ms);
	}
}

TArray<FString> FCurlHttpResponse::GetAllHeaders() const
{
	TArray<FString> Result;
	for (const auto& Pair : Headers()) Result.Add(Pair.Key + TEXT(": ") + Pair.Value);
	return Result;
}

// The map is built on the first call. call_once makes that work for several threads at once,
// although the method is const.
const TMap<FString, FString>& FCurlHttpResponse::Headers() const
{
	std::call_once(HeadersMade, [this]() {
		for (const auto& Header : RawHeaders)
		{
			const FString Name(Header.first);
			const FString Value(Header.second);
			// Repeated headers are joined in order of arrival: "a" and then "b" under one name
			// read as "a, b".
			if (FString* Existing = HeaderMap.Find(Name)) *Existing += TEXT(", ") + Value;
			else HeaderMap.Add(Name, Value);
		}
	});
	return HeaderMap;
}

FString FCurlHttpResponse::GetContentAsString() const
{
	return FromUtf8(reinterpret_cast<const char*>(Content.GetData()), static_cast<size_t>(Content.Num()));
}

// Content starts as an empty array and not as null, so the code that reads it needs no check.
FCurlHttpRequest::FCurlHttpRequest(FHttpManager& InManager)
	: Manager(InManager), Content(std::make_shared<const TArray<uint8>>())
{
}

FCurlHttpRequest::~FCurlHttpRequest() = default;

FString FCurlHttpRequest::GetURL() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return Url;
}

FString FCurlHttpRequest::GetHeader(const FString& HeaderName) const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return Headers.FindRef(HeaderName);
}

TArray<FString> FCurlHttpRequest::GetAllHeaders() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	TArray<FString> Result;
	for (const auto& Pair : Headers) Result.Add(Pair.Key + TEXT(": ") + Pair.Value);
	return Result;
}

FString FCurlHttpRequest::GetContentType() const
{
	// Takes no lock of its own: GetHeader locks, and a std::mutex must not be locked twice by one
	// thread.
	return GetHeader(TEXT("Content-Type"));
}

uint64 FCurlHttpRequest::GetContentLength() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	// For a file this is the size seen when it was set; ProcessRequest measures it again when it
	// opens the file.
	return StreamedFile.IsEmpty() ? static_cast<uint64>(Content->Num()) : StreamedFileSize;
}

// The reference outlives the lock. Setting new content replaces the array, so do not hold the
// reference across such a call.
const TArray<uint8>& FCurlHttpRequest::GetContent() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return *Content;
}

FString FCurlHttpRequest::GetVerb() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return Verb;
}

// The caller holds the lock. What goes into the warning to name the refused change.
bool FCurlHttpRequest::CanChangeLocked(const TCHAR* What) const
{
	if (Status == EHttpRequestStatus::Processing)
	{
		UE_LOG(LogHttp, Warning, TEXT("Cannot change the %s of a request in flight"), What);
		return false;
	}
	return true;
}

void FCurlHttpRequest::SetVerb(const FString& InVerb)
{
	const FString Upper = InVerb.ToUpper();
	if (!IsVerbValid(Upper))
	{
		UE_LOG(LogHttp, Warning, TEXT("Refused the HTTP verb '%s'"), *InVerb);
		return;
	}
	std::lock_guard<std::mutex> Guard(Lock);
	if (CanChangeLocked(TEXT("verb"))) Verb = Upper;
}

void FCurlHttpRequest::SetURL(const FString& InURL)
{
	std::lock_guard<std::mutex> Guard(Lock);
	if (CanChangeLocked(TEXT("URL"))) Url = InURL;
}

void FCurlHttpRequest::SetHeader(const FString& HeaderName, const FString& HeaderValue)
{
	if (!IsHeaderNameValid(HeaderName) || !IsHeaderValueValid(HeaderValue))
	{
		UE_LOG(LogHttp, Warning, TEXT("Refused a header with a malformed name or value (header '%s')"),
			IsHeaderNameValid(HeaderName) ? *HeaderName : TEXT("?"));
		return;
	}
	std::lock_guard<std::mutex> Guard(Lock);
	if (CanChangeLocked(TEXT("headers"))) Headers.Add(HeaderName, HeaderValue);
}

void FCurlHttpRequest::AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue)
{
	if (!IsHeaderNameValid(HeaderName) || !IsHeaderValueValid(AdditionalHeaderValue))
	{
		UE_LOG(LogHttp, Warning, TEXT("Refused a header with a malformed name or value (header '%s')"),
			IsHeaderNameValid(HeaderName) ? *HeaderName : TEXT("?"));
		return;
	}
	std::lock_guard<std::mutex> Guard(Lock);
	if (!CanChangeLocked(TEXT("headers"))) return;
	if (FString* Existing = Headers.Find(HeaderName))
	{
		// An existing empty value is replaced, which avoids a leading comma.
		if (Existing->IsEmpty()) *Existing = AdditionalHeaderValue;
		else *Existing += TEXT(", ") + AdditionalHeaderValue;
	}
	else
	{
		Headers.Add(HeaderName, AdditionalHeaderValue);
	}
}

void FCurlHttpRequest::SetContent(const TArray<uint8>& ContentPayload)
{
	SetContent(TArray<uint8>(ContentPayload));
}

void FCurlHttpRequest::SetContent(TArray<uint8>&& ContentPayload)
{
	std::lock_guard<std::mutex> Guard(Lock);
	if (!CanChangeLocked(TEXT("content"))) return;
	// A new array is made and the old one is left untouched, because a transfer may still share it
	// as its body.
	Content = std::make_shared<const TArray<uint8>>(std::move(ContentPayload));
	// A request has either content in memory or a file, so setting one clears the other.
	StreamedFile.Empty();
	StreamedFileSize = 0;
}

void FCurlHttpRequest::SetContentAsString(const FString& ContentString)
{
	const FTCHARToUTF8 Utf8(ContentString);
	SetContent(TArray<uint8>(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length()));
}

bool FCurlHttpRequest::SetContentAsStreamedFile(const FString& Filename)
{
	uint64 Size = 0;
	// The file system is asked before the lock is taken. If the check fails, the earlier content
	// stays in place.
	if (Filename.IsEmpty() || !ReadableRegularFile(ToUtf8(Filename), Size))
	{
		UE_LOG(LogHttp, Warning, TEXT("Cannot stream the request body from '%s': not a readable file"), *Filename);
		return false;
	}
	std::lock_guard<std::mutex> Guard(Lock);
	if (!CanChangeLocked(TEXT("content"))) return false;
	Content = std::make_shared<const TArray<uint8>>();
	StreamedFile = Filename;
	StreamedFileSize = Size;
	return true;
}

// Accepted during a run too, but ProcessRequest reads the value at the start, so it applies to the
// next run. Zero or less means no limit, whereas ClearTimeout goes back to the module's setting.
void FCurlHttpRequest::SetTimeout(float InTimeoutSecs)
{
	std::lock_guard<std::mutex> Guard(Lock);
	Timeout = InTimeoutSecs;
}

void FCurlHttpRequest::ClearTimeout()
{
	std::lock_guard<std::mutex> Guard(Lock);
	Timeout.Reset();
}

TOptional<float> FCurlHttpRequest::GetTimeout() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return Timeout;
}

// The caller holds the lock and must queue a completion after releasing it; otherwise
// bCompletionPending stays set and the request cannot be started again.
void FCurlHttpRequest::FailLocked(EHttpFailureReason Reason)
{
	Status = EHttpRequestStatus::Failed;
	FailureReason = Reason;
	Response.Reset();
	EndTime = FPlatformTime::Seconds();
	bCompletionPending = true;
}

bool FCurlHttpRequest::ProcessRequest()
{
	std::unique_lock<std::mutex> Guard(Lock);
	if (Status == EHttpRequestStatus::Processing || bCompletionPending)
	{
		UE_LOG(LogHttp, Warning, TEXT("ProcessRequest: the request is already in flight"));
		return false;
	}

	const uint64 Run = ++RunId;
	Response.Reset();
	FailureReason = EHttpFailureReason::None;
	SeenSent = SeenReceived = DeliveredSent = DeliveredReceived = 0;
	StartTime = EndTime = FPlatformTime::Seconds();

	// Ends the run that has just begun. ProcessRequest returns false, yet the completion delegate
	// is still called later from the queued task. Guard must be locked on entry.
	auto FailNow = [&](const TCHAR* Why) {
		UE_LOG(LogHttp, Warning, TEXT("ProcessRequest: %s"), Why);
		FailLocked(EHttpFailureReason::Other);
		Guard.unlock();
		QueueDelivery(Run, false, 0, 0, true);
		return false;
	};

	if (Url.IsEmpty()) return FailNow(TEXT("no URL was set"));
	if (!Url.StartsWith(TEXT("http://")) && !Url.StartsWith(TEXT("https://")))
	{
		return FailNow(TEXT("only http:// and https:// URLs are supported"));
	}

	const FHttpSettings Settings = Manager.GetSettings();
	FCurlTransferSpec Spec;
	Spec.Url = ToUtf8(Url);
	Spec.Verb = ToUtf8(Verb);

	// The headers exactly as set; then switch off what libcurl would add on
	// its own (a default Accept, Expect: 100-continue, a form Content-Type).
	curl_slist* Lines = nullptr;
	bool bListed = true;
	auto AddLine = [&Lines, &bListed](const char* Line) {
		// On failure curl_slist_append returns null and leaves the old list intact, so Lines keeps
		// its value and can still be freed.
		curl_slist* const Next = curl_slist_append(Lines, Line);
		if (Next) Lines = Next;
		else bListed = false;
	};
	std::string Line;
	std::string Value;
	for (const auto& Pair : Headers)
	{
		QWStringConv::Utf16ToUtf8(*Pair.Key, static_cast<size_t>(Pair.Key.Len()), Line);
		// libcurl sends "Name;" as a header with an empty value.
		if (Pair.Value.IsEmpty())
		{
			Line += ';';
		}
		else
		{
			QWStringConv::Utf16ToUtf8(*Pair.Value, static_cast<size_t>(Pair.Value.Len()), Value);
			Line += ": ";
			Line += Value;
		}
		AddLine(Line.c_str());
	}
	static const FString Defaults[] = {TEXT("Accept"), TEXT("Expect"), TEXT("Content-Type")};
	// A name with a colon and no value makes libcurl leave out the header it would add itself.
	static const char* const DefaultsOff[] = {"Accept:", "Expect:", "Content-Type:"};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		if (!Headers.Contains(Defaults[Index])) AddLine(DefaultsOff[Index]);
	}
	// The spec takes the list before the check below, so the early return frees it.
	Spec.HeaderLines.reset(Lines);
	if (!bListed) return FailNow(TEXT("the headers could not be listed"));

	if (!StreamedFile.IsEmpty())
	{
		FILE* File = std::fopen(ToUtf8(StreamedFile).c_str(), "rb");
		struct stat Info{};
		// Type and size come from the open file and not from its path, so they belong to the file
		// that will be sent even if the path has been replaced since it was set.
		if (!File || ::fstat(fileno(File), &Info) != 0 || !S_ISREG(Info.st_mode))
		{
			if (File) std::fclose(File);
			return FailNow(TEXT("the body file cannot be read"));
		}
		Spec.File = File;
		Spec.UploadSize = static_cast<uint64>(Info.st_size);
		Spec.bSendBody = true;
	}
	else
	{
		// Shared and not copied; the array is const, and SetContent puts a new one in its place.
		Spec.Body = Content;
		Spec.UploadSize = static_cast<uint64>(Content->Num());
		// These three verbs send a body even when it is empty, so the server gets a length of 0.
		// An empty DELETE goes without a body, while a GET with content does send it.
		Spec.bSendBody = Content->Num() > 0 || Verb == TEXT("POST") || Verb == TEXT("PUT") || Verb == TEXT("PATCH");
	}

	Spec.TimeoutMs = ToMilliseconds(Timeout.IsSet() ? Timeout.GetValue() : Settings.TimeoutSeconds);
	Spec.ConnectTimeoutMs = ToMilliseconds(Settings.ConnectionTimeoutSeconds);
	Spec.CaFile = Settings.CaFile;
	Spec.Proxy = Settings.Proxy;

	std::shared_ptr<FCurlTransfer> NewTransfer = std::make_shared<FCurlTransfer>(std::move(Spec));
	Transfer = NewTransfer;
	Status = EHttpRequestStatus::Processing;
	Guard.unlock();

	if (!Manager.StartTransfer(shared_from_this(), NewTransfer))
	{
		Guard.lock();
		// The lock was open during StartTransfer, so the request may have been cancelled
		// meanwhile. That path has queued its own completion, and a second one must not follow.
		if (RunId != Run || Status != EHttpRequestStatus::Processing) return false;
		Transfer.reset();
		return FailNow(TEXT("the HTTP module is not running"));
	}
	return true;
}

void FCurlHttpRequest::CancelRequest()
{
	std::unique_lock<std::mutex> Guard(Lock);
	// The run has already ended and its completion is on the way, so its outcome stands.
	if (bCompletionPending) return;
	std::shared_ptr<FCurlTransfer> Running;
	if (Status == EHttpRequestStatus::Processing)
	{
		// With Transfer moved out, CollectTransfer returns early and cannot overwrite the
		// cancelled state.
		Running = std::move(Transfer);
	}
	else if (Status == EHttpRequestStatus::NotStarted)
	{
		// Cancelling a request that was not started counts as a run of its own and is delivered as
		// a failed completion.
		++RunId;
		StartTime = FPlatformTime::Seconds();
	}
	else
	{
		return; // finished already
	}
	FailLocked(EHttpFailureReason::Cancelled);
	const uint64 Run = RunId;
	Guard.unlock();

	if (Running) Manager.CancelTransfer(Running);
	QueueDelivery(Run, false, 0, 0, true);
}

EHttpRequestStatus::Type FCurlHttpRequest::GetStatus() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return Status;
}

EHttpFailureReason FCurlHttpRequest::GetFailureReason() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return FailureReason;
}

const FHttpResponsePtr FCurlHttpRequest::GetResponse() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return Response;
}

float FCurlHttpRequest::GetElapsedTime() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	switch (Status)
	{
	case EHttpRequestStatus::NotStarted: return 0.0f;
	case EHttpRequestStatus::Processing: return static_cast<float>(FPlatformTime::Seconds() - StartTime);
	// A finished request keeps the duration it had at its end.
	default: return static_cast<float>(EndTime - StartTime);
	}
}

// Brings the transfer's counts, and its result once it is done, into the request. A finished
// transfer is collected once, since Transfer is reset here.
void FCurlHttpRequest::CollectTransfer()
{
	std::unique_lock<std::mutex> Guard(Lock);
	if (!Transfer || Status != EHttpRequestStatus::Processing) return;

	uint64 Sent = Transfer->BytesSent.load(std::memory_order_relaxed);
	uint64 Received = Transfer->BytesReceived.load(std::memory_order_relaxed);
	// Acquire order pairs with the release store in Finish and makes the result readable. The
	// counts loaded above may be older, so they are replaced by the result's.
	const bool bDone = Transfer->bDone.load(std::memory_order_acquire);
	if (bDone)
	{
		FCurlTransferResult& R = Transfer->Result;
		Sent = R.BytesSent;
		Received = R.BytesReceived;
		EndTime = FPlatformTime::Seconds();
		if (R.Succeeded())
		{
			Response = FHttpResponsePtr(std::make_shared<FCurlHttpResponse>(
				Url, static_cast<int32>(R.ResponseCode), std::move(R.Headers), std::move(R.Body)));
			Status = EHttpRequestStatus::Succeeded;
			FailureReason = EHttpFailureReason::None;
		}
		else
		{
			Status = EHttpRequestStatus::Failed;
			FailureReason = R.FailureReason;
			UE_LOG(LogHttp, Log, TEXT("%s request to %s failed (%s): %s"), *Verb, *HostForLog(Url),
				LexToString(FailureReason), *FString(R.Error));
		}
		bCompletionPending = true;
		Transfer.reset();
	}

	const bool bProgress = Sent != SeenSent || Received != SeenReceived;
	SeenSent = Sent;
	SeenReceived = Received;
	// A finished run is delivered even if its counts did not move.
	if (!bProgress && !bDone) return;
	const uint64 Run = RunId;
	Guard.unlock();
	QueueDelivery(Run, bProgress, Sent, Received, bDone);
}

// Ends the request without calling its delegates: the new RunId makes queued deliveries stale, and
// clearing bCompletionPending lets the request be used again.
void FCurlHttpRequest::Abandon()
{
	std::lock_guard<std::mutex> Guard(Lock);
	++RunId; // drops every delivery still queued
	Transfer.reset();
	if (Status == EHttpRequestStatus::Processing || bCompletionPending)
	{
		if (Status == EHttpRequestStatus::Processing)
		{
			Status = EHttpRequestStatus::Failed;
			FailureReason = EHttpFailureReason::Cancelled;
			EndTime = FPlatformTime::Seconds();
		}
		bCompletionPending = false;
	}
}

void FCurlHttpRequest::QueueDelivery(uint64 Run, bool bProgress, uint64 Sent, uint64 Received, bool bComplete)
{
	// The task shares ownership, so the request lives until it has run. This requires the request
	// to be held by a shared_ptr.
	std::shared_ptr<FCurlHttpRequest> Self = shared_from_this();
	FEngineLoop::EnqueueGameThreadTask([Self, Run, bProgress, Sent, Received, bComplete]() {
		Self->Deliver(Run, bProgress, Sent, Received, bComplete);
	});
}

void FCurlHttpRequest::Deliver(uint64 Run, bool bProgress, uint64 Sent, uint64 Received, bool bComplete)
{
	const FHttpRequestPtr Self(std::static_pointer_cast<IHttpRequest>(shared_from_this()));
	if (bProgress)
	{
		bool bFire = false;
		{
			std::lock_guard<std::mutex> Guard(Lock);
			// Checked again on delivery, because the state may have changed since queueing.
			// Progress of a run that has just ended still passes through bCompletionPending, so
			// the last bytes are reported before the completion. Counts that were already
			// delivered are not repeated.
			bFire = Run == RunId && FailureReason != EHttpFailureReason::Cancelled
				&& (Status == EHttpRequestStatus::Processing || bCompletionPending)
				&& (Sent != DeliveredSent || Received != DeliveredReceived);
			if (bFire)
			{
				DeliveredSent = Sent;
				DeliveredReceived = Received;
			}
		}
		// Called without the lock, so a handler can use the request's own methods.
		if (bFire) ProgressDelegate.ExecuteIfBound(Self, Sent, Received);
	}
	if (bComplete)
	{
		FHttpResponsePtr CompletedResponse;
		bool bSucceeded = false;
		{
			std::lock_guard<std::mutex> Guard(Lock);
			// Skips a stale run, or one whose completion has already been delivered.
			if (Run != RunId || !bCompletionPending) return;
			// Cleared before the delegate runs, so a handler may call ProcessRequest again. That
			// resets Response, which is why the delegate gets a copy of the pointer.
			bCompletionPending = false;
			CompletedResponse = Response;
			bSucceeded = Status == EHttpRequestStatus::Succeeded;
		}
		// The task that runs this holds the request until the delegate returns.
		Manager.RemoveRequest(this);
		CompleteDelegate.ExecuteIfBound(Self, CompletedResponse, bSucceeded);
	}
}
