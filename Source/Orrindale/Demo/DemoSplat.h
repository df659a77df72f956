#pragma once

#include "CoreMinimal.h"

// One splat as it travels between the players: where it lands on the board (0 to 1 each way),
// its colour as hex text, and its size and opacity at the moment it was thrown.
struct FDemoSplat
{
	int32 Index = 0;
	float X = 0.0f;
	float Y = 0.0f;
	FString Colour;
	float Size = 0.0f;
	float Opacity = 0.0f;
	// Sent reliable and ordered, or unreliable.
	bool bReliable = false;
};

// The relay payload text of a splat: one compact JSON object.
FString DemoSplatToText(const FDemoSplat& Splat);

// Reads a payload that another player sent. Anything but a splat the other side could have
// written (not JSON, a missing or mistyped field, a position off the board, a colour that is
// not 3, 6 or 8 hex digits, a number that is not finite) is refused with a reason.
bool DemoSplatFromText(const FString& Text, FDemoSplat& OutSplat, FString& OutError);
