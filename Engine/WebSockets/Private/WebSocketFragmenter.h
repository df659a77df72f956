#pragma once

#include "WebSocketFrameTap.h"

#include <cstddef>
#include <vector>

// Cuts the data of one incoming message into the fragments handed to OnRawMessage: one per data
// frame, and a frame longer than the largest fragment into pieces of that size. The frames come
// from the connection's frame tap; the data comes from Beast in pieces that never span two frames.
// Should the two ever disagree, the tap is marked broken and each piece Beast hands over counts
// as a fragment of its own from then on.
class FWebSocketFragmenter
{
public:
	explicit FWebSocketFragmenter(size_t InMaxFragment) : MaxFragment(InMaxFragment > 0 ? InMaxFragment : 1) {}

	// Size bytes of the current message, as Beast handed them over.
	void AddPiece(size_t Size, FWebSocketFrameTap& Tap);
	// The current message is complete: its fragment sizes (one of size 0 for an empty message),
	// valid until the next call.
	const std::vector<size_t>& FinishMessage(FWebSocketFrameTap& Tap);

private:
	void AddLoose(size_t Size);
	void LoseStep(FWebSocketFrameTap& Tap);

	void BeginMessage();

	const size_t MaxFragment;
	std::vector<size_t> Fragments;
	bool bFinished = false;
	bool bInFrame = false;
	bool bFrameFinal = false;
	bool bLastFrameFinal = false;
	uint64 FrameLeft = 0;
	size_t Open = 0; // bytes of the current frame not yet in a fragment
};
