/*
 * Splits the received byte stream into a queue of data frame lengths without keeping payloads.
 * Feed runs a state machine that goes from the response to header and payload in turn, and it may
 * stop at any byte, since its progress lives in members. ParseHeader queues data frames for the
 * reader to pop, and EndFrame notes a finished close frame. Broken is final.
 */
#include "WebSocketFrameTap.h"

#include <algorithm>

void FWebSocketFrameTap::Feed(const uint8* Data, size_t Size)
{
	size_t Pos = 0;
	while (Pos < Size)
	{
		switch (State)
		{
		case EState::Response:
		{
			static constexpr uint8 End[4] = {'\r', '\n', '\r', '\n'};
			const uint8 Byte = Data[Pos++];
			if (++ResponseSeen > MaxResponseBytes)
			{
				Break();
				return;
			}
			// On a mismatch a carriage return still counts as the first byte of a new end mark.
			if (Byte == End[ResponseMatched]) ++ResponseMatched;
			else ResponseMatched = Byte == End[0] ? 1 : 0;
			if (ResponseMatched == 4) State = EState::Header;
			break;
		}
		case EState::Header:
		{
			const size_t Take = std::min(HeaderNeed - HeaderHave, Size - Pos);
			std::copy(Data + Pos, Data + Pos + Take, Header + HeaderHave);
			HeaderHave += Take;
			Pos += Take;
			if (HeaderHave == HeaderNeed) ParseHeader();
			break;
		}
		case EState::Payload:
		{
			const uint64 Take = std::min<uint64>(PayloadLeft, Size - Pos);
			PayloadLeft -= Take;
			Pos += static_cast<size_t>(Take);
			if (PayloadLeft == 0) EndFrame();
			break;
		}
		case EState::Broken:
			return;
		}
	}
}

void FWebSocketFrameTap::ParseHeader()
{
	// The header grows as its first bytes tell: 2 bytes, then 2 or 8 of extended length, then a
	// 4-byte mask key when the mask bit is set.
	const bool bMasked = (Header[1] & 0x80) != 0;
	const uint8 Length7 = Header[1] & 0x7F;
	const size_t Need = 2 + (Length7 == 126 ? 2 : Length7 == 127 ? 8 : 0) + (bMasked ? 4 : 0);
	// For 0x81 0x7E 0x01 0x00 the first call raises the need from 2 to 4, and the second reads
	// length 256.
	if (HeaderNeed < Need)
	{
		HeaderNeed = Need;
		return;
	}

	uint64 Length = Length7;
	if (Length7 == 126)
	{
		Length = (uint64(Header[2]) << 8) | Header[3];
	}
	else if (Length7 == 127)
	{
		Length = 0;
		for (int I = 2; I < 10; ++I) Length = (Length << 8) | Header[I];
		if (Length >> 63)
		{
			Break();
			return;
		}
	}

	const uint8 Opcode = Header[0] & 0x0F;
	const bool bFinal = (Header[0] & 0x80) != 0;
	if (Opcode <= 2)
	{
		if (Frames.size() >= MaxPendingFrames)
		{
			Break();
			return;
		}
		// Queued before its payload arrives, so the reader can match partial pieces against it.
		Frames.push_back(FDataFrame{Length, bFinal});
	}
	else if (Opcode < 8 || Opcode > 10)
	{
		Break(); // a reserved opcode
		return;
	}

	HeaderHave = 0;
	HeaderNeed = 2;
	PayloadLeft = Length;
	bInClose = Opcode == 8;
	State = EState::Payload;
	// Feed stops when its bytes run out, so an empty frame must end here.
	if (Length == 0) EndFrame();
}

void FWebSocketFrameTap::EndFrame()
{
	bSeenClose |= bInClose;
	bInClose = false;
	State = EState::Header;
}

bool FWebSocketFrameTap::PopFrame(FDataFrame& Out)
{
	if (State == EState::Broken || Frames.empty()) return false;
	Out = Frames.front();
	Frames.pop_front();
	return true;
}

bool FWebSocketFrameTap::PeekFrame(FDataFrame& Out) const
{
	if (State == EState::Broken || Frames.empty()) return false;
	Out = Frames.front();
	return true;
}

void FWebSocketFrameTap::Break()
{
	State = EState::Broken;
	Frames.clear();
}
