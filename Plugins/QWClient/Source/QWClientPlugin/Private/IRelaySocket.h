#pragma once

#include "CoreMinimal.h"

#include <cstring>
#include <utility>

// One transport of the relay link: moves whole relay packets to the relay server and hands back
// what arrives. The relay comms make one per connection, poll it from their pump, and close and
// destroy it at clean-up. A transport reports nothing to the game.
class IRelaySocket
{
public:
	virtual ~IRelaySocket() = default;

	// The link can carry data now.
	virtual bool isConnected() = 0;
	// The transport can still become connected (false for good once it failed or was closed).
	virtual bool isValid() = 0;
	// One pass of output and input; called once per pump.
	virtual void update() = 0;
	// Gives a valid transport that is not yet connected a chance to connect.
	virtual void updateConnection() = 0;
	// Hands over one whole packet to be sent.
	virtual void send(const uint8* data, int size) = 0;
	// Moves the next received chunk into chunk, whose previous buffer the transport keeps for
	// reuse; false when nothing waits (chunk is then left as it is).
	virtual bool take(TArray<uint8>& chunk) = 0;
	// Ends the link and drops what was received.
	virtual void close() = 0;
};

// Chunks of a transport, received or waiting to be sent, oldest first. Buffers are kept and
// reused, so a steady stream allocates nothing per chunk once the queue has grown.
class FRelayChunkQueue
{
public:
	bool IsEmpty() const { return m_head == m_count; }

	void Push(const uint8* data, int32 size)
	{
		if (m_count == m_chunks.Num())
		{
			m_chunks.AddDefaulted();
		}
		TArray<uint8>& chunk = m_chunks[m_count++];
		chunk.SetNum(size);
		if (size > 0) std::memcpy(chunk.GetData(), data, static_cast<size_t>(size));
	}

	// Moves the oldest chunk into out (whose buffer the queue keeps for reuse).
	bool Pop(TArray<uint8>& out)
	{
		if (IsEmpty())
		{
			return false;
		}
		std::swap(out, m_chunks[m_head++]);
		if (m_head == m_count)
		{
			m_head = 0;
			m_count = 0;
		}
		return true;
	}

	void Clear()
	{
		m_head = 0;
		m_count = 0;
	}

private:
	TArray<TArray<uint8>> m_chunks;
	int32 m_head = 0;
	int32 m_count = 0;
};
