#pragma once

#include "CurlTransfer.h"

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

// The thread that runs every transfer over one libcurl multi handle. It sleeps
// in curl_multi_poll until a socket is ready, a libcurl timer is due or the
// game thread wakes it with a new transfer, a cancel or the stop.
class FCurlWorker
{
public:
	// The worker bumps Activity (with release order) whenever a transfer has new progress or
	// has finished, so that the game thread can skip its poll while nothing changed.
	explicit FCurlWorker(std::atomic<uint64>& InActivity) : Activity(InActivity) {}
	~FCurlWorker();
	FCurlWorker(const FCurlWorker&) = delete;
	FCurlWorker& operator=(const FCurlWorker&) = delete;

	bool Start();
	// Cancels every transfer that is left, then joins the thread.
	void Stop();

	void Add(std::shared_ptr<FCurlTransfer> Transfer);
	void Cancel(std::shared_ptr<FCurlTransfer> Transfer);

private:
	enum class ECommand { Add, Cancel };
	struct FCommand
	{
		ECommand Kind;
		std::shared_ptr<FCurlTransfer> Transfer;
	};

	void Run();
	void Push(ECommand Kind, std::shared_ptr<FCurlTransfer> Transfer);
	void Begin(const std::shared_ptr<FCurlTransfer>& Transfer);
	CURLcode Configure(FCurlTransfer& Transfer);
	void Finish(const std::shared_ptr<FCurlTransfer>& Transfer, CURLcode Code, bool bCancelled);

	std::atomic<uint64>& Activity;
	CURLM* Multi = nullptr;
	std::thread Thread;

	std::mutex Lock;
	std::vector<FCommand> Commands;
	bool bStopRequested = false;

	// Worker thread only.
	std::unordered_map<CURL*, std::shared_ptr<FCurlTransfer>> Active;
};
