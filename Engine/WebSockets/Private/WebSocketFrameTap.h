#pragma once

#include "CoreTypes.h"

#include <cstddef>
#include <deque>

// Follows the frame headers in the bytes that a client connection receives, so that the reader can
// tell where each data frame ends: Beast hands over message data in pieces that never span two
// frames, but it may split one frame into several pieces and does not say where a frame ends.
//
// The tap sees the bytes as they come off the transport (below Beast, above TLS): first the
// server's handshake response, up to its empty line, then frames. It reads only the headers and
// skips the payloads by their length; it does not unmask, check or change anything, since Beast
// does all of that on the same bytes. Input that cannot be a frame stream turns the tap broken,
// after which it reports nothing more (Beast fails such a connection itself).
class FWebSocketFrameTap
{
public:
	struct FDataFrame
	{
		uint64 Length = 0;
		bool bFinal = false;
	};

	// The largest handshake response looked through, and the most frames held unread.
	static constexpr size_t MaxResponseBytes = 64 * 1024;
	static constexpr size_t MaxPendingFrames = 64 * 1024;

	void Feed(const uint8* Data, size_t Size);
	// The next data frame (text, binary or continuation) in the order received.
	bool PopFrame(FDataFrame& Out);
	bool PeekFrame(FDataFrame& Out) const;
	bool IsBroken() const { return State == EState::Broken; }
	// A whole close frame has come in: the peer's half of the closing handshake.
	bool HasSeenClose() const { return bSeenClose; }
	// Marks the stream as not followed any more (the reader lost step with it).
	void Break();

private:
	enum class EState : uint8 { Response, Header, Payload, Broken };

	void ParseHeader();
	void EndFrame();

	EState State = EState::Response;
	size_t ResponseSeen = 0;
	uint8 ResponseMatched = 0; // of "\r\n\r\n"
	uint8 Header[14] = {};
	size_t HeaderHave = 0;
	size_t HeaderNeed = 2;
	uint64 PayloadLeft = 0;
	bool bInClose = false;
	bool bSeenClose = false;
	std::deque<FDataFrame> Frames;
};
