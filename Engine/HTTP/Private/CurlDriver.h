#pragma once

#include "CurlTransfer.h"

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

// Runs every transfer over one libcurl multi handle, on the thread that ticks the engine. A
// new transfer is begun and driven at once, so that on an open connection its request leaves
// within ProcessRequest; after that each engine tick drives libcurl without blocking
// (curl_multi_perform) and finishes what is done. No thread waits for the network and no
// transfer ever crosses a thread, so a request costs no wake-up of another thread on its way
// out or on its way back.
//
// The lock makes the calls safe from any thread; the engine makes them on the game thread.
class FCurlDriver
{
public:
	// The driver bumps Activity (with release order) whenever a transfer has new progress or
	// has finished, so that the tick can skip its poll of the requests while nothing changed.
	explicit FCurlDriver(std::atomic<uint64>& InActivity) : Activity(InActivity) {}
	~FCurlDriver();
	FCurlDriver(const FCurlDriver&) = delete;
	FCurlDriver& operator=(const FCurlDriver&) = delete;

	bool Start();
	// Cancels every transfer that is left and frees the multi handle.
	void Stop();

	// Begins the transfer and drives libcurl once, so that its request is on its way.
	void Add(std::shared_ptr<FCurlTransfer> Transfer);
	// Ends a running transfer as cancelled; one that has finished is left as it is.
	void Cancel(const std::shared_ptr<FCurlTransfer>& Transfer);
	// Drives every running transfer as far as it can go without waiting. Returns at once
	// when none is running.
	void Pump();

private:
	void Perform();
	void Begin(const std::shared_ptr<FCurlTransfer>& Transfer);
	CURLcode Configure(FCurlTransfer& Transfer);
	void Finish(const std::shared_ptr<FCurlTransfer>& Transfer, CURLcode Code, bool bCancelled);

	// An easy handle for a new transfer: one that an earlier transfer left (reset), or a new one.
	CURL* TakeHandle();
	// Keeps a finished transfer's handle, reset, for the next one (or frees it).
	void GiveBackHandle(CURL* Easy);

	std::atomic<uint64>& Activity;
	std::mutex Lock;
	CURLM* Multi = nullptr;
	std::unordered_map<CURL*, std::shared_ptr<FCurlTransfer>> Active;
	// A new handle costs more than resetting an old one; a few are kept.
	static constexpr size_t MaxIdleHandles = 8;
	std::vector<CURL*> IdleHandles;
};
