#pragma once

#include "CoreTypes.h"

// The engine's check macro would clash with Boost's own uses of the name.
#pragma push_macro("check")
#undef check
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#pragma pop_macro("check")

#include <memory>
#include <optional>
#include <vector>

class FWebSocketConnection;

// The I/O of every connection: one Asio io_context on the game thread, driven by the engine tick
// without blocking (poll). The connections' events reach the game through the game-thread task
// queue, which the same tick drains. Game thread only.
class FWebSocketsIo
{
public:
	FWebSocketsIo();
	~FWebSocketsIo();
	FWebSocketsIo(const FWebSocketsIo&) = delete;
	FWebSocketsIo& operator=(const FWebSocketsIo&) = delete;

	// Registers the tick function.
	void Start();
	// Frees every connection's transport without running a handler, then the io_context, and
	// removes the tick function. For good: a restarted module makes a new one.
	void Stop();
	bool IsRunning() const { return bRunning; }

	boost::asio::io_context& Context() { return *Io; }
	void Track(const std::shared_ptr<FWebSocketConnection>& Connection);

	// Counted by the connections: those that exist, and those whose I/O has not ended.
	void AddLive(int32 Delta) { Live += Delta; }
	void AddActive(int32 Delta) { Active += Delta; }
	int32 NumActive() const { return Active; }

private:
	void Tick();

	std::unique_ptr<boost::asio::io_context> Io;
	std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> Work;
	bool bRunning = false;
	uint64 TickHandle = 0;
	int32 Live = 0;
	int32 Active = 0;
	std::vector<std::weak_ptr<FWebSocketConnection>> Connections;
};
