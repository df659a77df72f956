/*
 * Writes a splat as the JSON text that goes over the relay and reads such text back, refusing what
 * breaks its rules. The reader checks in a fixed order (object, numbers, index, position, flag,
 * colour) and stops at the first failure, so the reason names one fault. The output splat is
 * filled only after the last check, so a refusal leaves it as it was.
 */
#include "DemoSplat.h"

#include "Dom/JsonObject.h"
#include "JsonUtil.h"
#include "Misc/CString.h"

#include <cmath>

namespace
{
	bool IsHexColour(const FString& Text)
	{
		// A leading # is skipped and not counted: "#abc" starts at 1 and has 3 digits.
		const int32 Start = Text.StartsWith(TEXT("#")) ? 1 : 0;
		const int32 Digits = Text.Len() - Start;
		if (Digits != 3 && Digits != 6 && Digits != 8) return false;
		for (int32 I = Start; I < Text.Len(); ++I)
		{
			if (!FChar::IsHexDigit(Text[I])) return false;
		}
		return true;
	}

	bool ReadNumber(const FJsonObject& Object, const TCHAR* Field, double& Out, FString& OutError)
	{
		// The type is tested first because TryGetNumberField would also convert a string such as
		// "0.5". A finite double can still overflow the float: 1e39 becomes infinity.
		if (!Object.HasTypedField(EJson::Number, Field) || !Object.TryGetNumberField(Field, Out)
			|| !std::isfinite(static_cast<float>(Out)))
		{
			OutError = FString::Printf(TEXT("\"%s\" is not a number that fits a float"), Field);
			return false;
		}
		return true;
	}
}

FString DemoSplatToText(const FDemoSplat& Splat)
{
	// Three decimals are kept, so 0.12345 travels as 0.123.
	return FString::Printf(TEXT("{\"splat\":%d,\"reliable\":%s,\"x\":%.3f,\"y\":%.3f,\"colour\":\"%s\",\"size\":%.3f,\"opacity\":%.3f}"),
		Splat.Index, Splat.bReliable ? TEXT("true") : TEXT("false"), Splat.X, Splat.Y, *Splat.Colour, Splat.Size, Splat.Opacity);
}

bool DemoSplatFromText(const FString& Text, FDemoSplat& OutSplat, FString& OutError)
{
	const TSharedPtr<FJsonObject> Object = JsonUtil::jsonStringToValue(Text);
	if (!Object.IsValid())
	{
		OutError = TEXT("not a JSON object");
		return false;
	}
	double Index = 0, X = 0, Y = 0, Size = 0, Opacity = 0;
	if (!ReadNumber(*Object, TEXT("splat"), Index, OutError) || !ReadNumber(*Object, TEXT("x"), X, OutError)
		|| !ReadNumber(*Object, TEXT("y"), Y, OutError) || !ReadNumber(*Object, TEXT("size"), Size, OutError)
		|| !ReadNumber(*Object, TEXT("opacity"), Opacity, OutError))
	{
		return false;
	}
	// Tested on the double, so that the cast to int32 below is in range and drops no fraction.
	if (Index < 1 || Index > 1000000 || Index != std::floor(Index))
	{
		OutError = TEXT("\"splat\" is not a whole number from 1 to 1000000");
		return false;
	}
	if (X < 0 || X > 1 || Y < 0 || Y > 1)
	{
		OutError = TEXT("the position is off the board");
		return false;
	}
	bool bReliable = false;
	if (!Object->HasTypedField(EJson::Boolean, TEXT("reliable")) || !Object->TryGetBoolField(TEXT("reliable"), bReliable))
	{
		OutError = TEXT("\"reliable\" is not true or false");
		return false;
	}
	FString Colour;
	if (!Object->HasTypedField(EJson::String, TEXT("colour")) || !Object->TryGetStringField(TEXT("colour"), Colour) || !IsHexColour(Colour))
	{
		OutError = TEXT("\"colour\" is not 3, 6 or 8 hex digits");
		return false;
	}
	OutSplat.Index = static_cast<int32>(Index);
	OutSplat.X = static_cast<float>(X);
	OutSplat.Y = static_cast<float>(Y);
	OutSplat.Colour = Colour;
	OutSplat.Size = static_cast<float>(Size);
	OutSplat.Opacity = static_cast<float>(Opacity);
	OutSplat.bReliable = bReliable;
	return true;
}
