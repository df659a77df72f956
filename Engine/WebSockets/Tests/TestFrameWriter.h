#pragma once

#include <cstdint>
#include <string>

// Writes the header of one WebSocket frame, for tests that build frame streams by hand. A masked
// frame gets a fixed key (the payload that follows is not masked: only the header matters here).
inline void AppendFrameHeader(std::string& Out, uint8_t Opcode, bool bFinal, uint64_t Length, bool bMasked)
{
	Out.push_back(static_cast<char>((bFinal ? 0x80 : 0) | Opcode));
	const uint8_t Mask = bMasked ? 0x80 : 0;
	if (Length < 126)
	{
		Out.push_back(static_cast<char>(Mask | Length));
	}
	else if (Length <= 0xFFFF)
	{
		Out.push_back(static_cast<char>(Mask | 126));
		Out.push_back(static_cast<char>(Length >> 8));
		Out.push_back(static_cast<char>(Length));
	}
	else
	{
		Out.push_back(static_cast<char>(Mask | 127));
		for (int Shift = 56; Shift >= 0; Shift -= 8) Out.push_back(static_cast<char>(Length >> Shift));
	}
	if (bMasked) Out.append("\x01\x02\x03\x04", 4);
}
