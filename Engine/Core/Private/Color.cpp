/*
 * Parses hex colour text, with or without a leading '#', choosing the layout by the number of
 * digits and giving all zeros for a count other than 3, 6 or 8.
 */
#include "Math/Color.h"

namespace
{
	// The value of one hex digit; 0 for any other character.
	uint8 HexDigitValue(TCHAR Char)
	{
		if (Char >= u'0' && Char <= u'9') return static_cast<uint8>(Char - u'0');
		if (Char >= u'a' && Char <= u'f') return static_cast<uint8>(Char - u'a' + 10);
		if (Char >= u'A' && Char <= u'F') return static_cast<uint8>(Char - u'A' + 10);
		return 0;
	}

	uint8 HexByte(TCHAR High, TCHAR Low)
	{
		return static_cast<uint8>((HexDigitValue(High) << 4) | HexDigitValue(Low));
	}
}

FColor FColor::FromHex(const FString& HexString)
{
	const int32 Start = (!HexString.IsEmpty() && HexString[0] == u'#') ? 1 : 0;
	const int32 Digits = HexString.Len() - Start;
	const TCHAR* Hex = *HexString + Start;
	switch (Digits)
	{
	case 3:
		// Each digit stands for a doubled pair: "#F80" gives the bytes FF, 88 and 00, with 255 as
		// the last component.
		return FColor(HexByte(Hex[0], Hex[0]), HexByte(Hex[1], Hex[1]), HexByte(Hex[2], Hex[2]), 255);
	case 6:
		return FColor(HexByte(Hex[0], Hex[1]), HexByte(Hex[2], Hex[3]), HexByte(Hex[4], Hex[5]), 255);
	case 8:
		return FColor(HexByte(Hex[0], Hex[1]), HexByte(Hex[2], Hex[3]), HexByte(Hex[4], Hex[5]), HexByte(Hex[6], Hex[7]));
	default:
		return FColor(0, 0, 0, 0);
	}
}
