#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "SplatterAnimationLibrary.generated.h"

// The curves of the splat effect: its size and opacity over time, a fade, and its colour from
// hex text. Single-precision arithmetic (one step in double where noted), results unclamped.
UCLASS()
class USplatterAnimationLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// Rises along (1 + b) * t / a from 0, peaks at (2 + b) / 2 at t = a * (2 + b) / (2 * (1 + b)),
	// falls along (2 + b) - (1 + b) * t / a to 0 at t = a * (2 + b) / (1 + b) and below after.
	// The falling value is -(t * (1 + b) - (b + 2) * a) / a, negative zero where both products
	// are equal; it is taken when it is less than the rising one (so the rising one for NaN).
	UFUNCTION(BlueprintCallable, Category = "Orrindale|Splatter")
	static float SplatSizeOverTime(float t, float a, float b);

	// t / a, but never below 0.25 (NaN stays NaN).
	UFUNCTION(BlueprintCallable, Category = "Orrindale|Splatter")
	static float SplatOpacityOverTime(float t, float a);

	// 1 - (t / a)^2: r = t / a in single precision, 1 - r * r in double, rounded to float.
	UFUNCTION(BlueprintCallable, Category = "Orrindale|Splatter")
	static float FadeOpacityOverTime(float t, float a);

	// FColor::FromHex of the text.
	UFUNCTION(BlueprintCallable, Category = "Orrindale|Splatter")
	static FColor HexToColor(FString HexString);
};
