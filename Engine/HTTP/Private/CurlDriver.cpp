/*
 * Carries HTTP transfers from configuration to a published result on one libcurl multi handle. Add
 * configures an easy handle and drives it at once, Pump keeps it moving, and Perform passes
 * completed handles to Finish, which fills in the result, undoes gzip, frees what the transfer
 * held and raises bDone. The callbacks get the transfer as their user pointer and fill its body,
 * headers and counts while libcurl is being driven. The public calls take the lock and the private
 * helpers expect it to be held. Start has to come before Add, or the transfer ends as cancelled.
 */
#include "CurlDriver.h"
#include "HttpGzip.h"

#include <cstring>

FCurlTransfer::~FCurlTransfer()
{
	ReleaseResources();
}

// Each pointer is nulled once released, so the destructor's call after Finish finds nothing left
// to free.
void FCurlTransfer::ReleaseResources()
{
	// The easy handle goes first, because libcurl does not copy the header list and the handle
	// still points to it.
	if (Easy)
	{
		curl_easy_cleanup(Easy);
		Easy = nullptr;
	}
	if (HeaderList)
	{
		curl_slist_free_all(HeaderList);
		HeaderList = nullptr;
	}
	if (Spec.File)
	{
		std::fclose(Spec.File);
		Spec.File = nullptr;
	}
	Spec.Body.reset();
}

namespace
{
	// Runs once per received chunk, so it appends. Returning fewer bytes than were given would
	// make libcurl fail the transfer.
	size_t OnWrite(char* Data, size_t Size, size_t Count, void* User)
	{
		FCurlTransfer& T = *static_cast<FCurlTransfer*>(User);
		const size_t Bytes = Size * Count;
		T.Result.Body.Append(reinterpret_cast<const uint8*>(Data), static_cast<int32>(Bytes));
		return Bytes;
	}

	// A range of blanks gives an empty string, as both loops stop when the pointers meet.
	std::string Trim(const char* Begin, const char* End)
	{
		while (Begin < End && (*Begin == ' ' || *Begin == '\t')) ++Begin;
		while (End > Begin && (End[-1] == ' ' || End[-1] == '\t' || End[-1] == '\r' || End[-1] == '\n')) --End;
		return std::string(Begin, End);
	}

	// libcurl passes one complete header line per call without a terminating zero, so the parsing
	// works with end pointers.
	size_t OnHeader(char* Data, size_t Size, size_t Count, void* User)
	{
		FCurlTransfer& T = *static_cast<FCurlTransfer*>(User);
		const size_t Bytes = Size * Count;
		const char* Begin = Data;
		const char* End = Data + Bytes;
		while (End > Begin && (End[-1] == '\r' || End[-1] == '\n')) --End;
		// The empty line that closes the head has nothing left after the line end is stripped.
		if (Begin == End) return Bytes;

		auto& Headers = T.Result.Headers;
		if (End - Begin >= 5 && std::memcmp(Begin, "HTTP/", 5) == 0)
		{
			// A new status line: an interim (1xx) or a new response starts over.
			Headers.clear();
		}
		else if ((*Begin == ' ' || *Begin == '\t') && !Headers.empty())
		{
			// A folded continuation of the previous header.
			Headers.back().second += ' ';
			Headers.back().second += Trim(Begin, End);
		}
		else if (const void* Colon = std::memchr(Begin, ':', static_cast<size_t>(End - Begin)))
		{
			const char* C = static_cast<const char*>(Colon);
			// The split is at the first colon, so "Host: a:80" gives "Host" and "a:80". A line
			// without a colon is ignored.
			Headers.emplace_back(Trim(Begin, C), Trim(C + 1, End));
		}
		return Bytes;
	}

	// Supplies an upload body piece by piece; Configure installs it for file bodies, while bodies
	// in memory go as post fields.
	size_t OnRead(char* Buffer, size_t Size, size_t Count, void* User)
	{
		FCurlTransfer& T = *static_cast<FCurlTransfer*>(User);
		const size_t Wanted = Size * Count;
		const uint64 Left = T.Spec.UploadSize > T.ReadOffset ? T.Spec.UploadSize - T.ReadOffset : 0;
		// Capped at the announced size, so a file that has grown since is not sent past it. With
		// UploadSize 10 and ReadOffset 8, a 64-byte buffer gets at most 2 bytes. Zero tells
		// libcurl that the body has ended.
		const size_t ToRead = static_cast<size_t>(std::min<uint64>(Left, Wanted));
		if (ToRead == 0) return 0;

		size_t Got = 0;
		if (T.Spec.File)
		{
			Got = std::fread(Buffer, 1, ToRead, T.Spec.File);
			if (Got == 0)
			{
				// The file ended or failed before the size announced in Content-Length.
				T.Result.Error = "the body file could not be read to its end";
				return CURL_READFUNC_ABORT;
			}
		}
		else if (T.Spec.Body)
		{
			std::memcpy(Buffer, T.Spec.Body->GetData() + T.ReadOffset, ToRead);
			Got = ToRead;
		}
		T.ReadOffset += Got;
		return Got;
	}

	// Lets libcurl rewind the body when it has to send it again, for example after a reused
	// connection turned out to be closed.
	int OnSeek(void* User, curl_off_t Offset, int Origin)
	{
		FCurlTransfer& T = *static_cast<FCurlTransfer*>(User);
		if (Origin != SEEK_SET || Offset < 0 || static_cast<uint64>(Offset) > T.Spec.UploadSize) return CURL_SEEKFUNC_FAIL;
		if (T.Spec.File && fseeko(T.Spec.File, static_cast<off_t>(Offset), SEEK_SET) != 0) return CURL_SEEKFUNC_FAIL;
		// Moved after the file seek has succeeded, so the offset and the file position stay in
		// step.
		T.ReadOffset = static_cast<uint64>(Offset);
		return CURL_SEEKFUNC_OK;
	}

	// libcurl calls this regularly even when no bytes move. A return value other than zero would
	// abort the transfer.
	int OnProgress(void* User, curl_off_t /*DownTotal*/, curl_off_t DownNow, curl_off_t /*UpTotal*/, curl_off_t UpNow)
	{
		FCurlTransfer& T = *static_cast<FCurlTransfer*>(User);
		const uint64 Sent = static_cast<uint64>(UpNow);
		const uint64 Received = static_cast<uint64>(DownNow);
		// Only the driver writes the counts, so a relaxed look tells whether they moved.
		if (Sent == T.BytesSent.load(std::memory_order_relaxed) && Received == T.BytesReceived.load(std::memory_order_relaxed)) return 0;
		T.BytesSent.store(Sent, std::memory_order_relaxed);
		T.BytesReceived.store(Received, std::memory_order_relaxed);
		// Comes after both stores, so a reader that acquires the new value also sees the new
		// counts.
		if (T.Activity) T.Activity->fetch_add(1, std::memory_order_release);
		return 0;
	}

	// Sorts libcurl's codes into the coarser reasons that requests report. A certificate that
	// fails verification has a code of its own and lands in Other, while a failed TLS handshake
	// counts as a connection error.
	EHttpFailureReason ReasonFor(CURLcode Code)
	{
		switch (Code)
		{
		case CURLE_OK:
			return EHttpFailureReason::None;
		case CURLE_OPERATION_TIMEDOUT:
			return EHttpFailureReason::TimedOut;
		case CURLE_COULDNT_RESOLVE_PROXY:
		case CURLE_COULDNT_RESOLVE_HOST:
		case CURLE_COULDNT_CONNECT:
		case CURLE_SEND_ERROR:
		case CURLE_RECV_ERROR:
		case CURLE_GOT_NOTHING:
		case CURLE_PARTIAL_FILE:
		case CURLE_SSL_CONNECT_ERROR:
			return EHttpFailureReason::ConnectionError;
		default:
			return EHttpFailureReason::Other;
		}
	}
}

FCurlDriver::~FCurlDriver()
{
	Stop();
}

bool FCurlDriver::Start()
{
	std::lock_guard<std::mutex> Guard(Lock);
	// A second Start keeps the handle that is already there.
	if (!Multi) Multi = curl_multi_init();
	return Multi != nullptr;
}

void FCurlDriver::Stop()
{
	std::lock_guard<std::mutex> Guard(Lock);
	if (!Multi) return;
	std::vector<std::shared_ptr<FCurlTransfer>> Left;
	// Copied out first, because Finish erases from Active and would break an iteration over it.
	for (auto& Entry : Active) Left.push_back(Entry.second);
	for (auto& T : Left) Finish(T, CURLE_ABORTED_BY_CALLBACK, true);
	for (CURL* Easy : IdleHandles) curl_easy_cleanup(Easy);
	IdleHandles.clear();
	// libcurl wants the easy handles removed before the multi handle is cleaned up; the loops
	// above have done that.
	curl_multi_cleanup(Multi);
	Multi = nullptr;
}

CURL* FCurlDriver::TakeHandle()
{
	if (IdleHandles.empty()) return curl_easy_init();
	CURL* const Easy = IdleHandles.back();
	IdleHandles.pop_back();
	return Easy;
}

void FCurlDriver::GiveBackHandle(CURL* Easy)
{
	// Every option goes back to its default; the connections stay with the multi handle.
	curl_easy_reset(Easy);
	if (IdleHandles.size() < MaxIdleHandles) IdleHandles.push_back(Easy);
	else curl_easy_cleanup(Easy);
}

void FCurlDriver::Add(std::shared_ptr<FCurlTransfer> Transfer)
{
	std::lock_guard<std::mutex> Guard(Lock);
	// Set before the transfer is begun, since OnProgress can already run inside the first Perform.
	Transfer->Activity = &Activity;
	if (!Multi)
	{
		// Finished rather than dropped, so that whoever polls bDone still sees an end.
		Finish(Transfer, CURLE_ABORTED_BY_CALLBACK, true);
		return;
	}
	Begin(Transfer);
	Perform();
}

void FCurlDriver::Cancel(const std::shared_ptr<FCurlTransfer>& Transfer)
{
	std::lock_guard<std::mutex> Guard(Lock);
	// Finish nulls Easy, so a transfer that has already ended is passed over here.
	if (Transfer->Easy && Active.count(Transfer->Easy)) Finish(Transfer, CURLE_ABORTED_BY_CALLBACK, true);
}

void FCurlDriver::Pump()
{
	std::lock_guard<std::mutex> Guard(Lock);
	if (!Active.empty()) Perform();
}

void FCurlDriver::Perform()
{
	int Running = 0;
	curl_multi_perform(Multi, &Running);
	int Queued = 0;
	while (CURLMsg* Msg = curl_multi_info_read(Multi, &Queued))
	{
		if (Msg->msg != CURLMSG_DONE) continue;
		const auto It = Active.find(Msg->easy_handle);
		if (It == Active.end()) continue;
		// Copied now, because the message does not outlive the removal of its handle in Finish.
		const CURLcode Code = Msg->data.result;
		// An own reference is needed: Finish erases the map entry that It points to.
		std::shared_ptr<FCurlTransfer> T = It->second;
		Finish(T, Code, false);
	}
}

void FCurlDriver::Begin(const std::shared_ptr<FCurlTransfer>& Transfer)
{
	const CURLcode Code = Configure(*Transfer);
	if (Code != CURLE_OK)
	{
		// The transfer is not in Active yet, so Finish skips the removal from the multi handle but
		// still gives the easy handle back.
		Finish(Transfer, Code, false);
		return;
	}
	if (curl_multi_add_handle(Multi, Transfer->Easy) != CURLM_OK)
	{
		Finish(Transfer, CURLE_FAILED_INIT, false);
		return;
	}
	Active.emplace(Transfer->Easy, Transfer);
}

CURLcode FCurlDriver::Configure(FCurlTransfer& T)
{
	const FCurlTransferSpec& S = T.Spec;
	T.Easy = TakeHandle();
	if (!T.Easy) return CURLE_OUT_OF_MEMORY;
	CURL* E = T.Easy;

	CURLcode First = CURLE_OK;
	// Remembers the first failure while the later options are still applied; Begin then finishes
	// the transfer with that code.
	auto Set = [&First](CURLcode Code) { if (First == CURLE_OK && Code != CURLE_OK) First = Code; };

	Set(curl_easy_setopt(E, CURLOPT_PRIVATE, &T));
	Set(curl_easy_setopt(E, CURLOPT_ERRORBUFFER, T.ErrorBuffer));
	Set(curl_easy_setopt(E, CURLOPT_NOSIGNAL, 1L));
	Set(curl_easy_setopt(E, CURLOPT_URL, S.Url.c_str()));
	Set(curl_easy_setopt(E, CURLOPT_PROTOCOLS_STR, "http,https"));
	Set(curl_easy_setopt(E, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
	// A redirect is handed back as an ordinary response.
	Set(curl_easy_setopt(E, CURLOPT_FOLLOWLOCATION, 0L));
	// HTTP/1.1 keeps header names and order on the wire exactly as set.
	Set(curl_easy_setopt(E, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)));
	Set(curl_easy_setopt(E, CURLOPT_SSL_VERIFYPEER, 1L));
	Set(curl_easy_setopt(E, CURLOPT_SSL_VERIFYHOST, 2L));
	if (!S.CaFile.empty())
	{
		// A configured authority file is the only source of trust.
		Set(curl_easy_setopt(E, CURLOPT_CAINFO, S.CaFile.c_str()));
		// Clears the default certificate directory, which would otherwise be consulted next to the
		// configured file.
		Set(curl_easy_setopt(E, CURLOPT_CAPATH, static_cast<const char*>(nullptr)));
	}
	// With an empty string libcurl uses no proxy and also ignores the proxy environment variables.
	Set(curl_easy_setopt(E, CURLOPT_PROXY, S.Proxy.c_str()));
	// Zero means not set here and leaves libcurl's own default in force.
	if (S.ConnectTimeoutMs > 0) Set(curl_easy_setopt(E, CURLOPT_CONNECTTIMEOUT_MS, S.ConnectTimeoutMs));
	if (S.TimeoutMs > 0) Set(curl_easy_setopt(E, CURLOPT_TIMEOUT_MS, S.TimeoutMs));

	Set(curl_easy_setopt(E, CURLOPT_WRITEFUNCTION, &OnWrite));
	Set(curl_easy_setopt(E, CURLOPT_WRITEDATA, &T));
	Set(curl_easy_setopt(E, CURLOPT_HEADERFUNCTION, &OnHeader));
	Set(curl_easy_setopt(E, CURLOPT_HEADERDATA, &T));
	Set(curl_easy_setopt(E, CURLOPT_NOPROGRESS, 0L));
	Set(curl_easy_setopt(E, CURLOPT_XFERINFOFUNCTION, &OnProgress));
	Set(curl_easy_setopt(E, CURLOPT_XFERINFODATA, &T));

	if (S.bSendBody && !S.File)
	{
		// A body in memory goes as post fields: libcurl then sends a small body in the same
		// write as the head (one segment, one wake-up of the server) and rewinds it on its own.
		// The body's bytes are held by the transfer until it is done.
		static const char NoBytes = 0;
		// An empty body still needs a pointer that is not null, because with null libcurl would
		// ask the read callback for the data.
		const char* Bytes = S.Body && S.Body->Num() > 0 ? reinterpret_cast<const char*>(S.Body->GetData()) : &NoBytes;
		Set(curl_easy_setopt(E, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(S.UploadSize)));
		Set(curl_easy_setopt(E, CURLOPT_POSTFIELDS, Bytes));
		// Post fields imply POST, so other verbs have to be named. Upload mode below implies PUT
		// in the same way.
		if (S.Verb != "POST") Set(curl_easy_setopt(E, CURLOPT_CUSTOMREQUEST, S.Verb.c_str()));
	}
	else if (S.bSendBody)
	{
		Set(curl_easy_setopt(E, CURLOPT_UPLOAD, 1L));
		Set(curl_easy_setopt(E, CURLOPT_READFUNCTION, &OnRead));
		Set(curl_easy_setopt(E, CURLOPT_READDATA, &T));
		Set(curl_easy_setopt(E, CURLOPT_SEEKFUNCTION, &OnSeek));
		Set(curl_easy_setopt(E, CURLOPT_SEEKDATA, &T));
		Set(curl_easy_setopt(E, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(S.UploadSize)));
		if (S.Verb != "PUT") Set(curl_easy_setopt(E, CURLOPT_CUSTOMREQUEST, S.Verb.c_str()));
	}
	else if (S.Verb == "GET")
	{
		Set(curl_easy_setopt(E, CURLOPT_HTTPGET, 1L));
	}
	else if (S.Verb == "HEAD")
	{
		// Naming HEAD as a custom verb would leave libcurl waiting for a body that does not come.
		Set(curl_easy_setopt(E, CURLOPT_NOBODY, 1L));
	}
	else
	{
		Set(curl_easy_setopt(E, CURLOPT_CUSTOMREQUEST, S.Verb.c_str()));
	}

	// Ownership moves from the spec to the transfer. libcurl keeps just the pointer, so the list
	// must live until the handle has been given back.
	T.HeaderList = T.Spec.HeaderLines.release();
	Set(curl_easy_setopt(E, CURLOPT_HTTPHEADER, T.HeaderList));
	return First;
}

// Every transfer ends here, whether it completed, failed to start or was cancelled. The handle is
// detached first, the result is settled next, and bDone is raised once nothing more will be
// written to the result.
void FCurlDriver::Finish(const std::shared_ptr<FCurlTransfer>& Transfer, CURLcode Code, bool bCancelled)
{
	FCurlTransfer& T = *Transfer;
	FCurlTransferResult& R = T.Result;
	R.Code = Code;

	uint64 Sent = T.BytesSent.load(std::memory_order_relaxed);
	uint64 Received = T.BytesReceived.load(std::memory_order_relaxed);
	int ConnectErrno = 0;
	if (T.Easy)
	{
		if (Active.erase(T.Easy) > 0) curl_multi_remove_handle(Multi, T.Easy);
		if (!bCancelled)
		{
			curl_off_t Up = 0;
			curl_off_t Down = 0;
			// Read before the handle is given back, which resets it and may free it. A cancelled
			// transfer keeps the counts of its last progress call.
			if (curl_easy_getinfo(T.Easy, CURLINFO_SIZE_UPLOAD_T, &Up) == CURLE_OK && Up >= 0) Sent = static_cast<uint64>(Up);
			if (curl_easy_getinfo(T.Easy, CURLINFO_SIZE_DOWNLOAD_T, &Down) == CURLE_OK && Down >= 0) Received = static_cast<uint64>(Down);
			curl_easy_getinfo(T.Easy, CURLINFO_RESPONSE_CODE, &R.ResponseCode);
			// The system's own word for a failed connect ("Connection refused", "No route to
			// host"), which libcurl's text leaves out.
			long OsErrno = 0;
			if (Code == CURLE_COULDNT_CONNECT && curl_easy_getinfo(T.Easy, CURLINFO_OS_ERRNO, &OsErrno) == CURLE_OK && OsErrno != 0)
			{
				ConnectErrno = static_cast<int>(OsErrno);
			}
		}
		GiveBackHandle(T.Easy);
		T.Easy = nullptr;
	}
	R.BytesSent = Sent;
	R.BytesReceived = Received;

	if (bCancelled)
	{
		R.FailureReason = EHttpFailureReason::Cancelled;
		R.Error = "cancelled";
	}
	else
	{
		R.FailureReason = ReasonFor(Code);
		// OnRead may already have stored a more exact message than the code it caused, so that one
		// is kept.
		if (Code != CURLE_OK && R.Error.empty())
		{
			R.Error = T.ErrorBuffer[0] ? T.ErrorBuffer : curl_easy_strerror(Code);
			if (ConnectErrno != 0) R.Error += std::string(" (") + std::strerror(ConnectErrno) + ")";
		}
	}

	// An empty body is left alone: a HEAD response can name gzip without carrying any bytes to
	// decode.
	if (R.FailureReason == EHttpFailureReason::None && R.Body.Num() > 0)
	{
		for (const auto& Header : R.Headers)
		{
			if (curl_strequal(Header.first.c_str(), "Content-Encoding") && QWHttp::IsGzipEncoding(Header.second))
			{
				TArray<uint8> Decoded;
				if (QWHttp::GunzipBody(R.Body.GetData(), static_cast<size_t>(R.Body.Num()), Decoded))
				{
					R.Body = std::move(Decoded);
				}
				else
				{
					R.FailureReason = EHttpFailureReason::Other;
					R.Error = "the gzip-encoded response body could not be decoded";
					R.Body.Reset();
				}
				// The body is decoded once, even if another header also names gzip.
				break;
			}
		}
	}
	// A failed transfer shows no partial body or headers.
	if (R.FailureReason != EHttpFailureReason::None)
	{
		R.Body.Empty();
		R.Headers.clear();
	}

	T.ReleaseResources();
	T.BytesSent.store(Sent, std::memory_order_relaxed);
	T.BytesReceived.store(Received, std::memory_order_relaxed);
	// The release store publishes the result: a reader that sees bDone with acquire order can read
	// it without the lock. Activity rises afterwards, so the poll it triggers finds the transfer
	// done.
	T.bDone.store(true, std::memory_order_release);
	Activity.fetch_add(1, std::memory_order_release);
}
