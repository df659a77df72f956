#include "WebSocketFragmenter.h"

#include <algorithm>

void FWebSocketFragmenter::BeginMessage()
{
	if (!bFinished) return;
	bFinished = false;
	Fragments.clear();
}

void FWebSocketFragmenter::AddPiece(size_t Size, FWebSocketFrameTap& Tap)
{
	BeginMessage();
	if (Tap.IsBroken())
	{
		AddLoose(Size);
		return;
	}
	while (Size > 0)
	{
		if (!bInFrame)
		{
			// Empty frames before the data carry nothing (Beast passes over them too).
			FWebSocketFrameTap::FDataFrame Frame;
			bool bFound = false;
			while (Tap.PopFrame(Frame))
			{
				if (Frame.Length > 0) { bFound = true; break; }
				if (Frame.bFinal) break; // data beyond the end of a message: out of step
			}
			if (!bFound)
			{
				LoseStep(Tap);
				AddLoose(Size);
				return;
			}
			bInFrame = true;
			bFrameFinal = Frame.bFinal;
			FrameLeft = Frame.Length;
		}
		const size_t Take = static_cast<size_t>(std::min<uint64>(FrameLeft, Size));
		Size -= Take;
		FrameLeft -= Take;
		Open += Take;
		while (Open >= MaxFragment)
		{
			Fragments.push_back(MaxFragment);
			Open -= MaxFragment;
		}
		if (FrameLeft == 0)
		{
			if (Open > 0) Fragments.push_back(Open);
			Open = 0;
			bInFrame = false;
			bLastFrameFinal = bFrameFinal;
		}
	}
}

const std::vector<size_t>& FWebSocketFragmenter::FinishMessage(FWebSocketFrameTap& Tap)
{
	BeginMessage();
	if (!Tap.IsBroken())
	{
		if (bInFrame)
		{
			LoseStep(Tap);
		}
		else if (!bLastFrameFinal)
		{
			// The message ends with empty frames, the last of them final.
			FWebSocketFrameTap::FDataFrame Frame;
			while (!bLastFrameFinal && Tap.PeekFrame(Frame) && Frame.Length == 0)
			{
				Tap.PopFrame(Frame);
				bLastFrameFinal = Frame.bFinal;
			}
			if (!bLastFrameFinal) LoseStep(Tap);
		}
	}
	if (Open > 0) Fragments.push_back(Open);
	if (Fragments.empty()) Fragments.push_back(0);
	bFinished = true;
	bInFrame = false;
	bFrameFinal = false;
	bLastFrameFinal = false;
	FrameLeft = 0;
	Open = 0;
	return Fragments;
}

void FWebSocketFragmenter::AddLoose(size_t Size)
{
	while (Size > MaxFragment)
	{
		Fragments.push_back(MaxFragment);
		Size -= MaxFragment;
	}
	if (Size > 0) Fragments.push_back(Size);
}

void FWebSocketFragmenter::LoseStep(FWebSocketFrameTap& Tap)
{
	// What was gathered of the current frame stays a fragment of its own.
	if (Open > 0) Fragments.push_back(Open);
	Open = 0;
	bInFrame = false;
	Tap.Break();
}
