#pragma once

// A dispatcher for the packet-rate benchmark that does nothing but answer, so that the client's
// own cost shows: each packet gets a canned answer for the number of its messages (counted by
// their "operation" members, which is enough for the benchmark's own packets), a login's answer
// opening a session. Each other entry is a success whose data is empty, or, for the realistic
// shape, about 1 KB of an entity read (FastEntryData). One thread of its own runs every
// connection, with keep-alive, on loopback, and polls its sockets without sleeping.
//
// Kept apart from the engine's headers (its check macro and Boost do not mix).

#include <memory>
#include <string>

enum class EFastAnswer : unsigned char
{
	EmptyData,
	RealisticData,
};

// The data of the entry at Index of a realistic answer: an entity read of about 1 KB, with
// nested objects, arrays, numbers of every kind, escapes and non-ASCII text, different per index.
std::string FastEntryData(int Index);
// The whole answer to a packet of Messages calls (not a login).
std::string FastAnswer(int Messages, EFastAnswer Shape);

class FFastDispatcher
{
public:
	explicit FFastDispatcher(EFastAnswer Shape = EFastAnswer::EmptyData);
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
