#pragma once

// A dispatcher for the packet-rate benchmark that does nothing but answer, so that the client's
// own cost shows: each packet gets a canned answer for the number of its messages (counted by
// their "operation" members, which is enough for the benchmark's own packets), a login's answer
// opening a session. One thread of its own runs every connection, with keep-alive, on loopback,
// and polls its sockets without sleeping.
//
// Kept apart from the engine's headers (its check macro and Boost do not mix).

#include <memory>
#include <string>

class FFastDispatcher
{
public:
	FFastDispatcher();
	~FFastDispatcher();
	FFastDispatcher(const FFastDispatcher&) = delete;
	FFastDispatcher& operator=(const FFastDispatcher&) = delete;

	// Listens on a free loopback port and starts answering; false when it cannot listen.
	bool Start();
	std::string DispatcherUrl() const;

private:
	class FImpl;
	std::unique_ptr<FImpl> Impl;
};
