// Fuzz target for the frame tap (the frame headers it follows in received bytes) and the
// fragmenter that cuts messages at the frames it reports.
//
// The first byte picks a mode:
// - even: the rest is fed to the tap as it is, in chunks whose sizes the bytes choose, and every
//   frame it reports is taken; nothing may crash and no more frames may be held than allowed.
// - odd: the rest describes messages; they are written as a well-formed frame stream (with
//   control frames between the fragments, masked or not), fed to the tap in chunks, and the
//   message data is handed to the fragmenter in pieces that never span two frames, as Beast does.
//   The tap must stay in step and every fragment must lie within one frame and be no longer
//   than the largest fragment.
#include "WebSocketFragmenter.h"
#include "WebSocketFrameTap.h"
#include "TestFrameWriter.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
	struct FReader
	{
		const uint8_t* Data;
		size_t Size;
		size_t Pos = 0;
		uint8_t Next() { return Pos < Size ? Data[Pos++] : 0; }
		// A chunk or piece size from the next byte; once the bytes run out, large ones.
		size_t NextSize(size_t Range) { return Pos < Size ? 1 + Data[Pos++] % Range : 4096; }
		bool AtEnd() const { return Pos >= Size; }
	};

	void FeedInChunks(FWebSocketFrameTap& Tap, const std::string& Stream, FReader& Sizes)
	{
		size_t Pos = 0;
		while (Pos < Stream.size())
		{
			const size_t Chunk = std::min<size_t>(Stream.size() - Pos, Sizes.NextSize(97));
			Tap.Feed(reinterpret_cast<const uint8*>(Stream.data() + Pos), Chunk);
			Pos += Chunk;
		}
	}

	void RawMode(FReader& In)
	{
		FWebSocketFrameTap Tap;
		while (!In.AtEnd())
		{
			const size_t Wanted = 1 + In.Next() % 61;
			const size_t Chunk = std::min<size_t>(In.Size - std::min(In.Pos, In.Size), Wanted);
			Tap.Feed(In.Data + In.Pos, Chunk);
			In.Pos += Chunk;
			FWebSocketFrameTap::FDataFrame Frame;
			size_t Popped = 0;
			while (Tap.PopFrame(Frame)) ++Popped;
			if (Popped > FWebSocketFrameTap::MaxPendingFrames) std::abort();
		}
	}

	void StreamMode(FReader& In)
	{
		const size_t MaxFragment = 1 + In.Next() % 40;
		std::string Stream = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n\r\n";
		// Per message: its frames' payload lengths.
		std::vector<std::vector<uint64_t>> Messages;
		const int NumMessages = 1 + In.Next() % 6;
		for (int M = 0; M < NumMessages && !In.AtEnd(); ++M)
		{
			std::vector<uint64_t> Frames;
			const int NumFrames = 1 + In.Next() % 5;
			for (int F = 0; F < NumFrames; ++F)
			{
				const uint8_t Kind = In.Next();
				// Mostly short frames; now and then one long enough for a 16- or 64-bit length.
				const uint64_t Length = Kind % 16 == 0 ? 126 + In.Next() * 3 : Kind % 31 == 0 ? 65536 + In.Next() : In.Next() % 50;
				const bool bFinal = F == NumFrames - 1;
				AppendFrameHeader(Stream, F == 0 ? 1 + (Kind & 1) : 0, bFinal, Length, (Kind & 2) != 0);
				Stream.append(Length, 'x');
				Frames.push_back(Length);
				if (!bFinal && (Kind & 4)) // a ping between the fragments
				{
					AppendFrameHeader(Stream, 9, true, 3, false);
					Stream.append("abc");
				}
			}
			Messages.push_back(Frames);
		}

		FWebSocketFrameTap Tap;
		FeedInChunks(Tap, Stream, In);
		if (Tap.IsBroken()) std::abort();

		FWebSocketFragmenter Fragmenter(MaxFragment);
		for (const std::vector<uint64_t>& Frames : Messages)
		{
			// Beast hands over each frame's payload in pieces, never across frames; empty frames
			// hand over nothing.
			for (const uint64_t Length : Frames)
			{
				uint64_t Left = Length;
				while (Left > 0)
				{
					const uint64_t Piece = std::min<uint64_t>(Left, In.NextSize(70));
					Fragmenter.AddPiece(static_cast<size_t>(Piece), Tap);
					Left -= Piece;
				}
			}
			const std::vector<size_t> Fragments = Fragmenter.FinishMessage(Tap);
			if (Tap.IsBroken()) std::abort();

			// The fragments cut each frame into pieces of at most MaxFragment, in order.
			std::vector<size_t> Expected;
			for (const uint64_t Length : Frames)
			{
				uint64_t Left = Length;
				while (Left > 0)
				{
					const uint64_t Piece = std::min<uint64_t>(Left, MaxFragment);
					Expected.push_back(static_cast<size_t>(Piece));
					Left -= Piece;
				}
			}
			if (Expected.empty()) Expected.push_back(0);
			if (Fragments != Expected) std::abort();
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size == 0) return 0;
	FReader In{Data + 1, Size - 1};
	if (Data[0] % 2 == 0) RawMode(In);
	else StreamMode(In);
	return 0;
}
