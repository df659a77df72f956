// The frame tap and the fragmenter on hand-built frame streams: where the fragments of a message
// fall, whatever way the bytes and Beast's pieces are cut.
#include "TestFrameWriter.h"
#include "WebSocketFragmenter.h"
#include "WebSocketFrameTap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	const std::string Response = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n";

	struct FFrameSpec
	{
		uint8_t Opcode;
		bool bFinal;
		uint64_t Length;
		bool bMasked = false;
	};

	std::string Write(const std::vector<FFrameSpec>& Frames)
	{
		std::string Stream = Response;
		for (const FFrameSpec& F : Frames)
		{
			AppendFrameHeader(Stream, F.Opcode, F.bFinal, F.Length, F.bMasked);
			Stream.append(F.Length, 'x');
		}
		return Stream;
	}

	void Feed(FWebSocketFrameTap& Tap, const std::string& Stream, size_t Chunk)
	{
		for (size_t Pos = 0; Pos < Stream.size(); Pos += Chunk)
		{
			Tap.Feed(reinterpret_cast<const uint8*>(Stream.data() + Pos), std::min(Chunk, Stream.size() - Pos));
		}
	}
}

// Each data frame is one fragment, or several of at most the largest fragment size; control
// frames between fragments, empty frames, masks and long length forms change nothing. The result
// does not depend on how the bytes reach the tap nor on how Beast splits a frame's payload.
TEST(WebSocketFragmenterTests, CutsMessagesAtFramesAndAtTheLargestFragment)
{
	struct FCase
	{
		const char* Name;
		std::vector<FFrameSpec> Frames; // one message, or several when a final frame is followed by more
		size_t MaxFragment;
		std::vector<std::vector<size_t>> Expected; // per message
	};
	const std::vector<FCase> Cases = {
		{"one frame", {{1, true, 10}}, 64, {{10}}},
		{"frames of a message", {{2, false, 10}, {0, false, 1}, {0, true, 30}}, 64, {{10, 1, 30}}},
		{"frame longer than a fragment", {{2, false, 25}, {0, true, 7}}, 10, {{10, 10, 5, 7}}},
		{"exact multiple", {{2, true, 20}}, 10, {{10, 10}}},
		{"ping between fragments", {{1, false, 5}, {9, true, 4}, {0, true, 6}}, 64, {{5, 6}}},
		{"empty frames", {{1, false, 0}, {0, false, 4}, {0, false, 0}, {0, true, 0}}, 64, {{4}}},
		{"empty message, then one", {{1, true, 0}, {2, true, 3}}, 64, {{0}, {3}}},
		{"masked, 16- and 64-bit lengths", {{2, false, 300, true}, {0, true, 70000}}, 65536, {{300, 65536, 70000 - 65536}}},
	};
	for (const FCase& C : Cases)
	{
		for (const size_t Chunk : {size_t(1), size_t(7), size_t(1) << 20})
		{
			for (const size_t Piece : {size_t(1), size_t(13), size_t(1) << 20})
			{
				SCOPED_TRACE(testing::Message() << C.Name << ", chunks of " << Chunk << ", pieces of " << Piece);
				FWebSocketFrameTap Tap;
				Feed(Tap, Write(C.Frames), Chunk);
				FWebSocketFragmenter Fragmenter(C.MaxFragment);
				std::vector<std::vector<size_t>> Got;
				for (const FFrameSpec& F : C.Frames)
				{
					if (F.Opcode >= 8) continue;
					for (uint64_t Left = F.Length; Left > 0;)
					{
						const size_t Size = static_cast<size_t>(std::min<uint64_t>(Left, Piece));
						Fragmenter.AddPiece(Size, Tap);
						Left -= Size;
					}
					if (F.bFinal)
					{
						Got.push_back(Fragmenter.FinishMessage(Tap));
					}
				}
				EXPECT_EQ(Got, C.Expected);
				EXPECT_FALSE(Tap.IsBroken());
			}
		}
	}
}

// Bytes that are no frame stream (or a reader that lost step) leave each piece Beast hands over a
// fragment of its own, still no longer than the largest fragment.
TEST(WebSocketFragmenterTests, FallsBackToPiecesWhenTheStreamIsNotFollowed)
{
	FWebSocketFrameTap Tap;
	std::string Stream = Response;
	Stream.push_back(static_cast<char>(0x83)); // a reserved opcode
	Stream.push_back(5);
	Feed(Tap, Stream, 64);
	EXPECT_TRUE(Tap.IsBroken());

	FWebSocketFragmenter Fragmenter(10);
	Fragmenter.AddPiece(4, Tap);
	Fragmenter.AddPiece(25, Tap);
	EXPECT_EQ(Fragmenter.FinishMessage(Tap), (std::vector<size_t>{4, 10, 10, 5}));

	// More data than the tap reported frames for: what was gathered stays whole, the rest is loose.
	FWebSocketFrameTap Short;
	Feed(Short, Write({{2, true, 6}}), 64);
	FWebSocketFragmenter Ahead(10);
	Ahead.AddPiece(4, Short);
	Ahead.AddPiece(5, Short);
	EXPECT_EQ(Ahead.FinishMessage(Short), (std::vector<size_t>{6, 3}));
	EXPECT_TRUE(Short.IsBroken());
}
