#pragma once

#include "CoreTypes.h"

// The engine's check macro would clash with Boost's own uses of the name.
#pragma push_macro("check")
#undef check
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#pragma pop_macro("check")

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class FWebSocketConnection;

// The I/O of every connection: one Asio io_context. In the game-thread form the engine tick drives
// it without blocking (poll); in the thread form an I/O thread of its own runs it. Either way the
// connections' events reach the game through the game-thread task queue.
class FWebSocketsIo : public std::enable_shared_from_this<FWebSocketsIo>
{
public:
	explicit FWebSocketsIo(bool bInOwnThread);
	~FWebSocketsIo();
	FWebSocketsIo(const FWebSocketsIo&) = delete;
	FWebSocketsIo& operator=(const FWebSocketsIo&) = delete;

	// Game thread.
	void Start();
	// Frees every connection's transport without running a handler, then the io_context. Game thread.
	void Stop();
	bool IsRunning() const { return bRunning.load(std::memory_order_acquire); }

	boost::asio::io_context& Context() { return *Io; }
	// Runs Work on the I/O side: at once on the game thread, or posted to the I/O thread. Nothing
	// is run once the I/O has stopped.
	void Run(std::function<void()> Work);
	void Track(const std::shared_ptr<FWebSocketConnection>& Connection);

	// Counted by the connections: those that exist, and those whose I/O has not ended.
	void AddLive(int32 Delta) { Live.fetch_add(Delta, std::memory_order_acq_rel); }
	void AddActive(int32 Delta) { Active.fetch_add(Delta, std::memory_order_acq_rel); }
	int32 NumActive() const { return Active.load(std::memory_order_acquire); }

private:
	void Tick();

	const bool bOwnThread;
	std::unique_ptr<boost::asio::io_context> Io;
	std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> Work;
	std::thread Thread;
	std::atomic<bool> bRunning{false};
	uint64 TickHandle = 0;
	std::atomic<int32> Live{0};
	std::atomic<int32> Active{0};
	// Game thread only.
	std::vector<std::weak_ptr<FWebSocketConnection>> Connections;
};
